#include "Interrupcao.h"

#include <condition_variable>
#include <mutex>

namespace {

enum class TParte { Nenhuma, Preparando, Interrompivel, Confirmando, Limpando };

// The one run of the program and the requests; the watcher and the run meet only here.
struct TEstado {
    std::mutex mutex;
    std::condition_variable fim;  // a run has ended
    TParte parte = TParte::Nenhuma;
    std::vector<TCancelavel> cancelaveis;
    std::optional<TPedidoInterrupcao> pedido;      // the first request that reached a run
    std::optional<TPedidoInterrupcao> daExecucao;  // the first that reached this run
    bool interrompida = false;  // it came before the final commit: the run is stopped
};

TEstado& Estado() {
    static TEstado estado;
    return estado;
}

[[noreturn]] void Interrompe(const TPedidoInterrupcao& pedido) {
    throw EInterrupcao(MotivoInterrupcao(pedido));
}

// Moves the run to `parte`; an interruption asked before ends the run there.
void EntraEm(TParte parte) {
    TEstado& e = Estado();
    std::lock_guard lock(e.mutex);
    e.parte = parte;
    if (e.interrompida)
        Interrompe(*e.daExecucao);
}

}  // namespace

TEfeitoPedido PedeInterrupcao(int sinal, const Text& nome) {
    TEstado& e = Estado();
    std::lock_guard lock(e.mutex);
    if (e.parte == TParte::Nenhuma)
        return TEfeitoPedido::SemExecucao;
    const bool primeiro = !e.daExecucao;
    if (primeiro) {
        e.daExecucao = TPedidoInterrupcao{sinal, nome};
        if (!e.pedido)
            e.pedido = e.daExecucao;
    }
    if (!primeiro || e.parte == TParte::Limpando)
        return TEfeitoPedido::Aguarde;
    if (e.parte == TParte::Confirmando)
        return TEfeitoPedido::Conclui;
    e.interrompida = true;
    // Under the lock: the run cannot leave its interruptible part while its calls are being
    // cancelled, so no cancellation lands on its cleanup.
    if (e.parte == TParte::Interrompivel)
        for (const TCancelavel& c : e.cancelaveis)
            c.cancela();
    return TEfeitoPedido::Interrompe;
}

bool AguardaFimDaExecucao(std::chrono::milliseconds limite) {
    TEstado& e = Estado();
    std::unique_lock lock(e.mutex);
    return e.fim.wait_for(lock, limite, [&] { return e.parte == TParte::Nenhuma; });
}

std::optional<TPedidoInterrupcao> InterrupcaoPedida() {
    TEstado& e = Estado();
    std::lock_guard lock(e.mutex);
    return e.pedido;
}

Text MotivoInterrupcao(const TPedidoInterrupcao& pedido) {
    return T("A conversão foi interrompida (sinal ") + pedido.nome + u").";
}

void VerificaInterrupcao() {
    TEstado& e = Estado();
    std::lock_guard lock(e.mutex);
    if (e.parte == TParte::Interrompivel && e.interrompida)
        Interrompe(*e.daExecucao);
}

TExecucaoInterrompivel::TExecucaoInterrompivel(std::vector<TCancelavel> cancelaveis) {
    TEstado& e = Estado();
    std::lock_guard lock(e.mutex);
    e.parte = TParte::Preparando;
    e.cancelaveis = std::move(cancelaveis);
    e.daExecucao.reset();
    e.interrompida = false;
}

TExecucaoInterrompivel::~TExecucaoInterrompivel() {
    TEstado& e = Estado();
    {
        std::lock_guard lock(e.mutex);
        e.parte = TParte::Nenhuma;
        e.cancelaveis.clear();
    }
    e.fim.notify_all();
}

void TExecucaoInterrompivel::Interrompivel() {
    EntraEm(TParte::Interrompivel);
}

void TExecucaoInterrompivel::Confirmando() {
    EntraEm(TParte::Confirmando);
}

void TExecucaoInterrompivel::Limpando() {
    TEstado& e = Estado();
    std::vector<TCancelavel> cancelaveis;
    {
        std::lock_guard lock(e.mutex);
        e.parte = TParte::Limpando;
        cancelaveis = e.cancelaveis;
    }
    for (const TCancelavel& c : cancelaveis)
        c.descarta();
}

std::optional<TPedidoInterrupcao> TExecucaoInterrompivel::Interrupcao() const {
    TEstado& e = Estado();
    std::lock_guard lock(e.mutex);
    if (!e.interrompida)
        return std::nullopt;
    return e.daExecucao;
}
