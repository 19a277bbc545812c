// The signal watcher on POSIX systems: the four signals blocked in every thread, one thread
// taking them with sigwait (see Sinais.h).
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "Sinais.h"

namespace {

constexpr int kSinais[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t Conjunto() {
    sigset_t set;
    sigemptyset(&set);
    for (int sinal : kSinais)
        sigaddset(&set, sinal);
    return set;
}

Text Nome(int sinal) {
    switch (sinal) {
    case SIGINT:
        return u"SIGINT";
    case SIGTERM:
        return u"SIGTERM";
    case SIGHUP:
        return u"SIGHUP";
    default:
        return u"SIGQUIT";
    }
}

// One write, so that the line is not mixed with the program's own output; on a line of its
// own, since a progress line may be open on the same stream.
void EscreveLinha(const Text& texto) {
    const std::string linha = "\n" + ToUtf8(texto) + "\n";
    [[maybe_unused]] const ssize_t escrito = write(STDERR_FILENO, linha.data(), linha.size());
}

// The signal's usual effect: its default action, taken in this thread.
[[noreturn]] void EfeitoUsual(int sinal) {
    std::signal(sinal, SIG_DFL);
    sigset_t so;
    sigemptyset(&so);
    sigaddset(&so, sinal);
    pthread_sigmask(SIG_UNBLOCK, &so, nullptr);
    raise(sinal);
    // A signal whose default action does not end the process cannot be one of the four.
    _exit(128 + sinal);
}

}  // namespace

struct TVigiaSinais::TSistema {
    std::atomic<bool> parando = false;
    std::thread vigia;
};

TVigiaSinais::TVigiaSinais() : sistema_(std::make_unique<TSistema>()) {
    const sigset_t set = Conjunto();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    sistema_->vigia = std::thread([set, s = sistema_.get()] {
        for (;;) {
            int sinal = 0;
            if (sigwait(&set, &sinal) != 0)
                continue;
            if (s->parando)
                return;
            const TEfeitoPedido efeito = PedeInterrupcao(sinal, Nome(sinal));
            if (efeito == TEfeitoPedido::SemExecucao)
                EfeitoUsual(sinal);
            EscreveLinha(AvisoDeSinal(Nome(sinal), efeito));
        }
    });
}

TVigiaSinais::~TVigiaSinais() {
    // A signal sent to the watcher's own thread wakes it to see that it is stopping.
    sistema_->parando = true;
    pthread_kill(sistema_->vigia.native_handle(), SIGTERM);
    sistema_->vigia.join();
}
