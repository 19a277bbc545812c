// Binding parameter values to a prepared statement's placeholders.
//
// A value is sent in its own exact form whenever the target column is not text: integers and
// scaled decimals as 64-bit integers with their scale, floating point as double, dates and
// times in the database's units, so the server converts to the column's type (and refuses with
// its own message when it cannot). Text goes to text columns as bytes of the default code
// page, to large objects as their content, and to date and time columns as a date read in
// the short date format; an empty text for any non-text column is NULL.
#include <cstring>

#include "CodePage.h"
#include "FormatSettings.h"
#include "Impl.h"

namespace {

// Where a parameter's new blob is written.
struct TBlobTarget {
    TAttachmentHandle& attachment;
    TTransactionHandle& transaction;
};

struct TSlot {
    XSQLVAR& var;
    std::string& buffer;
    short& indicator;
    const TColumn& column;
};

void SetNull(TSlot s) {
    // A text column's NULL keeps the description its values get (SetBytesAsText).
    s.var.sqltype = short((IsTextType(s.column.type) ? SQL_VARYING : s.column.type) | 1);
    s.var.sqlscale = s.column.scale;
    s.var.sqlsubtype = s.column.subtype;
    s.var.sqllen = s.column.length;
    s.buffer.assign(size_t(std::max<short>(s.column.length, 8)) + 2, '\0');
    s.var.sqldata = s.buffer.data();
    s.indicator = -1;
    s.var.sqlind = &s.indicator;
}

template <typename T>
void SetNative(TSlot s, short type, const T& value, short scale = 0) {
    s.var.sqltype = short(type | 1);
    s.var.sqlscale = scale;
    s.var.sqlsubtype = 0;
    s.var.sqllen = short(sizeof(T));
    s.buffer.resize(sizeof(T) < 8 ? 8 : sizeof(T));
    std::memcpy(s.buffer.data(), &value, sizeof(T));
    s.var.sqldata = s.buffer.data();
    s.indicator = 0;
    s.var.sqlind = &s.indicator;
}

// Text bytes for any column. Into a text column they fit, they go as a VARCHAR of the column's
// length, the same description on every execution, so the client library and the server keep
// the parameters' format from one row to the next instead of building it again for each
// length; otherwise as a CHAR of exactly their length (which the server then converts, or
// refuses as too long).
void SetBytesAsText(TSlot s, std::string_view bytes, short charset) {
    if (bytes.size() > 32767)
        throw EDatabaseError(u"A text of " + IntToText(int64_t(bytes.size())) +
                             u" bytes is too long for a text parameter");
    s.var.sqlscale = 0;
    s.var.sqlsubtype = charset;
    if (IsTextType(s.column.type) && bytes.size() <= size_t(s.column.length)) {
        const auto length = static_cast<unsigned short>(bytes.size());
        s.var.sqltype = SQL_VARYING | 1;
        s.var.sqllen = s.column.length;
        s.buffer.resize(sizeof length + size_t(s.column.length));
        std::memcpy(s.buffer.data(), &length, sizeof length);
        std::memcpy(s.buffer.data() + sizeof length, bytes.data(), bytes.size());
    } else {
        s.var.sqltype = SQL_TEXT | 1;
        s.var.sqllen = short(bytes.size());
        s.buffer.assign(bytes);
    }
    s.var.sqldata = s.buffer.data();
    s.indicator = 0;
    s.var.sqlind = &s.indicator;
}

void SetBlob(TSlot s, TBlobTarget& target, std::string_view content) {
    ISC_QUAD id{};
    TBlobHandle blob = TBlobHandle::Create(target.attachment, target.transaction, id);
    constexpr size_t kSegment = 32768;
    for (size_t at = 0; at < content.size(); at += kSegment) {
        size_t n = std::min(kSegment, content.size() - at);
        blob.PutSegment(content.data() + at, static_cast<unsigned short>(n));
    }
    blob.Close();
    SetNative(s, SQL_BLOB, id);
    s.var.sqlsubtype = s.column.subtype;
}

bool IsDateType(short t) {
    return t == SQL_TYPE_DATE || t == SQL_TYPE_TIME || t == SQL_TIMESTAMP;
}

void SetTimestamp(TSlot s, int32_t days, uint32_t units, bool dialect1) {
    if (s.column.type == SQL_TYPE_TIME) {
        SetNative(s, SQL_TYPE_TIME, ISC_TIME(units));
    } else if (s.column.type == SQL_TYPE_DATE && !dialect1) {
        SetNative(s, SQL_TYPE_DATE, ISC_DATE(days));
    } else {
        ISC_TIMESTAMP ts{days, units};
        SetNative(s, SQL_TIMESTAMP, ts);
    }
}

void BindText(TSlot s, const Text& text, TBlobTarget& blobs, bool dialect1) {
    const short type = s.column.type;
    if (IsTextType(type))
        return SetBytesAsText(s, EncodeCp1252(text), s.column.subtype);
    if (type == SQL_BLOB)
        return SetBlob(s, blobs, EncodeCp1252(text));
    if (text.empty())
        return SetNull(s);
    if (IsDateType(type)) {
        TCivilDate d;
        TClockTime t;
        if (type == SQL_TYPE_TIME) {
            if (!TryParseTime(Trim(text), t))
                throw EConvertError(u"'" + text + u"' is not a valid time");
        } else if (!TryParseDateTime(text, d, t)) {
            throw EConvertError(u"'" + text + u"' is not a valid date and time");
        }
        return SetTimestamp(s, int32_t(DaysFromCivil(d.year, d.month, d.day) - kIscEpochDays),
                            UnitsFromClock(t.hour, t.minute, t.second, t.fraction), dialect1);
    }
    // Numbers and Booleans: the server converts the text and refuses what it cannot read.
    SetBytesAsText(s, EncodeCp1252(text), 0);
}

void BindValue(TSlot s, const TValue& v, TBlobTarget& blobs, bool dialect1) {
    const short type = s.column.type;
    switch (v.Kind()) {
        case TValueKind::Null:
            return SetNull(s);
        case TValueKind::Text:
            return BindText(s, v.TextValue(), blobs, dialect1);
        case TValueKind::Bytes:
            if (type == SQL_BLOB)
                return SetBlob(s, blobs, v.BytesValue());
            return SetBytesAsText(s, v.BytesValue(), IsTextType(type) ? s.column.subtype : 0);
        default:
            break;
    }
    if (IsTextType(type) || type == SQL_BLOB)
        return BindText(s, v.ToText(), blobs, dialect1);
    switch (v.Kind()) {
        case TValueKind::Integer:
            return SetNative(s, SQL_INT64, v.IntegerValue());
        case TValueKind::Scaled:
            return SetNative(s, SQL_INT64, v.IntegerValue(), short(v.ScaleValue()));
        case TValueKind::Float:
            return SetNative(s, SQL_DOUBLE, v.FloatValue());
        case TValueKind::Date:
            if (dialect1 || type == SQL_TIMESTAMP)
                return SetNative(s, SQL_TIMESTAMP, ISC_TIMESTAMP{v.DateDays(), 0});
            return SetNative(s, SQL_TYPE_DATE, ISC_DATE(v.DateDays()));
        case TValueKind::Time:
            return SetNative(s, SQL_TYPE_TIME, ISC_TIME(v.TimeUnits()));
        case TValueKind::Timestamp:
            return SetNative(s, SQL_TIMESTAMP, ISC_TIMESTAMP{v.DateDays(), v.TimeUnits()});
        case TValueKind::Boolean:
            return SetNative(s, SQL_BOOLEAN, static_cast<unsigned char>(v.BooleanValue()));
        default:
            throw EDatabaseError(u"A parameter of this kind cannot be bound");
    }
}

// A value given as a column's stored bytes: a text reaches texts and blobs as its bytes and any
// other column as its text would; a large object's content reaches a large object as it is;
// any other value reaches a column of exactly its own type as the bytes themselves, and a
// different column as its decoded value would.
void BindStored(TSlot s, const TStoredValue& stored, TBlobTarget& blobs, bool dialect1) {
    const TStoredType& t = stored.type;
    const std::string_view bytes = stored.bytes;
    const short type = s.column.type;
    // A large object into a large object: its content as it is, without decoding it.
    if (t.type == SQL_BLOB && type == SQL_BLOB)
        return SetBlob(s, blobs, BlobContent(stored));
    if (IsTextType(t.type)) {
        if (IsTextType(type))
            return SetBytesAsText(s, bytes, s.column.subtype);
        if (type == SQL_BLOB)
            return SetBlob(s, blobs, bytes);
        return BindText(s, DecodeCp1252(bytes), blobs, dialect1);
    }
    if (type != t.type || s.column.scale != t.scale || s.column.subtype != t.subtype ||
        bytes.size() != size_t(t.length))
        return BindValue(s, DecodeStored(stored), blobs, dialect1);
    // Read where they lie, as the parameter does (TParam::SetStored): a value of a fixed-size
    // type is its column's length in bytes.
    s.var.sqltype = short(t.type | 1);
    s.var.sqlscale = t.scale;
    s.var.sqlsubtype = t.subtype;
    s.var.sqllen = t.length;
    s.var.sqldata = const_cast<char*>(bytes.data());
    s.indicator = 0;
    s.var.sqlind = &s.indicator;
}

}  // namespace

void TIBQuery::Impl::Bind() {
    TPreparation& p = *prepared;
    XSQLDA* in = p.In();
    TBlobTarget blobs{ImplOf(*database).attachment, ImplOf(*transaction).handle};
    const bool dialect1 = database->SQLDialect() == 1;
    for (size_t i = 0; i < p.inColumns.size(); ++i) {
        TSlot s{in->sqlvar[i], p.inBuffers[i], p.inIndicators[i], p.inColumns[i]};
        static const TValue kNull;
        const TParam* param = i < params.size() ? params[i].get() : nullptr;
        const TValue& v = param ? param->Value() : kNull;
        if (param && param->Stored())
            BindStored(s, *param->Stored(), blobs, dialect1);
        else
            BindValue(s, v, blobs, dialect1);
    }
}
