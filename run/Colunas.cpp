/*
 * Reads a database's user columns, single-column unique keys and trigger names from the system
 * tables into TEsquema, and predicts how a value bound for a destination column will fare.
 * AnalisaValor sorts by the column's kind. Numbers become a TDecimal, a digit string plus a count
 * of decimals, either from text through LeNumero or from a typed value through ComoDecimal, and
 * CabeNoInteiro then checks an integer column for range and lost decimals. Every read goes through
 * the caller's transaction.
 */
#include "Colunas.h"

#include <charconv>
#include <cmath>

#include "FormatSettings.h"
#include "IBQuery.h"

namespace {

// Runs `sql` and calls `le` once for each row, in the order the query returns them.
template <typename TLe>
void Le(TIBDatabase& banco, TIBTransaction& leitura, const Text& sql, TLe le) {
    TIBQuery q;
    q.SetDatabase(&banco);
    q.SetTransaction(&leitura);
    q.SQL().SetText(sql);
    q.Open();
    for (; !q.Eof(); q.Next())
        le(q);
    q.Close();
}

// A number written in decimal: its digits without the point, and how many of them follow it.
struct TDecimal {
    // Leading zeros are kept and the sign is dropped, so only the magnitude is described.
    std::string digitos;
    int decimais = 0;
};

// A number as the database reads one from text: blanks around it, a sign, digits with a point,
// an exponent. Nothing else.
std::optional<TDecimal> LeNumero(const Text& texto) {
    // Example: "  -12.50e1 " gives digits "1250" with 2 decimals, then the exponent 1 lowers that
    // to 1 decimal, which is 125.0.
    const Text t = Trim(texto);
    size_t i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    TDecimal d;
    bool ponto = false, algum = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9') {
            d.digitos += char(t[i]);
            d.decimais += ponto ? 1 : 0;
            algum = true;
        } else if (t[i] == u'.' && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    // Text with no digit at all, such as "", "-", "." or "e5", is not a number.
    if (!algum)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        int sinal = 1, expoente = 0;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            sinal = t[i++] == u'-' ? -1 : 1;
        // An exponent with nothing after the "e" or its sign ("1e", "1e-") is rejected. An
        // exponent sign with no digits and something else after it fails the check at the end
        // instead.
        if (i == t.size())
            return std::nullopt;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
            expoente = std::min(expoente * 10 + (t[i] - u'0'), 1000);
        // A positive exponent moves the point to the right, so the count of decimals can go
        // negative. For "1e3" it is digits "1" with -3 decimals, that is 1000.
        d.decimais -= sinal * expoente;
    }
    if (i != t.size())
        return std::nullopt;
    return d;
}

std::string Digitos(int64_t v) {
    // -(v + 1) + 1ULL gives the magnitude without overflow even for the smallest int64_t:
    // -(INT64_MIN + 1) is INT64_MAX, and adding 1 in unsigned arithmetic gives
    // 9223372036854775808.
    return std::to_string(v < 0 ? -(v + 1) + 1ULL : uint64_t(v));
}

std::optional<TDecimal> ComoDecimal(const TValue& v) {
    switch (v.Kind()) {
        case TValueKind::Integer:
            return TDecimal{Digitos(v.IntegerValue()), 0};
        case TValueKind::Scaled:
            // The count of decimals is the negated scale: integer 12345 with scale -2 gives 12345
            // with 2 decimals.
            return TDecimal{Digitos(v.IntegerValue()), -v.ScaleValue()};
        case TValueKind::Float: {
            if (!std::isfinite(v.FloatValue()))
                return std::nullopt;
            char buffer[64];
            // to_chars writes the shortest text that reads back to the same double, for example
            // "0.1" or "1e+20". LeNumero then reads it like any typed-in text. Infinities and NaN
            // were turned away above.
            auto fim = std::to_chars(buffer, buffer + sizeof buffer, v.FloatValue()).ptr;
            return LeNumero(FromUtf8(std::string(buffer, fim)));
        }
        default:
            // Any other kind gives no number, and the caller reports NaoConverte.
            return std::nullopt;
    }
}

// A decimal against an integer column of `escala` stored in `bytes` bytes.
TVeredito CabeNoInteiro(const TDecimal& d, int escala, int tipo) {
    // Significant decimals beyond the column's.
    int decimais = d.decimais;
    std::string digitos = d.digitos;
    // Zeros after the point carry no information: "12.500" becomes "12" with 0 decimals. The loop
    // stops at 0 decimals, so the zeros of the integer part stay.
    while (decimais > 0 && !digitos.empty() && digitos.back() == '0') {
        digitos.pop_back();
        --decimais;
    }
    // The column's own decimals: escala -2 keeps 2.
    const int guardados = -escala;
    // The integer the column stores: the digits shifted to the column's decimals.
    long double valor = 0;
    for (char c : digitos)
        valor = valor * 10 + (c - '0');
    // Example: "12.345" (digits "12345", 3 decimals) into escala -2 gives 12345 × 10^(2−3) =
    // 1234.5. That rounds to 1235, which is within range, and 3 decimals > 2, so the verdict is
    // Arredondado.
    valor *= std::pow(10.0L, guardados - decimais);
    // Per the header, 7 is SMALLINT and 8 is INTEGER. Every other integer type is held to the
    // 64-bit maximum. The sign was dropped earlier, so the magnitude is what gets compared.
    const long double limite = tipo == 7 ? 32767.0L : tipo == 8 ? 2147483647.0L : 9.2233720368e18L;
    if (std::round(valor) > limite)
        return TVeredito::ForaDaFaixa;
    return decimais > guardados ? TVeredito::Arredondado : TVeredito::Aceito;
}

}  // namespace

