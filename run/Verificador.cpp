/*
 * Holds the checks that every step of the pre-run verification shares: how a destination column's
 * type reads in a finding, how origin fields map to destination columns, how each value to be
 * written is judged against its column, and how recoded keys collide. Mapeia runs first, and its
 * vector, with one slot per origin field, drives Valores, which skips null slots. Findings go
 * through two TLista objects: problemas_ holds what would make the run fail, and avisos_ holds
 * what the run would do silently. Each TLista counts rows per finding text and keeps a few
 * examples.
 */
#include "Verificador.h"

#include "CopiaRegistros.h"
#include "Error.h"
#include "classConversao.h"

Text TipoNome(const TColuna& c) {
    // The scale is stored as zero or a negative number, so negating it gives the count of decimal
    // places: a scale of -2 gives "2", and a type-8 column then reads "NUMERIC(9,2)". A scale of
    // zero falls back to the plain integer name.
    const Text escala = IntToText(-c.escala);
    switch (c.tipo) {
        case 7:
            return c.escala ? u"NUMERIC(4," + escala + u")" : u"SMALLINT";
        case 8:
            return c.escala ? u"NUMERIC(9," + escala + u")" : u"INTEGER";
        case 16:
            return c.escala ? u"NUMERIC(18," + escala + u")" : u"BIGINT";
        case 10:
            return u"FLOAT";
        case 27:
            return u"DOUBLE PRECISION";
        case 12:
            return u"DATE";
        case 13:
            return u"TIME";
        case 35:
            return u"TIMESTAMP";
        case 14:
            return u"CHAR(" + IntToText(c.tamanho) + u")";
        case 37:
            return u"VARCHAR(" + IntToText(c.tamanho) + u")";
        default:
            // An unlisted type code is still shown, as "tipo" followed by its number, rather than
            // failing.
            return u"tipo " + IntToText(c.tipo);
    }
}

// A read-only transaction of the check's own on one side, started.
std::vector<const TColuna*> TVerificador::Mapeia(TIBQuery& q, const Text& tabela, bool insercao,
                                                 int64_t linhas) {
    // Slots start null, and a null slot means the field is neither written nor checked.
    std::vector<const TColuna*> destinos(q.FieldCount(), nullptr);
    std::set<Text> campos;
    for (size_t i = 0; i < q.FieldCount(); ++i)
        campos.insert(q.Fields(i).FieldName());
    // Missing tables and columns are only reported when the step writes rows.
    ExigeTabelaDestino(tabela, campos, linhas);
    // With no rows or no destination table, every slot stays null, so Valores has nothing to
    // check.
    if (linhas == 0 || !ed_.TemTabela(tabela))
        return destinos;
    // Only an insert must supply every column that refuses NULL and has no default.
    if (insercao)
        ObrigatoriasNaoPreenchidas(tabela, campos, linhas);
    for (size_t i = 0; i < q.FieldCount(); ++i) {
        const Text campo = q.Fields(i).FieldName();
        const TColuna* d = ed_.Coluna(tabela, campo);
        if (d && d->calculada) {
            problemas_.Uma(tabela + u"." + campo +
                           T(": a coluna do destino é calculada e não recebe valores."));
            // A computed column is reported once and then unmapped, so its values are not judged
            // row by row as well.
            d = nullptr;
        }
        destinos[i] = d;
        const TColuna* o = eo_.Coluna(tabela, campo);
        // The character sets are compared only for a mapped text column on both sides, and an
        // empty set name is shown as NONE.
        if (d && o && d->Texto() && o->Texto() && d->conjunto != o->conjunto)
            avisos_.Uma(tabela + u"." + campo + T(": o texto está em ") +
                        (o->conjunto.empty() ? u"NONE" : o->conjunto) + T(" na origem e em ") +
                        (d->conjunto.empty() ? u"NONE" : d->conjunto) +
                        T(" no destino. A conversão copia os bytes como estão: letras acentuadas "
                          "gravadas num conjunto aparecem trocadas quando lidas no outro."));
    }
    return destinos;
}

