// File names on POSIX systems: the client library converts them to the character type of the
// process's locale, so that must be UTF-8, the form the names arrive in.
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <initializer_list>

#include "FileNames.h"

namespace {

bool CharacterTypeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool SetUtf8CharacterType() {
    if (CharacterTypeIsUtf8())
        return true;
    // The user's locale first (a program that never called setlocale runs in "C").
    if (std::setlocale(LC_CTYPE, "") != nullptr && CharacterTypeIsUtf8())
        return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) != nullptr && CharacterTypeIsUtf8())
            return true;
    return false;
}

}  // namespace

void PrepareUtf8FileNames() {
    static const bool prepared = SetUtf8CharacterType();
    (void)prepared;
}
