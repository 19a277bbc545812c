#include "ClassesConversaoController.h"

#include "DatabaseError.h"
#include "Error.h"
#include "Interrupcao.h"
#include "Passos.h"
#include "Platform.h"
#include "RegistroPreso.h"
#include "classConversao.h"

namespace {

const char16_t kMensagemErro[] = u"Ocorreu um erro durante a conversão! Motivo: ";

// The error's message after the failed run has been undone.
void MostraFalha(const Text& motivo, TGauge& Barra) {
    ShowError(kMensagemErro + motivo);
    Barra.SetProgress(0);
    Barra.SetMaxValue(0);
}

// What the run's interruption cancels and, before its cleanup, discards: the calls on both
// connections.
std::vector<TCancelavel> Cancelaveis(TIBDatabase& BDOrigem, TIBDatabase& BDDestino) {
    std::vector<TCancelavel> cancelaveis;
    for (TIBDatabase* banco : {&BDOrigem, &BDDestino})
        cancelaveis.push_back(
            {[banco] { banco->CancelOperation(); }, [banco] { banco->DiscardCancellation(); }});
    return cancelaveis;
}

// The reason a failed run gives, once its transaction is rolled back: an interruption says so,
// whatever call it cancelled; a record held by another connection is named before the
// database's own text.
Text MotivoDaFalha(const std::exception& e, const TExecucaoInterrompivel& execucao,
                   TIBDatabase& BDDestino) {
    if (const std::optional<TPedidoInterrupcao> pedido = execucao.Interrupcao())
        return MotivoInterrupcao(*pedido);
    const auto* erro = dynamic_cast<const EIBError*>(&e);
    if (erro && (erro->Kind() == TDatabaseErrorKind::LockConflict ||
                 RegistroPresoPorOutraConexao(BDDestino, *erro)))
        return T("Outra conexão está usando um registro do banco de dados de destino e não o "
                 "liberou a tempo; feche os outros programas que usam a matriz e converta "
                 "novamente.\r\n") +
               erro->Message();
    return ErrorMessage(e);
}

}  // namespace

bool TClassesConversaoController::FEfetuaConversao(const TStringList& MParams,
                                                   TIBDatabase& BDOrigem, TIBDatabase& BDDestino,
                                                   TIBTransaction& Transacao, TGauge& Barra,
                                                   TLabel& lblInfo) {
    bool resultado = false;
    TConversao FConversao(&BDDestino);
    TExecucaoInterrompivel execucao(Cancelaveis(BDOrigem, BDDestino));
    Barra.SetProgress(0);

    // The trigger switch is committed before any row is written. If it fails nothing was
    // switched (the nine statements share one transaction) and no step may run with the
    // destination's triggers still active. An interruption asked meanwhile is met right after.
    Text motivo;
    if (!FConversao.DesativaTriggers(BDDestino, Transacao, &motivo)) {
        execucao.Limpando();
        MostraFalha(motivo, Barra);
        return false;
    }
    try {
        FConversao.PIniciaTransacao(Transacao);
    } catch (...) {
        execucao.Limpando();
        FConversao.AtivaTriggers(BDDestino, Transacao);
        throw;
    }

    bool ativacaoFalhou = false;
    try {
        execucao.Interrompivel();
        // Each key is looked up just before its step.
        const TArgumentosPasso argumentos{BDOrigem, BDDestino, Transacao, Barra, lblInfo};
        for (const TPasso& passo : Passos())
            if (MParams.Value(passo.chave) == u"S")
                passo.executa(argumentos);
        // Switching the triggers on commits the run's rows with it; a failure there has rolled
        // them back, so the run has failed. From here on nothing interrupts the run.
        execucao.Confirmando();
        if (!FConversao.AtivaTriggers(BDDestino, Transacao, &motivo)) {
            ativacaoFalhou = true;
            throw EError(motivo);
        }
        FConversao.PConfirmaTransacao(Transacao);
        ShowInformation(T("Conversão concluída com sucesso!"));
        resultado = true;
        Barra.SetProgress(0);
    } catch (const std::exception& e) {
        execucao.Limpando();
        try {
            FConversao.PCancelaTransacao(Transacao);
        } catch (const std::exception&) {
            // A lost connection: the server discards the transaction by itself.
        }
        const Text reason = MotivoDaFalha(e, execucao, BDDestino);
        // The triggers go back on in a transaction of their own, so that the destination is
        // left as it was before the run. A switch that failed at the end of the run has shown
        // its warning already: trying it once more says nothing new when it fails again.
        FConversao.AtivaTriggers(BDDestino, Transacao, nullptr, !ativacaoFalhou);
        MostraFalha(reason, Barra);
    }
    return resultado;
}
