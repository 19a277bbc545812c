#pragma once
// Database file names reach the client library as UTF-8, flagged so in the parameter block
// (isc_dpb_utf8_filename). The library still converts them between UTF-8 and the system's
// character set where it opens the file: on Windows the ANSI code page, elsewhere the
// character type of the process's locale (LC_CTYPE), which is ASCII until a program sets one.
// One platform file per system: FileNamesPosix.cpp, FileNamesWindows.cpp.

// Makes the library able to convert every name the path can hold: on POSIX systems the
// process's LC_CTYPE becomes UTF-8 when it is not (the user's own locale when that is UTF-8,
// else C.UTF-8); the other categories are left as they are. Called before every attach and
// create; the work is done once.
void PrepareUtf8FileNames();
