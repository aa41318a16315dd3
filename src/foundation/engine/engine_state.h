#pragma once
// Internal to the engine: what one SQLite connection keeps between statements.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

#include "foundation/engine/sql_translator.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

QString ErrorMessage(sqlite3* db);

// Runs SQL without a result (several statements allowed). Throws SqlError.
void Exec(sqlite3* db, const QString& sql);
// The same, ignoring failure (rollbacks on the way out).
void ExecQuietly(sqlite3* db, const char* sql);

// A prepared statement, finalized when it goes out of scope.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    void bind(int index, const QString& text);
    bool step();  // true: a row is ready; false: done. Throws SqlError.
    QString text(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
};

// The table as the engine describes it now, or null when there is none.
std::shared_ptr<const sql::TableSchema> LoadTableSchema(sqlite3* db, const QString& table);

class EngineState {
public:
    // The state of a connection, made on first use.
    static std::shared_ptr<EngineState> Of(sqlite3* db);
    static void Forget(sqlite3* db);

    // Forgets what was read from the schema when it changed since (any connection).
    void refresh();
    void invalidate();
    void forgetTranslations() { m_translations.clear(); }  // measurements of the first run
    std::shared_ptr<const sql::Translation> translate(const QString& statement);
    std::shared_ptr<const sql::TableSchema> table(const QString& name);

    explicit EngineState(sqlite3* db) : m_db(db) {}

private:
    sqlite3* m_db;
    int m_schemaVersion = -1;
    QHash<QString, std::shared_ptr<const sql::TableSchema>> m_tables;  // lower-case name; null: none
    QHash<QString, std::shared_ptr<const sql::Translation>> m_translations;
};

}  // namespace engine
