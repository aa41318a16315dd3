/*
 * Describes the open SQLite database's tables, columns and indexes in the program's own type
 * words, and changes columns and indexes. Every entry point first gets the raw handle through
 * Handle, which throws when no database is open, and most then load the table's schema through
 * RequireTable, which throws for an unknown table. Column changes that SQLite cannot make in place
 * go through Rebuild, which copies the table into a new one under one savepoint and brings back
 * its indexes, triggers and counter. Tables and indexes whose names start with mz_ belong to the
 * program itself and stay out of the listings.
 */
#include "foundation/engine/catalog.h"

#include <sqlite3.h>

#include <algorithm>

#include "foundation/engine/database.h"
#include "foundation/engine/engine_state.h"
#include "foundation/engine/sql_error.h"
#include "foundation/engine/sql_translator.h"
#include "foundation/engine/type_checks.h"

using engine::Stmt;
using sql::QuoteName;

namespace {

sqlite3* Handle(const QSqlDatabase& db)
{
    sqlite3* h = EngineHandle(db);
    if (!h)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."));
    return h;
}

std::shared_ptr<const sql::TableSchema> RequireTable(sqlite3* h, const QString& table)
{
    auto ts = engine::LoadTableSchema(h, table);
    if (!ts)
        throw SqlError(QStringLiteral("no such table: %1").arg(table));
    return ts;
}

const sql::TableSchema::Column& RequireColumn(const sql::TableSchema& ts, const QString& column)
{
    const sql::TableSchema::Column* c = ts.column(column);
    if (!c)
        throw SqlError(QStringLiteral("no such column: %1").arg(column));
    return *c;
}

// Maps a column's kind to the word the catalogue shows: the declaration only splits Integer into
// SMALLINT or INT and Float into MONEY or FLOAT, and Unknown becomes BLOB.
QString TypeWord(FieldKind kind, const QString& declaration)
{
    switch (kind) {
    case FieldKind::Text:
        return QStringLiteral("CHAR");
    case FieldKind::Integer: {
        const QString d = declaration.trimmed().toUpper();
        return d == QLatin1String("SMALLINT") ? QStringLiteral("SMALLINT") : QStringLiteral("INT");
    }
    case FieldKind::Float:
        return declaration.trimmed().toUpper() == QLatin1String("MONEY") ? QStringLiteral("MONEY") : QStringLiteral("FLOAT");
    case FieldKind::Date:
        return QStringLiteral("DATE");
    case FieldKind::Time:
        return QStringLiteral("TIME");
    case FieldKind::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldKind::AutoInc:
        return QStringLiteral("AUTOINC");
    case FieldKind::Unknown:
        break;
    }
    return QStringLiteral("BLOB");
}

struct Change {
    QString column;  // column whose declaration changes
    QString declaration;  // new declaration
    int width = 0;  // cut the values to this many characters (0: keep)
    // Set only by AutoIncToInt: the column loses its AUTOINCREMENT key and its counter trigger,
    // and sqlite_sequence is left as it is.
    bool dropAutoIncrement = false;
};

// Rebuilds a table with one column declared anew, keeping rows, indexes, triggers and
// the auto-increment counter; the type checks follow the new declaration. The whole
// rebuild is one savepoint.
void Rebuild(sqlite3* h, const sql::TableSchema& ts, const Change& change)
{
    QString createSql;
    QStringList recreate;  // indexes and triggers, as written
    qint64 sequence = -1;
    {
        // The table's CREATE text is read only to see whether it uses AUTOINCREMENT.
        Stmt q(h, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"));
        q.bind(1, ts.name);
        if (q.step())
            createSql = q.text(0);
    }
    {
        // ORDER BY rowid makes them again in the order they were first made; automatic indexes
        // have NULL sql and come back through the new table's own constraints.
        Stmt q(h,
               QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name=?1 AND type IN ('index','trigger') "
                              "AND sql IS NOT NULL ORDER BY rowid"));
        q.bind(1, ts.name);
        while (q.step()) {
            if (change.dropAutoIncrement && q.text(0) == QLatin1String("trigger") &&
                q.text(1).compare(sql::AutoIncTriggerName(ts.name, change.column), Qt::CaseInsensitive) == 0)
                continue;
            if (q.text(0) == QLatin1String("trigger") && engine::IsTypeCheckTrigger(q.text(1)))
                continue;  // made anew below, for the columns as declared now
            recreate << q.text(2);
        }
    }
    // Only an AUTOINCREMENT table has a sqlite_sequence row worth carrying over; -1 means there is
    // none.
    const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    if (autoIncrement) {
        Stmt q(h, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?1"));
        q.bind(1, ts.name);
        if (q.step())
            sequence = q.integer(0);
    }

    QStringList defs;
    QStringList key;
    QStringList names;
    QStringList values;
    bool keyInline = false;
    std::vector<const sql::TableSchema::Column*> keyColumns;
    for (const auto& c : ts.columns)
        if (c.primaryKey > 0)
            keyColumns.push_back(&c);
    // Key columns in key-position order; for example a key of (b, a) puts b first even when a is
    // declared earlier.
    std::sort(keyColumns.begin(), keyColumns.end(), [](auto* a, auto* b) { return a->primaryKey < b->primaryKey; });
    for (const auto& c : ts.columns) {
        const bool changed = c.name.compare(change.column, Qt::CaseInsensitive) == 0;
        QString def = QuoteName(c.name);
        // An auto-increment key column is written inline as INTEGER PRIMARY KEY AUTOINCREMENT,
        // which then rules out a table-level PRIMARY KEY clause below.
        if (c.kind == FieldKind::AutoInc && c.primaryKey && !(changed && change.dropAutoIncrement)) {
            def += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            keyInline = true;
        } else {
            const QString decl = changed ? change.declaration : c.declaration;
            if (!decl.isEmpty())
                def += QLatin1Char(' ') + decl;
        }
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.defaultValue;
        defs << def;
        names << QuoteName(c.name);
        // Only a narrowed column's values pass through mz_char; for example CHAR(50) to CHAR(20)
        // selects mz_char(name,20) for that column and plain names for the rest.
        values << (changed && change.width > 0 ? QStringLiteral("mz_char(%1,%2)").arg(QuoteName(c.name)).arg(change.width)
                                               : QuoteName(c.name));
    }
    if (!keyInline && !keyColumns.empty()) {
        for (auto* c : keyColumns)
            key << QuoteName(c->name);
        defs << QStringLiteral("PRIMARY KEY (") + key.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    // The copy's name starts with mz_, so Tables does not list it while it exists.
    const QString temp = QStringLiteral("mz_rebuild_") + ts.name;
    // Everything from here runs in one savepoint, so a failure at any step leaves the old table as
    // it was.
    engine::Exec(h, QStringLiteral("SAVEPOINT mz_rebuild"));
    try {
        engine::Exec(h, QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(temp), defs.join(QStringLiteral(", "))));
        engine::Exec(h, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                            .arg(QuoteName(temp), names.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                                 QuoteName(ts.name)));
        // Drop, then rename: the saved index and trigger statements name the table, so they can
        // run only after the rename.
        engine::Exec(h, QStringLiteral("DROP TABLE %1").arg(QuoteName(ts.name)));
        engine::Exec(h, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(temp), QuoteName(ts.name)));
        for (const QString& s : recreate)
            engine::Exec(h, s);
        engine::EnsureTypeChecks(h, ts.name);
        // The counter is only raised, to at least its old value, because the insert may already
        // have set it from the copied rows; when the key loses auto-increment it is not touched.
        if (sequence >= 0 && !change.dropAutoIncrement)
            engine::Exec(h, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = %2")
                                .arg(sequence)
                                .arg(QLatin1Char('\'') + QString(ts.name).replace(QLatin1Char('\''), QLatin1String("''")) +
                                     QLatin1Char('\'')));
        engine::Exec(h, QStringLiteral("RELEASE mz_rebuild"));
    } catch (...) {
        // ROLLBACK TO undoes the steps and RELEASE then ends the savepoint; both run quietly, so
        // the first error is the one rethrown.
        engine::ExecQuietly(h, "ROLLBACK TO mz_rebuild");
        engine::ExecQuietly(h, "RELEASE mz_rebuild");
        throw;
    }
}

}  // namespace

