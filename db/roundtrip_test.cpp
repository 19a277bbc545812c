// Lossless values: every value read from a column and bound to a column of the same type in
// another database arrives bit for bit, in both dialects.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <random>

#include "CodePage.h"
#include "DateTime.h"
#include "IBQuery.h"
#include "TempDatabase.h"

namespace {

// Every case lists four values, one per row: ROWNO 0 to 3. The test takes its row count from the
// first case.
struct TColumnCase {
    Text name;
    Text type;
    std::vector<TValue> values;  // one per row; the last row is all NULL
};

// Days counted from kIscEpochDays, the form that TValue::Date and TValue::Timestamp take here.
int32_t IscDate(int y, int m, int d) {
    return int32_t(DaysFromCivil(y, m, d) - kIscEpochDays);
}

// The 256 byte values in ascending order: index i holds byte i, or 255 − i when reversed. The
// server-side check at the end of ValuesArriveBitForBit relies on this layout.
std::string AllBytes(bool reversed) {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(char(reversed ? 255 - b : b));
    return s;
}

// A fixed seed makes the blob identical on every run. Each byte is the low 8 bits of one generator
// draw.
std::string PseudoRandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = char(rng() & 0xFF);
    return s;
}

// Expected text for the byte-oriented columns is built from bytes through DecodeCp1252, so the
// expectation is whatever that decoding makes of each byte.
TValue Text1252(const std::string& bytes) {
    return TValue::FromText(DecodeCp1252(bytes));
}

std::vector<TColumnCase> Columns(int dialect) {
    const TValue null;
    // The line is appended whole until the text reaches at least 2,500,000 bytes, so the text
    // large object is large.
    const std::string textBlob = [] {
        std::string s;
        while (s.size() < 2'500'000)
            s += "Ação, coração e pão de queijo \x80\x81\x9D\xFF\r\n";
        return s;
    }();
    // Each type is tested at its extremes. NUMERIC(4,2) runs from Scaled(-32768, -2) = -327.68 to
    // 327.67, and NUMERIC(9,3) spans the full 32-bit range in thousandths. The FLOAT case uses
    // double(1.1f), so the value is exactly representable in single precision. -0.0 tests the sign
    // bit, and DBL_TRUE_MIN the smallest subnormal. The CHAR(256) text "ação" is padded with 252
    // spaces to the full 256 characters, as CHAR values come back padded.
    std::vector<TColumnCase> cols = {
        {u"C_SMALL",
         u"SMALLINT",
         {TValue::Integer(-32768), TValue::Integer(32767), TValue::Integer(0), null}},
        {u"C_INT",
         u"INTEGER",
         {TValue::Integer(INT32_MIN), TValue::Integer(INT32_MAX), TValue::Integer(-1), null}},
        {u"C_N42",
         u"NUMERIC(4,2)",
         {TValue::Scaled(-32768, -2), TValue::Scaled(32767, -2), TValue::Scaled(5, -2), null}},
        {u"C_N93",
         u"NUMERIC(9,3)",
         {TValue::Scaled(INT32_MIN, -3), TValue::Scaled(INT32_MAX, -3), TValue::Scaled(-1, -3),
          null}},
        {u"C_FLOAT",
         u"FLOAT",
         {TValue::Float(double(1.1f)), TValue::Float(-0.0), TValue::Float(double(FLT_MAX)), null}},
        {u"C_DOUBLE",
         u"DOUBLE PRECISION",
         {TValue::Float(0.1), TValue::Float(-DBL_MAX), TValue::Float(DBL_TRUE_MIN), null}},
        {u"C_BOOL", u"BOOLEAN", {TValue::Boolean(true), TValue::Boolean(false), null, null}},
        {u"C_CHAR",
         u"CHAR(256) CHARACTER SET NONE",
         {Text1252(AllBytes(false)), Text1252(AllBytes(true)),
          TValue::FromText(T("ação") + Text(252, u' ')), null}},
        {u"C_VARCHAR",
         u"VARCHAR(256) CHARACTER SET NONE",
         {Text1252(AllBytes(true)), TValue::FromText(u""), TValue::FromText(u" x "), null}},
        {u"C_TEXTBLOB",
         u"BLOB SUB_TYPE 1",
         {Text1252(textBlob), TValue::FromText(u""), Text1252(AllBytes(false)), null}},
        {u"C_BINBLOB",
         u"BLOB SUB_TYPE 0",
         {TValue::Bytes(PseudoRandomBytes(3'500'000, 7)), TValue::Bytes(AllBytes(false)),
          TValue::Bytes(""), null}},
    };
    // Only dialect 3 adds the 64-bit integer and scaled types and the separate DATE, TIME and
    // TIMESTAMP values.
    if (dialect == 3) {
        cols.push_back(
            {u"C_BIG",
             u"BIGINT",
             {TValue::Integer(INT64_MIN), TValue::Integer(INT64_MAX), TValue::Integer(1), null}});
        cols.push_back({u"C_N184",
                        u"NUMERIC(18,4)",
                        {TValue::Scaled(INT64_MIN, -4), TValue::Scaled(INT64_MAX, -4),
                         TValue::Scaled(123456789012345678, -4), null}});
        cols.push_back({u"C_D152",
                        u"DECIMAL(15,2)",
                        {TValue::Scaled(-999999999999999, -2), TValue::Scaled(1, -2),
                         TValue::Scaled(0, -2), null}});
        cols.push_back({u"C_DATE",
                        u"DATE",
                        {TValue::Date(IscDate(1, 1, 1)), TValue::Date(IscDate(9999, 12, 31)),
                         TValue::Date(IscDate(2026, 12, 9)), null}});
        cols.push_back(
            {u"C_TIME",
             u"TIME",
             {TValue::Time(0), TValue::Time(kTimeUnitsPerDay - 1), TValue::Time(1234), null}});
        cols.push_back({u"C_TS",
                        u"TIMESTAMP",
                        {TValue::Timestamp(IscDate(1, 1, 1), 1),
                         TValue::Timestamp(IscDate(9999, 12, 31), kTimeUnitsPerDay - 1),
                         TValue::Timestamp(IscDate(2026, 12, 9), 456789012), null}});
    } else {
        // Dialect 1 keeps these numerics as double precision with a scale, and DATE is a
        // timestamp.
        cols.push_back(
            {u"C_N152",
             u"NUMERIC(15,2)",
             {TValue::Float(12345.67), TValue::Float(-0.01), TValue::Float(1e13 + 0.25), null}});
        cols.push_back({u"C_D154",
                        u"DECIMAL(15,4)",
                        {TValue::Float(0.0001), TValue::Float(-99999999999.9999),
                         TValue::Float(1.0 / 3.0), null}});
        // Here DATE carries a time part, and the last row's time 456789012 checks that it is kept.
        cols.push_back({u"C_DATE",
                        u"DATE",
                        {TValue::Timestamp(IscDate(1, 1, 1), 0),
                         TValue::Timestamp(IscDate(9999, 12, 31), kTimeUnitsPerDay - 1),
                         TValue::Timestamp(IscDate(2026, 12, 9), 456789012), null}});
    }
    return cols;
}

