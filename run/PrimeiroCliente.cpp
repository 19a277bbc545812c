/*
 * Parses the operator's first-client choice and computes the next free client code. The code comes
 * either from a given list or from every CODCLIENTE of the destination, which is read into memory
 * first.
 */
#include "PrimeiroCliente.h"

#include <algorithm>

#include "Error.h"
#include "IBQuery.h"

// The digits-only, at-most-eight-characters test keeps stoll from throwing and bounds the value to
// 99999999. "0" or "00000000" passes that test but is refused at n < 1, and " LIVRE " gives livre
// with the code 5000.
std::optional<TPrimeiroCliente> LePrimeiroCliente(const Text& texto) {
    const Text t = Trim(texto);
    if (SameText(t, u"livre"))
        return TPrimeiroCliente{true, kPrimeiroClientePadrao};
    if (t.empty() || t.size() > 8 || t.find_first_not_of(u"0123456789") != Text::npos)
        return std::nullopt;
    const int64_t n = std::stoll(ToUtf8(t));
    if (n < 1)
        return std::nullopt;
    return TPrimeiroCliente{false, n};
}

// maior starts at 4999, so an empty list, or codes that are all below 5000, give 5000. Example:
// {"00012000", "A1", " 42 "} skips "A1" and returns 12001.
int64_t ProximoCodigoLivre(const std::vector<Text>& codigos) {
    int64_t maior = kPrimeiroClientePadrao - 1;
    for (const Text& codigo : codigos) {
        const Text digitos = Trim(codigo);
        if (digitos.empty() || !std::all_of(digitos.begin(), digitos.end(),
                                            [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            continue;
        // Leading zeros are skipped before the length test, so a long zero-padded code is
        // accepted; an all-zero code gives inicio == size and the value 0. Eighteen significant
        // digits cannot overflow int64, not even after the final + 1.
        const size_t inicio = std::min(digitos.find_first_not_of(u'0'), digitos.size());
        if (digitos.size() - inicio > 18)
            throw EError(T("O código de cliente ") + digitos +
                         T(" do destino é grande demais para continuar a numeração dos clientes"));
        int64_t valor = 0;
        for (size_t i = inicio; i < digitos.size(); ++i)
            valor = valor * 10 + (digitos[i] - u'0');
        maior = std::max(maior, valor);
    }
    return maior + 1;
}

int64_t PrimeiroClienteLivre(TIBDatabase& destino, TIBTransaction* transacao) {
    TIBQuery qryBusca;
    qryBusca.SetDatabase(&destino);
    if (transacao)
        qryBusca.SetTransaction(transacao);
    qryBusca.SQL().SetText(u"SELECT CODCLIENTE FROM CLIENTE");
    qryBusca.Open();
    std::vector<Text> codigos;
    // The field is taken once and then read again on each row as the query advances.
    const TField codigo = qryBusca.Fields(0);
    for (; !qryBusca.Eof(); qryBusca.Next())
        codigos.push_back(codigo.AsString());
    qryBusca.Close();
    return ProximoCodigoLivre(codigos);
}
