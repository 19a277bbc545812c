/*
 * Fills a hash map once from a select and answers later look-ups from it. The constructor, Busca
 * and Acrescenta all build keys through Chave, so a key stored from database columns and one given
 * by a caller compare alike.
 */
#include "IndiceLido.h"

#include "IBQuery.h"

TIndiceLido::TIndiceLido(TIBDatabase& banco, const Text& select,
                         std::initializer_list<TextView> chaves,
                         std::initializer_list<TextView> valores) {
    TIBQuery consulta;
    consulta.SetDatabase(&banco);
    consulta.SQL().SetText(select);
    consulta.Open();
    std::vector<TField> camposChave, camposValor;
    for (TextView nome : chaves)
        camposChave.push_back(consulta.FieldByName(nome));
    for (TextView nome : valores)
        camposValor.push_back(consulta.FieldByName(nome));

    std::vector<std::string> textosChave(camposChave.size());
    for (; !consulta.Eof(); consulta.Next()) {
        bool nula = false;
        for (size_t i = 0; i < camposChave.size(); ++i) {
            nula = nula || camposChave[i].IsNull();
            textosChave[i] = camposChave[i].AsTextBytes();
        }
        if (nula)
            continue;
        std::string chave;
        for (const std::string& parte : textosChave)
            chave += Chave({parte});
        // try_emplace leaves an existing key alone and the values are pushed only for a new one,
        // so a later row with the same key changes nothing.
        auto [linha, nova] = linhas_.try_emplace(std::move(chave));
        if (nova)
            for (const TField& campo : camposValor)
                linha->second.push_back(campo.AsTextBytes());
    }
}

std::string TIndiceLido::Chave(std::initializer_list<std::string_view> partes) {
    // Each part without its trailing blanks, preceded by its length in two bytes, so that two
    // different lists of parts never give the same key (a text column holds at most 32,767
    // bytes).
    std::string chave;
    for (std::string_view parte : partes) {
        size_t fim = parte.size();
        while (fim > 0 && parte[fim - 1] == ' ')
            --fim;
        // The length goes low byte first: 300 gives 44, then 1.
        chave += char(fim & 0xff);
        chave += char(fim >> 8);
        chave.append(parte.substr(0, fim));
    }
    return chave;
}

const std::vector<std::string>* TIndiceLido::Busca(
    std::initializer_list<std::string_view> chave) const {
    const auto linha = linhas_.find(Chave(chave));
    // The pointer stays valid after Acrescenta, since inserting into an unordered_map does not
    // move its elements.
    return linha == linhas_.end() ? nullptr : &linha->second;
}

void TIndiceLido::Acrescenta(std::initializer_list<std::string_view> chave,
                             std::vector<std::string> valores) {
    linhas_.try_emplace(Chave(chave), std::move(valores));
}
