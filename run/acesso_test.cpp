// Where each side's login comes from, how it reaches the connection, and the refusal's text.
#include <gtest/gtest.h>

#include <map>

#include "Acesso.h"
#include "Login.h"

namespace {

// Builds a lookup over a fixed map, answering nullopt for any absent name, so the cases control
// the environment without touching the process.
TAmbiente Ambiente(std::map<std::string, Text> variaveis) {
    return [variaveis](const char* nome) -> std::optional<Text> {
        const auto it = variaveis.find(nome);
        if (it == variaveis.end())
            return std::nullopt;
        return it->second;
    };
}

}  // namespace

// Each piece (user, password, role) is resolved on its own, in the order: the side's own login,
// the login given for both sides, the environment, and finally the fixed login.
TEST(Acesso, EachPieceFromTheSideThenBothThenTheEnvironmentThenTheFixedLogin) {
    const TLoginInformado nada;
    const TLoginInformado lado{u"SUPORTE", u"s-lado", u"UNIFICADOR"};
    const TLoginInformado ambos{u"OPERADOR", u"s-ambos", u"LEITOR"};
    const TLoginInformado soUsuario{u"SUPORTE", std::nullopt, std::nullopt};
    const TLoginInformado soSenha{std::nullopt, u"s-senha", std::nullopt};
    const auto ambiente = Ambiente({{"ISC_USER", u"AMBIENTE"}, {"ISC_PASSWORD", u"s-amb"}});
    const auto vazio = Ambiente({});
    // The fixed login carries no role.
    const TLogin fixo{kFixedUser, kFixedPassword, u""};

    // Each case gives this side's login, the login for both sides, an environment and the expected
    // result. The last case shows the user falling back to the fixed one while the password still
    // comes from the environment.
    struct Caso {
        const char* nome;
        TLoginInformado lado, ambos;
        TAmbiente ambiente;
        TLogin esperado;
    } casos[] = {
        {"nothing given", nada, nada, vazio, fixo},
        {"the environment", nada, nada, ambiente, {u"AMBIENTE", u"s-amb", u""}},
        {"both sides beat the environment",
         nada,
         ambos,
         ambiente,
         {u"OPERADOR", u"s-ambos", u"LEITOR"}},
        {"the side beats both", lado, ambos, ambiente, {u"SUPORTE", u"s-lado", u"UNIFICADOR"}},
        {"piece by piece", soUsuario, soSenha, ambiente, {u"SUPORTE", u"s-senha", u""}},
        {"a user alone keeps the environment's password",
         soUsuario,
         nada,
         ambiente,
         {u"SUPORTE", u"s-amb", u""}},
        {"only ISC_PASSWORD",
         nada,
         nada,
         Ambiente({{"ISC_PASSWORD", u"s-amb"}}),
         {kFixedUser, u"s-amb", u""}},
    };
    // The case name is streamed into the failure message, so a mismatch says which case broke.
    for (const Caso& c : casos)
        EXPECT_EQ(ResolveLogin(c.lado, c.ambos, c.ambiente), c.esperado) << c.nome;
}

// An empty variable counting as unset is shown through the real runner (cli/servidor_test).
TEST(Acesso, TheProcessEnvironmentGivesNothingForAVariableThatIsNotSet) {
    // A name that is never set must give nullopt rather than an empty text.
    EXPECT_EQ(AmbienteDoProcesso("UNIFICADOR_TESTE_NUNCA_DEFINIDA"), std::nullopt);
}

TEST(Acesso, TheLoginReachesTheConnectionParameters) {
    TIBDatabase banco;
    banco.Params().Add(u"user_name=SYSDBA");
    banco.Params().Add(u"password=x");
    // The user and password already present are replaced, not appended, and a password holding '='
    // survives whole.
    DefineLogin(banco, {u"SUPORTE", u"p=1", u"UNIFICADOR"});
    // Parameters come out one per line, ended by CRLF, with the role as sql_role_name.
    EXPECT_EQ(banco.Params().GetText(),
              u"user_name=SUPORTE\r\npassword=p=1\r\nsql_role_name=UNIFICADOR\r\n");
    // The user is read back from the parameters just set.
    EXPECT_EQ(UsuarioDe(banco), u"SUPORTE");
    // Without a role none is sent.
    DefineLogin(banco, {u"OUTRO", u"y", u""});
    EXPECT_EQ(banco.Params().GetText(), u"user_name=OUTRO\r\npassword=y\r\n");
}

TEST(Acesso, ARefusalNamesTheSideTheUserAndTheEnginesReason) {
    const EAcessoNegado origem(TLado::Origem, u"SUPORTE",
                               u"Your user name and password are not defined");
    // The origin is named as the branch's database and the destination as the head office's, with
    // the engine's reason after "Motivo:".
    EXPECT_EQ(origem.Message(), T("O servidor recusou o acesso do usuário SUPORTE ao banco de "
                                  "dados da filial (origem)! Motivo: Your user name and password "
                                  "are not defined"));
    const EAcessoNegado destino(TLado::Destino, u"SYSDBA", u"motivo");
    EXPECT_EQ(destino.Message(), T("O servidor recusou o acesso do usuário SYSDBA ao banco de "
                                   "dados da matriz (destino)! Motivo: motivo"));
    EXPECT_EQ(destino.Lado(), TLado::Destino);
}
