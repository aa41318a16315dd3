#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The tables of a data folder, as one description that creating a folder, the dump and
// the maintenance program share.
struct SchemaColumn {
    const char* name;
    const char* type;  // "CHAR(50)", "INT", "FLOAT", "DATE", "TIME", "BOOLEAN", "AUTOINC"
};

struct SchemaIndex {
    const char* name;
    QStringList columns;
    bool descending = false;  // descending indexes are case-sensitive
};

struct SchemaTable {
    const char* name;
    std::vector<SchemaColumn> columns;
    QStringList primaryKey;
    std::vector<SchemaIndex> indexes;
    bool baseTable = false;  // one of the five tables a folder must bring with it
};

// Every table, in the order a new folder creates them.
const std::vector<SchemaTable>& SchemaTables();
const SchemaTable* FindSchemaTable(const QString& name);

// "CREATE TABLE name(" / " col TYPE," ... / "PRIMARY KEY (k));"
QString CreateTableStatement(const SchemaTable& table);
// "CREATE INDEX name ON table (cols);"
QString CreateIndexStatement(const SchemaTable& table, const SchemaIndex& index);

// Default of the installation's setting for a new folder's deletion password (see
// NewFolderDeletePassword); the settings dialog changes it per folder later.
inline constexpr const char* kDefaultDeletePassword = "rozmar7";

struct NewFolderOptions {
    QString adminName;  // empty: no user, logins off
    QString adminPassword;  // stored hashed
    QString deletePassword = QString::fromLatin1(kDefaultDeletePassword);  // stored hashed
    bool demoData = false;  // a small believable data set, logins off
};

// Creates morzsa.db in the folder (the folder is created when missing) with every table,
// index and default row. The file is created exclusively: when morzsa.db already exists,
// even one made by another workstation a moment ago, it refuses (SqlError) and leaves it
// alone. On failure removes only what it made. Leaves no connection open.
void CreateDataFolder(const QString& folder, const NewFolderOptions& options);
// Indexes that only make the program faster; not part of the tables' definition, so the
// catalogue does not list them.
void CreateSearchIndexes(const QSqlDatabase& db);
// Their names, as sqlite_master lists them.
QStringList SearchIndexNames();
// Creates those an older folder lacks. False when one could not be made (a locked file,
// an older table without the column): the program works without it, only slower.
bool EnsureSearchIndexes(const QSqlDatabase& db);
// Creates those of one table that it lacks; throws SqlError.
void CreateSearchIndexesOf(const QSqlDatabase& db, const QString& table);

// The phone keys of the customer search: the table mz_ugyfel_telefon holds, for every
// customer, the keys its phone field is found by (foundation/engine/phone_keys.h), and
// triggers on ugyfel keep it up to date whatever writes the customer. Like the search
// indexes they are no part of the tables' definition.
void CreatePhoneKeys(const QSqlDatabase& db);
// Makes them (and fills the table from the customers) in a folder that lacks them or has
// them from an older program; reads only when they are in place. False when they could
// not be made: the search then finds by the phone field's text alone.
bool EnsurePhoneKeys(const QSqlDatabase& db);
// Whether the table and its triggers are in place, so that the search may look there.
bool PhoneKeysReady(const QSqlDatabase& db);

// The table of the order forms' holds: made with every new folder, and at open for a
// folder made before it existed. False when it is missing and could not be made.
void CreateHoldTable(const QSqlDatabase& db);
bool EnsureHoldTable(const QSqlDatabase& db);

// Tables the start reads at once that the open database lacks; a database missing any of
// them is no folder of this program.
QStringList MissingProgramTables(const QSqlDatabase& db);

// Creates every table, index and default row on an open, empty database.
void CreateSchema(const QSqlDatabase& db, const NewFolderOptions& options);
