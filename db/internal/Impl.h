#pragma once
// The private state of TIBDatabase, TIBTransaction and TIBQuery, shared by db/'s own files.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "DatabaseError.h"
#include "FbHandles.h"
#include "FetchedRows.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "Preparation.h"
#include "PreparationCache.h"

// The one way into an object's state: the objects name TImplAccess as their friend.
struct TImplAccess {
    static TIBDatabase::Impl& Of(TIBDatabase& database) { return *database.impl_; }
    static TIBTransaction::Impl& Of(TIBTransaction& transaction) { return *transaction.impl_; }
};
inline TIBDatabase::Impl& ImplOf(TIBDatabase& database) {
    return TImplAccess::Of(database);
}
inline TIBTransaction::Impl& ImplOf(TIBTransaction& transaction) {
    return TImplAccess::Of(transaction);
}

struct TIBDatabase::Impl {
    Text name;
    TStringList params;
    TIBTransaction* defaultTransaction = nullptr;
    TAttachmentHandle attachment;
    // The attachment's number while connected, 0 otherwise: read by CancelOperation from
    // other threads.
    std::atomic<isc_db_handle> cancelNumber = 0;
    int databaseDialect = 0;
    std::vector<TIBTransaction*> transactions;
    std::vector<TIBQuery::Impl*> queries;
    TPreparationCache kept;

    void Connect();
    void Disconnect();
    // Closes without raising: for a lost server and for destructors.
    void ForceDisconnect() noexcept;
    int Dialect() const { return databaseDialect > 0 && databaseDialect < 3 ? databaseDialect : 3; }
};

struct TIBTransaction::Impl {
    TIBDatabase* database = nullptr;
    TStringList params;
    TTransactionHandle handle;
    std::vector<TIBQuery::Impl*> queries;

    // Closes and unprepares every query that runs in this transaction (`self`), and drops the
    // preparations kept for it.
    void CloseQueries(const TIBTransaction* self) noexcept;
};

struct TIBQuery::Impl {
    TIBDatabase* database = nullptr;
    TIBTransaction* transaction = nullptr;

    std::vector<Text> lines;
    std::vector<std::unique_ptr<TParam>> params;
    Text serverText;  // the text with "?" in place of each parameter
    size_t serverHash = 0;

    std::optional<TPreparation> prepared;

    // Open state and fetched rows. Each row packs its columns: a table of (count + 1)
    // offsets, then per column a NULL flag byte followed by the column's bytes.
    bool active = false;
    bool cursorOpen = false;
    bool allFetched = false;
    TFetchedRows rows;
    std::string rowBuffer;  // where FetchOne packs a row before storing it
    size_t current = 0;
    bool eof = true;
    uint64_t generation = 1;

    void EnsureReady();
    // Prepares the text in the transaction, or takes a kept preparation of it back.
    void Prepare();
    void Unprepare() noexcept { prepared.reset(); }
    // Gives the preparation up for reuse by a query of the same text while the transaction
    // goes on; drops it otherwise.
    void Release() noexcept;
    void Bind();
    bool FetchOne();
    void FetchAll();
    void CloseCursor() noexcept;
    void CloseQuietly() noexcept;
    void Detach() noexcept;

    // The columns of the prepared statement (none while unprepared).
    const std::vector<TColumn>& OutColumns() const;
    TValue ValueAt(size_t row, size_t column) const;
    // The content of the large object whose identifier is `id`, read in the query's
    // transaction.
    std::string BlobContent(std::string_view id) const;
    // The stored bytes of a column in a fetched row, std::nullopt for NULL.
    std::optional<std::string_view> StoredBytesAt(size_t row, size_t column) const;
    bool IsNullAt(size_t row, size_t column) const;
    void RequireActive() const;
};

// CHAR and VARCHAR (the type without the nullable bit).
inline bool IsTextType(short type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

// The database's value of a column of type `c` from its stored bytes (for a BLOB, its
// content), as packed in a fetched row.
TValue DecodeStored(const TColumn& c, std::string_view bytes);
// The content of the large object that `stored` identifies, read in its origin query's
// transaction.
std::string BlobContent(const TStoredValue& stored);
// The database's value of a stored value (a large object's content read).
TValue DecodeStored(const TStoredValue& stored);

// Closes every one of `queries`, then drops their preparations.
void CloseAndUnprepare(const std::vector<TIBQuery::Impl*>& queries) noexcept;