// For example "CREATE TABLE RT (ROWNO INTEGER, C_SMALL SMALLINT, …)": ROWNO comes first, then
// every case's column.
Text CreateTable(const std::vector<TColumnCase>& cols) {
    Text sql = u"CREATE TABLE RT (ROWNO INTEGER";
    for (const auto& c : cols)
        sql += u", " + c.name + u" " + c.type;
    return sql + u")";
}

// Each parameter is named "P" followed by the column's name (":PROWNO", ":PC_SMALL"). The copy
// loop finds a field's parameter through exactly this rule.
Text Insert(const std::vector<TColumnCase>& cols) {
    Text names = u"ROWNO", params = u":PROWNO";
    for (const auto& c : cols)
        names += u", " + c.name, params += u", :P" + c.name;
    return u"INSERT INTO RT (" + names + u") VALUES (" + params + u")";
}

class RoundTrip : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(RoundTrip, ValuesArriveBitForBit) {
    const int dialect = GetParam();
    const auto cols = Columns(dialect);
    // Four rows in every case.
    const size_t rows = cols.front().values.size();
    // Origin and destination are separate database files of the same dialect with identical
    // tables.
    TTempDatabase originFile(dialect, false), destinationFile(dialect, false);
    TConnection origin(originFile.Path()), destination(destinationFile.Path());
    ExecStatements(origin.db, {CreateTable(cols)});
    ExecStatements(destination.db, {CreateTable(cols)});

    // Write the values into the origin.
    TIBQuery write;
    write.SetDatabase(&origin.db);
    write.SQL().SetText(Insert(cols));
    for (size_t r = 0; r < rows; ++r) {
        write.ParamByName(u"PROWNO").SetValue(TValue::Integer(int64_t(r)));
        for (const auto& c : cols)
            write.ParamByName(u"P" + c.name).SetValue(c.values[r]);
        write.ExecSQL();
    }
    origin.tr.Commit();

