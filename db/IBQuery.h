#pragma once
// TIBQuery: one SQL statement on a connection, run in the connection's default transaction.
//
// Text: SQL() holds the statement as lines, joined by CR LF when sent. Every text change
// closes the query, drops its preparation and rebuilds the parameter list from the text; a
// new parameter takes over the value of an old one of the same name.
//
// Parameters are ":name" in the text (not inside '...', "..." or `...`; "::" is no parameter);
// the name ends at a blank, comma, semicolon, ")", CR, LF or the end of the text, or runs
// between quotes written right after the colon. Every occurrence is a parameter of its own.
// ParamByName finds the first of a name, ignoring ASCII case, or fails with
// "Parameter '%s' not found". TParam references stay valid until the next text change.
//
// ExecSQL and Open connect the connection and start the transaction when needed, prepare the
// statement once (it stays prepared until the text changes or the transaction ends), bind the
// parameters by the type of their target column and execute. The statement "COMMIT" commits
// the query's transaction. Open fetches into memory: every fetched row stays until Close;
// Last fetches the rest.
//
// Errors: "Cannot perform this operation on an open dataset" (ExecSQL while open),
// "Empty SQL Statement", "Cannot perform this operation on a closed dataset" (cursor moves
// while closed), "Field '%s' not found", and the database's errors.

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Text.h"
#include "Value.h"

class TIBDatabase;
class TIBTransaction;
class TIBQuery;

// The type a column of the database is described with (what the server reports; opaque to
// callers), and a value of such a column as its stored bytes.
struct TStoredType {
    short type = 0;
    short scale = 0;
    short subtype = 0;
    short length = 0;
};
struct TStoredValue {
    TStoredType type;
    std::string_view bytes;
    // For a large object (BLOB), whose bytes are its identifier: the query that fetched it,
    // in whose transaction its content is read.
    const TIBQuery* origin = nullptr;
};
// A text given in the connection's code page (one byte per character), as a text column stores
// it: set with TParam::SetStored, it binds as SetAsString of its decoded text would.
TStoredValue StoredText(std::string_view bytes);

class TParam {
  public:
    explicit TParam(Text name) : name_(std::move(name)) {}
    const Text& Name() const { return name_; }

    // Stores text (the empty text is a value, not NULL; but see binding in ExecSQL).
    void SetAsString(Text value);
    // Stores any value; NULL makes the parameter NULL.
    void SetValue(TValue value);
    // Sets the parameter to a column's value as its stored bytes (as TField::Stored gives
    // them), which it refers to where they lie, without a copy: they must stay in place (the
    // field's query open and on its row) until the statement has run or the parameter is set
    // again. It binds as SetValue of the field's decoded value would; into a column of exactly
    // the same type it goes as the bytes themselves, without being decoded.
    void SetStored(const TStoredValue& stored);
    void Clear() {
        if (!value_.IsNull())
            value_ = TValue();
        stored_.reset();
    }
    // The value set by SetStored, while it is the parameter's value.
    const std::optional<TStoredValue>& Stored() const { return stored_; }

    // The value set by SetAsString or SetValue (NULL while a stored value is set).
    const TValue& Value() const { return value_; }
    bool IsNull() const { return !stored_ && value_.IsNull(); }
    Text AsString() const;
    // The kind of the first non-NULL value assigned; Null while unknown.
    TValueKind DataType() const { return dataType_; }

  private:
    Text name_;
    TValue value_;
    TValueKind dataType_ = TValueKind::Null;
    std::optional<TStoredValue> stored_;
};

// A light handle on one column of an open query's current row. It stays usable while the
// query stays open; once the query is closed, reading it fails with "Field '%s' not found".
class TField {
  public:
    Text FieldName() const;
    Text AsString() const;
    int64_t AsInteger() const;
    double AsFloat() const;
    TValue AsVariant() const;
    bool IsNull() const;
    // The value as its column's type and stored bytes (valid until the query moves or closes);
    // std::nullopt for NULL. A large object (BLOB) is its identifier, its content read from
    // this field's query when needed.
    std::optional<TStoredValue> Stored() const;
    // AsString in the connection's code page: a text column's stored bytes as they are.
    std::string AsTextBytes() const;

