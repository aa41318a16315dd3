// A loadable SQLite extension with the engine's collations (HU, HU_CI) and functions, so
// that the stock sqlite3 shell can check and read a data folder:
//   sqlite3 -cmd '.load build/libmorzsa_sqlite_ext' morzsa.db 'PRAGMA integrity_check'
//
// The engine's own source is compiled here once more, after sqlite3ext.h: its calls then
// go through the routines the loading shell hands over rather than through a second copy
// of the library.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "foundation/engine/sqlite_functions.cpp"

// The entry point the shell derives from the file name libmorzsa_sqlite_ext.so.
extern "C" __attribute__((visibility("default"))) int sqlite3_morzsasqliteext_init(sqlite3* db, char** error,
                                                                                   const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = RegisterEngineFunctions(db);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("Morzsa: the Hungarian collations could not be registered (ICU locale \"hu\")");
    return rc;
}
