#pragma once
// The first free client code of a destination, for a second branch merged into the same head
// office: the greatest client code made only of decimal digits (blanks around it ignored), plus
// 1, and at least 5000. Codes with letters do not count.

#include <cstdint>
#include <optional>
#include <vector>

#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Passos.h"
#include "Text.h"

inline constexpr int64_t kPrimeiroClientePadrao = 5000;
// The largest first code given as a number: client codes have eight digits.
inline constexpr int64_t kPrimeiroClienteMaximo = 99999999;

// The operator's choice as text: a number from 1 to kPrimeiroClienteMaximo, or the word livre
// (blanks around either ignored, livre in any letter case); nothing for anything else.
std::optional<TPrimeiroCliente> LePrimeiroCliente(const Text& texto);

// The rule on a list of codes. A numeric code of more than 18 digits fails (EError).
int64_t ProximoCodigoLivre(const std::vector<Text>& codigos);

// The rule on the CODCLIENTE of the destination's CLIENTE, read in `transacao` (the connection's
// default transaction when nullptr). Database errors reach the caller.
int64_t PrimeiroClienteLivre(TIBDatabase& destino, TIBTransaction* transacao = nullptr);
