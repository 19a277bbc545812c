#pragma once
// The record a run can keep of the main rows its copy steps write: for every client, supplier
// and product, its table, its key in the origin and the key it received in the destination, in
// the order written.

#include <vector>

#include "Text.h"

struct TChaveGravada {
    const char16_t* tabela;  // "CLIENTE", "FORNECE" or "PRODUTO"
    Text origem;
    Text destino;
};

using TRegistroChaves = std::vector<TChaveGravada>;
