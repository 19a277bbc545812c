// unificador: the conversion run from a terminal (see Runner.h and unificador --help).
#include "CommandLine.h"
#include "Runner.h"
#include "Sinais.h"

int main(int argc, char** argv) {
    // First, before any thread exists (see Sinais.h).
    TVigiaSinais vigia;
    TConsole console;
    return RunUnificador(ProgramArguments(argc, argv), console.Out(), console.Err());
}
