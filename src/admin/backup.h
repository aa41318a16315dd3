#pragma once
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The three ways of protecting or trimming a data folder: a ZIP archive of its files, an
// SQL dump of its tables, and the purge of old orders, stock documents, cash entries and
// settlements. No widgets here; the windows ask and tell (backup_window.h).

// ConfigFolder() + "/Archiv".
QString DefaultArchiveFolder();
// The archive folder + "/" + the day as "yyyymmdd" + ".zip".
QString ProposedArchiveName(const QString& archiveFolder, const QDate& day);
// "SQL" + the moment as "yyyymmdd-hhnnss" + ".sql".
QString ProposedDumpName(const QDateTime& now);

// Called now and then while an archive or a dump is written, with the share done (0..1,
// or below 0 when not known); the windows keep the screen alive with it.
using ProgressFn = std::function<void(double done)>;

// Packs every file of the folder (not its subfolders) into a new ZIP at zipPath, entries
// named relative to the folder, deflated at level 9. The database goes in as a snapshot
// taken with the engine's online backup and checked with its integrity check, so that the
// archive is consistent even while other desks write; its journal files are left out.
// The ZIP is written beside zipPath under another name and put in place only when it is
// complete, so a failure leaves no partial archive (and an older file of that name as it
// was). Empty on success, else what went wrong.
QString ArchiveDataFolder(const QString& folder, const QString& zipPath, const ProgressFn& progress = {});

// The dump's text of one table: "CREATE TABLE", its "CREATE INDEX" lines and one
// "INSERT INTO"/"VALUES" pair per row (NULL columns left out), rows in key order. Lines end
// with "\r\n".
QString TableDumpText(const QSqlDatabase& db, const QString& table);

// Every table of the database in the order the catalogue lists them, as TableDumpText,
// written to the file in Windows-1250. The file appears only when it is complete. Throws
// SqlError (the engine's message, or why the file could not be written).
void WriteSqlDump(const QSqlDatabase& db, const QString& fileName, const ProgressFn& progress = {});

// What a purge deleted.
struct PurgeCounts {
    int mozgas = 0;
    int mozgasSorok = 0;
    int rendeles = 0;
    int rendelesSor = 0;
    int kassza = 0;
    int futarszamol = 0;
};

// Deletes, in one transaction, the stock documents and orders whose identifier is not
// above the highest identifier dated before `cut` (with their lines), and the cash entries
// and courier settlements dated before it. All or nothing; throws SqlError.
PurgeCounts PurgeOldData(const QSqlDatabase& db, const QDate& cut);
