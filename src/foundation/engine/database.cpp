#include "foundation/engine/database.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include "foundation/engine/engine_state.h"
#include "foundation/engine/sql_error.h"
#include "foundation/engine/sqlite_functions.h"
#include "foundation/engine/type_checks.h"

namespace {

QMutex g_foldersMutex;
QHash<QString, QString>& Folders()
{
    static QHash<QString, QString> folders;
    return folders;
}

// True when the file holds something other than an SQLite database. Read before the engine
// touches the file, so that a stray file is never changed (a hot journal beside it would
// otherwise be rolled into it).
bool IsForeignFile(const QString& file)
{
    QFile f(file);
    if (f.size() == 0)
        return false;  // an empty file is an empty database to the engine
    if (!f.open(QIODevice::ReadOnly))
        return false;  // the engine reports what is wrong
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const QByteArray head = f.read(16);
    return head.size() < 16 || memcmp(head.constData(), kMagic, 16) != 0;
}

std::function<qint64(const QString&)>& Probe()
{
    static std::function<qint64(const QString&)> probe;
    return probe;
}

QString JournalMode(sqlite3* h)
{
    engine::Stmt q(h, QStringLiteral("PRAGMA journal_mode"));
    return q.step() ? q.text(0).toLower() : QString();
}

// Sets the journal by where the folder lies. A folder on a network share keeps the rollback
// journal: the write-ahead log's shared memory is not shared between machines. When another
// workstation holds the file in WAL mode it cannot be left, and the folder is not opened.
// A folder once reached over the network is marked shared, so that the workstation whose
// local disk holds it keeps the rollback journal from then on as well.
void SetJournal(sqlite3* h, const QString& dir, const QString& file, bool create)
{
    const QString marker = QDir(dir).filePath(QString::fromLatin1(kSharedFolderMarker));
    const bool network = IsNetworkFileSystem(FileSystemType(dir));
    if (network && !QFileInfo::exists(marker)) {
        QFile mark(marker);
        if (mark.open(QIODevice::WriteOnly))
            mark.write("Ezt az adatbázist hálózaton keresztül is használják.\n");
    }
    if (network || QFileInfo::exists(marker)) {
        if (JournalMode(h) == QLatin1String("wal")) {
            // Leaving WAL mode needs the file to itself; waiting would not bring that.
            engine::Exec(h, QStringLiteral("PRAGMA busy_timeout=0"));
            try {
                engine::Exec(h, QStringLiteral("PRAGMA journal_mode=DELETE"));
            } catch (const SqlError&) {
            }
            engine::Exec(h, QStringLiteral("PRAGMA busy_timeout=5000"));
        }
        if (JournalMode(h) != QLatin1String("delete"))
            throw SqlError(QStringLiteral("Az adatbázist egy másik munkahely helyi lemezről, WAL naplóval használja; "
                                          "hálózati mappából csak azután nyitható meg, hogy ott bezárták: %1")
                               .arg(file));
        return;
    }
    // An empty file that was only to be opened stays as it is (the mode is written into it).
    if (!create) {
        engine::Stmt pages(h, QStringLiteral("PRAGMA page_count"));
        if (!pages.step() || pages.integer(0) == 0)
            return;
    }
    // A file that another workstation is reading right now stays in its journal mode until
    // the next opening; the connection works in either.
    try {
        engine::Exec(h, QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (const SqlError&) {
    }
}

void RemoveConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid()) {
            if (sqlite3* h = EngineHandle(db))
                engine::EngineState::Forget(h);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    QMutexLocker lock(&g_foldersMutex);
    Folders().remove(name);
}

}  // namespace

bool IsNetworkFileSystem(qint64 statfsType)
{
    // The magic numbers of linux/magic.h, written out: older headers lack some of them.
    static const quint32 kNetwork[] = {
        0x6969,  // NFS
        0x517B,  // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE (sshfs and the like; a local FUSE file system loses nothing but speed)
        0x564C,  // NCP
        0x73757245,  // Coda
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x01021997,  // 9P
        0x00C36400,  // Ceph
        0x0BD00BD0,  // Lustre
        0x01161970,  // GFS2
        0x7461636F,  // OCFS2
    };
    const quint32 type = quint32(statfsType);
    return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}

qint64 FileSystemType(const QString& folder)
{
    if (const auto& probe = Probe())
        return probe(folder);
    struct statfs info;
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return 0;
    return qint64(info.f_type);
}

void SetFileSystemProbe(std::function<qint64(const QString&)> probe)
{
    Probe() = std::move(probe);
}

QString DatabaseFile(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
}

QSqlDatabase OpenEngine(const QString& folder, const QString& connectionName, bool create)
{
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString file = DatabaseFile(dir);
    const QFileInfo dirInfo(dir);
    if (!dirInfo.isDir()) {
        if (!create)
            throw SqlError(QStringLiteral("Nem létező adatbázis mappa: %1").arg(dir));
        if (!QDir().mkpath(dir))
            throw SqlError(QStringLiteral("Az adatbázis mappa nem hozható létre: %1").arg(dir));
    }
    const QFileInfo fileInfo(file);
    if (!fileInfo.exists() && !create)
        throw SqlError(QStringLiteral("Az adatbázis nem található: %1").arg(file));
    if (fileInfo.exists() && (!fileInfo.isFile() || IsForeignFile(file)))
        throw SqlError(QStringLiteral("file is not a database: %1").arg(file));
    // The journal (or the write-ahead log) is written beside the database.
    if (!QFileInfo(dir).isWritable())
        throw SqlError(QStringLiteral("Az adatbázis mappa nem írható: %1").arg(dir));
    if (fileInfo.exists() && !fileInfo.isWritable())
        throw SqlError(QStringLiteral("Az adatbázis fájl nem írható: %1").arg(file));

    if (QSqlDatabase::contains(connectionName))
        RemoveConnection(connectionName);

    // mode=rw opens without creating: a file that vanished meanwhile is not made anew.
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) +
                        (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
    QString error;
    int errorCode = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            const QSqlError e = db.lastError();
            error = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            if (error.isEmpty())
                error = QStringLiteral("unable to open database file");
        } else if (sqlite3* h = EngineHandle(db)) {
            try {
                // Read the file before anything could write to it.
                engine::Exec(h, QStringLiteral("PRAGMA busy_timeout=5000; SELECT count(*) FROM sqlite_master;"));
                SetJournal(h, dir, file, create);
                // A page cache that holds the customer table: the search reads all of it.
                engine::Exec(h, QStringLiteral("PRAGMA synchronous=FULL; "
                                               "PRAGMA foreign_keys=OFF; PRAGMA case_sensitive_like=ON; "
                                               "PRAGMA cache_size=-32768;"));
                if (RegisterEngineFunctions(h) != SQLITE_OK)
                    throw SqlError(QStringLiteral("A magyar rendezés nem állítható be: %1").arg(engine::ErrorMessage(h)));
                engine::EngineState::Forget(h);  // a handle address may come round again
                try {
                    engine::EnsureAllTypeChecks(h);
                } catch (const SqlError&) {
                    // Another workstation is writing: the next opening adds what is missing.
                }
            } catch (const SqlError& e) {
                error = e.engineMessage();
                errorCode = e.code();
            }
        } else {
            error = QStringLiteral("QSQLITE driver not loaded");
        }
    }
    if (!error.isEmpty()) {
        RemoveConnection(connectionName);
        throw SqlError(error, QString(), errorCode);
    }
    {
        QMutexLocker lock(&g_foldersMutex);
        Folders().insert(connectionName, dir);
    }
    return QSqlDatabase::database(connectionName, false);
}

