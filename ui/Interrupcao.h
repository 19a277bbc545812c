#pragma once
// Interrupting a conversion run from outside it. The program's signal watcher (Sinais.h, a
// thread of its own) asks; the run under way stops promptly and fails like any failed run:
// rolled back, the triggers switched on again, its failure message shown.
//
// A run registers itself for its whole length (TExecucaoInterrompivel) with what cancels its
// database calls. Its parts:
//   - Preparando (from registration): a request is only recorded; the run meets it when it
//     becomes interruptible, right after switching the triggers off.
//   - Interrompivel: a request cancels the run's database calls (a call under way, waiting on
//     a lock included, fails) and makes the next VerificaInterrupcao raise EInterrupcao.
//   - Confirmando (switching the triggers on and the final commit) and Limpando (the failure
//     path): a request is only recorded; nothing cuts them short.
// Outside a run a request does nothing here: the watcher gives the signal its usual effect.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "Error.h"
#include "Text.h"

struct TPedidoInterrupcao {
    int sinal;  // the signal's number: 128 + it is a terminal program's exit status
    Text nome;  // "SIGTERM"
};

// What a request met.
enum class TEfeitoPedido {
    SemExecucao,  // no run: the caller gives the signal its usual effect
    Interrompe,   // the run stops (at once, or right after switching the triggers off)
    Conclui,      // the run is in its final commit, which is not cut short: it concludes
    Aguarde,      // the run was asked before, or is undoing a failure: nothing is cut short
};

class EInterrupcao : public EError {
  public:
    using EError::EError;
};

// The watcher's side: any thread, never raises.
TEfeitoPedido PedeInterrupcao(int sinal, const Text& nome);

// Waits until no run is under way, at most `limite`; true when none is.
bool AguardaFimDaExecucao(std::chrono::milliseconds limite);

// The first request that reached a run of this program, if any; it stays after the run.
std::optional<TPedidoInterrupcao> InterrupcaoPedida();

// The reason a run interrupted by `pedido` gives: "A conversão foi interrompida (sinal
// SIGTERM)."
Text MotivoInterrupcao(const TPedidoInterrupcao& pedido);

// Raises EInterrupcao with MotivoInterrupcao when a request has reached the run and the run is
// interruptible. The row loop of the steps calls it once per row.
void VerificaInterrupcao();

// What the run hands over for each database connection it uses.
struct TCancelavel {
    std::function<void()> cancela;   // stops the call under way (from the watcher's thread)
    std::function<void()> descarta;  // drops a cancellation not yet delivered (run's thread)
};

// A run under way, on the run's thread, from its start (Preparando) until destroyed. One at a
// time.
class TExecucaoInterrompivel {
  public:
    explicit TExecucaoInterrompivel(std::vector<TCancelavel> cancelaveis);
    ~TExecucaoInterrompivel();
    TExecucaoInterrompivel(const TExecucaoInterrompivel&) = delete;
    TExecucaoInterrompivel& operator=(const TExecucaoInterrompivel&) = delete;

    // The run can be interrupted from here; raises EInterrupcao when it was asked already.
    void Interrompivel();
    // The final switch and commit begin; raises EInterrupcao when it was asked before.
    void Confirmando();
    // The failure path begins: no further cancellation, and those not yet delivered are
    // dropped, so that the rollback and the trigger switch run whole.
    void Limpando();
    // The request that stopped this run: one that came before its final commit.
    std::optional<TPedidoInterrupcao> Interrupcao() const;
};
