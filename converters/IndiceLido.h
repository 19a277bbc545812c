#pragma once
// A look-up that a correction reads once per step instead of once per product: a select run
// whole on a connection, its rows kept in memory as texts under a key.
//
// Keys are made of text columns and compare as the database compares texts in an equality
// (the connections carry no character set, so byte for byte, that is code point for code
// point once decoded), trailing blanks not counting. A row with NULL in a key column is never
// found, since NULL equals nothing. Of several rows with one key the first read wins: a select
// without ORDER BY reads the table in its stored order, which is the order in which a query
// filtering on the key meets its rows too.

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "IBDatabase.h"
#include "Text.h"

class TIndiceLido {
  public:
    // Runs `select` on `banco` (in its default transaction) and keeps, for the key made of the
    // columns `chaves`, the texts (AsString, "" for NULL) of the columns `valores` of the key's
    // first row. Fails with the database's error, or "Field '%s' not found".
    TIndiceLido(TIBDatabase& banco, const Text& select, std::initializer_list<TextView> chaves,
                std::initializer_list<TextView> valores);

    // The values of the first row whose key columns hold `chave`, one text per key column;
    // nullptr when there is none.
    const std::vector<Text>* Busca(std::initializer_list<TextView> chave) const;

    // Records a row that the step itself wrote after the read; a key already present keeps its
    // first row.
    void Acrescenta(std::initializer_list<TextView> chave, std::vector<Text> valores);

  private:
    static Text Chave(std::initializer_list<TextView> partes);

    std::unordered_map<Text, std::vector<Text>> linhas_;
};
