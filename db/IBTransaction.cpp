/*
 * Turns the text lines of Params into a server transaction parameter block, and ties each
 * transaction object to the transaction list of one database. StartTransaction builds the block
 * from Params and starts a handle on the default database's attachment. Commit and Rollback first
 * close the registered queries and drop this transaction's entry from the database's kept set,
 * then end the handle. InTransaction only asks whether the handle holds one. Destruction ends an
 * open transaction quietly, unhooks its queries and leaves the database's list.
 */
#include <algorithm>

#include "Impl.h"

namespace {

// The transaction parameter block of Params; empty for no Params (the server's defaults).
std::string BuildTpb(const TStringList& params) {
    // No lines give an empty block, which TTransactionHandle::Start passes as a null pointer, so
    // the server applies its own defaults.
    if (params.Count() == 0)
        return {};
    // Once any line is given, the block is always complete, so each line overrides only the
    // setting it names.
    char access = isc_tpb_write, isolation = isc_tpb_concurrency, wait = isc_tpb_wait;
    char version = 0;
    std::optional<int32_t> lockTimeout;
    for (size_t i = 0; i < params.Count(); ++i) {
        // Lowercased and trimmed, so "  Read " matches "read". With no '=', eq is npos and
        // substr(0, npos) takes the whole line.
        const Text line = AsciiLower(Trim(params[i]));
        const size_t eq = line.find(u'=');
        // Only the name before '=' is compared, so "read=1" still counts as "read" and its value
        // is ignored.
        const Text name = Trim(line.substr(0, eq));
        if (name == u"read" || name == u"write") {
            access = name == u"read" ? isc_tpb_read : isc_tpb_write;
        } else if (name == u"concurrency" || name == u"consistency" ||
                   name == u"read_committed") {
            isolation = name == u"concurrency"   ? isc_tpb_concurrency
                        : name == u"consistency" ? isc_tpb_consistency
                                                 : isc_tpb_read_committed;
        } else if (name == u"rec_version" || name == u"no_rec_version") {
            version = name == u"rec_version" ? isc_tpb_rec_version : isc_tpb_no_rec_version;
        } else if (name == u"wait" || name == u"nowait") {
            wait = name == u"wait" ? isc_tpb_wait : isc_tpb_nowait;
        } else if (name == u"lock_timeout" && eq != Text::npos) {
            const std::string digits = ToUtf8(Trim(line.substr(eq + 1)));
            // At most nine digits keeps std::stoi within int: 999,999,999 is below 2^31 - 1.
            if (digits.empty() || digits.size() > 9 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                throw EDatabaseError(u"Invalid transaction parameter: " + params[i]);
            lockTimeout = std::stoi(digits);
        } else {
            throw EDatabaseError(u"Invalid transaction parameter: " + params[i]);
        }
    }
    std::string tpb{char(isc_tpb_version3), access, isolation};
    // Read committed always gets a record-version byte, no_rec_version unless one was given. For
    // the other isolation levels, a given version is dropped.
    if (isolation == isc_tpb_read_committed)
        tpb += version ? version : char(isc_tpb_no_rec_version);
    tpb += wait;
    // A timeout is written only together with wait. With nowait it is left out.
    if (lockTimeout && wait == isc_tpb_wait) {
        tpb += char(isc_tpb_lock_timeout);
        tpb += char(4);
        // Least significant byte first, so 10 seconds gives 0A 00 00 00.
        for (int i = 0; i < 4; ++i)
            tpb += char((*lockTimeout >> (8 * i)) & 0xFF);
    }
    return tpb;
}

}  // namespace

TIBTransaction::TIBTransaction() : impl_(std::make_unique<Impl>()) {}

TIBTransaction::~TIBTransaction() {
    // Still in progress: the default action, commit (see TTransactionHandle::EndQuietly).
    if (InTransaction()) {
        impl_->CloseQueries(this);
        impl_->handle.EndQuietly();
    }
    // Queries still registered get a null transaction, so none points at this object after it is
    // gone.
    for (auto* q : impl_->queries)
        q->transaction = nullptr;
    SetDefaultDatabase(nullptr);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database) {
    // Setting the same database again returns early, so the list never gets a duplicate entry.
    if (impl_->database == database)
        return;
    if (impl_->database) {
        auto& list = ImplOf(*impl_->database).transactions;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    impl_->database = database;
    if (database)
        ImplOf(*database).transactions.push_back(this);
}

TIBDatabase* TIBTransaction::DefaultDatabase() const {
    return impl_->database;
}

TStringList& TIBTransaction::Params() {
    return impl_->params;
}
const TStringList& TIBTransaction::Params() const {
    return impl_->params;
}

bool TIBTransaction::InTransaction() const {
    return bool(impl_->handle);
}

// Deactivating rolls back; only destruction or the database's close commits.
void TIBTransaction::SetActive(bool active) {
    if (active && !InTransaction())
        StartTransaction();
    if (!active && InTransaction())
        Rollback();
}

void TIBTransaction::StartTransaction() {
    if (InTransaction())
        throw EDatabaseError(u"Transaction is active");
    // The active check comes first, so a started transaction reports "Transaction is active" even
    // when its database has since closed.
    if (!impl_->database || !impl_->database->Connected())
        throw EDatabaseError(u"Cannot perform operation -- DB is not open");
    impl_->handle =
        TTransactionHandle::Start(ImplOf(*impl_->database).attachment, BuildTpb(impl_->params));
}

void TIBTransaction::Commit() {
    if (!InTransaction())
        throw EDatabaseError(u"Transaction is not active");
    // Queries are closed even when the commit that follows is refused.
    impl_->CloseQueries(this);
    impl_->handle.Commit();
}

void TIBTransaction::Rollback() {
    if (!InTransaction())
        throw EDatabaseError(u"Transaction is not active");
    impl_->CloseQueries(this);
    // A refused rollback lets the handle go too: the server no longer knows the transaction
    // (a lost connection) or ends it at detach, and keeping it would leave this object
    // "in transaction" with nothing that could end it.
    impl_->handle.Rollback();
}

// noexcept so the destructor can call it.
void TIBTransaction::Impl::CloseQueries(const TIBTransaction* self) noexcept {
    CloseAndUnprepare(queries);
    if (database)
        ImplOf(*database).kept.Drop(self);
}
