/*
 * Implements queries, their parameters, their SQL text and their fields. A query registers its
 * Impl in the queries lists of its database and its transaction, so that those can close it; every
 * text change goes through TextChanged, which closes the query, releases its preparation and
 * rebuilds the parameters. Running follows EnsureReady (connect, start the transaction), then
 * Prepare (reuse a kept preparation of the same text, or prepare anew), then Bind and execute.
 * Open fetches rows on demand into rows. A generation counter, raised at each opening and each
 * closing, makes TField handles from an earlier opening fail.
 */
#include "IBQuery.h"

#include <algorithm>

#include "CodePage.h"
#include "FaultInjection.h"
#include "FormatSettings.h"
#include "Impl.h"
#include "ParamScanner.h"

namespace {
// It is created on first use and is empty until SetStatementHook; ExecSQL and Open pass it the
// full text before preparing.
TStatementHook& StatementHook() {
    static TStatementHook hook;
    return hook;
}

template <typename T>
void EraseFrom(std::vector<T*>& list, T* item) {
    // Removes every occurrence of item, not just the first.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool IsTextColumn(const TColumn& c) {
    // A BLOB of subtype 1 is a text BLOB.
    return IsTextType(c.type) || (c.type == SQL_BLOB && c.subtype == 1);
}
}  // namespace

void SetStatementHook(TStatementHook hook) {
    StatementHook() = std::move(hook);
}

// ---- TParam ----

void TParam::SetAsString(Text value) {
    // Unlike SetValue, this sets the data type to Text on every call. Resetting stored_ makes the
    // text the parameter's value.
    dataType_ = TValueKind::Text;
    value_ = TValue::FromText(std::move(value));
    stored_.reset();
}

void TParam::SetValue(TValue value) {
    // DataType records only the first non-NULL kind; later values of another kind leave it alone.
    if (dataType_ == TValueKind::Null && !value.IsNull())
        dataType_ = value.Kind();
    value_ = std::move(value);
    stored_.reset();
}

void TParam::SetStored(const TStoredValue& stored) {
    if (dataType_ == TValueKind::Null)
        dataType_ = DecodeStored(stored).Kind();
    // value_ is cleared so that Value() reads NULL while the stored bytes are the value.
    if (!value_.IsNull())
        value_ = TValue();
    stored_ = stored;
}

Text TParam::AsString() const {
    return stored_ ? DecodeStored(*stored_).ToText() : value_.ToText();
}

// ---- TSQLText ----

void TSQLText::Clear() {
    q_.impl_->lines.clear();
    q_.TextChanged();
}

void TSQLText::Add(TextView line) {
    q_.impl_->lines.emplace_back(line);
    q_.TextChanged();
}

void TSQLText::Add(const std::vector<Text>& lines) {
    q_.impl_->lines.insert(q_.impl_->lines.end(), lines.begin(), lines.end());
    q_.TextChanged();
}

void TSQLText::SetText(TextView text) {
    TStringList split;
    // TStringList does the splitting into lines.
    split.SetText(text);
    auto& lines = q_.impl_->lines;
    lines.clear();
    for (size_t i = 0; i < split.Count(); ++i)
        lines.push_back(split[i]);
    q_.TextChanged();
}

Text TSQLText::GetText() const {
    Text r;
    const auto& lines = q_.impl_->lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes only between lines: {"a","b"} gives "a\r\nb".
        if (i)
            r += u"\r\n";
        r += lines[i];
    }
    return r;
}

size_t TSQLText::Length() const {
    const auto& lines = q_.impl_->lines;
    // There are two characters per separator: {"ab","c"} gives 2*1 + 2 + 1 = 5, the length of
    // "ab\r\nc".
    size_t length = lines.empty() ? 0 : 2 * (lines.size() - 1);
    for (const Text& line : lines)
        length += line.size();
    return length;
}

size_t TSQLText::Count() const {
    return q_.impl_->lines.size();
}

// ---- TIBQuery ----

