// Fetching rows into memory, packed, and decoding a packed column's value.
#include <algorithm>
#include <cstring>

#include "CodePage.h"
#include "Impl.h"

namespace {

// Copies at most sizeof(T) bytes; when fewer bytes are given, the rest of the value stays zero.
template <typename T>
T Load(std::string_view bytes) {
    T v{};
    std::memcpy(&v, bytes.data(), std::min(sizeof v, bytes.size()));
    return v;
}

// Only a negative scale gives a Scaled value: scale -2 with 12345 is Scaled(12345, -2), while a
// scale of 0 or more gives a plain Integer.
TValue Numeric(int64_t v, short scale) {
    return scale < 0 ? TValue::Scaled(v, scale) : TValue::Integer(v);
}

}  // namespace

// For a BLOB, bytes must already be the content, not the identifier (ValueAt and the stored
// overload read it first); subtype 1 becomes text, any other subtype raw bytes.
TValue DecodeStored(const TColumn& c, std::string_view bytes) {
    switch (c.type) {
        case SQL_TEXT:
        case SQL_VARYING:
            return TValue::FromText(DecodeCp1252(bytes));
        case SQL_SHORT:
            return Numeric(Load<int16_t>(bytes), c.scale);
        case SQL_LONG:
            return Numeric(Load<int32_t>(bytes), c.scale);
        case SQL_INT64:
            return Numeric(Load<int64_t>(bytes), c.scale);
        case SQL_FLOAT:
            return TValue::Float(double(Load<float>(bytes)));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return TValue::Float(Load<double>(bytes));
        case SQL_TYPE_DATE:
            return TValue::Date(Load<ISC_DATE>(bytes));
        case SQL_TYPE_TIME:
            return TValue::Time(Load<ISC_TIME>(bytes));
        case SQL_TIMESTAMP: {
            auto ts = Load<ISC_TIMESTAMP>(bytes);
            return TValue::Timestamp(ts.timestamp_date, ts.timestamp_time);
        }
        case SQL_BOOLEAN:
            return TValue::Boolean(Load<unsigned char>(bytes) != 0);
        case SQL_BLOB:
            if (c.subtype == 1)
                return TValue::FromText(DecodeCp1252(bytes));
            return TValue::Bytes(std::string(bytes));
        default:
            throw EDatabaseError(u"Unsupported column type " + IntToText(c.type) + u" of " +
                                 c.name);
    }
}

namespace {

// A packed row starts with n+1 offsets, and each column's offset points at a flag byte (0 NULL, 1
// present) followed by its value, which ends at the next offset; with two columns the values begin
// after 12 bytes.
std::string_view ColumnBytes(std::string_view row, size_t column, bool& isNull) {
    uint32_t begin, end;
    std::memcpy(&begin, row.data() + column * sizeof begin, sizeof begin);
    std::memcpy(&end, row.data() + (column + 1) * sizeof end, sizeof end);
    isNull = row[begin] == '\0';
    return row.substr(begin + 1, end - begin - 1);
}

// Appends segments of up to 65535 bytes until GetSegment reports no more.
std::string ReadBlob(TAttachmentHandle& attachment, TTransactionHandle& transaction, ISC_QUAD id) {
    TBlobHandle blob = TBlobHandle::Open(attachment, transaction, id);
    std::string content;
    char segment[65535];
    unsigned short got = 0;
    while (blob.GetSegment(segment, sizeof segment, got))
        content.append(segment, got);
    blob.Close();
    return content;
}

}  // namespace

