#pragma once
// The program's watch over the signals that ask it to end: SIGINT (Ctrl-C), SIGTERM (kill, a
// desktop logout), SIGHUP (the terminal closed) and SIGQUIT. One platform file per system:
// SinaisPosix.cpp, SinaisWindows.cpp.
//
// Create it first thing in main, before any other thread exists: the four signals are then
// blocked in every thread (the client library's and the window toolkit's threads inherit the
// mask, so the client library's own handlers, which would shut every connection down, never
// run) and one thread of the watcher's own waits for them. A signal during a conversion run
// interrupts the run (Interrupcao.h) and is reported in one line on standard error; outside a
// run it has its usual effect: the program ends by that signal.
//
// On Windows the console's control events play the signals' part: Ctrl-C (SIGINT), Ctrl-Break
// (SIGBREAK), the console closed (SIGHUP), logoff and shutdown (SIGTERM); for the last three
// the system ends the process when the handler returns, so the handler waits for the run's
// cleanup first.

#include <memory>

#include "Interrupcao.h"

class TVigiaSinais {
  public:
    TVigiaSinais();
    ~TVigiaSinais();  // stops watching; the signals stay blocked
    TVigiaSinais(const TVigiaSinais&) = delete;
    TVigiaSinais& operator=(const TVigiaSinais&) = delete;

  private:
    struct TSistema;
    std::unique_ptr<TSistema> sistema_;
};

// The line the watcher writes on standard error for a signal `nome` that met `efeito`, without
// its line break; empty for a signal that met no run.
Text AvisoDeSinal(const Text& nome, TEfeitoPedido efeito);
