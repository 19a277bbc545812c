// The opening stock movement: its statement text and the row it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Clock.h"
#include "FormatSettings.h"
#include "IBQuery.h"
#include "RecordingPlatform.h"
#include "TempDatabase.h"
#include "classConversao.h"

namespace {

// Fixes the clock at the last second of 9 December 2026 and sets Brazilian Portuguese settings.
// The destructor resets the clock and restores those settings, because tests replace both
// (ValuesAsWritten sets other separators and another day).
class StockMovementTest : public ::testing::Test {
  protected:
    StockMovementTest() {
        FixClock({{2026, 12, 9}, {23, 59, 59, 0}});
        SetFormatSettings(TFormatSettings::BrazilianPortuguese());
    }
    ~StockMovementTest() override {
        ResetClock();
        SetFormatSettings(TFormatSettings::BrazilianPortuguese());
    }
};

// The text after the fixed head.
Text Values(const Text& sql) {
    // The fixed head is 1072 characters: "INSERT INTO MVGERAL (" (21), the blank runs (863), the
    // column names (116), and 63 blanks plus "VALUES ( " (72).
    return sql.substr(1072);
}

}  // namespace

TEST_F(StockMovementTest, StatementText) {
    const Text sql = TConversao::TextoEstoqueProduto(u"00", u"010123", 12.5, 3.2, 3.1);
    const Text head = sql.substr(0, 1072);
    // rfind from position 0 returning 0 is a starts-with test.
    EXPECT_EQ(head.rfind(u"INSERT INTO MVGERAL (" + Text(88, u' ') + u"CODEMPRESA,", 0), 0u);
    EXPECT_EQ(head.substr(head.size() - 72), Text(63, u' ') + u"VALUES ( ");
    EXPECT_EQ(Values(sql),
              u"'00', 'F', '000000', '09122026', '010123', '0000', '09.12.2026', '04', 12.5, 3.2, "
              u"3.1) ");
}

TEST_F(StockMovementTest, ValuesAsWritten) {
    struct Case {
        const char16_t* empresa;
        const char16_t* produto;
        double estoque;
        const char16_t* expected;
    } cases[] = {
        {u"", u"010123", 0,
         u"'00', 'F', '000000', '09122026', '010123', '0000', '09.12.2026', '04', 0, 0, 0) "},
        {u"   ", u"AB'C", 1000000,
         u"'00', 'F', '000000', '09122026', 'AB''C', '0000', '09.12.2026', '04', 1000000, 0, 0) "},
        {u" 1", u"X", -3,
         u"' 1', 'F', '000000', '09122026', 'X', '0000', '09.12.2026', '04', -3, 0, 0) "},
        {u"00", u"X", 0.0001,
         u"'00', 'F', '000000', '09122026', 'X', '0000', '09.12.2026', '04', 0.0001, 0, 0) "},
        {u"00", u"X", 0.00005,
         u"'00', 'F', '000000', '09122026', 'X', '0000', '09.12.2026', '04', 5E-5, 0, 0) "},
    };
    // The blank and all-blank companies become "00", while " 1" is kept because only its trimmed
    // form is tested. A quote in the product is doubled, 0.0001 stays plain at the lower bound,
    // and 0.00005 takes the exponent form.
    for (const auto& c : cases)
        EXPECT_EQ(Values(TConversao::TextoEstoqueProduto(c.empresa, c.produto, c.estoque, 0, 0)),
                  c.expected);

    // "." as decimal separator whatever the regional one; dates day first whatever the
    // regional date separator.
    for (char16_t separator : {u',', u'.'}) {
        TFormatSettings fs;
        fs.DecimalSeparator = separator;
        fs.DateSeparator = u'-';
        SetFormatSettings(fs);
        FixClock({{2027, 3, 5}, {}});
        EXPECT_EQ(
            Values(TConversao::TextoEstoqueProduto(u"00", u"X", 2.5, 1.25, 0.5)),
            u"'00', 'F', '000000', '05032027', 'X', '0000', '05.03.2027', '04', 2.5, 1.25, 0.5) ");
    }
}

