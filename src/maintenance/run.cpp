// The two operations on a folder: the checks before anything changes, the claim of the
// folder, the connection of this program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include "foundation/core/folder_use.h"
#include "foundation/engine/database.h"
#include "foundation/engine/sql_error.h"
#include "maintenance/maintenance.h"

namespace {

const QString kConnection = QStringLiteral("MorzsaUpd");
const QString kConvertConnection = QStringLiteral("MorzsaUpdAtalakitas");
// Where a conversion builds the new database before it takes its place.
const QString kConvertFolder = QStringLiteral("morzsa-atalakitas.tmp");

MaintenanceOutcome Refused(const QString& error)
{
    MaintenanceOutcome out;
    out.error = error;
    return out;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// What keeps either operation from starting; empty when the folder will do.
QString FolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists())
        return QStringLiteral("Nem létező adatbázis mappa.");
    if (!info.isDir())
        return QStringLiteral("A megadott útvonal egy fájl, nem mappa:\r\n%1").arg(Native(folder));
    return QString();
}

QString DatabaseProblem(const QString& folder)
{
    const QString file = DatabaseFile(folder);
    if (!QFileInfo::exists(file))
        return QStringLiteral("A mappában nincs Morzsa adatbázis (morzsa.db), sem a régi program táblái:\r\n%1")
            .arg(Native(folder));
    if (QFileInfo(file).size() == 0)
        return QStringLiteral(
                   "Az adatbázis fájl üres (0 bájt), nem Morzsa adatbázis; a program nem változtatott "
                   "rajta:\r\n%1")
            .arg(Native(file));
    // Looked at read-only first: opening it for work would already set its journal.
    // Every folder of the program, however old, has its customers, couriers or users.
    sqlite3* h = nullptr;
    int found = -1;
    QString engineMessage;
    // Immutable: not even the journal's side files are made for the look.
    const QByteArray uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h,
                               "SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                               "lower(name) IN ('ugyfel','futar','pwd')",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            found = sqlite3_column_int(st, 0);
        else
            engineMessage = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
    } else {
        engineMessage = QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_close(h);
    if (found < 0)
        return QStringLiteral("Az adatbázis nem nyitható meg, a program nem változtatott rajta:\r\n%1\r\n%2")
            .arg(Native(file), engineMessage);
    if (found == 0)
        return QStringLiteral("Ez nem a Morzsa program adatbázisa, a program nem változtatott rajta:\r\n%1").arg(Native(file));
    return QString();
}

class Connection {
public:
    explicit Connection(const QString& name) : m_name(name) {}
    ~Connection() { CloseEngine(m_name); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    QString m_name;
};

void Finish(MaintenanceObserver& observer)
{
    observer.progress(0, 0);
    observer.status(QString());
}

// The version change, and when it finished, the indexes built again.
MaintenanceOutcome Upgrade(const QSqlDatabase& db, MaintenanceObserver& observer)
{
    const MaintenanceOutcome out = VersionChange(db, observer);
    return out.finished ? RebuildIndexes(db, observer) : out;
}

// Runs `work` on the folder's database through the maintenance connection, closed after;
// an engine error stops it.
template <class Work>
MaintenanceOutcome OnFolderDatabase(const QString& folder, Work&& work)
{
    Connection closer(kConnection);
    try {
        const QSqlDatabase db = OpenEngine(folder, kConnection, false);
        return work(db);
    } catch (const SqlError& e) {
        MaintenanceOutcome out;
        out.error =
            QStringLiteral("Az adatbázis nem nyitható meg:\r\n%1\r\n%2").arg(Native(DatabaseFile(folder)), e.message());
        return out;
    }
}

// Runs `run` with the folder claimed for this program alone; the progress is cleared after.
template <class Run>
MaintenanceOutcome Claimed(const QString& folder, MaintenanceObserver& observer, Run&& run)
{
    FolderClaim claim;
    QString reason;
    if (!claim.take(folder, FolderClaim::Exclusive, &reason))
        return Refused(reason);
    const MaintenanceOutcome out = run();
    Finish(observer);
    return out;
}

MaintenanceOutcome Convert(const QString& folder, MaintenanceObserver& observer)
{
    const QString work = QDir(folder).filePath(kConvertFolder);
    // Left by a run that did not end: it is this program's own.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        return Refused(QStringLiteral("Az átalakításhoz nem hozható létre mappa:\r\n%1").arg(Native(work)));

    MaintenanceOutcome out;
    Conversion conversion;
    {
        Connection closer(kConvertConnection);
        try {
            const QSqlDatabase db = OpenEngine(work, kConvertConnection, true);
            conversion = ConvertOldTables(folder, db, observer);
            if (!conversion.error.isEmpty()) {
                out.error = QStringLiteral("Az átalakítás megállt, morzsa.db nem készült:\r\n") + conversion.error;
            } else {
                out = Upgrade(db, observer);
                if (!out.finished)
                    out.error = QStringLiteral("Az átalakítás megállt, morzsa.db nem készült:\r\n") + out.error;
            }
        } catch (const SqlError& e) {
            out.finished = false;
            out.error = QStringLiteral("Az átalakítás megállt, morzsa.db nem készült:\r\n") + e.message();
        }
    }
    // The new database takes its place only whole; QFile::rename never replaces a file.
    if (out.finished && !QFile::rename(DatabaseFile(work), DatabaseFile(folder))) {
        out.finished = false;
        out.error = QStringLiteral("Az átalakított adatbázis nem tehető a helyére:\r\n%1").arg(Native(DatabaseFile(folder)));
    }
    QDir(work).removeRecursively();
    if (out.finished)
        out.summary = conversion.summary();
    return out;
}

}  // namespace

QString CleanFolder(const QString& typed)
{
    QString folder = typed.trimmed();
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

MaintenanceOutcome RunVersionChange(const QString& typed, MaintenanceObserver& observer)
{
    const QString folder = CleanFolder(typed);
    if (const QString problem = FolderProblem(folder); !problem.isEmpty())
        return Refused(problem);
    // Looked at without changing anything first; then the folder is claimed.
    const bool oldFolder = IsOldTableFolder(folder);
    if (!oldFolder)
        if (const QString problem = DatabaseProblem(folder); !problem.isEmpty())
            return Refused(problem);
    return Claimed(folder, observer, [&] {
        return oldFolder ? Convert(folder, observer)
                         : OnFolderDatabase(folder, [&](const QSqlDatabase& db) { return Upgrade(db, observer); });
    });
}

MaintenanceOutcome RunIndexRebuild(const QString& typed, MaintenanceObserver& observer)
{
    const QString folder = CleanFolder(typed);
    if (const QString problem = FolderProblem(folder); !problem.isEmpty())
        return Refused(problem);
    if (IsOldTableFolder(folder))
        return Refused(QStringLiteral("A mappában a régi program táblái vannak; először a Verzióváltás alakítja át "
                                      "őket:\r\n%1")
                           .arg(Native(folder)));
    if (const QString problem = DatabaseProblem(folder); !problem.isEmpty())
        return Refused(problem);
    return Claimed(folder, observer, [&] {
        return OnFolderDatabase(folder, [&](const QSqlDatabase& db) { return RebuildIndexes(db, observer); });
    });
}
