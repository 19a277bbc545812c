#pragma once
// Errors of the database layer.
//
// EDatabaseError carries the layer's own fixed texts ("Transaction is not active", ...).
// EIBError carries a database error: the client library's texts for the error status joined
// by carriage return and line feed, one final full stop removed; the numeric codes are kept
// but are not part of the message, and the kind of the error is read from all of them.

#include <cstdint>
#include <vector>

#include "Error.h"

class EDatabaseError : public EError {
  public:
    using EError::EError;
};

// What a database error means for a caller that must tell some apart.
enum class TDatabaseErrorKind {
    Other,
    // A record or object that another transaction holds: the wait for it timed out, or the
    // transaction does not wait (lock conflict, lock time-out, deadlock, update conflict).
    LockConflict,
    // The operation was cancelled (TIBDatabase::CancelOperation).
    Cancelled,
    // A primary or unique key that another record has: Arguments() are the constraint, the
    // table and the key's text as the engine shows it. The other record may be committed or
    // still held by another transaction: the engine gives this error in both cases.
    DuplicateKey,
};

class EIBError : public EDatabaseError {
  public:
    EIBError(Text message, int64_t errorCode, int32_t sqlCode,
             TDatabaseErrorKind kind = TDatabaseErrorKind::Other, std::vector<Text> arguments = {})
        : EDatabaseError(std::move(message)),
          errorCode_(errorCode),
          sqlCode_(sqlCode),
          kind_(kind),
          arguments_(std::move(arguments)) {}
    int64_t ErrorCode() const { return errorCode_; }  // the first code of the status vector
    int32_t SQLCode() const { return sqlCode_; }
    TDatabaseErrorKind Kind() const { return kind_; }
    // The text arguments of the status vector, in order (names, values the engine quotes).
    const std::vector<Text>& Arguments() const { return arguments_; }

  private:
    int64_t errorCode_;
    int32_t sqlCode_;
    TDatabaseErrorKind kind_;
    std::vector<Text> arguments_;
};
