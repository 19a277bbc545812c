// PGravaEstoqueProduto: a product's opening stock movement in MVGERAL.
#include <charconv>
#include <cmath>
#include <optional>

#include "Clock.h"
#include "CodePage.h"
#include "FormatSettings.h"
#include "IBDatabase.h"
#include "classConversao.h"

namespace {

constexpr const char16_t* kColunas[] = {
    u"CODEMPRESA,", u"TIPOAGENTE,", u"CODIGOAGENTE,", u"DOCUMENTO,",
    u"CODPROD,",    u"CODGRADE,",   u"DT_MOVIMENTO,", u"TIPOMOV,",
    u"QUANTIDADE,", u"PRECOCUSTO,", u"PRECOMEDIO)",
};
constexpr int kBrancos[] = {88, 77, 77, 75, 78, 80, 79, 75, 80, 77, 77};

// The fixed head of the statement: each piece after its run of blanks.
Text Cabecalho() {
    Text head = u"INSERT INTO MVGERAL (";
    for (size_t i = 0; i < std::size(kColunas); ++i)
        head += Text(size_t(kBrancos[i]), u' ') + kColunas[i];
    return head + Text(63, u' ') + u"VALUES ( ";
}

// The same insert with a parameter per value, prepared once for every product.
const Text& TextoParametrizado() {
    static const Text text = [] {
        Text t = Cabecalho();
        for (int i = 1; i <= 11; ++i)
            t += u":V" + IntToText(i) + (i < 11 ? u", " : u") ");
        return t;
    }();
    return text;
}

Text Quoted(const Text& value) {
    return u"'" + ReplaceAll(value, u"'", u"''") + u"'";
}

// The eight texts and three numbers of a movement, as the statement writes them.
struct TValoresEstoque {
    Text textos[8];
    Text numeros[3];
};

// The dates are today's (`hoje`, one reading of the clock for both), written day first with
// fixed separators, whatever the regional date separator: eight digits, and dots, the form the
// database reads day first.
TValoresEstoque Valores(Text CodEmpresa, const Text& CodProduto, double Estoque, double PrecoCusto,
                        double PrecoMedio, const TCivilDate& hoje) {
    if (Trim(CodEmpresa).empty())
        CodEmpresa = u"00";
    const Text dia = FormatDateTime(u"dd", hoje), mes = FormatDateTime(u"mm", hoje),
               ano = FormatDateTime(u"yyyy", hoje);
    return {{CodEmpresa, u"F", u"000000", dia + mes + ano, CodProduto, u"0000",
             dia + u"." + mes + u"." + ano, u"04"},
            {FormatGeneral(Estoque, u'.'), FormatGeneral(PrecoCusto, u'.'),
             FormatGeneral(PrecoMedio, u'.')}};
}

// The exact decimal that a number's general format (see Valores) denotes: the database reads
// the same value from the parameter as from the statement text. A number written with an
// exponent is read by the database's own conversion of the text, so it has none.
std::optional<TValue> DecimalExato(double numero) {
    // From 0.0001 to 1E14 the format is plain, and a decimal of at most 15 significant digits
    // that reads back as the number is what the format writes: the number lies within half a
    // unit of its last binary digit of that decimal, far inside half a unit of the 15th
    // decimal digit. It is found without the text, as the fewest decimal places k for which
    // the number times 10^k, rounded to an integer, divided again by 10^k gives the number:
    // the powers of ten and integers below 10^15 are exact doubles, a division of two of them
    // is rounded once, and the product is within a quarter of that integer.
    const double grandeza = std::fabs(numero);
    if (grandeza >= 1e-4 && grandeza < 1e14) {
        double potencia = 1;
        for (int casas = 0; grandeza * potencia < 1e15; ++casas, potencia *= 10) {
            const double inteiro = std::round(numero * potencia);
            if (inteiro / potencia == numero)
                return casas ? TValue::Scaled(int64_t(inteiro), -casas)
                             : TValue::Integer(int64_t(inteiro));
        }
    }
    const std::string texto = FormatGeneralAscii(numero);
    if (texto.find('E') != std::string::npos)
        return std::nullopt;
    std::string digitos;
    int escala = 0;
    for (char c : texto) {
        if (c == '.')
            escala = -int(texto.size() - digitos.size() - 1);
        else
            digitos += c;
    }
    int64_t valor = 0;
    std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
    return escala ? TValue::Scaled(valor, escala) : TValue::Integer(valor);
}

// The texts of a movement as the parameters receive them, encoded once for a company and a
// day: only the product's code (the fifth) differs from one movement to the next.
struct TTextosCodificados {
    Text empresa;
    TCivilDate dia{0, 0, 0};
    std::string textos[8];