TIBQuery::TIBQuery() : impl_(std::make_unique<Impl>()), sql_(*this) {}

TIBQuery::~TIBQuery() {
    impl_->Detach();
}

void TIBQuery::Impl::Detach() noexcept {
    // The query is closed before the release so that Release finds no open cursor. Unregistering
    // from both lists keeps the database and the transaction from reaching a freed Impl.
    CloseQuietly();
    Release();
    if (transaction)
        EraseFrom(ImplOf(*transaction).queries, this);
    if (database)
        EraseFrom(ImplOf(*database).queries, this);
    transaction = nullptr;
    database = nullptr;
}

void TIBQuery::SetDatabase(TIBDatabase* database) {
    // The query detaches even when the database is the same one. It picks up the default
    // transaction as it is at this moment; later changes of that default are not followed.
    impl_->Detach();
    impl_->database = database;
    if (!database)
        return;
    ImplOf(*database).queries.push_back(impl_.get());
    impl_->transaction = database->DefaultTransaction();
    if (impl_->transaction)
        ImplOf(*impl_->transaction).queries.push_back(impl_.get());
}

void TIBQuery::SetTransaction(TIBTransaction* transaction) {
    TIBDatabase* const database = impl_->database;
    if (!transaction && database)
        transaction = database->DefaultTransaction();
    // After nullptr is mapped to the default transaction, setting the same transaction changes
    // nothing and keeps the preparation.
    if (transaction == impl_->transaction)
        return;
    impl_->CloseQuietly();
    // This runs while the old transaction is still set, so Release can keep the preparation for
    // that transaction.
    impl_->Release();
    if (impl_->transaction)
        EraseFrom(ImplOf(*impl_->transaction).queries, impl_.get());
    impl_->transaction = transaction;
    if (transaction)
        ImplOf(*transaction).queries.push_back(impl_.get());
}

TIBDatabase* TIBQuery::Database() const {
    return impl_->database;
}
TIBTransaction* TIBQuery::Transaction() const {
    return impl_->transaction;
}

void TIBQuery::TextChanged() {
    impl_->CloseQuietly();
    impl_->Release();
    // Scanning yields the parameter names in order and the text sent to the server.
    TScannedStatement scanned = ScanParameters(sql_.GetText());
    std::vector<std::unique_ptr<TParam>> fresh;
    fresh.reserve(scanned.names.size());
    for (auto& name : scanned.names) {
        auto p = std::make_unique<TParam>(name);
        // A parameter of the same name in the old list hands its value over.
        for (const auto& old : impl_->params) {
            if (SameText(old->Name(), name)) {
                *p = *old;
                break;
            }
        }
        fresh.push_back(std::move(p));
    }
    impl_->params = std::move(fresh);
    impl_->serverText = std::move(scanned.serverText);
    // The hash is computed once per text; together with serverText it is the key for kept
    // preparations.
    impl_->serverHash = std::hash<Text>{}(impl_->serverText);
}

void TIBQuery::Impl::EnsureReady() {
    if (!database)
        throw EDatabaseError(u"Database not assigned");
    if (!transaction)
        throw EDatabaseError(u"Transaction not assigned");
    // The database must be connected before its transaction can start.
    if (!database->Connected())
        database->SetConnected(true);
    if (!transaction->InTransaction())
        transaction->StartTransaction();
}

void TIBQuery::Impl::Prepare() {
    if (prepared)
        return;
    TIBDatabase::Impl& connection = ImplOf(*database);
    // Take looks for a preparation kept by the connection for this text in this transaction. Only
    // when none is found is a new one prepared, with the current dialect and the parameter count.
    prepared = connection.kept.Take(serverText, serverHash, transaction);
    if (!prepared)
        prepared = PrepareStatement(connection.attachment, ImplOf(*transaction).handle, transaction,
                                    database->SQLDialect(), serverText, serverHash, params.size());
}

