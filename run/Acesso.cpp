/*
 * Works out each side's login from what the operator gave, the environment and the fixed login,
 * writes it into a connection's parameters, and turns a login the server refuses into an error
 * that names the side and the user. ConectaLado takes the user for its message from the
 * connection's parameters through UsuarioDe, so the name shown is whatever DefineLogin (or earlier
 * setup) left there.
 */
#include "Acesso.h"

#include <cstdlib>

#include "DatabaseError.h"
#include "Login.h"
#include "Operacoes.h"

std::optional<Text> AmbienteDoProcesso(const char* nome) {
    const char* valor = std::getenv(nome);
    // An empty value counts as unset, so ISC_USER="" falls through to the fixed login.
    if (!valor || !*valor)
        return std::nullopt;
    return FromUtf8(valor);
}

TLogin ResolveLogin(const TLoginInformado& lado, const TLoginInformado& ambos,
                    const TAmbiente& ambiente) {
    // A pointer to a member lets one lambda resolve each piece in the same order: side, both,
    // environment, fixed. For example, if the side gives only a user and both give only a
    // password, the login is that user, that password and an empty role.
    const auto escolhe = [&](const std::optional<Text> TLoginInformado::*parte,
                             const char* variavel, const char16_t* fixo) -> Text {
        if (lado.*parte)
            return *(lado.*parte);
        if (ambos.*parte)
            return *(ambos.*parte);
        if (variavel)
            if (std::optional<Text> valor = ambiente(variavel))
                return *valor;
        return fixo;
    };
    // The role passes no variable name, so the environment is never read for it and its last
    // resort is the empty text.
    return {escolhe(&TLoginInformado::usuario, "ISC_USER", kFixedUser),
            escolhe(&TLoginInformado::senha, "ISC_PASSWORD", kFixedPassword),
            escolhe(&TLoginInformado::papel, nullptr, u"")};
}

void DefineLogin(TIBDatabase& banco, const TLogin& login) {
    // An empty value removes its line: no role is sent without one.
    TStringList& params = banco.Params();
    params.SetValue(u"user_name", login.usuario);
    params.SetValue(u"password", login.senha);
    params.SetValue(u"sql_role_name", login.papel);
}

Text UsuarioDe(const TIBDatabase& banco) {
    return banco.Params().Value(u"user_name");
}

namespace {

Text Mensagem(TLado lado, const Text& usuario, const Text& motivo) {
    const char* banco = lado == TLado::Origem ? "da filial (origem)" : "da matriz (destino)";
    return T("O servidor recusou o acesso do usuário ") + usuario +
           T(std::string(" ao banco de dados ") + banco + "! Motivo: ") + motivo;
}

}  // namespace

EAcessoNegado::EAcessoNegado(TLado lado, const Text& usuario, const Text& motivo)
    : EError(Mensagem(lado, usuario, motivo)), lado_(lado), motivo_(motivo) {}

void ConectaLado(TIBTransaction& transacao, TIBDatabase& banco, const Text& caminho, TLado lado) {
    try {
        ConectaBanco(transacao, banco, caminho);
    } catch (const EIBError& e) {
        // Only a refused login is translated; every other database error is rethrown unchanged.
        if (e.Kind() != TDatabaseErrorKind::LoginRefused)
            throw;
        throw EAcessoNegado(lado, UsuarioDe(banco), e.Message());
    }
}
