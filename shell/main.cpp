// UnificadorQuorvane: the main window of the data unification tool (see TelaPrincipal.h).
#include "Programa.h"

int main(int argc, char** argv) {
    return ExecutaPrograma(argc, argv);
}
