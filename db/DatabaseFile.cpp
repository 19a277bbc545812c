/*
 * Creates a new database file from a definition: a parameter block carries the user, password,
 * page size, dialect, forced-writes flag and the character set NONE, and the attachment that
 * creation opens is detached at once.
 */
#include "DatabaseFile.h"

#include "CodePage.h"
#include "FbHandles.h"
#include "FileNames.h"

void CreateDatabaseFile(const TNewDatabase& definition) {
    PrepareUtf8FileNames();
    TDpb dpb;
    dpb.AddFlag(isc_dpb_utf8_filename);
    dpb.AddText(isc_dpb_user_name, EncodeCp1252(definition.user));
    dpb.AddText(isc_dpb_password, EncodeCp1252(definition.password));
    dpb.AddInt(isc_dpb_page_size, definition.pageSize);
    dpb.AddInt(isc_dpb_sql_dialect, definition.dialect);
    dpb.AddInt(isc_dpb_force_write, definition.forcedWrites ? 1 : 0);
    dpb.AddText(isc_dpb_set_db_charset, "NONE");
    TAttachmentHandle::Create(ToUtf8(definition.path), dpb).Detach();
}
