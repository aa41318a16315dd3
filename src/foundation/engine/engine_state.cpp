#include "foundation/engine/engine_state.h"

#include <sqlite3.h>

#include <QMutex>

#include "foundation/engine/sql_error.h"

namespace engine {

QString ErrorMessage(sqlite3* db)
{
    // A null handle gets an out-of-memory text instead of the engine's message.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

void Exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    // sqlite3_exec runs every statement of the text in turn and stops at the first failure; the
    // earlier ones stay done.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The text exec hands back is allocated by SQLite and is freed before the throw.
        const QString message = error ? QString::fromUtf8(error) : ErrorMessage(db);
        sqlite3_free(error);
        throw SqlError(message, sql, rc);
    }
}

// The result is dropped, for places such as destructors where no error can be raised.
void ExecQuietly(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

Stmt::Stmt(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is prepared. On failure m_stmt is null, and finalizing
    // null does nothing.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = ErrorMessage(db);
        sqlite3_finalize(m_stmt);
        throw SqlError(message, sql, rc);
    }
}

Stmt::~Stmt()
{
    sqlite3_finalize(m_stmt);
}

void Stmt::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone when this returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool Stmt::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any code besides ROW and DONE, such as BUSY, throws with the statement text.
    throw SqlError(ErrorMessage(m_db), m_sql, rc);
}

QString Stmt::text(int column) const
{
    const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The byte count keeps embedded NULs; an SQL NULL gives a null QString.
    return s ? QString::fromUtf8(s, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint64 Stmt::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool Stmt::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// Returns null when no table matches; the name is taken as the catalogue stores it.
std::shared_ptr<const sql::TableSchema> LoadTableSchema(sqlite3* db, const QString& table)
{
    auto ts = std::make_shared<sql::TableSchema>();
    QString createSql;
    {
        Stmt q(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE"));
        q.bind(1, table);
        if (!q.step())
            return nullptr;
        ts->name = q.text(0);
        createSql = q.text(1);
    }
    {
        Stmt q(db, QStringLiteral("PRAGMA table_info(%1)").arg(sql::QuoteName(ts->name)));
        while (q.step()) {
            sql::TableSchema::Column c;
            c.name = q.text(1);
            c.declaration = q.text(2);
            // table_info columns are cid, name, type, notnull, dflt_value, pk; pk is the 1-based
            // position in the key.
            c.kind = sql::KindFromDeclaration(c.declaration, &c.width);
            c.notNull = q.integer(3) != 0;
            c.defaultValue = q.text(4);
            c.primaryKey = int(q.integer(5));
            ts->columns.push_back(c);
        }
    }
    int keyColumns = 0;
    for (const auto& c : ts->columns)
        keyColumns += c.primaryKey > 0;
    // Example: a table whose only key column is declared INTEGER and whose CREATE text contains
    // AUTOINCREMENT gets kind AutoInc; with a two-column key nothing changes.
    if (keyColumns == 1 && createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        for (auto& c : ts->columns)
            if (c.primaryKey && c.declaration.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                c.kind = FieldKind::AutoInc;
    {
        // A null sql leaves out the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints.
        Stmt q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name = ?1 COLLATE NOCASE "
                                  "AND sql IS NOT NULL ORDER BY rowid"));
        q.bind(1, ts->name);
        while (q.step()) {
            sql::TableSchema::Index ix;
            ix.storedName = q.text(0);
            ix.name = sql::IndexNameOf(ix.storedName);
            Stmt info(db, QStringLiteral("PRAGMA index_info(%1)").arg(sql::QuoteName(ix.storedName)));
            // index_info column 2 is the column name.
            while (info.step())
                ix.columns << info.text(2);
            ts->indexes.push_back(ix);
        }
    }
    {
        Stmt q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND tbl_name = ?1 COLLATE NOCASE"));
        q.bind(1, ts->name);
        while (q.step())
            ts->triggers << q.text(0);
    }
    return ts;
}

namespace {

QMutex g_mutex;
// One shared state per handle; Forget must drop it when the handle closes, as the address can be
// reused.
QHash<sqlite3*, std::shared_ptr<EngineState>>& States()
{
    static QHash<sqlite3*, std::shared_ptr<EngineState>> states;
    return states;
}

}  // namespace

std::shared_ptr<EngineState> EngineState::Of(sqlite3* db)
{
    QMutexLocker lock(&g_mutex);
    auto& states = States();
    auto it = states.find(db);
    if (it != states.end())
        return it.value();
    auto state = std::make_shared<EngineState>(db);
    states.insert(db, state);
    return state;
}

void EngineState::Forget(sqlite3* db)
{
    QMutexLocker lock(&g_mutex);
    States().remove(db);
}

void EngineState::refresh()
{
    Stmt q(m_db, QStringLiteral("PRAGMA schema_version"));
    const int version = q.step() ? int(q.integer(0)) : -1;
    // Example: another connection adds a column, the version goes from 7 to 8, and both caches are
    // emptied.
    if (version != m_schemaVersion) {
        invalidate();
        m_schemaVersion = version;
    }
}

void EngineState::invalidate()
{
    m_tables.clear();
    m_translations.clear();
    m_schemaVersion = -1;
}

std::shared_ptr<const sql::TableSchema> EngineState::table(const QString& name)
{
    // A missing table is cached as null too, until the next invalidation.
    const QString key = name.toLower();
    auto it = m_tables.constFind(key);
    if (it != m_tables.constEnd())
        return it.value();
    auto ts = LoadTableSchema(m_db, name);
    m_tables.insert(key, ts);
    return ts;
}

std::shared_ptr<const sql::Translation> EngineState::translate(const QString& statement)
{
    auto it = m_translations.constFind(statement);
    if (it != m_translations.constEnd())
        return it.value();
    sql::SchemaLookup lookup;
    lookup.table = [this](const QString& name) { return table(name); };
    // Indexes are matched by IndexNameOf across all tables, so several stored names can come back.
    lookup.indexes = [this](const QString& index) {
        QStringList found;
        Stmt q(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
        while (q.step())
            if (sql::IndexNameOf(q.text(0)).compare(index, Qt::CaseInsensitive) == 0)
                found << q.text(0);
        return found;
    };
    auto t = std::make_shared<const sql::Translation>(sql::Translate(statement, lookup));
    // Statement texts differ by every typed search: keep the cache from growing without end.
    if (m_translations.size() > 2000)
        m_translations.clear();
    // A statement that changes the schema is never cached, since its translation rests on the
    // schema it alters.
    if (!t->changesSchema)
        m_translations.insert(statement, t);
    return t;
}

}  // namespace engine