void TIBQuery::Impl::Release() noexcept {
    if (!prepared)
        return;
    CloseCursor();
    // A preparation goes into the connection's kept store only while the connection and the
    // transaction still run and the statement does not end a transaction; otherwise it is dropped
    // by the reset below.
    if (database && database->Connected() && transaction && transaction->InTransaction() &&
        !prepared->EndsTransaction())
        ImplOf(*database).kept.Keep(std::move(*prepared));
    prepared.reset();
}

void CloseAndUnprepare(const std::vector<TIBQuery::Impl*>& queries) noexcept {
    // These are two passes: every query is closed before any is unprepared.
    for (auto* q : queries)
        q->CloseQuietly();
    for (auto* q : queries)
        q->Unprepare();
}

void TIBQuery::ExecSQL() {
    Impl& q = *impl_;
    if (q.active)
        throw EDatabaseError(u"Cannot perform this operation on an open dataset");
    // A text shorter than two characters counts as empty here, so "x" fails; Open checks only for
    // no lines.
    if (q.lines.empty() || sql_.Length() < 2)
        throw EDatabaseError(u"Empty SQL Statement");
    if (StatementHook())
        StatementHook()(sql_.GetText());
    q.EnsureReady();
    q.Prepare();
    // Transaction control statements end this layer's transaction object, so that its queries
    // are closed and the next statement starts a new transaction.
    TPreparation& p = *q.prepared;
    // The return passes along Commit's void result. The statement itself is never executed on the
    // server.
    if (p.statementType == isc_info_sql_stmt_commit)
        return q.transaction->Commit();
    if (p.statementType == isc_info_sql_stmt_rollback)
        return q.transaction->Rollback();
    q.Bind();
    TStatus st;
    isc_tr_handle* tr = ImplOf(*q.transaction).handle.get();
    const unsigned short dialect = static_cast<unsigned short>(q.database->SQLDialect());
    // An executed procedure returns its output row through execute2 into p.Out(). A select run by
    // ExecSQL has its cursor closed at once, so its rows are never read.
    if (p.statementType == isc_info_sql_stmt_exec_procedure) {
        isc_dsql_execute2(st.get(), tr, p.statement.get(), dialect, p.In(), p.Out());
        Check(st);
    } else {
        isc_dsql_execute(st.get(), tr, p.statement.get(), dialect, p.In());
        Check(st);
        if (p.IsSelect())
            p.statement.CloseCursorQuietly();
    }
}

void TIBQuery::Open() {
    Impl& q = *impl_;
    // An open query is not executed again; Close comes first.
    if (q.active)
        return;
    if (q.lines.empty())
        throw EDatabaseError(u"Empty SQL Statement");
    if (StatementHook())
        StatementHook()(sql_.GetText());
    q.EnsureReady();
    q.Prepare();
    TPreparation& p = *q.prepared;
    if (!p.IsSelect())
        throw EDatabaseError(u"The statement is not a select statement and cannot be opened");
    q.Bind();
    TStatus st;
    isc_dsql_execute(st.get(), ImplOf(*q.transaction).handle.get(), p.statement.get(),
                     static_cast<unsigned short>(q.database->SQLDialect()), p.In());
    Check(st);
    q.cursorOpen = true;
    q.allFetched = false;
    q.rows.Clear();
    q.active = true;
    // The generation is raised before the first fetch. If that fetch fails, CloseQuietly raises it
    // again and the error propagates with the query closed.
    ++q.generation;
    try {
        q.FetchOne();
    } catch (...) {
        q.CloseQuietly();
        throw;
    }
    q.current = 0;
    q.eof = q.rows.Empty();
}

void TIBQuery::Prepare() {
    if (impl_->lines.empty())
        throw EDatabaseError(u"Empty SQL Statement");
    impl_->EnsureReady();
    impl_->Prepare();
}

