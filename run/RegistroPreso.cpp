#include "RegistroPreso.h"

#include <regex>

#include "DatabaseError.h"
#include "LeituraAvulsa.h"

namespace {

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
    if (!IdentificadorSimples(tabela) ||
        !std::regex_match(textoChave, chave,
                          std::regex(R"re(\("([A-Z][A-Z0-9_$]*)" = '(.*)'\))re")))
        return false;
    try {
        LeituraAvulsa(
            destino,
            u"SELECT 1 FROM " + FromUtf8(tabela) + u" WHERE " + FromUtf8(chave[1].str()) +
                u" = :CHAVE",
            u"no_rec_version",
            [&](TIBQuery& consulta) {
                consulta.ParamByName(u"CHAVE").SetAsString(FromUtf8(chave[2].str()));
            },
            [](TIBQuery&) {});
        return false;
    } catch (const EIBError& e) {
        return e.Kind() == TDatabaseErrorKind::LockConflict;
    } catch (const std::exception&) {
        return false;
    }
}
