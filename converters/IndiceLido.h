#pragma once
// A look-up that a correction reads once per step instead of once per product: a select run
// whole on a connection, its rows kept in memory under a key.
//
// Texts are kept and compared in the connection's code page (TField::AsTextBytes, one byte per
// character), as the database compares texts in an equality (the connections carry no
// character set, so byte for byte), trailing blanks not counting. A row with NULL in a key
// column is never found, since NULL equals nothing. Of several rows with one key the first
// read wins: a select without ORDER BY reads the table in its stored order, which is the order
// in which a query filtering on the key meets its rows too.

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "IBDatabase.h"
#include "Text.h"

class TIndiceLido {
  public:
    // Runs `select` on `banco` (in its default transaction) and keeps, for the key made of the
    // columns `chaves`, the texts ("" for NULL) of the columns `valores` of the key's first
    // row. Fails with the database's error, or "Field '%s' not found".
    TIndiceLido(TIBDatabase& banco, const Text& select, std::initializer_list<TextView> chaves,
                std::initializer_list<TextView> valores);

    // The values of the first row whose key columns hold `chave`, one text per key column;
    // nullptr when there is none. The values stay in place while the index lives.
    const std::vector<std::string>* Busca(std::initializer_list<std::string_view> chave) const;

    // Records a row that the step itself wrote after the read; a key already present keeps its
    // first row.
    void Acrescenta(std::initializer_list<std::string_view> chave,
                    std::vector<std::string> valores);

  private:
    static std::string Chave(std::initializer_list<std::string_view> partes);

    std::unordered_map<std::string, std::vector<std::string>> linhas_;
};