void TVerificador::Valores(
    TIBQuery& q, const Text& tabela, const std::vector<const TColuna*>& destinos,
    const TLinhas& linhas,
    const std::function<std::optional<TValue>(const Text& campo, const Text& chave)>& troca) {
    // Field, column and name are gathered once, so the per-row loop does no lookups.
    struct TCampo {
        TField field;
        const TColuna* destino;
        Text nome;
    };
    std::vector<TCampo> campos;
    for (size_t i = 0; i < q.FieldCount(); ++i)
        if (destinos[i])
            campos.push_back({q.Fields(i), destinos[i], q.Fields(i).FieldName()});
    for (const auto& [linha, chave] : linhas) {
        // Each entry pairs a record number of q with the row's destination key, and positioning q
        // makes the fields read that row.
        q.SetRecNo(linha);
        for (const TCampo& c : campos) {
            // A value from troca replaces the origin's; for example, Copia gives the new key for
            // the key column.
            const std::optional<TValue> trocado = troca(c.nome, chave);
            const TValue valor = trocado ? *trocado : c.field.AsVariant();
            Text mostrado;
            const Text onde = tabela + u"." + c.nome + u": ";
            switch (AnalisaValor(valor, *c.destino, &mostrado)) {
                case TVeredito::Aceito:
                    break;
                case TVeredito::Nulo:
                    // A null is a problem only when the destination column refuses NULL; otherwise
                    // it is accepted.
                    if (c.destino->naoNulo)
                        problemas_.Conta(onde + T("valores nulos numa coluna do destino que não "
                                                  "aceita NULL"),
                                         chave);
                    break;
                case TVeredito::Longo:
                    problemas_.Conta(onde + T("textos mais longos que a coluna do destino (") +
                                         TipoNome(*c.destino) + u")",
                                     chave);
                    break;
                case TVeredito::NaoConverte:
                    problemas_.Conta(onde + T("valores que a coluna do destino (") +
                                         TipoNome(*c.destino) + T(") não aceita"),
                                     chave + u" ('" + mostrado + u"')");
                    break;
                case TVeredito::ForaDaFaixa:
                    problemas_.Conta(onde + T("números grandes demais para a coluna do destino (") +
                                         TipoNome(*c.destino) + u")",
                                     chave + u" (" + mostrado + u")");
                    break;
                // Rounding is only a warning: a value like 1.234 into a column with scale -2 would
                // be stored with 2 places.
                case TVeredito::Arredondado:
                    avisos_.Conta(onde + T("o destino guarda ") + IntToText(-c.destino->escala) +
                                      T(" casas decimais (") + TipoNome(*c.destino) +
                                      T("): valores com mais casas seriam arredondados"),
                                  chave + u" (" + mostrado + u")");
                    break;
            }
        }
    }
}

void TVerificador::Colisoes(const Text& tabela, const Text& coluna,
                            const std::vector<std::pair<Text, Text>>& chaves) {
    // Destination keys come trimmed of trailing blanks, and the new key is trimmed the same way
    // below, so "A1 " meets "A1".
    const std::unordered_set<Text> existentes = ChavesDestino(tabela, coluna);
    const bool unica = ed_.ChaveUnica(tabela, coluna);
    // On a unique key the collisions are problems; otherwise they are warnings whose text says the
    // duplicates would be kept.
    TLista& lista = unica ? problemas_ : avisos_;
    const Text efeito = unica ? Text() : T(" (o destino não as recusa: ficariam repetidas)");
    std::unordered_map<Text, Text> vistas;
    for (const auto& [origem, destino] : chaves) {
        const Text k = SemBrancosFinais(destino);
        if (existentes.count(k))
            lista.Conta(
                tabela + u"." + coluna + T(": chaves novas que já existem no destino") + efeito,
                origem + T(" → ") + destino);
        // The first origin row to claim a trimmed key is remembered, so a later one is reported
        // with both origins, e.g. "7 e 07 → 000007".
        auto [it, nova] = vistas.try_emplace(k, origem);
        if (!nova)
            lista.Conta(tabela + u"." + coluna +
                            T(": linhas da origem que receberiam a mesma chave nova") + efeito,
                        it->second + T(" e ") + origem + T(" → ") + destino);
    }
}
