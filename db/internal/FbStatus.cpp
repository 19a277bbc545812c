#include "FbStatus.h"

#include "CodePage.h"
#include "DatabaseError.h"

namespace {

struct TParts {
    TDatabaseErrorKind kind = TDatabaseErrorKind::Other;
    std::vector<Text> arguments;
};

// The kind of the error, from every error code of the vector (a lock time-out, for one, comes
// after the code of the statement's own failure; a lock or a cancellation outweighs a duplicate
// key), and the vector's text arguments.
TParts PartsOf(const ISC_STATUS* v) {
    TParts parts;
    for (const ISC_STATUS* p = v; p[0] != isc_arg_end;) {
        const ISC_STATUS arg = p[0];
        const ISC_STATUS value = p[1];
        if (arg == isc_arg_gds) {
            switch (value) {
                case isc_lock_conflict:
                case isc_lock_timeout:
                case isc_deadlock:
                case isc_update_conflict:
                    parts.kind = TDatabaseErrorKind::LockConflict;
                    break;
                case isc_cancelled:
                    parts.kind = TDatabaseErrorKind::Cancelled;
                    break;
                case isc_unique_key_violation:
                case isc_no_dup:
                    if (parts.kind == TDatabaseErrorKind::Other)
                        parts.kind = TDatabaseErrorKind::DuplicateKey;
                    break;
                default:
                    break;
            }
        } else if (arg == isc_arg_string || arg == isc_arg_interpreted) {
            parts.arguments.push_back(DecodeCp1252(reinterpret_cast<const char*>(value)));
        } else if (arg == isc_arg_cstring) {
            parts.arguments.push_back(
                DecodeCp1252(std::string_view(reinterpret_cast<const char*>(p[2]), size_t(value))));
        }
        // isc_arg_cstring has a length and a pointer; every other argument one value.
        p += arg == isc_arg_cstring ? 3 : 2;
    }
    return parts;
}

}  // namespace

void ThrowStatus(const TStatus& status) {
    // The texts are joined by CR LF, none after a text that already ends in a line feed, and
    // one final full stop is dropped.
    Text message;
    const ISC_STATUS* pv = status.v;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &pv) > 0) {
        if (!message.empty() && message.back() != u'\n')
            message += u"\r\n";
        message += DecodeCp1252(buffer);
    }
    if (!message.empty() && message.back() == u'.')
        message.pop_back();
    ISC_LONG sqlCode = isc_sqlcode(status.v);
    TParts parts = PartsOf(status.v);
    throw EIBError(std::move(message), status.v[1], sqlCode, parts.kind,
                   std::move(parts.arguments));
}
