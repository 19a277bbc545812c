// The signal watcher on Windows: the console's control events, handled on the thread the
// system starts for them (see Sinais.h).
#include <windows.h>

#include <csignal>

#include "Sinais.h"

namespace {

constexpr int kSigHup = 1;  // Windows has no SIGHUP; the number POSIX gives it

struct TSinal {
    int numero;
    const char16_t* nome;
};

TSinal Sinal(DWORD evento) {
    switch (evento) {
    case CTRL_C_EVENT:
        return {SIGINT, u"SIGINT"};
    case CTRL_BREAK_EVENT:
        return {SIGBREAK, u"SIGBREAK"};
    case CTRL_CLOSE_EVENT:
        return {kSigHup, u"SIGHUP"};
    default:
        return {SIGTERM, u"SIGTERM"};
    }
}

// On a line of its own, since a progress line may be open on the same stream.
void EscreveLinha(const Text& texto) {
    const std::wstring linha(texto.begin(), texto.end());
    const HANDLE erro = GetStdHandle(STD_ERROR_HANDLE);
    DWORD escritos = 0;
    WriteFile(erro, "\r\n", 2, &escritos, nullptr);
    if (!WriteConsoleW(erro, linha.data(), DWORD(linha.size()), &escritos, nullptr)) {
        const std::string utf8 = ToUtf8(texto);
        WriteFile(erro, utf8.data(), DWORD(utf8.size()), &escritos, nullptr);
    }
    WriteFile(erro, "\r\n", 2, &escritos, nullptr);
}

BOOL WINAPI Controle(DWORD evento) {
    const TSinal sinal = Sinal(evento);
    const TEfeitoPedido efeito = PedeInterrupcao(sinal.numero, sinal.nome);
    if (efeito == TEfeitoPedido::SemExecucao)
        return FALSE;  // the usual effect: the next handler, the system's, ends the process
    EscreveLinha(AvisoDeSinal(sinal.nome, efeito));
    // After these the system ends the process as soon as the handler returns.
    if (evento == CTRL_CLOSE_EVENT || evento == CTRL_LOGOFF_EVENT ||
        evento == CTRL_SHUTDOWN_EVENT)
        AguardaFimDaExecucao(std::chrono::seconds(20));
    return TRUE;
}

}  // namespace

struct TVigiaSinais::TSistema {};

TVigiaSinais::TVigiaSinais() : sistema_(std::make_unique<TSistema>()) {
    SetConsoleCtrlHandler(Controle, TRUE);
}

TVigiaSinais::~TVigiaSinais() {
    SetConsoleCtrlHandler(Controle, FALSE);
}
