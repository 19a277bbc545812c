#pragma once
// The check before a run: what a run of the selected steps would write into the destination,
// every problem that would make it fail, and what would succeed but change the data's form,
// found without writing anything.
//
// Both databases are read in read-only transactions of the check's own; no trigger is
// switched and the connections' default transactions are not touched. Each table is read
// once; keys are looked up in memory. The prediction follows the run's rules: a problem is
// something the run would fail on (a column the destination lacks, a NULL into a NOT NULL
// column, a text longer than its column, a value the column cannot take, a recoded key the
// destination already holds or two origin rows would share, a missing trigger of the nine, the
// same database on both sides, a classification code beyond 9999...), and the counts are the
// rows the run would write. Database errors while reading reach the caller.

#include <cstdint>
#include <vector>

#include "IBDatabase.h"
#include "Operacoes.h"
#include "Passos.h"
#include "Text.h"

struct TOpcoesVerificacao {
    TOpcoesConversao passos;
    TPrimeiroCliente primeiroCliente;
};

// One finding: its text (table and column first), how many rows it concerns (0 when it is no
// count) and the first few keys or values it concerns.
struct TItemVerificacao {
    Text texto;
    int64_t quantidade = 0;
    std::vector<Text> exemplos;
};

struct TResultadoVerificacao {
    // Destination table and rows the run would insert into it, in the order it writes them.
    std::vector<std::pair<Text, int64_t>> gravacoes;
    // What the corrections would update: a description and a count of rows.
    std::vector<std::pair<Text, int64_t>> atualizacoes;
    std::vector<TItemVerificacao> ignorados;  // origin rows the rules leave out
    std::vector<TItemVerificacao> problemas;  // each would make the run fail
    std::vector<TItemVerificacao> avisos;     // the run would succeed, but changing the data
    int64_t primeiroCliente = 0;              // the first client code, when clients are copied

    bool Fatal() const { return !problemas.empty(); }
    // The whole result for the operator, in Portuguese, lines ended by "\n".
    Text Texto() const;
    // Rows the run would insert into `tabela` (0 when none).
    int64_t Gravacoes(const Text& tabela) const;
};

TResultadoVerificacao Verifica(TIBDatabase& origem, TIBDatabase& destino,
                               const TOpcoesVerificacao& opcoes);