  private:
    friend class TIBQuery;
    TField(const TIBQuery* q, size_t index, uint64_t generation, Text name)
        : q_(q), index_(index), generation_(generation), name_(std::move(name)) {}
    const TIBQuery* q_;
    size_t index_;
    uint64_t generation_;
    Text name_;
};

// The statement text of a query; every change goes through the query.
class TSQLText {
  public:
    void Clear();
    void Add(TextView line);
    // Appends every line of `lines` (one change of the text).
    void Add(const std::vector<Text>& lines);
    void SetText(TextView text);
    Text GetText() const;   // lines joined by CR LF
    size_t Length() const;  // of GetText(), without building it
    size_t Count() const;

  private:
    friend class TIBQuery;
    explicit TSQLText(TIBQuery& q) : q_(q) {}
    TIBQuery& q_;
};

// Every row's text form of a key column mapped to the first row that has it (NULLs left out):
// the rows Locate with a text value would find, at O(1) per look-up. The keys are kept as their
// bytes in the connection's code page, so a look-up by a text column's field decodes nothing.
class TKeyIndex {
  public:
    size_t Size() const { return rows_.size(); }
    // The first row whose key's text form is `text`.
    std::optional<size_t> Find(TextView text) const;
    // The first row whose key's text form is that of `field`'s current value (the empty text
    // for NULL, as AsString gives it).
    std::optional<size_t> Find(const TField& field) const;

  private:
    friend class TIBQuery;
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const {
            return std::hash<std::string_view>{}(bytes);
        }
    };
    std::optional<size_t> FindBytes(std::string_view bytes) const;
    std::unordered_map<std::string, size_t, THash, std::equal_to<>> rows_;
};

struct TLocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class TIBQuery {
  public:
    TIBQuery();
    ~TIBQuery();
    TIBQuery(const TIBQuery&) = delete;
    TIBQuery& operator=(const TIBQuery&) = delete;

    // Attaches the query to `database` and to its default transaction (nullptr detaches).
    void SetDatabase(TIBDatabase* database);
    // Runs the query in `transaction` (a transaction of the query's connection) instead of
    // the connection's default one; closes the query and drops its preparation. nullptr
    // goes back to the default transaction.
    void SetTransaction(TIBTransaction* transaction);
    TIBDatabase* Database() const;
    TIBTransaction* Transaction() const;

    TSQLText& SQL() { return sql_; }

    void ExecSQL();
    void Open();
    // Connects, starts the transaction and prepares the statement now instead of at its first
    // execution (nothing if it is prepared already).
    void Prepare();
    // The kind of column a placeholder of the prepared statement stands for.
    enum class TTarget { Text, Number, DateTime, Blob, Boolean, Other };
    TTarget ParamTarget(size_t index) const;
    void Close();
    bool Active() const;
    bool Prepared() const;

    size_t ParamCount() const;
    TParam& Params(size_t index);
    TParam& ParamByName(TextView name);
    TParam* FindParam(TextView name);

    void First();
    void Next();
    void Last();
    bool Eof() const;
    // Rows fetched so far (the size of the result after Last).
    size_t RecordCount() const;
    // 0-based index of the current row among the fetched rows; SetRecNo moves there.
    size_t RecNo() const;
    void SetRecNo(size_t row);

    size_t FieldCount() const;
    TField Fields(size_t index) const;
    TField FieldByName(TextView name) const;
    std::optional<TField> FindField(TextView name) const;

    // Searches from the first row for the first row whose `keyField` equals `value` (text
    // exactly, case included); stays there and returns true, or returns to where it was and
    // returns false.
    bool Locate(TextView keyField, const TValue& value, TLocateOptions options = {});

    // The index of `keyField` over every row (fetching the rest), see TKeyIndex.
    TKeyIndex KeyIndex(TextView keyField);

    // The number of rows the last ExecSQL inserted, updated or deleted.
    int64_t RowsAffected() const;

    struct Impl;  // the private state, db/internal/Impl.h

  private:
    friend class TSQLText;
    friend class TField;
    friend std::string BlobContent(const TStoredValue& stored);
    void TextChanged();

    std::unique_ptr<Impl> impl_;
    TSQLText sql_;
};
