// Statements, parameters, cursors and fields against real database files.
#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "FormatSettings.h"
#include "IBQuery.h"
#include "TempDatabase.h"

namespace {

// Runs `f` and gives back the message of the EError it throws, or "(no error)" when it returns
// normally; exceptions of any other type leave the test uncaught.
Text MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EError& e) {
        return e.Message();
    }
    return u"(no error)";
}

// The parameter is the dialect (1 or 3, from the instantiation at the end). Each test gets its own
// temporary database of that dialect holding an empty table T, plus a query already set on its
// connection.
class QueryTest : public ::testing::TestWithParam<int> {
  protected:
    // The members are declared with `file` before `c`, so the database file exists before the
    // connection opens its path. The Brazilian Portuguese settings are what the expectations below
    // rely on: day/month/year dates and a decimal comma ("31/01/2020", "12,5").
    QueryTest() : file(GetParam(), false), c(file.Path()) {
        SetFormatSettings(TFormatSettings::BrazilianPortuguese());
        ExecStatements(c.db, {u"CREATE TABLE T (ID INTEGER, NOME VARCHAR(20), QTD NUMERIC(15,2), "
                              u"DT DATE, CODIGO VARCHAR(10))"});
        q.SetDatabase(&c.db);
    }
    // Row i gets ID i, NOME "n<i>" and CODIGO 1000 + i as text, so Insert(3) adds (1, "n1",
    // "1001"), (2, "n2", "1002") and (3, "n3", "1003"). One query is reused, and each pass
    // overwrites the three values before executing.
    void Insert(int n) {
        TIBQuery ins;
        ins.SetDatabase(&c.db);
        ins.SQL().Add(u"INSERT INTO T (ID, NOME, CODIGO) VALUES (:ID, :NOME, :CODIGO)");
        for (int i = 1; i <= n; ++i) {
            ins.ParamByName(u"ID").SetValue(TValue::Integer(i));
            ins.ParamByName(u"NOME").SetAsString(u"n" + IntToText(i));
            ins.ParamByName(u"CODIGO").SetAsString(IntToText(1000 + i));
            ins.ExecSQL();
        }
    }
    TTempDatabase file;
    TConnection c;
    TIBQuery q;
};

}  // namespace

// These messages come from the query layer itself, before any text reaches the server.
TEST_P(QueryTest, LayerErrorTexts) {
    EXPECT_EQ(MessageOf([&] { q.ExecSQL(); }), u"Empty SQL Statement");
    EXPECT_EQ(MessageOf([&] { q.Open(); }), u"Empty SQL Statement");
    q.SQL().Add(u"X");
    // The non-empty text "X" is still expected to report "Empty SQL Statement" on ExecSQL, not a
    // server syntax error.
    EXPECT_EQ(MessageOf([&] { q.ExecSQL(); }), u"Empty SQL Statement");
    // Navigation on a query that was never opened is refused with the closed-dataset message.
    EXPECT_EQ(MessageOf([&] { q.Next(); }), u"Cannot perform this operation on a closed dataset");
    EXPECT_EQ(MessageOf([&] { q.First(); }), u"Cannot perform this operation on a closed dataset");
    EXPECT_EQ(MessageOf([&] { q.ParamByName(u"NADA"); }), u"Parameter 'NADA' not found");
    q.SQL().SetText(u"SELECT * FROM T");
    q.Open();
    EXPECT_EQ(MessageOf([&] { q.ExecSQL(); }), u"Cannot perform this operation on an open dataset");
    EXPECT_EQ(MessageOf([&] { q.FieldByName(u"NADA"); }), u"Field 'NADA' not found");
    // FindField is the lookup that does not raise: an unknown name gives an empty optional.
    EXPECT_FALSE(q.FindField(u"NADA").has_value());
    // Field lookup ignores case, and the field keeps the server's upper-case name.
    EXPECT_EQ(q.FieldByName(u"nome").FieldName(), u"NOME");
}