TEST_F(StockMovementTest, WritesOneRowPerCallInBothDialects) {
    // Each case runs on a fresh temporary database in dialect 1 and in dialect 3.
    for (int dialect : {1, 3}) {
        TTempDatabase file(dialect);
        TConnection c(file.Path());
        TConversao conversao(&c.db);
        conversao.PGravaEstoqueProduto(c.db, u"00", u"010123", 12.5, 3.2, 3.1);
        // The repeated call goes through the query already prepared and the encoded texts cached
        // on the first call.
        conversao.PGravaEstoqueProduto(c.db, u"00", u"010123", 12.5, 3.2, 3.1);
        // The next day, another company: the movement's texts follow.
        FixClock({{2026, 12, 10}, {0, 0, 0, 0}});
        // A new day and a new company differ from the cached texts' key, so the texts are encoded
        // again; the last row checks that.
        conversao.PGravaEstoqueProduto(c.db, u"07", u"010124", 1, 2, 3);
        FixClock({{2026, 12, 9}, {23, 59, 59, 0}});
        // The movements are written in the connection's default transaction, which is left open.
        EXPECT_TRUE(c.tr.InTransaction());  // nothing committed
        TIBQuery q;
        q.SetDatabase(&c.db);
        q.SQL().SetText(
            u"SELECT DOCUMENTO, DT_MOVIMENTO, TIPOMOV, QUANTIDADE, PRECOCUSTO, "
            u"CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, CODGRADE FROM MVGERAL ORDER BY DOCUMENTO");
        q.Open();
        auto agenteEGrade = [&] {
            return q.FieldByName(u"CODEMPRESA").AsString() +
                   q.FieldByName(u"TIPOAGENTE").AsString() +
                   q.FieldByName(u"CODIGOAGENTE").AsString() +
                   q.FieldByName(u"CODGRADE").AsString();
        };
        q.Next();
        EXPECT_EQ(q.FieldByName(u"DOCUMENTO").AsString(), u"09122026");
        EXPECT_EQ(q.FieldByName(u"DT_MOVIMENTO").AsString(), u"09/12/2026");
        EXPECT_EQ(q.FieldByName(u"TIPOMOV").AsString(), u"04");
        EXPECT_EQ(q.FieldByName(u"QUANTIDADE").AsFloat(), 12.5);
        // The statement writes 3.2, but the field's text reads 3,2.
        EXPECT_EQ(q.FieldByName(u"PRECOCUSTO").AsString(), u"3,2");
        // "00" + "F" + "000000" + "0000" gives the 13 characters 00F0000000000.
        EXPECT_EQ(agenteEGrade(), u"00F0000000000");
        q.Last();
        // DOCUMENTO as DDMMYYYY sorts 10122026 after both 09122026 rows.
        EXPECT_EQ(q.RecordCount(), 3u);
        EXPECT_EQ(q.FieldByName(u"DOCUMENTO").AsString(), u"10122026");
        EXPECT_EQ(q.FieldByName(u"DT_MOVIMENTO").AsString(), u"10/12/2026");
        EXPECT_EQ(agenteEGrade(), u"07F0000000000");
    }
}

namespace {
// Every row of MVGERAL with its columns' exact values, for the movements of `produto`.
std::vector<std::vector<TValue>> Movements(TIBDatabase& db, const Text& produto) {
    TIBQuery q;
    q.SetDatabase(&db);
    // The PREP and LIT rows are ordered by quantity so that they pair up, and CODPROD is left out
    // because it is the one column expected to differ.
    q.SQL().SetText(u"SELECT * FROM MVGERAL WHERE CODPROD = :P ORDER BY QUANTIDADE");
    q.ParamByName(u"P").SetAsString(produto);
    q.Open();
    std::vector<std::vector<TValue>> rows;
    for (; !q.Eof(); q.Next()) {
        std::vector<TValue> row;
        for (size_t i = 0; i < q.FieldCount(); ++i)
            if (q.Fields(i).FieldName() != u"CODPROD")
                row.push_back(q.Fields(i).AsVariant());
        rows.push_back(row);
    }
    return rows;
}
}  // namespace

// The movement is written through a statement prepared once; the row must be the one the
// statement with the values written into it gives, bit for bit.
TEST_F(StockMovementTest, PreparedAndWrittenOutStatementsGiveTheSameRow) {
    // The list includes edge values. 1e15 and 5e-5 take the exponent form, so they go into the
    // statement text, and 1e-4 is the plain lower bound. For 0.1 + 0.2, no scale up to 15 places
    // divides back to the double, so DecimalExato takes the text path and gives 0.3.
    std::vector<double> values = {0,  12.5, 3.2,  0.1 + 0.2, 1.0 / 3,          2.675,
                                  -3, 1e15, 5e-5, 1e-4,      123456.789012345, 99999999999.9999};
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    // Three hundred values, reproducible through seed 7: a uniform value within ±1e7 times 10^a,
    // rounded, then divided by 10^b, with a and b each from 0 to 5.
    for (int i = 0; i < 300; ++i)
        values.push_back(std::round(any(rng) * std::pow(10, int(rng() % 6))) /
                         std::pow(10, int(rng() % 6)));
    for (int dialect : {1, 3}) {
        TTempDatabase file(dialect);
        TConnection c(file.Path());
        TConversao conversao(&c.db);
        TIBQuery literal;
        literal.SetDatabase(&c.db);
        for (size_t i = 0; i < values.size(); ++i) {
            // The cost is the next value divided by 1000 and the average is v / 7, so the three
            // numbers of a row differ and the average carries many digits.
            const double v = values[i], custo = values[(i + 1) % values.size()] / 1000;
            conversao.PGravaEstoqueProduto(c.db, u"00", u"PREP", v, custo, v / 7);
            literal.SQL().SetText(TConversao::TextoEstoqueProduto(u"00", u"LIT", v, custo, v / 7));
            literal.ExecSQL();
        }
        EXPECT_EQ(Movements(c.db, u"PREP"), Movements(c.db, u"LIT")) << "dialect " << dialect;
        // Equal lists alone would allow both sides to lose rows, so the PREP side is counted
        // against the input.
        EXPECT_EQ(Movements(c.db, u"PREP").size(), values.size());
    }
}

TEST_F(StockMovementTest, NumbersGoIntoTheStatementForColumnsOfOtherTypes) {
    TTempDatabase file(3);
    TConnection c(file.Path());
    // QUANTIDADE becomes VARCHAR(20), so the ninth parameter no longer targets a number column.
    ExecStatements(c.db, {u"ALTER TABLE MVGERAL DROP QUANTIDADE",
                          u"ALTER TABLE MVGERAL ADD QUANTIDADE VARCHAR(20)"});
    TConversao conversao(&c.db);
    // 12.5 has an exact decimal, so only the column's type sends the values into the statement
    // text, and the column then holds the text 12.5.
    conversao.PGravaEstoqueProduto(c.db, u"00", u"X", 12.5, 1, 1);
    TIBQuery q;
    q.SetDatabase(&c.db);
    q.SQL().SetText(u"SELECT QUANTIDADE FROM MVGERAL");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), u"12.5");
}