TIBQuery::TTarget TIBQuery::ParamTarget(size_t index) const {
    // Without a preparation, or with an index beyond the statement's placeholders, the result is
    // Other.
    if (!impl_->prepared || index >= impl_->prepared->inColumns.size())
        return TTarget::Other;
    switch (impl_->prepared->inColumns[index].type) {
        case SQL_TEXT:
        case SQL_VARYING:
            return TTarget::Text;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return TTarget::Number;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP:
            return TTarget::DateTime;
        case SQL_BLOB:
            return TTarget::Blob;
        case SQL_BOOLEAN:
            return TTarget::Boolean;
        default:
            return TTarget::Other;
    }
}

void TIBQuery::Impl::CloseQuietly() noexcept {
    CloseCursor();
    // Only closing an open query raises the generation, so repeated closes leave fields of a
    // closed query failing as before.
    if (active)
        ++generation;
    active = false;
    allFetched = false;
    rows.Clear();
    current = 0;
    eof = true;
}

void TIBQuery::Close() {
    impl_->CloseQuietly();
}
bool TIBQuery::Active() const {
    return impl_->active;
}
bool TIBQuery::Prepared() const {
    return impl_->prepared.has_value();
}

size_t TIBQuery::ParamCount() const {
    return impl_->params.size();
}
TParam& TIBQuery::Params(size_t index) {
    // at() raises std::out_of_range for a bad index.
    return *impl_->params.at(index);
}

TParam* TIBQuery::FindParam(TextView name) {
    for (auto& p : impl_->params)
        if (SameText(p->Name(), name))
            return p.get();
    return nullptr;
}

TParam& TIBQuery::ParamByName(TextView name) {
    if (TParam* p = FindParam(name))
        return *p;
    throw EDatabaseError(u"Parameter '" + Text(name) + u"' not found");
}

void TIBQuery::Impl::RequireActive() const {
    if (!active)
        throw EDatabaseError(u"Cannot perform this operation on a closed dataset");
}

void TIBQuery::First() {
    impl_->RequireActive();
    impl_->current = 0;
    impl_->eof = impl_->rows.Empty();
}

void TIBQuery::Next() {
    Impl& q = *impl_;
    q.RequireActive();
    if (q.eof)
        return;
    // With 3 rows fetched and current at 2, 2+1 < 3 fails, so one row is fetched. If it arrives,
    // current becomes 3; if not, eof is set and current stays at 2.
    if (q.current + 1 < q.rows.Size() || q.FetchOne())
        ++q.current;
    else
        q.eof = true;
}

void TIBQuery::Last() {
    Impl& q = *impl_;
    q.RequireActive();
    // Fetching everything first makes the last row the result's true last row.
    q.FetchAll();
    q.eof = q.rows.Empty();
    q.current = q.rows.Empty() ? 0 : q.rows.Size() - 1;
}

bool TIBQuery::Eof() const {
    return impl_->eof;
}
size_t TIBQuery::RecordCount() const {
    return impl_->rows.Size();
}
size_t TIBQuery::RecNo() const {
    return impl_->current;
}

void TIBQuery::SetRecNo(size_t row) {
    Impl& q = *impl_;
    q.RequireActive();
    // This fetches until the row exists: for row 5 with 2 rows fetched, it fetches 4 more. If the
    // result is shorter, the rows fetched stay fetched and current does not move.
    while (row >= q.rows.Size() && q.FetchOne()) {
    }
    if (row >= q.rows.Size())
        throw EDatabaseError(u"Record number out of range");
    q.current = row;
    q.eof = false;
}

size_t TIBQuery::FieldCount() const {
    // A closed query has no fields, even when it is still prepared.
    return impl_->active ? impl_->OutColumns().size() : 0;
}

TField TIBQuery::Fields(size_t index) const {
    if (index >= FieldCount())
        throw EDatabaseError(u"Field index out of range");
    // The field captures the current generation, which TField checks on every read.
    return TField(this, index, impl_->generation, impl_->OutColumns()[index].name);
}

std::optional<TField> TIBQuery::FindField(TextView name) const {
    if (!impl_->active)
        return std::nullopt;
    const auto& cols = impl_->OutColumns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (SameText(cols[i].name, name))
            return TField(this, i, impl_->generation, cols[i].name);
    return std::nullopt;
}

