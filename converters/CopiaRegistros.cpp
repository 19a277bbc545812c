/*
 * These are the shared copy helpers. AbreConsulta reads a table, MontaInsert builds the matching
 * insert from that read's columns, and TCopiaLinha then binds each row's values to the insert's
 * parameters. MontaInsert must run before TCopiaLinha is built, because the constructor looks up
 * the "P" + column parameters that the insert declares.
 */
#include "CopiaRegistros.h"

#include "Error.h"

TIBQuery& AbreConsulta(TIBQuery& qryBusca, const Text& selectText) {
    qryBusca.SQL().Clear();
    qryBusca.SQL().Add(selectText);
    qryBusca.Open();
    return qryBusca;
}

namespace {
bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

// "CODCLIENTE" passes. "NOME CLIENTE" fails because of the space, "1COL" fails because of its
// first character, and an empty name fails.
void ExigeIdentificadorSimples(const Text& name, const Text& vNomeTabela) {
    bool ok = !name.empty() && IsLetter(name[0]);
    for (char16_t c : name)
        ok = ok && (IsLetter(c) || IsDigit(c) || c == u'_' || c == u'$');
    if (!ok)
        throw EError(T("A tabela ") + vNomeTabela + T(" da origem tem a coluna \"") + name +
                     T("\", cujo nome não é um identificador simples; a tabela não pode ser "
                       "copiada"));
}

// For columns A and B of table T the lines are " INSERT INTO T (", "A, ", "B", " ) VALUES ( ",
// ":PA, ", ":PB" and " ) ". Every name is checked before any line is added.
void MontaInsert(TIBQuery& qryBusca, TIBQuery& qryGrava, const Text& vNomeTabela) {
    const size_t n = qryBusca.FieldCount();
    for (size_t i = 0; i < n; ++i)
        ExigeIdentificadorSimples(qryBusca.Fields(i).FieldName(), vNomeTabela);
    std::vector<Text> lines{u" INSERT INTO " + vNomeTabela + u" ("};
    for (size_t i = 0; i < n; ++i)
        lines.push_back(qryBusca.Fields(i).FieldName() + (i + 1 < n ? u", " : u""));
    lines.push_back(u" ) VALUES ( ");
    for (size_t i = 0; i < n; ++i)
        lines.push_back(u":P" + qryBusca.Fields(i).FieldName() + (i + 1 < n ? u", " : u""));
    lines.push_back(u" ) ");
    qryGrava.SQL().Add(lines);
}

// The key column's parameter is kept apart and every other column is paired with its own
// parameter. If the key column is absent, keyParam_ stays null and no key is set.
TCopiaLinha::TCopiaLinha(TIBQuery& qryBusca, TIBQuery& qryGrava, const Text& keyColumn) {
    for (size_t i = 0; i < qryBusca.FieldCount(); ++i) {
        TField field = qryBusca.Fields(i);
        if (field.FieldName() == keyColumn)
            keyParam_ = &qryGrava.ParamByName(u"P" + keyColumn);
        else
            pares_.push_back({field, &qryGrava.ParamByName(u"P" + field.FieldName())});
    }
}

// The key is set after the other columns, so the recoded key is the value the write uses.
void TCopiaLinha::Preenche(std::string_view key) {
    for (auto& par : pares_)
        CopiaValor(par.field, *par.param);
    if (keyParam_)
        keyParam_->SetStored(StoredText(key));
}

void CopiaValor(const TField& field, TParam& param) {
    // A field with no stored bytes is NULL, so its parameter is cleared instead of set.
    if (const auto stored = field.Stored())
        param.SetStored(*stored);
    else
        param.Clear();  // NULL
}

namespace {
// Both text conversions pass through here, so a NULL raises EConvertError instead of giving an
// empty text.
void ExigeNaoNulo(const TField& field) {
    if (field.IsNull())
        throw EConvertError(u"Could not convert variant of type (Null) into type (OleStr)");
}
}  // namespace

Text VarianteComoTexto(const TField& field) {
    ExigeNaoNulo(field);
    return field.AsString();
}

std::string VarianteComoBytes(const TField& field) {
    ExigeNaoNulo(field);
    return field.AsTextBytes();
}
