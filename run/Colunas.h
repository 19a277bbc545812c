#pragma once
// What the check before a run knows of a database's tables, and whether a value fits a
// destination column the way the run's insert or update would put it there.

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Text.h"
#include "Value.h"

struct TColuna {
    Text nome;
    int tipo = 0;          // the system tables' field type (7 SMALLINT, 8 INTEGER, 37 VARCHAR...)
    int escala = 0;        // 0 or negative: decimals of a scaled number
    int64_t tamanho = 0;   // characters of a text column
    bool naoNulo = false;  // NOT NULL on the column or its domain
    bool temPadrao = false;
    bool calculada = false;  // COMPUTED BY: takes no value
    Text conjunto;           // character set of a text column
    bool Texto() const { return tipo == 14 || tipo == 37 || tipo == 40; }
    bool Blob() const { return tipo == 261; }
    bool Inteiro() const { return tipo == 7 || tipo == 8 || tipo == 16; }
    bool Flutuante() const { return tipo == 10 || tipo == 27; }
    bool Data() const { return tipo == 12 || tipo == 13 || tipo == 35; }
};

// The tables of a database and their columns, in their order, read through `leitura`.
class TEsquema {
  public:
    TEsquema(TIBDatabase& banco, TIBTransaction& leitura);
    bool TemTabela(const Text& tabela) const { return colunas_.count(tabela) != 0; }
    // The table's columns; empty for a table the database lacks.
    const std::vector<TColuna>& Colunas(const Text& tabela) const;
    const TColuna* Coluna(const Text& tabela, const Text& coluna) const;
    // True when a primary key or unique constraint of the table is made of this column alone.
    bool ChaveUnica(const Text& tabela, const Text& coluna) const {
        return unicas_.count(tabela + u"." + coluna) != 0;
    }
    bool TemTrigger(const Text& nome) const { return triggers_.count(nome) != 0; }

  private:
    std::map<Text, std::vector<TColuna>> colunas_;
    std::set<Text> unicas_;
    std::set<Text> triggers_;
};

enum class TVeredito {
    Aceito,
    Nulo,         // goes in as NULL (NULL, or the empty text into a column that is not text)
    Longo,        // a text longer than the column
    NaoConverte,  // the column cannot take it (a text that is no number into a number column)
    ForaDaFaixa,  // a number too big for the column
    Arredondado,  // a number with more decimals than the column keeps
};

// How `valor` fares when the run binds it to a parameter for `coluna`; for Longo, NaoConverte,
// ForaDaFaixa and Arredondado, `mostrado` receives the value as text.
TVeredito AnalisaValor(const TValue& valor, const TColuna& coluna, Text* mostrado = nullptr);

// The text without the blanks at its end: how the database compares texts.
Text SemBrancosFinais(const Text& texto);
