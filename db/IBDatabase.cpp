/*
 * Implements the connection on top of the Firebird client library. Impl holds the attachment
 * handle, its cancel number, the database's dialect, the queries and transactions registered on
 * the connection, and a store of kept preparations (kept). Connect turns the Params lines into a
 * parameter block and attaches by the UTF-8 name. Disconnect closes and unprepares every query,
 * commits transactions in progress, calls kept.Drop and detaches; ForceDisconnect follows the same
 * order with rollbacks, and errors are not raised. The destructor then cuts every query and
 * transaction loose, so that none points back at the freed connection.
 */
#include <algorithm>

#include "CodePage.h"
#include "FileNames.h"
#include "Impl.h"

namespace {

// Lines without '=' are skipped. The name is trimmed and lowercased in ASCII, while the value is
// taken untrimmed after the first '=' and encoded as Windows-1252. For example, " User_Name
// =SYSDBA" sends user_name "SYSDBA". Unknown names are ignored, and a repeated name adds its item
// again. An encoding failure in EncodeCp1252 propagates out of Connect before any attach.
TDpb BuildDpb(const TStringList& params) {
    TDpb dpb;
    // Tells the client library that the file name passed to Attach is UTF-8.
    dpb.AddFlag(isc_dpb_utf8_filename);
    for (size_t i = 0; i < params.Count(); ++i) {
        const Text& line = params[i];
        size_t eq = line.find(u'=');
        if (eq == Text::npos)
            continue;
        Text name = AsciiLower(Trim(line.substr(0, eq)));
        std::string value = EncodeCp1252(line.substr(eq + 1));
        if (name == u"user_name")
            dpb.AddText(isc_dpb_user_name, value);
        else if (name == u"password")
            dpb.AddText(isc_dpb_password, value);
        else if (name == u"lc_ctype")
            dpb.AddText(isc_dpb_lc_ctype, value);
        else if (name == u"sql_role_name")
            dpb.AddText(isc_dpb_sql_role_name, value);
    }
    return dpb;
}

}  // namespace

TIBDatabase::TIBDatabase() : impl_(std::make_unique<Impl>()) {}

TIBDatabase::~TIBDatabase() {
    // Disconnect can raise, for example when a commit fails, and a destructor must not let that
    // out, so the forced path finishes the job.
    if (Connected()) {
        try {
            impl_->Disconnect();
        } catch (...) {
            impl_->ForceDisconnect();
        }
    }
    // The list is copied because Detach erases the query from impl_->queries, which would disturb
    // an iteration over the live vector.
    for (auto* q : std::vector(impl_->queries))
        q->Detach();
    for (auto* t : std::vector(impl_->transactions))
        ImplOf(*t).database = nullptr;
}

void TIBDatabase::SetDatabaseName(Text name) {
    impl_->name = std::move(name);
}
const Text& TIBDatabase::DatabaseName() const {
    return impl_->name;
}
TStringList& TIBDatabase::Params() {
    return impl_->params;
}
const TStringList& TIBDatabase::Params() const {
    return impl_->params;
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction* transaction) {
    impl_->defaultTransaction = transaction;
    // A transaction that already has a default database keeps it.
    if (transaction && !transaction->DefaultDatabase())
        transaction->SetDefaultDatabase(this);
}
TIBTransaction* TIBDatabase::DefaultTransaction() const {
    return impl_->defaultTransaction;
}

bool TIBDatabase::Connected() const {
    return bool(impl_->attachment);
}

void TIBDatabase::SetConnected(bool connected) {
    if (connected && !Connected())
        impl_->Connect();
    if (!connected && Connected())
        impl_->Disconnect();
}

// Only the call's status matters here; the base level written to buffer is never read.
bool TIBDatabase::TestConnected() {
    if (!Connected())
        return false;
    TStatus st;
    const char items[] = {isc_info_base_level, isc_info_end};
    char buffer[32];
    isc_database_info(st.get(), impl_->attachment.get(), sizeof items, items, sizeof buffer,
                      buffer);
    if (!st.Failed())
        return true;
    impl_->ForceDisconnect();
    return false;
}

void TIBDatabase::CancelOperation() noexcept {
    // cancelNumber is 0 while detached, so no cancel is sent then. The cancel goes by number
    // rather than through the attachment handle.
    if (const isc_db_handle number = impl_->cancelNumber)
        TAttachmentHandle::Cancel(number, fb_cancel_raise);
}

void TIBDatabase::DiscardCancellation() noexcept {
    if (const isc_db_handle number = impl_->cancelNumber) {
        // Disabling drops a cancellation that has not reached a call yet; enabling again
        // leaves the connection as it was attached.
        TAttachmentHandle::Cancel(number, fb_cancel_disable);
        TAttachmentHandle::Cancel(number, fb_cancel_enable);
    }
}

int TIBDatabase::SQLDialect() const {
    return impl_->Dialect();
}
int TIBDatabase::DatabaseSQLDialect() const {
    return impl_->databaseDialect;
}

// The attach result is kept in a local, so if Attach or DatabaseDialect raises, attachment stays
// empty and Connected() stays false.
void TIBDatabase::Impl::Connect() {
    if (name.empty())
        throw EDatabaseError(u"Database name is missing");
    PrepareUtf8FileNames();
    const TDpb dpb = BuildDpb(params);
    TAttachmentHandle attached = TAttachmentHandle::Attach(ToUtf8(name), dpb);
    databaseDialect = attached.DatabaseDialect();
    attachment = std::move(attached);
    // The number is cached so that CancelOperation and DiscardCancellation can send a cancel from
    // another thread by number alone.
    cancelNumber = attachment.Number();
}

void TIBDatabase::Impl::Disconnect() {
    // Queries are closed and unprepared before the transactions commit, and everything is done
    // before the detach, because cursors and statements belong to the attachment.
    CloseAndUnprepare(queries);
    for (auto* t : transactions)
        if (t->InTransaction())
            t->Commit();
    kept.Drop(nullptr);
    attachment.Detach();
    // These are reset so that CancelOperation sends nothing and DatabaseSQLDialect reads 0 while
    // detached.
    cancelNumber = 0;
    databaseDialect = 0;
}

void TIBDatabase::Impl::ForceDisconnect() noexcept {
    // Each transaction is rolled back rather than committed, and the rollback is quiet, so this
    // path cannot raise.
    CloseAndUnprepare(queries);
    for (auto* t : transactions)
        ImplOf(*t).handle.RollbackQuietly();
    kept.Drop(nullptr);
    attachment.DetachQuietly();
    cancelNumber = 0;
    databaseDialect = 0;
}
