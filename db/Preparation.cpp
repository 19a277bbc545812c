// Preparing a statement: its descriptor areas, the described columns and parameters, and the
// output buffers that fetching fills.
#include "Preparation.h"

#include "CodePage.h"
#include "DatabaseError.h"

namespace {

// A count below 1 still gets one slot. sqld stays 0 until the library describes the statement into
// the area.
std::unique_ptr<std::byte[]> NewArea(int count) {
    if (count < 1)
        count = 1;
    auto area = std::make_unique<std::byte[]>(XSQLDA_LENGTH(count));
    auto* da = reinterpret_cast<XSQLDA*>(area.get());
    da->version = SQLDA_VERSION1;
    da->sqln = short(count);
    da->sqld = 0;
    return area;
}

// Masking off the low bit drops the nullable flag from sqltype. The name comes from the alias,
// decoded from CP1252.
std::vector<TColumn> Describe(XSQLDA* da) {
    std::vector<TColumn> cols(size_t(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR& v = da->sqlvar[i];
        TColumn& c = cols[size_t(i)];
        c.name = DecodeCp1252(std::string_view(v.aliasname, size_t(v.aliasname_length)));
        c.type = short(v.sqltype & ~1);
        c.scale = v.sqlscale;
        c.subtype = v.sqlsubtype;
        c.length = v.sqllen;
    }
    return cols;
}

int StatementType(TStatementHandle& statement) {
    TStatus st;
    const char items[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    isc_dsql_sql_info(st.get(), statement.get(), sizeof items, items, sizeof info, info);
    Check(st);
    if (info[0] != isc_info_sql_stmt_type)
        return 0;
    // The reply is the item byte, a two-byte length, then the value. The length is read at info +
    // 1 and the value at info + 3. Without the item byte, the type is 0, which IsSelect and
    // EndsTransaction both treat as false.
    return int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2))));
}

// Points every output column at a buffer of its own type, with an indicator.
void AllocateOutput(TPreparation& p) {
    XSQLDA* out = p.Out();
    p.outBuffers.assign(size_t(out->sqld), std::string());
    p.outIndicators.assign(size_t(out->sqld), 0);
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        if ((v.sqltype & ~1) == SQL_ARRAY)
            throw EDatabaseError(u"Array columns are not supported: " +
                                 p.outColumns[size_t(i)].name);
        // A VARYING value carries a two-byte length before its text, so VARCHAR(10) with sqllen 10
        // gets 12 bytes. Every buffer gets at least 8 bytes.
        size_t size = size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
        p.outBuffers[size_t(i)].assign(std::max<size_t>(size, 8), '\0');
        v.sqldata = p.outBuffers[size_t(i)].data();
        v.sqlind = &p.outIndicators[size_t(i)];
        // Setting the low bit makes the library fill the indicator for every column, nullable or
        // not.
        v.sqltype = short(v.sqltype | 1);
    }
    // A packed row: an offset per column and one past the last, then per column a NULL flag
    // and the bytes.
    p.outCopies.clear();
    // With 3 columns the header is 4 × 4 = 16 bytes. Each column then adds 1 flag byte plus its
    // length. A blob adds the size of its ISC_QUAD id, and a VARYING column adds its sqllen,
    // copied from after the length prefix.
    p.longestPackedRow = (size_t(out->sqld) + 1) * sizeof(uint32_t);
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR& v = out->sqlvar[i];
        const short type = short(v.sqltype & ~1);
        const size_t length = type == SQL_BLOB ? sizeof(ISC_QUAD) : size_t(v.sqllen);
        p.outCopies.push_back(
            {v.sqldata + (type == SQL_VARYING ? 2 : 0), length, type == SQL_VARYING});
        p.longestPackedRow += 1 + length;
    }
}

}  // namespace

bool TPreparation::IsSelect() const {
    return statementType == isc_info_sql_stmt_select ||
           statementType == isc_info_sql_stmt_select_for_upd;
}

bool TPreparation::EndsTransaction() const {
    return statementType == isc_info_sql_stmt_commit || statementType == isc_info_sql_stmt_rollback;
}

TPreparation PrepareStatement(TAttachmentHandle& attachment, TTransactionHandle& handle,
                              const TIBTransaction* transaction, int dialect, const Text& text,
                              size_t hash, size_t parameters) {
    const std::string bytes = EncodeCp1252(text);
    // The length goes to isc_dsql_prepare as an unsigned short, so 65,535 bytes is the most it can
    // carry.
    if (bytes.size() > 0xFFFF)
        throw EDatabaseError(u"SQL statement is too long");
    TPreparation p;
    p.statement = TStatementHandle::Allocate(attachment);
    TStatus st;
    const auto sqlDialect = static_cast<unsigned short>(dialect);
    // Sixteen slots first. When the statement has more columns, sqld exceeds sqln, and the area is
    // rebuilt at sqld and described again.
    p.outArea = NewArea(16);
    isc_dsql_prepare(st.get(), handle.get(), p.statement.get(),
                     static_cast<unsigned short>(bytes.size()), bytes.data(), sqlDialect, p.Out());
    Check(st);
    if (p.Out()->sqld > p.Out()->sqln) {
        p.outArea = NewArea(p.Out()->sqld);
        isc_dsql_describe(st.get(), p.statement.get(), SQLDA_VERSION1, p.Out());
        Check(st);
    }
    p.statementType = StatementType(p.statement);

    // Parameters sizes the first input area, and a larger sqld from the library triggers the same
    // second pass.
    p.inArea = NewArea(int(parameters));
    isc_dsql_describe_bind(st.get(), p.statement.get(), SQLDA_VERSION1, p.In());
    Check(st);
    if (p.In()->sqld > p.In()->sqln) {
        p.inArea = NewArea(p.In()->sqld);
        isc_dsql_describe_bind(st.get(), p.statement.get(), SQLDA_VERSION1, p.In());
        Check(st);
    }
    p.outColumns = Describe(p.Out());
    p.inColumns = Describe(p.In());
    p.inBuffers.assign(p.inColumns.size(), std::string());
    p.inIndicators.assign(p.inColumns.size(), 0);
    // Runs after outColumns is filled, since its array error names the column from there.
    AllocateOutput(p);

    p.text = text;
    p.hash = hash;
    p.transaction = transaction;
    return p;
}