void CloseEngine(const QString& connectionName)
{
    if (QSqlDatabase::contains(connectionName))
        RemoveConnection(connectionName);
}

QSqlDatabase EngineConnection(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    return db.isOpen() ? db : QSqlDatabase();
}

sqlite3* EngineHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString EngineFolder(const QSqlDatabase& db)
{
    QMutexLocker lock(&g_foldersMutex);
    return Folders().value(db.connectionName());
}

Transaction::Transaction(const QSqlDatabase& db, Kind kind) : m_db(db)
{
    sqlite3* h = EngineHandle(db);
    if (!h)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."));
    // Inside a running transaction the steps nest as a savepoint.
    m_savepoint = sqlite3_get_autocommit(h) == 0;
    if (m_savepoint)
        engine::Exec(h, QStringLiteral("SAVEPOINT mz_transaction"));
    else
        engine::Exec(h, kind == Immediate   ? QStringLiteral("BEGIN IMMEDIATE")
                        : kind == Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                            : QStringLiteral("BEGIN DEFERRED"));
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    sqlite3* h = EngineHandle(m_db);
    if (!h)
        return;
    if (m_savepoint) {
        engine::ExecQuietly(h, "ROLLBACK TO mz_transaction");
        engine::ExecQuietly(h, "RELEASE mz_transaction");
    } else if (sqlite3_get_autocommit(h) == 0) {
        engine::ExecQuietly(h, "ROLLBACK");
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    sqlite3* h = EngineHandle(m_db);
    if (!h)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."));
    engine::Exec(h, m_savepoint ? QStringLiteral("RELEASE mz_transaction") : QStringLiteral("COMMIT"));
    m_open = false;
}