TEST_P(QueryTest, DatabaseErrorsCarryTheServerTexts) {
    q.SQL().SetText(u"SELECT * FROM NAO_EXISTE");
    Text message = MessageOf([&] { q.Open(); });
    // Several texts joined by CR LF, no final full stop, no code in the message.
    EXPECT_NE(message.find(u"\r\n"), Text::npos) << ToUtf8(message);
    EXPECT_NE(message.find(u"NAO_EXISTE"), Text::npos);
    EXPECT_NE(message.back(), u'.');
    // The same failing Open is caught again by type, so its SQL code (-204) and the nonzero engine
    // error code can be checked.
    try {
        q.Open();
    } catch (const EIBError& e) {
        EXPECT_EQ(e.SQLCode(), -204);
        EXPECT_NE(e.ErrorCode(), 0);
    }
    // After a failed statement the transaction goes on with what came before it.
    Insert(1);
    // 'x' cannot become an INTEGER, so the server rejects the execution.
    q.SQL().SetText(u"INSERT INTO T (ID) VALUES ('x')");
    EXPECT_THROW(q.ExecSQL(), EIBError);
    EXPECT_TRUE(c.tr.InTransaction());
    q.SQL().SetText(u"SELECT COUNT(*) FROM T");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

// Tracks Prepared() across executions, a commit and a text change.
TEST_P(QueryTest, PreparationIsReusedUntilTheTextChangesOrTheTransactionEnds) {
    q.SQL().Add(u"INSERT INTO T (ID) VALUES (:ID)");
    EXPECT_FALSE(q.Prepared());
    q.ParamByName(u"ID").SetValue(TValue::Integer(1));
    q.ExecSQL();
    EXPECT_TRUE(q.Prepared());
    q.ParamByName(u"ID").SetValue(TValue::Integer(2));
    q.ExecSQL();
    EXPECT_TRUE(q.Prepared());
    EXPECT_EQ(q.RowsAffected(), 1);
    // Ending the transaction unprepares the query.
    c.tr.Commit();
    EXPECT_FALSE(q.Prepared());
    q.ExecSQL();  // prepared again, in a new transaction; the value stays
    // Adding even an empty line changes the text, which drops the preparation.
    q.SQL().Add(u"");
    EXPECT_FALSE(q.Prepared());
    q.SQL().SetText(u"SELECT COUNT(*) FROM T WHERE ID = 2");
    q.Open();
    // Two rows have ID 2: the second execution before the commit and the one after it, which
    // reuses the kept value.
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
}

TEST_P(QueryTest, ParametersCarryTheirValuesOverByName) {
    q.SQL().Add(u"INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
    // Parameter lookup ignores case, so "id" reaches ID.
    q.ParamByName(u"id").SetValue(TValue::Integer(7));
    q.ParamByName(u"NOME").SetAsString(u"sete");
    // The new text's parameters are matched by name, not position. ID and NOME keep their values
    // although their order changed; CODIGO is new and starts NULL.
    q.SQL().SetText(u"INSERT INTO T (NOME, ID, CODIGO) VALUES (:NOME, :ID, :CODIGO)");
    EXPECT_EQ(q.ParamCount(), 3u);
    EXPECT_EQ(q.ParamByName(u"ID").Value(), TValue::Integer(7));
    EXPECT_EQ(q.ParamByName(u"NOME").AsString(), u"sete");
    EXPECT_TRUE(q.ParamByName(u"CODIGO").IsNull());
    q.ExecSQL();

    // A repeated name is a parameter per occurrence: ParamByName reaches only the first.
    q.SQL().SetText(u"SELECT COUNT(*) FROM T WHERE ID = :ID OR ID = :ID");
    EXPECT_EQ(q.ParamCount(), 2u);
    // The second occurrence of :ID also holds the value 7 carried over by name.
    EXPECT_EQ(q.Params(1).Value(), TValue::Integer(7));
}

TEST_P(QueryTest, TextIsBoundByTheTargetColumnsType) {
    q.SQL().Add(u"INSERT INTO T (ID, NOME, QTD, DT, CODIGO) VALUES (:ID, :NOME, :QTD, :DT, :COD)");
    // An empty text becomes NULL for the INTEGER, NUMERIC and DATE targets but stays an empty text
    // for the VARCHAR (checked at 349–353).
    q.ParamByName(u"ID").SetAsString(u"");
    q.ParamByName(u"NOME").SetAsString(u"");
    q.ParamByName(u"QTD").SetAsString(u"");
    q.ParamByName(u"DT").SetAsString(u"");
    q.ParamByName(u"COD").SetAsString(u"42");
    q.ExecSQL();
    q.ParamByName(u"ID").SetAsString(u"5");
    q.ParamByName(u"QTD").SetAsString(u"12.5");  // the server reads numbers with "."
    // The date is given in the format settings' day/month/year form.
    q.ParamByName(u"DT").SetAsString(u"31/01/2020");
    // An integer bound to a VARCHAR column is stored as its text, "43".
    q.ParamByName(u"COD").SetValue(TValue::Integer(43));
    q.ExecSQL();
    q.ParamByName(u"DT").SetAsString(u"2020-01-31");
    // An ISO date is rejected by this layer, with its own message, before anything is sent.
    EXPECT_EQ(MessageOf([&] { q.ExecSQL(); }), u"'2020-01-31' is not a valid date and time");
    q.ParamByName(u"DT").SetAsString(u"01/01/2020");
    q.ParamByName(u"ID").SetAsString(u"cinco");
    // "cinco" is passed on for the INTEGER column, so the server raises the conversion error.
    // Neither failed execution adds a row.
    EXPECT_THROW(q.ExecSQL(), EIBError);  // the server's conversion error

    // Ordering by CODIGO puts the "42" row first and the "43" row second.
    q.SQL().SetText(u"SELECT * FROM T ORDER BY CODIGO");
    q.Open();
    EXPECT_TRUE(q.FieldByName(u"ID").IsNull());
    EXPECT_TRUE(q.FieldByName(u"QTD").IsNull());
    EXPECT_TRUE(q.FieldByName(u"DT").IsNull());
    EXPECT_FALSE(q.FieldByName(u"NOME").IsNull());  // empty text, not NULL
    EXPECT_EQ(q.FieldByName(u"NOME").AsString(), u"");
    q.Next();
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 5);
    EXPECT_EQ(q.FieldByName(u"QTD").AsString(), u"12,5");
    EXPECT_EQ(q.FieldByName(u"QTD").AsFloat(), 12.5);
    EXPECT_EQ(q.FieldByName(u"DT").AsString(), u"31/01/2020");
    EXPECT_EQ(q.FieldByName(u"CODIGO").AsString(), u"43");
}

TEST_P(QueryTest, CursorOverRowsInMemory) {
    // After Open, fewer than 340 rows are counted, because rows are fetched as the cursor needs
    // them; Last fetches the rest.
    Insert(340);
    q.SQL().Add(u"SELECT ID, NOME FROM T ORDER BY ID");
    q.Open();
    EXPECT_LT(q.RecordCount(), 340u);
    q.Last();
    EXPECT_EQ(q.RecordCount(), 340u);
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 340);
    q.First();
    int64_t sum = 0, rows = 0;
    while (!q.Eof()) {
        sum += q.FieldByName(u"ID").AsInteger();
        ++rows;
        q.Next();
    }
    EXPECT_EQ(rows, 340);
    // 1 + 2 + … + 340 = 340 × 341 / 2 = 57,970.
    EXPECT_EQ(sum, 340 * 341 / 2);
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 340);  // Next past the end stays on the last row
    q.Close();
    // Reopening starts again at the first row.
    q.Open();
    EXPECT_FALSE(q.Eof());

    // For an empty result, Eof holds right after Open, Last fetches nothing, the count stays 0 and
    // a field reads as NULL.
    q.SQL().SetText(u"SELECT * FROM T WHERE ID < 0");
    q.Open();
    EXPECT_TRUE(q.Eof());
    q.Last();
    EXPECT_EQ(q.RecordCount(), 0u);
    EXPECT_TRUE(q.FieldByName(u"ID").IsNull());
}