    void Para(const Text& CodEmpresa, const TCivilDate& hoje) {
        if (!textos[0].empty() && CodEmpresa == empresa && hoje.year == dia.year &&
            hoje.month == dia.month && hoje.day == dia.day)
            return;
        const TValoresEstoque v = Valores(CodEmpresa, Text(), 0, 0, 0, hoje);
        for (size_t i = 0; i < 8; ++i)
            textos[i] = EncodeCp1252(v.textos[i]);
        empresa = CodEmpresa;
        dia = hoje;
    }
};

}  // namespace

Text TConversao::TextoEstoqueProduto(Text CodEmpresa, const Text& CodProduto, double Estoque,
                                     double PrecoCusto, double PrecoMedio) {
    const TValoresEstoque v =
        Valores(std::move(CodEmpresa), CodProduto, Estoque, PrecoCusto, PrecoMedio, Today());
    Text sql = Cabecalho();
    for (size_t i = 0; i < 8; ++i)
        sql += (i ? u", " : u"") + Quoted(v.textos[i]);
    for (const Text& numero : v.numeros)
        sql += u", " + numero;
    return sql + u") ";
}

void TConversao::PGravaEstoqueProduto(TIBDatabase& Banco, const Text& CodEmpresa,
                                      const Text& CodProduto, double Estoque, double PrecoCusto,
                                      double PrecoMedio) {
    // The statement with the values as parameters is prepared once and gives the same row as
    // the statement with the values written into it: the texts go to the database as they
    // would stand in the statement, the numbers as the exact decimals their texts denote.
    // Where that cannot be sure (a number with an exponent, a number column of another type)
    // the values are written into the statement.
    std::optional<TValue> numeros[3] = {DecimalExato(Estoque), DecimalExato(PrecoCusto),
                                        DecimalExato(PrecoMedio)};
    if (numeros[0] && numeros[1] && numeros[2]) {
        TIBQuery& qryGravaDados = QEstoque;
        if (qryGravaDados.Database() != &Banco || qryGravaDados.SQL().Count() == 0) {
            qryGravaDados.SetDatabase(&Banco);
            qryGravaDados.SQL().SetText(TextoParametrizado());
        }
        qryGravaDados.Prepare();
        bool colunasNumericas = true;
        for (size_t i = 8; i < 11; ++i)
            colunasNumericas =
                colunasNumericas && qryGravaDados.ParamTarget(i) == TIBQuery::TTarget::Number;
        if (colunasNumericas) {
            thread_local TTextosCodificados textos;
            textos.Para(CodEmpresa, Today());
            for (size_t i = 0; i < 8; ++i)
                qryGravaDados.Params(i).SetValue(
                    TValue::Bytes(i == 4 ? EncodeCp1252(CodProduto) : textos.textos[i]));
            for (size_t i = 0; i < 3; ++i)
                qryGravaDados.Params(8 + i).SetValue(*numeros[i]);
            qryGravaDados.ExecSQL();
            return;
        }
    }
    TIBQuery qryGravaDados;
    qryGravaDados.SetDatabase(&Banco);
    qryGravaDados.SQL().SetText(
        TextoEstoqueProduto(CodEmpresa, CodProduto, Estoque, PrecoCusto, PrecoMedio));
    qryGravaDados.ExecSQL();
}
