#pragma once
// The terminal runner: the whole sequence an operator goes through in the window, from the
// command line to the exit status.
//
// Parses the arguments; sets up the origin and destination connections, each with its own
// transaction and its login (the options, else ISC_USER/ISC_PASSWORD, else the fixed one,
// Acesso.h); opens the origin, then the destination, as "Abrir" does (a database error while
// opening is printed through the default error display and the runner goes on; a file not
// given is not opened) and warns when the destination's triggers are switched off; checks the
// destination as "Converter" does; builds the option list from the step flags and runs the
// conversion.
//
// Returns the exit status: 0 when the run reported success, 1 when it failed (or an error
// escaped it, printed through the default error display), 2 for a usage error (message and
// usage on `err`) or a failed check before the run (among them the same database on both
// sides, and a login the server refused on either side, after the side's message),
// 128 + the signal's number when a signal interrupted the run (Interrupcao.h). --help
// prints the help on `out`, 0. With --ativar-triggers only the destination is opened and
// checked, and its triggers are switched on: 0 when all nine are active afterwards, else 1.
// The destination's transaction waits at most --espera-bloqueio seconds for a lock.
// With --verificar both databases are opened and checked, and the check before a run of the
// selected steps is printed on `out` instead of a run: 0 when nothing would make the run fail,
// 1 when something would, 2 when a database cannot be opened or read. With --relatorio the
// file is tried before the run (2 when it cannot be written) and written after a successful run
// only, its counts per table on `out` after the success message (1 when it fails then).
// --primeiro-cliente sets where the clients step counts from.
// Progress goes to `err`. The runner installs its own platform while it runs.

#include <ostream>
#include <string>
#include <vector>

#include "TerminalProgress.h"

int RunUnificador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  TTerminalProgress::TClock clock = std::chrono::steady_clock::now);
