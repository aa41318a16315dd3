/*
 * Keeps each table's type-check triggers in step with its columns. TypeCheckTriggers() writes the
 * CREATE TRIGGER text from the column declarations. EnsureTypeChecks() compares that text with the
 * sorted trigger text stored in sqlite_master and, only when they differ, drops and recreates the
 * triggers inside a savepoint. SchemaChange takes a snapshot of every table's definition and
 * triggers when constructed, and finish() repeats the check for each table whose snapshot changed
 * before releasing its savepoint.
 */
#include "foundation/engine/type_checks.h"

#include <algorithm>

#include "foundation/engine/engine_state.h"
#include "foundation/engine/sql_error.h"

namespace engine {

namespace {

const QLatin1String kPrefix("mz_typecheck_");

// The declared type word mz_typecheck() knows, or empty for a column it leaves alone.
QString CheckedType(const sql::TableSchema::Column& c)
{
    // Autoincrement columns are never checked.
    if (c.kind == FieldKind::AutoInc)
        return QString();
    // The declaration must equal one of the words exactly after trimming and case folding: " int"
    // is checked, "INTEGER" or "CHAR(10)" is not.
    const QString d = c.declaration.trimmed().toUpper();
    for (const char* word : {"INT", "SMALLINT", "FLOAT", "MONEY", "DATE", "TIME"})
        if (d == QLatin1String(word))
            return d;
    return QString();
}

QString Literal(const QString& s)
{
    // For example, O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

bool IsOwnTable(const QString& name)
{
    // Skips SQLite's internal tables and the mz_rebuild_ tables.
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1String("mz_rebuild_"), Qt::CaseInsensitive);
}

// Every table's definition with its triggers, to see what a statement changed; keyed by
// the table's name as stored.
QHash<QString, QString> Definitions(sqlite3* db)
{
    QHash<QString, QString> byKey;
    QHash<QString, QString> names;
    // Names are lower-cased so that a table and its triggers meet under one key; the ORDER BY
    // makes the text the same on every run, so any difference means a real change.
    Stmt q(db, QStringLiteral("SELECT lower(tbl_name), type, name, sql FROM sqlite_master WHERE type IN ('table','trigger') "
                              "ORDER BY 1, 2, 3"));
    while (q.step()) {
        if (q.text(1) == QLatin1String("table"))
            names.insert(q.text(0), q.text(2));
        // Each row adds one line, "type name sql", to its table's text.
        byKey[q.text(0)] += q.text(1) + QLatin1Char(' ') + q.text(2) + QLatin1Char(' ') + q.text(3) + QLatin1Char('\n');
    }
    QHash<QString, QString> out;
    // The result is keyed by the table's name as stored; a renamed table appears under a new key
    // and so counts as changed.
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(it.value(), byKey.value(it.key()));
    return out;
}

// A savepoint released by commit(), else rolled back.
class Savepoint {
public:
    Savepoint(sqlite3* db, const char* name) : m_db(db), m_name(QString::fromLatin1(name))
    {
        Exec(db, QStringLiteral("SAVEPOINT ") + m_name);
    }
    ~Savepoint()
    {
        // ROLLBACK TO leaves the savepoint open, so RELEASE must follow to remove it.
        if (m_open) {
            ExecQuietly(m_db, ("ROLLBACK TO " + m_name).toLatin1().constData());
            ExecQuietly(m_db, ("RELEASE " + m_name).toLatin1().constData());
        }
    }
    void commit()
    {
        Exec(m_db, QStringLiteral("RELEASE ") + m_name);
        m_open = false;
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    sqlite3* m_db;
    QString m_name;
    bool m_open = true;
};

}  // namespace

bool IsTypeCheckTrigger(const QString& name)
{
    return name.startsWith(kPrefix, Qt::CaseInsensitive);
}

QStringList TypeCheckTriggers(const sql::TableSchema& table)
{
    QStringList columns;
    QStringList onInsert;
    QStringList onUpdate;
    for (const auto& c : table.columns) {
        const QString type = CheckedType(c);
        if (type.isEmpty())
            continue;
        const QString col = sql::QuoteName(c.name);
        // The label names the table and column in the error, for example 'kunden.plz'.
        const QString check =
            QStringLiteral("mz_typecheck(%1,'%2',NEW.%3)").arg(Literal(table.name + QLatin1Char('.') + c.name), type, col);
        columns << col;
        onInsert << check;
        // A value stored before the checks stays readable and may stay as it is.
        onUpdate << QStringLiteral("CASE WHEN NEW.%1 IS NOT OLD.%1 THEN %2 END").arg(col, check);
    }
    if (columns.isEmpty())
        return {};
    const QString t = sql::QuoteName(table.name);
    // The trigger names are built from the prefix and the lower-cased table name, which is what
    // IsTypeCheckTrigger() finds.
    const QString name = kPrefix + table.name.toLower();
    // "UPDATE OF" restricts the update trigger to statements that set a checked column; the CASE
    // in each check then skips values that did not change, NULL to NULL included.
    return {QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW BEGIN SELECT %3; END")
                .arg(sql::QuoteName(name + QLatin1String("_insert")), t, onInsert.join(QStringLiteral(", "))),
            QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 FOR EACH ROW BEGIN SELECT %4; END")
                .arg(sql::QuoteName(name + QLatin1String("_update")), columns.join(QLatin1Char(',')), t,
                     onUpdate.join(QStringLiteral(", ")))};
}

void EnsureTypeChecks(sqlite3* db, const QString& table)
{
    const auto ts = LoadTableSchema(db, table);
    // A table that cannot be loaded, or an internal one, is left alone.
    if (!ts || !IsOwnTable(ts->name))
        return;
    QStringList wanted = TypeCheckTriggers(*ts);
    QStringList present;
    QStringList presentNames;
    {
        Stmt q(db,
               QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='trigger' AND tbl_name = ?1 COLLATE NOCASE"));
        q.bind(1, ts->name);
        while (q.step()) {
            if (!IsTypeCheckTrigger(q.text(0)))
                continue;
            presentNames << q.text(0);
            present << q.text(1);
        }
    }
    // Sorting both lists makes the comparison independent of order; each list holds at most the
    // two statements.
    std::sort(wanted.begin(), wanted.end());
    std::sort(present.begin(), present.end());
    if (wanted == present)
        return;
    // The drop and the create succeed or fail together, so a failure never leaves a table with
    // only some of its checks.
    Savepoint sp(db, "mz_typecheck");
    for (const QString& name : presentNames)
        Exec(db, QStringLiteral("DROP TRIGGER %1").arg(sql::QuoteName(name)));
    for (const QString& sql : wanted)
        Exec(db, sql);
    sp.commit();
}

void EnsureAllTypeChecks(sqlite3* db)
{
    // One transaction: an old folder gets every table's checks with one commit.
    Savepoint sp(db, "mz_typechecks");
    QStringList tables;
    {
        Stmt q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (q.step())
            tables << q.text(0);
    }
    for (const QString& t : tables)
        EnsureTypeChecks(db, t);
    sp.commit();
}

SchemaChange::SchemaChange(sqlite3* db) : m_db(db)
{
    // The savepoint is opened before the snapshot, so the snapshot and everything after it roll
    // back together.
    Exec(db, QStringLiteral("SAVEPOINT mz_schema_change"));
    m_open = true;
    try {
        m_before = Definitions(db);
    } catch (...) {
        // A failed snapshot undoes the savepoint before the error propagates, because the
        // destructor does not run when the constructor throws.
        ExecQuietly(db, "ROLLBACK TO mz_schema_change");
        ExecQuietly(db, "RELEASE mz_schema_change");
        throw;
    }
}

SchemaChange::~SchemaChange()
{
    if (!m_open)
        return;
    ExecQuietly(m_db, "ROLLBACK TO mz_schema_change");
    ExecQuietly(m_db, "RELEASE mz_schema_change");
}

void SchemaChange::finish()
{
    const QHash<QString, QString> after = Definitions(m_db);
    // Only tables present now are checked again; dropped tables need nothing more.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (m_before.value(it.key()) != it.value())
            EnsureTypeChecks(m_db, it.key());
    Exec(m_db, QStringLiteral("RELEASE mz_schema_change"));
    m_open = false;
}

}  // namespace engine
