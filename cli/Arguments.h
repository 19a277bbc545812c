#pragma once
// The command line of the terminal runner: one table of options (Arguments.cpp) drives the
// parser, the usage lines and the help.
//
// --origem PATH and --destino PATH (also --origem=PATH) choose the two database files, as the
// window's two "Abrir" buttons do; an option given twice keeps its last value. The step flags
// tick the window's check boxes. A path option that is absent leaves its file unchosen (no
// path). --help anywhere asks for the help text, whatever else is given.
//
// Beyond the window: --espera-bloqueio SEGUNDOS (how long the run waits for a record another
// connection holds; kEsperaBloqueioPadrao when absent) and --ativar-triggers (switch the
// destination's triggers on instead of a run), --verificar (the read-only check of the selected
// steps instead of a run), --relatorio ARQUIVO (the record of a successful run's keys) and
// --primeiro-cliente N|livre (where the clients step starts counting).
//
// The logins: --usuario, --senha, --senha-arquivo ARQUIVO (the file's whole content, one
// trailing line break dropped; read here, so a file that cannot be read is a usage error) and
// --papel apply to both sides; the same names ending in -origem or -destino to that side only,
// and win over the plain ones (Acesso.h resolves them with the environment). A password never
// appears in a message.
//
// Anything else is a usage error (EUsoInvalido, its message in Portuguese): an unknown flag, an
// option without its value or with a bad one, a value on a flag, or a bare argument.

#include <optional>
#include <string>
#include <vector>

#include "Acesso.h"
#include "Error.h"
#include "Operacoes.h"
#include "Text.h"

class EUsoInvalido : public EError {
  public:
    using EError::EError;
};

struct TArguments {
    std::optional<Text> origem;
    std::optional<Text> destino;
    TOpcoesConversao opcoes;
    int esperaBloqueio = kEsperaBloqueioPadrao;
    bool ativarTriggers = false;
    bool verificar = false;
    std::optional<Text> relatorio;
    TPrimeiroCliente primeiroCliente;
    TLoginInformado loginAmbos, loginOrigem, loginDestino;
    bool ajuda = false;
};

// `args` are the arguments after the program name, in UTF-8.
TArguments ParseArguments(const std::vector<std::string>& args);

// The synopsis of the command line, a few lines ending with a line break.
std::string UsageText();
// What the runner does, every option, the exit statuses, where messages and progress go.
std::string HelpText();