QString ColumnInfo::declaration() const
{
    // For example type CHAR with width 30 gives CHAR(30); any other type stands alone.
    return type == QLatin1String("CHAR") ? QStringLiteral("CHAR(%1)").arg(width) : type;
}

namespace Catalog {

QStringList Tables(const QSqlDatabase& db)
{
    sqlite3* h = Handle(db);
    QStringList out;
    // Leaves out SQLite's own tables and the program's mz_ tables; sorted without regard to letter
    // case.
    Stmt q(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND substr(name,1,7) <> 'sqlite_' "
                             "AND substr(name,1,3) <> 'mz_'"));
    while (q.step())
        out << q.text(0);
    std::sort(out.begin(), out.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

bool TableExists(const QSqlDatabase& db, const QString& table)
{
    // Matched without regard to letter case, as SQLite treats table names.
    Stmt q(Handle(db), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    q.bind(1, table);
    return q.step();
}

std::vector<ColumnInfo> Columns(const QSqlDatabase& db, const QString& table)
{
    const auto ts = RequireTable(Handle(db), table);
    std::vector<ColumnInfo> out;
    for (const auto& c : ts->columns) {
        ColumnInfo ci;
        ci.name = c.name;
        ci.type = TypeWord(c.kind, c.declaration);
        // A width only for text columns; every other column reports 0.
        ci.width = c.kind == FieldKind::Text ? c.width : 0;
        out.push_back(ci);
    }
    return out;
}

std::vector<IndexInfo> Indexes(const QSqlDatabase& db, const QString& table)
{
    sqlite3* h = Handle(db);
    const auto ts = RequireTable(h, table);
    std::vector<IndexInfo> out;
    std::vector<const sql::TableSchema::Column*> key;
    for (const auto& c : ts->columns)
        if (c.primaryKey > 0)
            key.push_back(&c);
    std::sort(key.begin(), key.end(), [](auto* a, auto* b) { return a->primaryKey < b->primaryKey; });
    // The primary key comes first, as an unnamed entry that always counts as case-sensitive.
    if (!key.empty()) {
        IndexInfo pk;
        pk.primary = true;
        pk.caseInsensitive = false;  // keys compare exactly
        for (auto* c : key)
            pk.columns << c->name;
        out.push_back(pk);
    }
    for (const auto& ix : ts->indexes) {
        // Speed-only indexes of the program itself are not part of the table's definition.
        if (ix.name.startsWith(QLatin1String("mz_"), Qt::CaseInsensitive))
            continue;
        IndexInfo info;
        info.name = ix.name;
        bool anyText = false;
        bool allCaseInsensitive = true;
        // index_xinfo also lists the rowid and non-key columns; its column 5 tells key columns
        // apart, column 3 gives descending order and column 4 the collation.
        Stmt q(h, QStringLiteral("PRAGMA index_xinfo(%1)").arg(QuoteName(ix.storedName)));
        while (q.step()) {
            if (q.integer(5) == 0)  // not a key column
                continue;
            const QString name = q.text(2);
            info.columns << name;
            info.descending = info.descending || q.integer(3) != 0;
            const auto* col = ts->column(name);
            if (col && col->kind == FieldKind::Text) {
                anyText = true;
                const QString coll = q.text(4).toUpper();
                allCaseInsensitive =
                    allCaseInsensitive && (coll == QLatin1String("HU_CI") || coll == QLatin1String("NOCASE"));
            }
        }
        // Text keys count as case-insensitive only when every one uses HU_CI or NOCASE; an index
        // with no text key takes the rule from its direction, ascending insensitive and descending
        // sensitive.
        info.caseInsensitive = anyText ? allCaseInsensitive : !info.descending;
        out.push_back(info);
    }
    return out;
}

void RenameColumn(const QSqlDatabase& db, const QString& table, const QString& from, const QString& to)
{
    sqlite3* h = Handle(db);
    const auto ts = RequireTable(h, table);
    const auto& c = RequireColumn(*ts, from);
    // finish() is reached only when the rename did not throw.
    engine::SchemaChange change(h);  // the checks name the column
    engine::Exec(h, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                        .arg(QuoteName(ts->name), QuoteName(c.name), QuoteName(to)));
    change.finish();
}

void WidenColumn(const QSqlDatabase& db, const QString& table, const QString& column, int width)
{
    sqlite3* h = Handle(db);
    const auto ts = RequireTable(h, table);
    const auto& c = RequireColumn(*ts, column);
    if (c.kind != FieldKind::Text || width <= 0)
        throw SqlError(QStringLiteral("not a text column: %1").arg(c.name));
    // The same width needs no rebuild.
    if (c.width == width)
        return;
    Change ch;
    ch.column = c.name;
    ch.declaration = QStringLiteral("CHAR(%1)").arg(width);
    // Values are cut only when narrowing; for example 50 to 20 cuts each value to 20 characters,
    // while 20 to 50 copies them unchanged.
    ch.width = width < c.width ? width : 0;
    Rebuild(h, *ts, ch);
}

void AutoIncToInt(const QSqlDatabase& db, const QString& table, const QString& column)
{
    sqlite3* h = Handle(db);
    const auto ts = RequireTable(h, table);
    const auto& c = RequireColumn(*ts, column);
    // A column that is not auto-increment is left alone, without an error.
    if (c.kind != FieldKind::AutoInc)
        return;
    Change ch;
    ch.column = c.name;
    ch.declaration = QStringLiteral("INT");
    ch.dropAutoIncrement = true;
    Rebuild(h, *ts, ch);
}

void DropIndex(const QSqlDatabase& db, const QString& table, const QString& index)
{
    sqlite3* h = Handle(db);
    const auto ts = RequireTable(h, table);
    for (const auto& ix : ts->indexes) {
        // Matches either the shown name or the stored name, without regard to letter case; the
        // first match is dropped.
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0 || ix.storedName.compare(index, Qt::CaseInsensitive) == 0) {
            engine::Exec(h, QStringLiteral("DROP INDEX %1").arg(QuoteName(ix.storedName)));
            return;
        }
    }
    throw SqlError(QStringLiteral("no such index: %1").arg(index));
}

void Reindex(const QSqlDatabase& db, const QString& table)
{
    sqlite3* h = Handle(db);
    const auto ts = RequireTable(h, table);
    engine::Exec(h, QStringLiteral("REINDEX %1").arg(QuoteName(ts->name)));
}

QString IntegrityCheck(const QSqlDatabase& db)
{
    const QStringList problems = IntegrityProblems(db);
    // "ok" when nothing is found, else one finding per line.
    return problems.isEmpty() ? QStringLiteral("ok") : problems.join(QLatin1Char('\n'));
}

QStringList IntegrityProblems(const QSqlDatabase& db, int limit)
{
    // The full check: every index against its table too, which the Hungarian collations
    // of this connection make possible.
    sqlite3* h = Handle(db);
    QStringList problems;
    try {
        // limit caps how many findings SQLite reports.
        Stmt q(h, QStringLiteral("PRAGMA integrity_check(%1)").arg(limit));
        // A row may hold several findings, one a line, under a "*** in database main ***" head.
        while (q.step())
            for (const QString& line : q.text(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.startsWith(QLatin1String("*** ")))
                    problems << line;
    } catch (const SqlError& e) {
        // Damage the check stumbles over is its finding too; anything else (a lock, say)
        // means it did not run.
        const int code = sqlite3_errcode(h) & 0xFF;
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            throw;
        problems << e.message();
    }
    // A sound database answers with the single line "ok", which becomes an empty list.
    if (problems == QStringList(QStringLiteral("ok")))
        problems.clear();
    return problems;
}

}  // namespace Catalog
