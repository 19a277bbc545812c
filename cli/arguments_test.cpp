// The command line parser and the terminal's progress line and message lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Arguments.h"
#include "Runner.h"
#include "TerminalPlatform.h"
#include "TerminalProgress.h"

namespace {

using Flags = std::array<bool, 6>;

// The ticked steps in the window's box order.
Flags FlagsOf(const TOpcoesConversao& o) {
    // Starts with every flag false and copies only indices 0 to 5 of the options, so one compare
    // against a braced literal checks all six boxes at once.
    Flags flags{};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = o[i];
    return flags;
}

// One argument list and what parsing must give: std::nullopt stands for a path option that never
// appeared, which differs from a present but empty Text.
struct TValidCase {
    std::vector<std::string> args;
    std::optional<Text> origem, destino;
    Flags flags;
};

TEST(ParseArguments, ReadsPathsAndStepFlags) {
    // Covers an empty list, which leaves everything absent. It checks both the "--x value" and
    // "--x=value" forms, options in any order, a repeated path keeping its last value, and a
    // repeated step flag simply staying true.
    const TValidCase cases[] = {
        {{}, std::nullopt, std::nullopt, {}},
        {{"--origem", "F.FB", "--destino", "M.FB", "--clientes"},
         u"F.FB",
         u"M.FB",
         {true, false, false, false, false, false}},
        {{"--fornecedores", "--destino=/dados/Matriz São Paulo.FB", "--origem=srv:/f.fb"},
         u"srv:/f.fb",
         T("/dados/Matriz São Paulo.FB"),
         {false, true, false, false, false, false}},
        // Repeated flags are fine; a path keeps its last value.
        {{"--origem", "a", "--clientes", "--origem", "b", "--clientes", "--fornecedores"},
         u"b",
         std::nullopt,
         {true, true, false, false, false, false}},
        // An explicitly empty path is a chosen path, unlike an absent flag.
        {{"--destino="}, std::nullopt, u"", {}},
        {{"--corrigir-fornecedores", "--produtos", "--corrigir-ncm", "--corrigir-estoque"},
         std::nullopt,
         std::nullopt,
         {false, false, true, true, true, true}},
    };
    for (const TValidCase& c : cases) {
        // Prints the argument list with any failure inside the loop, so the failing row of the
        // table can be told apart.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const TArguments a = ParseArguments(c.args);
        EXPECT_EQ(a.origem, c.origem);
        EXPECT_EQ(a.destino, c.destino);
        EXPECT_EQ(FlagsOf(a.opcoes), c.flags);
        // None of these lists holds --help, so ajuda must stay false for every row.
        EXPECT_FALSE(a.ajuda);
    }
}

TEST(ParseArguments, LoginsForBothSidesAndForEachSide) {
    // "-começa com hífen" is taken as the value of --senha although it starts with a hyphen. A
    // following argument starting with "--" is refused instead, as the refused cases show for
    // --destino and --senha-origem.
    const TArguments a = ParseArguments(
        {"--usuario", "SUPORTE", "--senha-destino=s d", "--papel-origem", "UNIFICADOR",
         "--usuario-origem", "FILIAL", "--senha", "-começa com hífen", "--usuario", "OUTRO"});
    EXPECT_EQ(a.loginAmbos.usuario, u"OUTRO");  // the last one
    EXPECT_EQ(a.loginAmbos.senha, T("-começa com hífen"));
    EXPECT_EQ(a.loginAmbos.papel, std::nullopt);
    EXPECT_EQ(a.loginOrigem.usuario, u"FILIAL");
    // --senha filled only loginAmbos. The per-side pieces hold only what their own options gave,
    // with no merging at parse time.
    EXPECT_EQ(a.loginOrigem.senha, std::nullopt);
    EXPECT_EQ(a.loginOrigem.papel, u"UNIFICADOR");
    EXPECT_EQ(a.loginDestino.usuario, std::nullopt);
    EXPECT_EQ(a.loginDestino.senha, u"s d");

    const TArguments nada = ParseArguments({"--clientes"});
    // With no login option, all three pieces of all three logins stay std::nullopt.
    for (const TLoginInformado* l : {&nada.loginAmbos, &nada.loginOrigem, &nada.loginDestino})
        EXPECT_FALSE(l->usuario || l->senha || l->papel);
}

TEST(ParseArguments, APasswordFileIsReadWholeWithoutItsLastLineBreak) {
    // The steady clock's count makes the folder name differ between runs, so files from an earlier
    // run are not reused.
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() /
        ("unificador-senha-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(pasta);
    const auto escreve = [&](const char* nome, const std::string& conteudo) {
        // Binary mode writes "\r\n" and lone "\r" byte for byte, with no newline translation on
        // any platform.
        std::ofstream(pasta / nome, std::ios::binary) << conteudo;
        return (pasta / nome).string();
    };
    // Only one final "\n" or "\r\n" is cut. "\n\n" keeps one "\n", surrounding spaces stay, and a
    // lone final "\r" is kept as part of the password.
    const std::pair<std::string, Text> casos[] = {
        {"segredo\n", u"segredo"}, {"segredo\r\n", u"segredo"},
        {"segredo", u"segredo"},   {" com espaços \n\n", u" com espaços \n"},
        {"só\r", T("só\r")},
    };
    int n = 0;
    for (const auto& [conteudo, senha] : casos) {
        const std::string arquivo = escreve(("senha" + std::to_string(++n)).c_str(), conteudo);
        EXPECT_EQ(ParseArguments({"--senha-arquivo", arquivo}).loginAmbos.senha, senha) << conteudo;
        // The same file through the "=" form and the origin side must give the same password.
        EXPECT_EQ(ParseArguments({"--senha-arquivo-origem=" + arquivo}).loginOrigem.senha, senha);
    }
    // The file and --senha fill the same piece: the last one given counts.
    const std::string arquivo = escreve("ultima", "do arquivo\n");
    // --senha-destino sets "x", then the file replaces it, so the destination's password is "do
    // arquivo".
    EXPECT_EQ(ParseArguments({"--senha-destino", "x", "--senha-arquivo-destino", arquivo})
                  .loginDestino.senha,
              u"do arquivo");

    // A file holding only "\n" is empty once its line break is cut, and is refused with the vazio
    // message rather than read as an empty password.
    const std::string vazio = escreve("vazio", "\n");
    const std::string faltando = (pasta / "nao-existe").string();
    // A missing file and a folder both give the read error, and each message carries the path as
    // given.
    const std::pair<std::vector<std::string>, std::string> erros[] = {
        {{"--senha-arquivo", vazio}, "O arquivo de senha " + vazio + " está vazio."},
        {{"--senha-arquivo", faltando},
         "Não foi possível ler o arquivo de senha " + faltando + "."},
        {{"--senha-arquivo", pasta.string()},
         "Não foi possível ler o arquivo de senha " + pasta.string() + "."},
    };
    // Each list must throw EUsoInvalido. Returning normally records a failure, and the exact
    // message text is compared.
    for (const auto& [args, mensagem] : erros) {
        try {
            ParseArguments(args);
            ADD_FAILURE() << "accepted " << args[1];
        } catch (const EUsoInvalido& e) {
            EXPECT_EQ(ToUtf8(e.Message()), mensagem);
        }
    }
    std::filesystem::remove_all(pasta);
}

TEST(ParseArguments, APasswordNeverAppearsInAUsageError) {
    const std::vector<std::vector<std::string>> casos = {
        {"--senha", "segredo", "sobra"},
        {"--senha=segredo", "--senha-filial=segredo"},
        {"--senha-origem", "segredo", "--clientes=segredo"},
    };
    for (const auto& args : casos) {
        std::ostringstream out, err;
        // Exit status 2 is the usage error. The refused piece is the stray "sobra", the unknown
        // --senha-filial, or the value given to --clientes, and in no case may the password text
        // reach the error stream.
        EXPECT_EQ(RunUnificador(args, out, err), 2) << err.str();
        EXPECT_EQ(err.str().find("segredo"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(ParseArguments, TheHelpNamesEveryLoginOptionAndItsSide) {
    const std::string ajuda = HelpText();
    for (const char* parte : {"--usuario", "--senha", "--senha-arquivo", "--papel"})
        for (const char* lado : {"", "-origem", "-destino"}) {
            const std::string flag = std::string(parte) + lado;
            // Two leading spaces and a trailing space pin an option's own line. "  --senha "
            // cannot match inside "--senha-arquivo", so each of the twelve names is found
            // separately.
            EXPECT_NE(ajuda.find("  " + flag + " "), std::string::npos) << flag;
        }
    for (const char* texto : {"ISC_USER", "ISC_PASSWORD", "só para a filial (origem)",
                              "só para a matriz (destino)", "recusou o usuário e a senha"})
        EXPECT_NE(ajuda.find(texto), std::string::npos) << texto;
}

TEST(ParseArguments, HelpWinsOverEverythingElse) {
    EXPECT_TRUE(ParseArguments({"--help"}).ajuda);
    // --help wins even after an unknown option, so parsing with help present does not throw for
    // --desconhecida.
    EXPECT_TRUE(ParseArguments({"--desconhecida", "--produtos", "--help"}).ajuda);
}

// Each of `cases` is refused with its message.
template <size_t N>
void ExpectRefused(const std::pair<std::vector<std::string>, const char*> (&cases)[N]) {
    // Taking the array by reference with N deduced lets each test pass a plain braced table of any
    // length.
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        try {
            ParseArguments(args);
            ADD_FAILURE() << "accepted";
        } catch (const EUsoInvalido& e) {
            EXPECT_EQ(ToUtf8(e.Message()), message);
        }
    }
}

TEST(ParseArguments, RefusesWhatItDoesNotKnow) {
    // Shows that single-dash options are unknown and bare words are unexpected. A value-taking
    // option at the end, or followed by another "--" option, lacks its value. "=" on a step flag
    // is refused, and an empty "=" value is refused for login options, unlike --destino=.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--clientes", "--bogus"}, "Opção desconhecida: --bogus"},
        {{"-h"}, "Opção desconhecida: -h"},
        {{"matriz.fb"}, "Argumento inesperado: matriz.fb"},
        {{"--origem"}, "A opção --origem precisa de um caminho."},
        {{"--destino", "--clientes"}, "A opção --destino precisa de um caminho."},
        {{"--clientes=S"}, "A opção --clientes não aceita valor."},
        {{"--usuario"}, "A opção --usuario precisa de um nome de usuário."},
        {{"--senha-origem", "--clientes"}, "A opção --senha-origem precisa de uma senha."},
        {{"--senha-destino="}, "A opção --senha-destino precisa de uma senha."},
        {{"--papel="}, "A opção --papel precisa de um papel."},
        {{"--senha-arquivo"}, "A opção --senha-arquivo precisa de um arquivo."},
        {{"--senha-matriz", "x"}, "Opção desconhecida: --senha-matriz"},
    };
    ExpectRefused(cases);
}

// The options of the check, the record and the first client code.
TEST(ParseArguments, CheckRecordAndFirstClientCode) {
    // The defaults: no check, no record, and a first client code of 5000 that is not livre.
    const TArguments padrao = ParseArguments({"--clientes"});
    EXPECT_FALSE(padrao.verificar);
    EXPECT_EQ(padrao.relatorio, std::nullopt);
    EXPECT_FALSE(padrao.primeiroCliente.livre);
    EXPECT_EQ(padrao.primeiroCliente.codigo, 5000);

    EXPECT_TRUE(ParseArguments({"--verificar"}).verificar);
    EXPECT_EQ(ParseArguments({"--relatorio", "saída.csv"}).relatorio, T("saída.csv"));
    // The word livre matches in any case and leaves codigo at 5000. Leading zeros are accepted,
    // and 1 to 99999999 is the inclusive range.
    const std::pair<std::string, TPrimeiroCliente> validos[] = {
        {"--primeiro-cliente=livre", {true, 5000}},
        {"--primeiro-cliente=LIVRE", {true, 5000}},
        {"--primeiro-cliente=1", {false, 1}},
        {"--primeiro-cliente=00012000", {false, 12000}},
        {"--primeiro-cliente=99999999", {false, 99999999}},
    };
    for (const auto& [arg, esperado] : validos) {
        SCOPED_TRACE(arg);
        const TPrimeiroCliente p = ParseArguments({arg}).primeiroCliente;
        EXPECT_EQ(p.livre, esperado.livre);
        EXPECT_EQ(p.codigo, esperado.codigo);
    }
    const std::pair<std::vector<std::string>, const char*> recusados[] = {
        {{"--primeiro-cliente", "0"},
         "A opção --primeiro-cliente precisa de um número de 1 a 99999999 ou da palavra livre: 0"},
        {{"--primeiro-cliente=100000000"},
         "A opção --primeiro-cliente precisa de um número de 1 a 99999999 ou da palavra livre: "
         "100000000"},
        {{"--primeiro-cliente=-5"},
         "A opção --primeiro-cliente precisa de um número de 1 a 99999999 ou da palavra livre: "
         "-5"},
        {{"--primeiro-cliente"},
         "A opção --primeiro-cliente precisa de um número ou a palavra "
         "livre."},
        {{"--verificar", "--relatorio", "r.csv"},
         "A verificação não grava nada: as opções --verificar e --relatorio não podem ser usadas "
         "juntas."},
    };
    ExpectRefused(recusados);
}

// A clock the test moves by hand.
class TerminalProgressTest : public ::testing::Test {
  protected:
    // Time moves only here, since the progress object reads `now` through the lambda instead of
    // the real clock.
    void Advance(int ms) { now += std::chrono::milliseconds(ms); }

    std::chrono::steady_clock::time_point now{};
    std::ostringstream err;
    // Declared after `now` and `err`, so both exist before the progress object that refers to them
    // is built.
    TTerminalProgress progress{err, [this] { return now; }};
};

TEST_F(TerminalProgressTest, RedrawsAtMostTenTimesASecondAndEndsWithTheLatestState) {
    TGauge& gauge = progress.Gauge();
    gauge.SetMaxValue(1000);
    EXPECT_EQ(err.str(), "") << "a gauge alone opens no line";
    // 1000 rows a millisecond apart span one second, so at most ten redraws a second bounds the
    // count of "\r" between 2 and 12.
    for (int row = 1; row <= 1000; ++row) {  // one row a millisecond
        Advance(1);
        progress.Label().SetCaption(u"Registro " + IntToText(row) + u" de 1000");
        gauge.AddProgress(1);
    }
    progress.EndLine();

    const std::string text = err.str();
    const auto redraws = std::count(text.begin(), text.end(), '\r');
    EXPECT_GE(redraws, 2);
    EXPECT_LE(redraws, 12);
    // A redraw shows the state at its moment: row 101 written, 100 rows done.
    EXPECT_NE(text.find("\rRegistro 101 de 1000 (10%)"), std::string::npos) << text;
    // EndLine draws the latest state and ends the line, and that is the only "\n" written in the
    // whole run.
    EXPECT_TRUE(text.ends_with("\rRegistro 1000 de 1000 (100%)\n")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(TerminalProgressTest, StepEndKeepsItsLastLineAndGaugeResetsDrawNothing) {
    progress.Gauge().SetMaxValue(2);
    progress.Label().SetCaption(u"Passo 1 de 2");
    progress.Gauge().AddProgress(1);
    Advance(150);
    progress.Label().SetCaption(u"Passo 2 de 2");
    Advance(1);  // inside the interval: not drawn until the step ends
    progress.Gauge().AddProgress(1);
    progress.Label().SetCaption(u"");
    progress.Gauge().SetProgress(0);
    progress.Gauge().SetMaxValue(0);
    progress.EndLine();
    // "Passo 1" is drawn at once at 0 of 2. At 150 ms "Passo 2" is drawn with 1 of 2, which is
    // 50%. The second AddProgress comes 1 ms later and waits. The empty caption and zeroed gauge
    // draw nothing, so EndLine shows the last real state at 100%.
    EXPECT_EQ(err.str(), "\rPasso 1 de 2 (0%)\rPasso 2 de 2 (50%)\rPasso 2 de 2 (100%)\n");
}

TEST_F(TerminalProgressTest, AShorterTextBlanksWhatIsLeftOfTheLongerOne) {
    progress.Label().SetCaption(u"Registro 10 de 10");
    Advance(100);
    progress.Label().SetCaption(u"Registro 1 de 2");
    // "Registro 10 de 10 (0%)" has 22 characters and "Registro 1 de 2 (0%)" has 20, so two spaces
    // cover the rest. A 100 ms gap is already enough for a redraw.
    EXPECT_EQ(err.str(), "\rRegistro 10 de 10 (0%)\rRegistro 1 de 2 (0%)  ");
}

TEST_F(TerminalProgressTest, MessagesGetLinesOfTheirOwnOnTheirStreams) {
    std::ostringstream out;
    {
        // Installed only for this block. Its destructor runs before the checks below.
        TTerminalPlatform platform(out, err, progress);
        progress.Gauge().SetMaxValue(3);
        progress.Label().SetCaption(u"Registro 1 de 3");
        ShowError(T("Ocorreu um erro durante a conversão! Motivo: x\r\ny"));
        progress.Gauge().SetProgress(0);  // the run's reset after a failure
        ShowWarning(u"aviso");
        Platform().ShowUnhandledError(u"erro");
        ProcessMessages();
        ShowInformation(T("Conversão concluída com sucesso!"));
        progress.EndLine();
    }
    EXPECT_EQ(out.str(), "Conversão concluída com sucesso!\n");
    EXPECT_EQ(err.str(),
              "\rRegistro 1 de 3 (0%)\nOcorreu um erro durante a conversão! Motivo: x\r\ny\n"
              "aviso\nerro\n");
    // Once the block ends, Platform() must no longer be the terminal platform.
    EXPECT_EQ(dynamic_cast<TTerminalPlatform*>(&Platform()), nullptr) << "still installed";
}

}  // namespace