TField TIBQuery::FieldByName(TextView name) const {
    if (auto f = FindField(name))
        return *f;
    throw EDatabaseError(u"Field '" + Text(name) + u"' not found");
}

bool TIBQuery::Locate(TextView keyField, const TValue& value, TLocateOptions options) {
    Impl& q = *impl_;
    // FieldByName fails with "Field '...' not found" on a closed query, so Locate needs an open
    // one.
    TField field = FieldByName(keyField);
    const TColumn& column = q.OutColumns()[field.index_];
    const size_t savedRow = q.current;
    const bool savedEof = q.eof;
    const Text wanted = value.ToText();
    auto matches = [&](size_t row) {
        TValue v = q.ValueAt(row, field.index_);
        // Two NULLs match; NULL against a value does not.
        if (v.IsNull() || value.IsNull())
            return v.IsNull() && value.IsNull();
        // Text columns, text values and date or time columns compare by their text forms,
        // optionally uppercased in ASCII. With partialKey the wanted text need only be a prefix:
        // "AB" matches "ABC". Every other case compares as floating point numbers, and a value
        // that does not convert matches nothing.
        if (IsTextColumn(column) || value.Kind() == TValueKind::Text ||
            column.type == SQL_TYPE_DATE || column.type == SQL_TYPE_TIME ||
            column.type == SQL_TIMESTAMP) {
            Text have = v.ToText();
            Text want = wanted;
            if (options.caseInsensitive)
                have = AsciiUpper(have), want = AsciiUpper(want);
            if (options.partialKey)
                return have.compare(0, want.size(), want) == 0;
            return have == want;
        }
        try {
            return v.ToFloat() == value.ToFloat();
        } catch (const EError&) {
            return false;
        }
    };
    // The search runs from row 0 and fetches rows on demand, so a failed search leaves the whole
    // result fetched.
    for (size_t row = 0;; ++row) {
        if (row >= q.rows.Size() && !q.FetchOne())
            break;
        if (matches(row)) {
            q.current = row;
            q.eof = false;
            return true;
        }
    }
    q.current = savedRow;
    q.eof = savedEof;
    return false;
}

// Every row is fetched first. NULL keys have no bytes and are left out, and try_emplace keeps the
// first row for each duplicate key.
TKeyIndex TIBQuery::KeyIndex(TextView keyField) {
    Impl& q = *impl_;
    TField field = FieldByName(keyField);
    q.FetchAll();
    const TColumn& column = q.OutColumns()[field.index_];
    TKeyIndex index;
    index.rows_.reserve(q.rows.Size());
    for (size_t row = 0; row < q.rows.Size(); ++row) {
        const auto bytes = q.StoredBytesAt(row, field.index_);
        if (!bytes)
            continue;
        // A text column is keyed by its stored bytes; any other column by its text form encoded in
        // Windows-1252, matching what Find encodes.
        if (IsTextType(column.type))
            index.rows_.try_emplace(std::string(*bytes), row);
        else
            index.rows_.try_emplace(EncodeCp1252(q.ValueAt(row, field.index_).ToText()), row);
    }
    return index;
}

std::optional<size_t> TKeyIndex::FindBytes(std::string_view bytes) const {
    const auto row = rows_.find(bytes);
    return row == rows_.end() ? std::nullopt : std::optional<size_t>(row->second);
}

std::optional<size_t> TKeyIndex::Find(TextView text) const {
    std::string bytes;
    try {
        bytes = EncodeCp1252(text);
    } catch (const EConvertError&) {
        return std::nullopt;  // no key holds a character the code page lacks
    }
    return FindBytes(bytes);
}

std::optional<size_t> TKeyIndex::Find(const TField& field) const {
    // For a text column, its bytes are looked up as stored; for any other column, its AsString
    // text is encoded and looked up.
    if (const auto stored = field.Stored(); stored && IsTextType(stored->type.type))
        return FindBytes(stored->bytes);
    return Find(field.AsString());
}