TEST_P(QueryTest, FieldsReadAsTextAndNumbers) {
    // One row: ID 1, NOME "n1", CODIGO "1001", with QTD NULL.
    Insert(1);
    q.SQL().Add(u"SELECT ID, NOME, QTD, CODIGO, CAST(NULL AS VARCHAR(5)) AS VAZIO FROM T");
    q.Open();
    EXPECT_EQ(q.FieldByName(u"QTD").AsInteger(), 0);  // NULL number reads as 0
    EXPECT_EQ(q.FieldByName(u"QTD").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName(u"CODIGO").AsInteger(), 1001);  // text read as a number
    EXPECT_EQ(MessageOf([&] { q.FieldByName(u"NOME").AsInteger(); }),
              u"'n1' is not a valid integer value");
    // A NULL VARCHAR reads as the empty text, and that fails as a float, unlike the NULL number
    // QTD, which reads as 0.
    EXPECT_EQ(MessageOf([&] { q.FieldByName(u"VAZIO").AsFloat(); }),
              u"'' is not a valid floating point value");
    // AsVariant keeps the column's type and gives an integer value, not text.
    EXPECT_EQ(q.FieldByName(u"ID").AsVariant(), TValue::Integer(1));
    EXPECT_EQ(q.FieldByName(u"VAZIO").AsString(), u"");

    // Committing closes the query; its fields are gone.
    TField nome = q.FieldByName(u"NOME");
    c.tr.Commit();
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(MessageOf([&] { q.FieldByName(u"NOME"); }), u"Field 'NOME' not found");
    EXPECT_EQ(MessageOf([&] { nome.AsString(); }), u"Field 'NOME' not found");
}

