#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

struct sqlite3;

// The connection every window uses.
inline constexpr const char* kConnectionName = "Morzsa";
// The one file of a data folder.
inline constexpr const char* kDatabaseFileName = "morzsa.db";

// Beside morzsa.db in a folder that has been opened over the network.
inline constexpr const char* kSharedFolderMarker = "morzsa.db-shared";

// Path of morzsa.db inside a data folder.
QString DatabaseFile(const QString& folder);

// Opens morzsa.db of the folder as the named Qt SQL connection (QSQLITE), sets the
// pragmas, registers the Hungarian collations HU and HU_CI and the ICU upper()/lower(),
// and gives the typed columns their checks. On a local disk the database runs with a
// write-ahead log (readers never hold up a writer); on a network file system, where that
// log's shared memory would not be shared, with the rollback journal, and so does a folder
// once opened over the network (kSharedFolderMarker).
// Without `create` a missing file is an error and nothing is created; a file that is not
// a database is an error and is left untouched. Throws SqlError with the engine's message.
QSqlDatabase OpenEngine(const QString& folder, const QString& connectionName = kConnectionName, bool create = false);

// Whether a file system of this statfs() type is reached over the network (NFS, SMB/CIFS,
// FUSE as sshfs uses it, ...).
bool IsNetworkFileSystem(qint64 statfsType);
// The statfs() type of the file system holding the folder; 0 when unknown. For tests:
// SetFileSystemProbe puts a function in its place (an empty function restores it).
qint64 FileSystemType(const QString& folder);
void SetFileSystemProbe(std::function<qint64(const QString& folder)> probe);

// Closes and removes the named connection (no error when it is not open).
void CloseEngine(const QString& connectionName = kConnectionName);

// The connection by name; invalid QSqlDatabase when not open.
QSqlDatabase EngineConnection(const QString& connectionName = kConnectionName);

// Raw SQLite handle of an open connection (nullptr when not open).
sqlite3* EngineHandle(const QSqlDatabase& db);

// Data folder of an open connection.
QString EngineFolder(const QSqlDatabase& db);

// Transactions. BEGIN IMMEDIATE takes the write lock at once, so that a
// "highest plus one" identifier is read and used without another workstation in between.
class Transaction {
public:
    enum Kind { Deferred, Immediate, Exclusive };
    explicit Transaction(const QSqlDatabase& db, Kind kind = Immediate);
    ~Transaction();  // rolls back unless committed
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
    bool m_savepoint = false;  // nested inside a running transaction
};