// Status 100 means the cursor is exhausted: allFetched is set and the cursor closed, so later
// calls return false without calling the server.
bool TIBQuery::Impl::FetchOne() {
    if (allFetched || !cursorOpen)
        return false;
    TStatus st;
    XSQLDA* out = prepared->Out();
    ISC_STATUS rc = isc_dsql_fetch(st.get(), prepared->statement.get(), SQLDA_VERSION1, out);
    if (rc == 100) {
        allFetched = true;
        CloseCursor();
        return false;
    }
    Check(st);
    const size_t n = size_t(out->sqld);
    std::string& row = rowBuffer;
    // The buffer grows to the longest possible packed row and is reused; Append copies the row out
    // of it.
    if (row.size() < prepared->longestPackedRow)
        row.resize(prepared->longestPackedRow);
    char* const begin = row.data();
    char* at = begin + (n + 1) * sizeof(uint32_t);
    auto setOffset = [&](size_t i) {
        const uint32_t o = uint32_t(at - begin);
        std::memcpy(begin + i * sizeof o, &o, sizeof o);
    };
    for (size_t i = 0; i < n; ++i) {
        setOffset(i);
        // A NULL keeps only its flag byte, so its begin and end offsets differ by one.
        if (prepared->outIndicators[i] < 0) {
            *at++ = '\0';
            continue;
        }
        *at++ = '\1';
        // A BLOB keeps its identifier only: the content is read when the value is asked for,
        // so a large object that a step never uses is never read.
        const TPreparation::TOutCopy& c = prepared->outCopies[i];
        size_t length = c.length;
        // The actual length of a VARYING value sits in the two bytes before its data, capped at
        // the column's declared length.
        if (c.varying) {
            unsigned short actual;
            std::memcpy(&actual, c.data - 2, 2);
            length = std::min<size_t>(actual, length);
        }
        std::memcpy(at, c.data, length);
        at += length;
    }
    // The last offset closes the last column, so ColumnBytes can take its end from the next slot.
    setOffset(n);
    rows.Append(std::string_view(begin, size_t(at - begin)));
    return true;
}

void TIBQuery::Impl::FetchAll() {
    while (FetchOne()) {
    }
}

// Safe to call repeatedly: a closed cursor is left alone.
void TIBQuery::Impl::CloseCursor() noexcept {
    if (!cursorOpen)
        return;
    prepared->statement.CloseCursorQuietly();
    cursorOpen = false;
}

bool TIBQuery::Impl::IsNullAt(size_t row, size_t column) const {
    bool isNull;
    ColumnBytes(rows[row], column, isNull);
    return isNull;
}

std::optional<std::string_view> TIBQuery::Impl::StoredBytesAt(size_t row, size_t column) const {
    bool isNull;
    std::string_view bytes = ColumnBytes(rows[row], column, isNull);
    if (isNull)
        return std::nullopt;
    return bytes;
}

// A NULL yields an empty TValue; a BLOB column holds only its identifier, so its content is read
// from the database on each call.
TValue TIBQuery::Impl::ValueAt(size_t row, size_t column) const {
    bool isNull;
    std::string_view bytes = ColumnBytes(rows[row], column, isNull);
    if (isNull)
        return TValue();
    const TColumn& c = OutColumns()[column];
    if (c.type == SQL_BLOB)
        return DecodeStored(c, BlobContent(bytes));
    return DecodeStored(c, bytes);
}

// Copies at most the size of an ISC_QUAD from the stored identifier bytes.
std::string TIBQuery::Impl::BlobContent(std::string_view id) const {
    // Fetched rows live only while the query is open, that is while the transaction that
    // the identifier belongs to is in progress.
    ISC_QUAD quad;
    std::memcpy(&quad, id.data(), std::min(sizeof quad, id.size()));
    return ReadBlob(ImplOf(*database).attachment, ImplOf(*transaction).handle, quad);
}

// A stored BLOB identifier can only be read through the query that fetched it.
std::string BlobContent(const TStoredValue& stored) {
    if (!stored.origin)
        throw EDatabaseError(u"A large object's identifier without the query that read it");
    return stored.origin->impl_->BlobContent(stored.bytes);
}

// Builds an unnamed column from the stored type so the column-based decoder can be reused.
TValue DecodeStored(const TStoredValue& stored) {
    const TStoredType& t = stored.type;
    const TColumn column{{}, t.type, t.scale, t.subtype, t.length};
    if (t.type == SQL_BLOB)
        return DecodeStored(column, BlobContent(stored));
    return DecodeStored(column, stored.bytes);
}
