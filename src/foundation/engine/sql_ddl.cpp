/*
 * Turns the parsed DDL statements of the dialect into statements for the engine. createTable,
 * createIndex, dropIndex and alterTable each mark the output as changing the schema, then add
 * their statements in the order the engine must run them. columnDefinition and autoIncTrigger map
 * the dialect's AUTOINC type in one of two ways: onto the engine's own AUTOINCREMENT key, or onto
 * a trigger that numbers new rows. Index names are turned into per-table stored names. The schema
 * read through table() supplies column kinds, indexes and triggers; when the table is unknown,
 * that lookup gives nothing and the statement is printed without those additions.
 */
#include <QRegularExpression>

#include "foundation/engine/sql_translator_internal.h"
#include "foundation/engine/type_checks.h"

namespace sql::detail {

// Removes the words PRIMARY KEY in any case and with any spacing between them, then collapses the
// whitespace that is left. For example, "NOT NULL PRIMARY KEY" gives "NOT NULL". It is used where
// the definition already reads INTEGER PRIMARY KEY AUTOINCREMENT, so the key is not stated twice.
QString Translator::WithoutPrimaryKey(const QString& constraints)
{
    static const QRegularExpression pk(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
    return QString(constraints).remove(pk).simplified();
}

// The trigger fires after each insert that left the column NULL and sets it to one more than the
// table's largest value, or 1 when there is none. Example: rows hold 1 and 2 and a row is inserted
// without a value; MAX skips the new row's NULL and gives 2, so the row gets 3. Matching on rowid
// means only the inserted row is changed.
QString Translator::autoIncTrigger(const QString& t, const QString& c) const
{
    const QString tn = QuoteName(t);
    const QString cn = QuoteName(c);
    return QStringLiteral(
               "CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
               "UPDATE %2 SET %3 = (SELECT IFNULL(MAX(%3),0)+1 FROM %2) WHERE rowid = NEW.rowid; END")
        .arg(QuoteName(AutoIncTriggerName(t, c)), tn, cn);
}

// Column definition as stored; AUTOINC that is the whole key becomes the engine's own
// never-reused key, any other AUTOINC is numbered by a trigger.
QString Translator::columnDefinition(const ColumnDef& c, bool wholeKey, QStringList* triggers, const QString& tableName)
{
    QString def = QuoteName(c.name);
    if (c.type == QLatin1String("AUTOINC")) {
        // When the column alone is the key, the definition ends here; createTable then leaves out
        // the table-level PRIMARY KEY clause.
        if (wholeKey)
            return def + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT") +
                   (WithoutPrimaryKey(c.constraints).isEmpty() ? QString()
                                                               : QLatin1Char(' ') + WithoutPrimaryKey(c.constraints));
        *triggers << autoIncTrigger(tableName, c.name);
    }
    if (!c.type.isEmpty())
        def += QLatin1Char(' ') + c.type;
    if (!c.constraints.isEmpty())
        def += QLatin1Char(' ') + c.constraints;
    return def;
}

void Translator::createTable(Statement& st)
{
    m_out.changesSchema = true;
    QStringList defs;
    QStringList triggers;
    bool keyTaken = false;
    for (const ColumnDef& c : st.columnDefs) {
        // A column is the whole key in one of two cases: it is the only name in the table-level
        // PRIMARY KEY list (compared without case), or there is no such list and its own
        // constraints say PRIMARY KEY. With PRIMARY KEY (a, b), neither column qualifies, so an
        // AUTOINC b is numbered by a trigger.
        const bool wholeKey = (st.primaryKey.size() == 1 && st.primaryKey.front().compare(c.name, Qt::CaseInsensitive) == 0) ||
                              (st.primaryKey.isEmpty() && c.primaryKey);
        if (c.type == QLatin1String("AUTOINC") && wholeKey)
            keyTaken = true;
        defs << columnDefinition(c, wholeKey, &triggers, st.table);
    }
    // A table-level key is written only when no AUTOINC column has already become the engine's
    // key. Writing it as well would declare the key a second time.
    if (!st.primaryKey.isEmpty() && !keyTaken) {
        QStringList k;
        for (const QString& c : st.primaryKey)
            k << QuoteName(c);
        defs << QStringLiteral("PRIMARY KEY (") + k.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    defs << st.tableConstraints;
    add(QStringLiteral("CREATE TABLE %1%2 (%3)")
            .arg(st.ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QuoteName(st.table),
                 defs.join(QStringLiteral(", "))));
    // The triggers come after CREATE TABLE because they name the table, which must exist first.
    for (const QString& t : triggers)
        add(t);
}

void Translator::createIndex(Statement& st)
{
    m_out.changesSchema = true;
    // schema is null for a table the schema does not know. In that case no collation is added, and
    // the index name is built from the table name as written.
    const auto schema = table(st.table);
    QStringList cols;
    for (const IndexColumn& c : st.indexColumns) {
        QString s = QuoteName(c.name);
        const TableSchema::Column* col = schema ? schema->column(c.name) : nullptr;
        // A collation written in the statement is kept as it is; one is chosen only for a text
        // column that has none.
        if (!c.collate.isEmpty())
            s += QStringLiteral(" COLLATE ") + c.collate;
        else if (col && col->kind == FieldKind::Text)
            // Ascending indexes ignore case; the descending one keeps it.
            s += c.descending ? QStringLiteral(" COLLATE HU") : QStringLiteral(" COLLATE HU_CI");
        if (c.descending)
            s += QStringLiteral(" DESC");
        cols << s;
    }
    // Index names are stored per table, so two tables can each have an index of the same written
    // name.
    const QString stored = StoredIndexName(schema ? schema->name : st.table, st.index);
    add(QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
            .arg(st.unique ? QStringLiteral("UNIQUE ") : QString(),
                 st.ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QuoteName(stored), QuoteName(st.table),
                 cols.join(QStringLiteral(", "))));
}

void Translator::dropIndex(Statement& st)
{
    m_out.changesSchema = true;
    // Without a table, the written name is looked up among all stored names. With no match it is
    // used unchanged; with more than one, the error is recorded in the output and the statement
    // below is still added with the written name.
    QString stored = st.index;
    if (!st.table.isEmpty()) {
        const auto schema = table(st.table);
        stored = StoredIndexName(schema ? schema->name : st.table, st.index);
    } else if (m_schema.indexes) {
        const QStringList found = m_schema.indexes(st.index);
        if (found.size() > 1)
            m_out.error = QStringLiteral("ambiguous index name: %1 (write table.%1)").arg(st.index);
        else if (found.size() == 1)
            stored = found.front();
    }
    add(QStringLiteral("DROP INDEX %1%2").arg(st.ifExists ? QStringLiteral("IF EXISTS ") : QString(), QuoteName(stored)));
}

void Translator::alterTable(Statement& st)
{
    m_out.changesSchema = true;
    // The schema is read once, before any action runs, so every action of one ALTER sees the table
    // as it was before the statement.
    const auto schema = table(st.table);
    const QString t = QuoteName(st.table);
    for (const AlterAction& a : st.actions) {
        switch (a.kind) {
        case AlterAction::Add: {
            QStringList triggers;
            // An added column is never treated as the whole key, so an AUTOINC column added here
            // is always numbered by a trigger.
            add(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, columnDefinition(a.column, false, &triggers, st.table)));
            for (const QString& tr : triggers)
                add(tr);
            break;
        }
        case AlterAction::Drop:
            // Indexes over the column go with it, as when the old engine restructured.
            if (schema) {
                // These drops are added before DROP COLUMN, because the engine refuses to drop a
                // column that an index or trigger still names.
                for (const TableSchema::Index& ix : schema->indexes)
                    if (ix.columns.contains(a.name, Qt::CaseInsensitive))
                        add(QStringLiteral("DROP INDEX %1").arg(QuoteName(ix.storedName)));
                const QString trigger = AutoIncTriggerName(schema->name, a.name);
                if (schema->triggers.contains(trigger, Qt::CaseInsensitive))
                    add(QStringLiteral("DROP TRIGGER %1").arg(QuoteName(trigger)));
                // They name the column; the engine makes them anew for the columns left.
                for (const QString& check : schema->triggers)
                    if (engine::IsTypeCheckTrigger(check))
                        add(QStringLiteral("DROP TRIGGER %1").arg(QuoteName(check)));
            }
            add(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, QuoteName(a.name)));
            break;
        case AlterAction::RenameColumn:
            add(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(t, QuoteName(a.name), QuoteName(a.newName)));
            break;
        case AlterAction::RenameTable:
            // For RenameTable, a.name holds the new table name.
            add(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t, QuoteName(a.name)));
            break;
        }
    }
}

}  // namespace sql::detail
