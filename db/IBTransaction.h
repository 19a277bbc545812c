#pragma once
// TIBTransaction: a transaction on one connection (its DefaultDatabase).
//
// StartTransaction fails with "Transaction is active" when in progress and with
// "Cannot perform operation -- DB is not open" when the connection is not connected. With no
// Params the transaction starts with an empty parameter block: the server's defaults, which
// are "write", "concurrency" and "wait" (for as long as another transaction holds what it
// needs). Params holds one setting per line, each changing that default; they apply from the
// next start:
//   read | write                                    access
//   concurrency | consistency | read_committed      isolation (read_committed: with
//   rec_version | no_rec_version                     rec_version or no_rec_version)
//   wait | nowait                                   on another transaction's lock
//   lock_timeout=SECONDS                            wait that long at most, then fail
// An unknown line or a bad number fails the start with "Invalid transaction parameter: <line>".
// Commit and Rollback fail with "Transaction is not active" when not in progress; before
// ending they close every query that runs in the transaction and drop its preparation.
// SetActive(true) starts when not in progress, SetActive(false) rolls back when in progress;
// neither fails in the other case. A transaction in progress when it is destroyed, or when
// its connection closes, ends with a commit (its default action).

#include <memory>

#include "StringList.h"

class TIBDatabase;

class TIBTransaction {
  public:
    TIBTransaction();
    ~TIBTransaction();
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    void SetDefaultDatabase(TIBDatabase* database);
    TIBDatabase* DefaultDatabase() const;

    TStringList& Params();
    const TStringList& Params() const;

    bool InTransaction() const;
    bool Active() const { return InTransaction(); }
    void SetActive(bool active);

    void StartTransaction();
    void Commit();
    void Rollback();

    struct Impl;  // the private state, db/internal/Impl.h

  private:
    friend struct TImplAccess;
    std::unique_ptr<Impl> impl_;
};
