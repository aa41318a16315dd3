#pragma once
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The connection every window uses.
inline constexpr const char* kConnectionName = "Morzsa";
// The one file of a data folder.
inline constexpr const char* kDatabaseFileName = "morzsa.db";

// Path of morzsa.db inside a data folder.
QString DatabaseFile(const QString& folder);

// Opens morzsa.db of the folder as the named Qt SQL connection (QSQLITE), sets the
// pragmas, registers the Hungarian collations HU and HU_CI and the ICU upper()/lower().
// Without `create` a missing file is an error and nothing is created; a file that is not
// a database is an error and is left untouched. Throws SqlError with the engine's message.
QSqlDatabase OpenEngine(const QString& folder, const QString& connectionName = kConnectionName,
                        bool create = false);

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
