/*
 * Tells a duplicate key caused by a record that another connection holds apart from a real
 * duplicate. It does so by reading the reported key again in a read-committed transaction that
 * does not wait, and treating a lock conflict on that read as "held".
 */
#include "RegistroPreso.h"

#include <regex>

#include "DatabaseError.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"

namespace {

// The table name goes into the SQL text unquoted, so only an upper-case simple identifier is
// accepted.
bool IdentificadorSimples(const std::string& nome) {
    return std::regex_match(nome, std::regex("[A-Z][A-Z0-9_$]*"));
}

}  // namespace

bool RegistroPresoPorOutraConexao(TIBDatabase& destino, const EIBError& erro) {
    // Constraint, table, key.
    const std::vector<Text>& argumentos = erro.Arguments();
    if (erro.Kind() != TDatabaseErrorKind::DuplicateKey || argumentos.size() < 3)
        return false;
    const std::string tabela = ToUtf8(argumentos[1]);
    std::smatch chave;
    const std::string textoChave = ToUtf8(argumentos[2]);
    // A key made of several columns does not fit the one-column pattern, so it gives false here.
    if (!IdentificadorSimples(tabela) ||
        !std::regex_match(textoChave, chave,
                          std::regex(R"re(\("([A-Z][A-Z0-9_$]*)" = '(.*)'\))re")))
        return false;
    try {
        TIBTransaction leitura;
        leitura.SetDefaultDatabase(&destino);
        // With no_rec_version and nowait, reading a record that another transaction has not
        // committed fails at once with a lock conflict, instead of returning the older version.
        for (const char16_t* linha : {u"read", u"read_committed", u"no_rec_version", u"nowait"})
            leitura.Params().Add(linha);
        TIBQuery consulta;
        consulta.SetDatabase(&destino);
        consulta.SetTransaction(&leitura);
        consulta.SQL().SetText(u"SELECT 1 FROM " + FromUtf8(tabela) + u" WHERE " +
                               FromUtf8(chave[1].str()) + u" = :CHAVE");
        consulta.ParamByName(u"CHAVE").SetAsString(FromUtf8(chave[2].str()));
        consulta.Open();
        consulta.Close();
        leitura.Rollback();
        // The read went through, so the key is committed or gone: a real duplicate.
        return false;
    } catch (const EIBError& e) {
        return e.Kind() == TDatabaseErrorKind::LockConflict;
    } catch (const std::exception&) {
        return false;
    }
}