Text SemBrancosFinais(const Text& texto) {
    // Only spaces are removed. Text that is empty or made only of spaces gives the empty text.
    const size_t fim = texto.find_last_not_of(u' ');
    return fim == Text::npos ? Text() : texto.substr(0, fim + 1);
}

TEsquema::TEsquema(TIBDatabase& banco, TIBTransaction& leitura) {
    // For text columns, the character length is preferred over the byte length. NOT NULL and a
    // default count whether they sit on the column or on its domain. The left join leaves the
    // character set empty for columns that are not text. System columns are skipped, and the
    // ordering keeps each table's vector in column order. Names are trimmed because the system
    // tables pad them with blanks.
    Le(banco, leitura,
       u"SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, "
       u"COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
       u"COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
       u"IIF(RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL, 0, 1), "
       u"IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1), CS.RDB$CHARACTER_SET_NAME "
       u"FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
       u"LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
       u"WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 "
       u"ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION",
       [&](TIBQuery& q) {
           TColuna c;
           c.nome = Trim(q.Fields(1).AsString());
           c.tipo = int(q.Fields(2).AsInteger());
           c.escala = int(q.Fields(3).AsInteger());
           c.tamanho = q.Fields(4).AsInteger();
           c.naoNulo = q.Fields(5).AsInteger() != 0;
           c.temPadrao = q.Fields(6).AsInteger() != 0;
           c.calculada = q.Fields(7).AsInteger() != 0;
           c.conjunto = Trim(q.Fields(8).AsString());
           // A table appears in the map only when it has at least one user column, and TemTabela
           // depends on that.
           colunas_[Trim(q.Fields(0).AsString())].push_back(std::move(c));
       });
    // Only constraints with exactly one index segment are kept, so MIN yields that single column.
    // Each is stored as "TABLE.COLUMN", the form ChaveUnica looks up.
    Le(banco, leitura,
       u"SELECT RC.RDB$RELATION_NAME, MIN(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
       u"JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
       u"WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') "
       u"GROUP BY RC.RDB$CONSTRAINT_NAME, RC.RDB$RELATION_NAME HAVING COUNT(*) = 1",
       [&](TIBQuery& q) {
           unicas_.insert(Trim(q.Fields(0).AsString()) + u"." + Trim(q.Fields(1).AsString()));
       });
    // Every trigger is read, with no filter on system triggers.
    Le(banco, leitura, u"SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS",
       [&](TIBQuery& q) { triggers_.insert(Trim(q.Fields(0).AsString())); });
}

const std::vector<TColuna>& TEsquema::Colunas(const Text& tabela) const {
    // A static empty vector lets a reference be returned for a table the database lacks.
    static const std::vector<TColuna> nenhuma;
    auto it = colunas_.find(tabela);
    return it == colunas_.end() ? nenhuma : it->second;
}

const TColuna* TEsquema::Coluna(const Text& tabela, const Text& coluna) const {
    for (const TColuna& c : Colunas(tabela))
        if (c.nome == coluna)
            return &c;
    return nullptr;
}

TVeredito AnalisaValor(const TValue& valor, const TColuna& coluna, Text* mostrado) {
    // NULL is decided first, before any column check, and leaves `mostrado` untouched.
    if (valor.IsNull())
        return TVeredito::Nulo;
    auto mostra = [&](TVeredito v, const Text& texto) {
        if (mostrado)
            *mostrado = texto;
        return v;
    };
    // Blobs and booleans are accepted with no further check.
    if (coluna.Blob() || valor.Kind() == TValueKind::Boolean)
        return TVeredito::Aceito;
    // Texts go as they are; other values into a text column as their text.
    const bool texto = valor.Kind() == TValueKind::Text || valor.Kind() == TValueKind::Bytes;
    if (coluna.Texto()) {
        const Text t = valor.ToText();
        // Trailing blanks do not count toward the length: "AB  " fits a column of 2 characters. A
        // value that is not text is measured by its text form.
        if (int64_t(SemBrancosFinais(t).size()) > coluna.tamanho)
            return mostra(TVeredito::Longo, t);
        return TVeredito::Aceito;
    }
    // Empty text into a column that is not text goes in as NULL, before any date or number
    // parsing.
    if (texto && valor.ToText().empty())
        return TVeredito::Nulo;
    if (coluna.Data()) {
        if (!texto)
            return valor.Kind() == TValueKind::Date || valor.Kind() == TValueKind::Time ||
                           valor.Kind() == TValueKind::Timestamp
                       ? TVeredito::Aceito
                       : mostra(TVeredito::NaoConverte, valor.ToText());
        TCivilDate d;
        TClockTime t;
        const Text s = valor.ToText();
        // Type 13 is parsed as a time alone, after trimming. The other date kinds are parsed as a
        // date and time.
        const bool ok = coluna.tipo == 13 ? TryParseTime(Trim(s), t) : TryParseDateTime(s, d, t);
        return ok ? TVeredito::Aceito : mostra(TVeredito::NaoConverte, s);
    }
    if (coluna.Inteiro() || coluna.Flutuante()) {
        const std::optional<TDecimal> d = texto ? LeNumero(valor.ToText()) : ComoDecimal(valor);
        if (!d)
            return mostra(TVeredito::NaoConverte, valor.ToText());
        // A float column takes any finite number, with no range or decimals check.
        if (coluna.Flutuante())
            return TVeredito::Aceito;
        const TVeredito v = CabeNoInteiro(*d, coluna.escala, coluna.tipo);
        return v == TVeredito::Aceito ? v : mostra(v, valor.ToText());
    }
    return TVeredito::Aceito;
}
