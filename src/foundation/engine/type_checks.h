#pragma once
// Internal to the engine: a DATE, TIME, INT, SMALLINT, FLOAT or MONEY column takes only a
// value of its type, whatever road the value comes by (literal, parameter, expression,
// INSERT ... SELECT, UPDATE, the SQL console). Two triggers per table, made from its
// columns, call mz_typecheck() before every insert and before every update that changes
// a typed column; the statement then fails and writes nothing.
#include <QHash>
#include <QString>
#include <QStringList>

#include "foundation/engine/sql_translator.h"

struct sqlite3;

namespace engine {

bool IsTypeCheckTrigger(const QString& name);

// The CREATE TRIGGER statements the table needs; none when no column is typed.
QStringList TypeCheckTriggers(const sql::TableSchema& table);

// Makes the table's triggers match its columns. Reads only when they already do.
void EnsureTypeChecks(sqlite3* db, const QString& table);
// The same for every table (a folder made before the checks, or changed by another program).
void EnsureAllTypeChecks(sqlite3* db);

// Around statements that change the schema: finish() makes the checks anew for every table
// whose definition or triggers changed since construction. Statements and checks stand or
// fall together: without finish() everything since construction is rolled back.
class SchemaChange {
public:
    explicit SchemaChange(sqlite3* db);
    ~SchemaChange();
    void finish();
    SchemaChange(const SchemaChange&) = delete;
    SchemaChange& operator=(const SchemaChange&) = delete;

private:
    sqlite3* m_db;
    QHash<QString, QString> m_before;  // table name: its definition and triggers
    bool m_open = false;
};

}  // namespace engine