TEST_P(QueryTest, LocateIsExactAndRestoresTheCursor) {
    // Rows 1 to 5; row 4's NOME becomes "Abc" and row 5's becomes NULL.
    Insert(5);
    TIBQuery up;
    up.SetDatabase(&c.db);
    up.SQL().Add(u"UPDATE T SET NOME = 'Abc' WHERE ID = 4");
    up.ExecSQL();
    up.SQL().SetText(u"UPDATE T SET NOME = NULL WHERE ID = 5");
    up.ExecSQL();
    q.SQL().Add(u"SELECT * FROM T ORDER BY ID");
    q.Open();
    // The cursor now sits on ID 2, and a failed Locate must leave it there.
    q.Next();
    // By default the match is exact and case-sensitive, so "abc" does not find "Abc".
    EXPECT_FALSE(q.Locate(u"NOME", TValue::FromText(u"abc")));
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 2);  // restored
    EXPECT_TRUE(q.Locate(u"NOME", TValue::FromText(u"Abc")));
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 4);
    EXPECT_TRUE(q.Locate(u"CODIGO", TValue::FromText(u"1003")));
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 3);
    EXPECT_TRUE(q.Locate(u"ID", TValue::FromText(u"1")));  // a number compared with a text
    // RecNo counts from 0, so the row with ID 1 is record 0.
    EXPECT_EQ(q.RecNo(), 0u);
    EXPECT_TRUE(q.Locate(u"NOME", TValue()));  // NULL matches NULL only
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 5);
    // With both options set, the lower-case name and the partial text "ab" still reach the "Abc"
    // row.
    EXPECT_TRUE(q.Locate(u"nome", TValue::FromText(u"ab"), {true, true}));
    EXPECT_EQ(q.FieldByName(u"ID").AsInteger(), 4);

    // The index covers "n1", "n2", "n3" and "Abc". Find gives a record number: "Abc" is record 3,
    // the row with ID 4. Lookups are case-sensitive.
    auto index = q.KeyIndex(u"NOME");
    EXPECT_EQ(index.Size(), 4u);  // the NULL is left out
    EXPECT_EQ(index.Find(u"Abc"), 3u);
    EXPECT_EQ(index.Find(u"abc"), std::nullopt);
    EXPECT_EQ(index.Find(u"Ab\u4E2D"), std::nullopt);  // no code page byte for it
    q.SetRecNo(3);
    // Finding by a TField uses that field's value on the current row (record 3, "Abc").
    EXPECT_EQ(index.Find(q.FieldByName(u"NOME")), 3u);
    // ID 5 is found by its text "5" at record 4.
    EXPECT_EQ(q.KeyIndex(u"ID").Find(u"5"), 4u);  // a number by its text form
}

// Each test runs once per dialect, with the test name ending in "Dialect1" or "Dialect3".
INSTANTIATE_TEST_SUITE_P(Dialects, QueryTest, ::testing::Values(1, 3),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param); });