    // Copy every row as its fields' stored bytes, as the row copy does (a large object as its
    // value).
    TIBQuery read, copy;
    read.SetDatabase(&origin.db);
    read.SQL().SetText(u"SELECT * FROM RT ORDER BY ROWNO");
    read.Open();
    copy.SetDatabase(&destination.db);
    copy.SQL().SetText(Insert(cols));
    // Each field is bound by the bytes Stored() gives. When it gives none, the field's value is
    // bound instead.
    for (; !read.Eof(); read.Next()) {
        for (size_t f = 0; f < read.FieldCount(); ++f) {
            TParam& param = copy.ParamByName(u"P" + read.Fields(f).FieldName());
            if (const auto stored = read.Fields(f).Stored())
                param.SetStored(*stored);
            else
                param.SetValue(read.Fields(f).AsVariant());
        }
        copy.ExecSQL();
    }
    destination.tr.Commit();

    // Both databases hold exactly the original values.
    TIBQuery back;
    back.SetDatabase(&destination.db);
    back.SQL().SetText(u"SELECT * FROM RT ORDER BY ROWNO");
    back.Open();
    // The read query goes back to its first row, so the origin's values are compared alongside the
    // copy's.
    read.First();
    // Both cursors advance together, so row r of each is compared with the case's value r.
    for (size_t r = 0; r < rows; ++r, read.Next(), back.Next()) {
        ASSERT_FALSE(back.Eof());
        for (const auto& c : cols) {
            TValue expected = c.values[r];
            EXPECT_EQ(read.FieldByName(c.name).AsVariant(), expected)
                << ToUtf8(c.name) << " row " << r << ": "
                << DebugString(read.FieldByName(c.name).AsVariant()) << " vs "
                << DebugString(expected);
            EXPECT_EQ(back.FieldByName(c.name).AsVariant(), expected)
                << ToUtf8(c.name) << " row " << r;
        }
    }
    // After four Next calls the copy either stands at its end or holds all four rows.
    EXPECT_TRUE(back.Eof() || back.RecordCount() == rows);

    // The server itself sees every byte value in the text columns (not just this layer's
    // decoding and encoding agreeing with each other).
    TIBQuery bytes;
    bytes.SetDatabase(&destination.db);
    // Row 0 holds AllBytes(false) in C_CHAR and AllBytes(true) in C_VARCHAR, so character n
    // (counted from 1) must be byte n − 1 and byte 256 − n. For n = 1 that is 0 and 255.
    for (int n = 1; n <= 256; ++n) {
        bytes.SQL().SetText(u"SELECT ASCII_VAL(SUBSTRING(C_CHAR FROM " + IntToText(n) +
                            u" FOR 1)), ASCII_VAL(SUBSTRING(C_VARCHAR FROM " + IntToText(n) +
                            u" FOR 1)), OCTET_LENGTH(C_VARCHAR), OCTET_LENGTH(C_BINBLOB) "
                            u"FROM RT WHERE ROWNO = 0");
        bytes.Open();
        ASSERT_EQ(bytes.Fields(0).AsInteger(), n - 1);
        ASSERT_EQ(bytes.Fields(1).AsInteger(), 256 - n);
    }
    // The fields left from the last pass give row 0's lengths: the 256-byte VARCHAR and the
    // 3,500,000-byte binary large object.
    EXPECT_EQ(bytes.Fields(2).AsInteger(), 256);
    EXPECT_EQ(bytes.Fields(3).AsInteger(), 3'500'000);
}

