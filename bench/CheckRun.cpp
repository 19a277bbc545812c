/*
 * Opens both databases as the terminal runner does, then times the check with every conversion
 * option set, as a single total. A fatal result is turned into std::runtime_error carrying the
 * check's text.
 */
#include "CheckRun.h"

#include <stdexcept>

#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Operacoes.h"
#include "RecordingPlatform.h"
#include "Verificacao.h"

TStepTimes RunCheck(const Text& originPath, const Text& destinationPath) {
    TRecordingPlatform platform;
    TIBDatabase ibdOrigem;
    TIBDatabase ibdResulth;
    TIBTransaction ibtTransacaoOrigem;
    TIBTransaction ibtTransacaoResulth;
    ConfiguraConexao(ibdOrigem, ibtTransacaoOrigem);
    ConfiguraConexao(ibdResulth, ibtTransacaoResulth);
    ConectaBanco(ibtTransacaoOrigem, ibdOrigem, originPath);
    ConectaBanco(ibtTransacaoResulth, ibdResulth, destinationPath);

    // The clock starts after connecting, so attaching is not timed.
    TSegmentClock clock;
    const TResultadoVerificacao r =
        Verifica(ibdOrigem, ibdResulth, {TOpcoesConversao().set(), TPrimeiroCliente()});
    clock.Finish();
    if (r.Fatal())
        throw std::runtime_error("a verificação encontrou problemas:\n" + ToUtf8(r.Texto()));
    return clock.Times();
}