int64_t TIBQuery::RowsAffected() const {
    Impl& q = *impl_;
    if (!q.prepared)
        return 0;
    TStatus st;
    const char items[] = {isc_info_sql_records};
    char info[64] = {};
    // The reply is zeroed beforehand, and only the isc_info_sql_records item is asked for.
    isc_dsql_sql_info(st.get(), q.prepared->statement.get(), sizeof items, items, sizeof info,
                      info);
    Check(st);
    // Without a preparation, or when the reply does not start with the records item, the result is
    // 0.
    if (info[0] != isc_info_sql_records)
        return 0;
    int64_t total = 0;
    // info+3 skips the item byte and its two-byte length. Each sub-item is one byte, then a
    // two-byte little-endian length, then the value. Insert, update and delete counts are summed,
    // and other sub-items are skipped.
    for (const char* p = info + 3; *p != isc_info_end;) {
        char item = *p++;
        short len = short(isc_vax_integer(p, 2));
        p += 2;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            total += isc_vax_integer(p, len);
        p += len;
    }
    return total;
}

// ---- TField ----

const std::vector<TColumn>& TIBQuery::Impl::OutColumns() const {
    // An unprepared query reads as having no columns, via one shared empty list.
    static const std::vector<TColumn> kNone;
    return prepared ? prepared->outColumns : kNone;
}

Text TField::FieldName() const {
    return name_;
}

TValue TField::AsVariant() const {
    const auto& q = *q_->impl_;
    // A field taken before a close or reopen fails here with the same message as an unknown field.
    if (!q.active || q.generation != generation_)
        throw EDatabaseError(u"Field '" + name_ + u"' not found");
    if (q.rows.Empty())
        return TValue();
    return q.ValueAt(q.current, index_);
}

std::optional<TStoredValue> TField::Stored() const {
    const auto& q = *q_->impl_;
    if (!q.active || q.generation != generation_)
        throw EDatabaseError(u"Field '" + name_ + u"' not found");
    if (q.rows.Empty())
        return std::nullopt;
    const TColumn& c = q.prepared->outColumns[index_];  // an open query is prepared
    const auto bytes = q.StoredBytesAt(q.current, index_);
    if (!bytes)
        return std::nullopt;
    return TStoredValue{
        {c.type, c.scale, c.subtype, c.length}, *bytes, c.type == SQL_BLOB ? q_ : nullptr};
}

std::string TField::AsTextBytes() const {
    if (const auto stored = Stored(); stored && IsTextType(stored->type.type))
        return std::string(stored->bytes);
    return EncodeCp1252(AsString());
}

TStoredValue StoredText(std::string_view bytes) {
    // A VARCHAR as long as the text: the length only describes these bytes.
    return {{SQL_VARYING, 0, 0, short(std::min<size_t>(bytes.size(), 32767))}, bytes};
}

bool TField::IsNull() const {
    const auto& q = *q_->impl_;
    if (!q.active || q.generation != generation_)
        throw EDatabaseError(u"Field '" + name_ + u"' not found");
    return q.rows.Empty() || q.IsNullAt(q.current, index_);
}
Text TField::AsString() const {
    // A text column's value decoded straight from its bytes; the same as its variant's text.
    if (const auto stored = Stored(); stored && IsTextType(stored->type.type))
        return DecodeCp1252(stored->bytes);
    return AsVariant().ToText();
}

int64_t TField::AsInteger() const {
    TValue v = AsVariant();
    // A text column is read as a number: NULL and the empty text are no numbers.
    if (v.IsNull() && IsTextColumn(q_->impl_->OutColumns()[index_]))
        v = TValue::FromText(Text());
    return v.ToInteger();
}

double TField::AsFloat() const {
    TValue v = AsVariant();
    if (v.IsNull() && IsTextColumn(q_->impl_->OutColumns()[index_]))
        v = TValue::FromText(Text());
    return v.ToFloat();
}