// A value passed as its stored bytes binds as its decoded value would, into columns of every
// kind: as the bytes themselves into a column of its own type (a large object's content into
// a large object), converted into any other (for a text into numbers, NULL for the empty
// text).
TEST_P(RoundTrip, StoredValueBindsAsItsDecodedValue) {
    // One origin column type, the SQL literals inserted into it, and the column definitions each
    // value is then bound into.
    struct TCase {
        Text originType;
        std::vector<Text> values;
        std::vector<Text> targets;  // column definitions
    };
    const std::vector<TCase> cases = {
        {u"VARCHAR(6)",
         {u"'12'", u"''", u"'100'", u"'-3'"},
         {u"C CHAR(6)", u"V VARCHAR(6)", u"I INTEGER", u"N NUMERIC(9,2)", u"F DOUBLE PRECISION",
          u"B BLOB SUB_TYPE 1"}},
        {u"INTEGER",
         {u"12", u"-3", u"0", u"NULL"},
         {u"I INTEGER", u"S SMALLINT", u"N NUMERIC(9,2)", u"F DOUBLE PRECISION", u"V VARCHAR(20)",
          u"B BLOB SUB_TYPE 1"}},
        {u"NUMERIC(9,2)",
         {u"1.25", u"-0.01", u"999999.99"},
         {u"N NUMERIC(9,2)", u"M NUMERIC(9,3)", u"I INTEGER", u"F DOUBLE PRECISION",
          u"V VARCHAR(20)"}},
        {u"DOUBLE PRECISION",
         {u"2.5", u"-1e10", u"0.1"},
         {u"F DOUBLE PRECISION", u"R FLOAT", u"N NUMERIC(15,2)", u"V VARCHAR(30)"}},
        {u"DATE",
         {u"'2026-12-13'", u"'1900-02-28'"},
         {u"D DATE", u"T TIMESTAMP", u"V VARCHAR(30)"}},
        {u"BLOB SUB_TYPE 1",
         {u"'nota'", u"''", u"'ação'", u"NULL"},
         {u"B BLOB SUB_TYPE 1", u"O BLOB SUB_TYPE 0", u"V VARCHAR(20)", u"C CHAR(20)"}},
        {u"BLOB SUB_TYPE 0",
         {u"'bytes'", u"''"},
         {u"O BLOB SUB_TYPE 0", u"B BLOB SUB_TYPE 1", u"V VARCHAR(20)"}},
    };
    // Each case works in its own new database file.
    for (const TCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.originType));
        TTempDatabase file(GetParam(), false);
        TConnection db(file.Path());
        // For the VARCHAR case the columns become "K INTEGER, C CHAR(6), V VARCHAR(6), …" and the
        // parameters ":K, :P, :P, …". Because every value parameter is named P, they are reached
        // by index, not by name.
        Text columns = u"K INTEGER", params = u":K";
        for (const Text& target : c.targets)
            columns += u", " + target, params += u", :P";
        // COMO_BYTES and COMO_VALOR have identical columns, so their rows can be compared
        // directly.
        std::vector<Text> setUp = {u"CREATE TABLE ORIGEM (K INTEGER, V " + c.originType + u")",
                                   u"CREATE TABLE COMO_BYTES (" + columns + u")",
                                   u"CREATE TABLE COMO_VALOR (" + columns + u")"};
        // Row k holds the k-th literal, as in "INSERT INTO ORIGEM VALUES (0, '12')".
        for (size_t k = 0; k < c.values.size(); ++k)
            setUp.push_back(u"INSERT INTO ORIGEM VALUES (" + IntToText(int64_t(k)) + u", " +
                            c.values[k] + u")");
        ExecStatements(db.db, setUp);

        TIBQuery read, asBytes, asValue;
        read.SetDatabase(&db.db);
        read.SQL().SetText(u"SELECT K, V FROM ORIGEM ORDER BY K");
        read.Open();
        for (auto [q, table] : {std::pair{&asBytes, u"COMO_BYTES"}, {&asValue, u"COMO_VALOR"}}) {
            q->SetDatabase(&db.db);
            q->SQL().SetText(u"INSERT INTO " + Text(table) + u" VALUES (" + params + u")");
        }
        for (; !read.Eof(); read.Next()) {
            const auto stored = read.Fields(1).Stored();
            // Stored() must give bytes exactly when the field is not NULL.
            ASSERT_EQ(bool(stored), !read.Fields(1).IsNull());
            // Parameter 0 is K, so binding starts at 1. Every target column gets the same origin
            // value: its stored bytes into COMO_BYTES and its decoded value into COMO_VALOR.
            for (size_t p = 1; p < asBytes.ParamCount(); ++p) {
                if (stored)
                    asBytes.Params(p).SetStored(*stored);
                else
                    asBytes.Params(p).SetValue(TValue());
                asValue.Params(p).SetValue(read.Fields(1).AsVariant());
            }
            // Both inserts take the same key from the origin row, so the two tables line up by K.
            for (TIBQuery* q : {&asBytes, &asValue}) {
                q->Params(0).SetValue(read.Fields(0).AsVariant());
                q->ExecSQL();
            }
        }
        // Both tables are read back in K order, and each holds one row per origin value.
        const std::vector<Text> expected = QueryRows(db.db, u"SELECT * FROM COMO_VALOR ORDER BY K");
        EXPECT_EQ(QueryRows(db.db, u"SELECT * FROM COMO_BYTES ORDER BY K"), expected);
        EXPECT_EQ(expected.size(), c.values.size());
    }
}

// Each round-trip test runs in dialect 1 and in dialect 3.
INSTANTIATE_TEST_SUITE_P(Dialects, RoundTrip, ::testing::Values(1, 3),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param); });
