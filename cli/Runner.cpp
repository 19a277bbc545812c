#include "Runner.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "Acesso.h"
#include "Arguments.h"
#include "ClassesConversaoController.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Interrupcao.h"
#include "Operacoes.h"
#include "RelatorioConversao.h"
#include "StringList.h"
#include "TerminalPlatform.h"
#include "Verificacao.h"

namespace {

// "Abrir" after the file was chosen; a file not given is a cancelled dialog. An error is shown
// as the window's default error display would show it, and the sequence goes on. The opened
// destination is checked for switched-off triggers, as the window does. False when the server
// refused the side's login (shown with the options that give one).
bool Abre(TIBTransaction& transacao, TIBDatabase& banco, const std::optional<Text>& caminho,
          TLado lado) {
    try {
        PreparaAbertura(transacao, banco);
        if (caminho) {
            ConectaLado(transacao, banco, *caminho, lado);
            if (lado == TLado::Destino)
                VerificaTriggersDesativadas(banco);
        }
    } catch (const EAcessoNegado& e) {
        const char* sufixo = lado == TLado::Origem ? "-origem" : "-destino";
        Platform().ShowUnhandledError(
            e.Message() + FromUtf8(std::string(". Informe o usuário e a senha com --usuario") +
                                   sufixo + " e --senha" + sufixo +
                                   " (ou --usuario e --senha), ou em ISC_USER e "
                                   "ISC_PASSWORD."));
        return false;
    } catch (const std::exception& e) {
        Platform().ShowUnhandledError(ErrorMessage(e));
    }
    return true;
}

// The check instead of a run: its result on `out`; 1 when a problem would make the run fail.
int Verificacao(const TArguments& argumentos, TIBDatabase& ibdOrigem, TIBDatabase& ibdResulth,
                std::ostream& out) {
    if (VerificaConexaoOrigem(ibdOrigem))
        return 2;
    try {
        const TResultadoVerificacao resultado =
            Verifica(ibdOrigem, ibdResulth, {argumentos.opcoes, argumentos.primeiroCliente});
        out << ToUtf8(resultado.Texto());
        return resultado.Fatal() ? 1 : 0;
    } catch (const std::exception& e) {
        Platform().ShowUnhandledError(ErrorMessage(e));
        return 2;
    }
}

// After a successful run: the record in its file, and the counts per table on `out`.
int GravaRelatorioDaConversao(const Text& arquivo, const TRegistroChaves& registro,
                              std::ostream& out) {
    try {
        GravaRelatorio(std::filesystem::path(arquivo), registro);
    } catch (const std::exception& e) {
        ShowError(T("A conversão foi concluída, mas o relatório não foi gravado. ") +
                  ErrorMessage(e));
        return 1;
    }
    out << "Relatório gravado em " << ToUtf8(arquivo) << ":\n";
    for (const auto& [tabela, linhas] : ContagemRelatorio(registro))
        out << "  " << ToUtf8(tabela) << ": " << linhas << "\n";
    return 0;
}

int Converte(const TArguments& argumentos, TTerminalProgress& progresso, std::ostream& out) {
    // Connections before transactions, so that the transactions end (with their default
    // action) while their connections are still there.
    TIBDatabase ibdOrigem;
    TIBDatabase ibdResulth;
    TIBTransaction ibtTransacaoOrigem;
    TIBTransaction ibtTransacaoResulth;
    ConfiguraConexao(ibdOrigem, ibtTransacaoOrigem);
    ConfiguraConexao(ibdResulth, ibtTransacaoResulth);
    DefineLogin(ibdOrigem, ResolveLogin(argumentos.loginOrigem, argumentos.loginAmbos));
    DefineLogin(ibdResulth, ResolveLogin(argumentos.loginDestino, argumentos.loginAmbos));
    DefineEsperaBloqueio(ibtTransacaoResulth, argumentos.esperaBloqueio);

    // A refused login ends the runner before any check or run, whichever side it was.
    bool aceitos = true;
    if (!argumentos.ativarTriggers)
        aceitos = Abre(ibtTransacaoOrigem, ibdOrigem, argumentos.origem, TLado::Origem);
    if (!Abre(ibtTransacaoResulth, ibdResulth, argumentos.destino, TLado::Destino) || !aceitos)
        return 2;

    if (VerificaCaminhoBDVazio(argumentos.destino.value_or(Text())))
        return 2;
    if (VerificaConexaoBD(ibdResulth))
        return 2;
    if (argumentos.ativarTriggers)
        return AtivaTriggersDoDestino(ibdResulth, ibtTransacaoResulth) ? 0 : 1;
    if (argumentos.verificar)
        return Verificacao(argumentos, ibdOrigem, ibdResulth, out);
    if (argumentos.relatorio) {
        try {
            VerificaArquivoRelatorio(std::filesystem::path(*argumentos.relatorio));
        } catch (const std::exception& e) {
            ShowWarning(ErrorMessage(e));
            return 2;
        }
    }
    try {
        if (VerificaMesmoBanco(ibdOrigem, ibdResulth))
            return 2;
    } catch (const std::exception& e) {
        Platform().ShowUnhandledError(ErrorMessage(e));
        return 2;
    }

    TStringList MParams;
    pIniciaListaParametros(MParams);
    pCarregaParametros(MParams, argumentos.opcoes);

    try {
        TRegistroChaves registro;
        TClassesConversaoController conversao;
        const bool sucesso = conversao.FEfetuaConversao(
            MParams, ibdOrigem, ibdResulth, ibtTransacaoResulth, progresso.Gauge(),
            progresso.Label(), {argumentos.primeiroCliente, &registro});
        if (sucesso && argumentos.relatorio)
            return GravaRelatorioDaConversao(*argumentos.relatorio, registro, out);
        return sucesso ? 0 : 1;
    } catch (const std::exception& e) {
        // What the run does not catch (starting its transaction) reaches the default display.
        Platform().ShowUnhandledError(ErrorMessage(e));
        return 1;
    }
}

}  // namespace

int RunUnificador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  TTerminalProgress::TClock clock) {
    TArguments argumentos;
    try {
        argumentos = ParseArguments(args);
    } catch (const EUsoInvalido& e) {
        err << ToUtf8(e.Message()) << "\n\n" << UsageText() << "Veja unificador --help.\n";
        return 2;
    }
    if (argumentos.ajuda) {
        out << HelpText();
        return 0;
    }

    TTerminalProgress progresso(err, std::move(clock));
    TTerminalPlatform plataforma(out, err, progresso);
    int status;
    try {
        status = Converte(argumentos, progresso, out);
    } catch (const std::exception& e) {
        Platform().ShowUnhandledError(ErrorMessage(e));
        status = 1;
    }
    // A run ended by a signal ends the program as shells expect of one killed by it.
    if (status == 1)
        if (const std::optional<TPedidoInterrupcao> pedido = InterrupcaoPedida())
            status = 128 + pedido->sinal;
    progresso.EndLine();
    out.flush();
    err.flush();
    return status;
}
