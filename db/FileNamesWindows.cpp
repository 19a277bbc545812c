// File names on Windows: the client library converts the flagged UTF-8 name to the ANSI code
// page itself; nothing to prepare.
#include "FileNames.h"

void PrepareUtf8FileNames() {}
