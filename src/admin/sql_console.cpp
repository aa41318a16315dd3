/*
 * Runs what the admin console's text asks for: it sorts the text into a table to edit, a query or
 * a script, runs scripts in time slices, and wraps query results and editable tables as grid
 * models. ConsoleScript splits the text once, and runSlice then carries on from m_done, grouping a
 * slice's statements in one transaction unless a statement manages transactions itself or one is
 * already open. QueryRowsModel owns an opened Query and turns its values into cell text.
 * TableEditModel adds an overlay per row: values written since the table was read, rows added
 * here, and one pending new row. With that overlay the snapshot query is never read again. Writes
 * reach the engine at once, addressed by the primary key.
 */
#include "admin/sql_console.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include "foundation/core/helpers.h"
#include "foundation/core/sql_script.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

ConsoleKind ConsoleTextKind(const QString& text)
{
    // The text is trimmed and upper-cased before the tests, so "table:x" in any letter case opens
    // an editor. The TABLE prefix is tested before SELECT, and anything that is neither runs as a
    // script.
    const QString t = text.trimmed().toUpper();
    if (t.startsWith(QLatin1String("TABLE")))
        return ConsoleKind::Table;
    if (IsSelectStatement(t))
        return ConsoleKind::Select;
    return ConsoleKind::Script;
}

QString ConsoleTableName(const QString& text)
{
    // Only the first line counts: with "TABLE: ugyfel" on line one, any later lines are ignored
    // and the trimmed field gives "ugyfel".
    const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0);
    return NthField(QStringLiteral(":"), first, 2).trimmed();
}

// ---- Script --------------------------------------------------------------------------------

namespace {
bool ControlsTransactions(const QString& statement)
{
    // Matches statements that open, close or step around a transaction, and VACUUM, which SQLite
    // will not run inside one. The \b keeps a longer word such as "ENDING" from matching.
    static const QRegularExpression re(QStringLiteral("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE|VACUUM)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

bool InTransaction(const QSqlDatabase& db)
{
    // sqlite3_get_autocommit gives 0 while a transaction is open. A null handle counts as no
    // transaction.
    sqlite3* h = EngineHandle(db);
    return h && sqlite3_get_autocommit(h) == 0;
}
}  // namespace

ConsoleScript::ConsoleScript(const QSqlDatabase& db, const QString& text) : m_db(db), m_statements(SplitSqlScript(text))
{
    // A single transaction-control statement anywhere in the script turns batching off for the
    // whole script, before anything has run.
    for (const QString& s : std::as_const(m_statements))
        if (ControlsTransactions(s))
            m_batch = false;
}

void ConsoleScript::runOne(int index)
{
    // Each statement gets a fresh Query. A failing exec throws SqlError, which both runSlice
    // branches catch.
    Query q(m_db);
    q.setSql(m_statements[index]);
    q.exec();
}

bool ConsoleScript::runSlice(int milliseconds)
{
    if (finished())
        return false;
    QElapsedTimer clock;
    clock.start();
    // Statements also run one by one when a transaction is already open, for example one a script
    // statement began in an earlier slice, so the slice does not wrap its own transaction around
    // it.
    if (!m_batch || InTransaction(m_db)) {
        // One by one, each committed as it runs.
        try {
            // The do-while runs at least one statement per call, so even runSlice(0) makes
            // progress: it runs exactly one statement.
            do {
                runOne(m_done);
                ++m_done;
            } while (m_done < total() && clock.elapsed() < milliseconds);
        } catch (const SqlError& e) {
            // The failing statement is not counted, so done() points at it, and failed() now makes
            // finished() true.
            m_error = e.message();
        }
        return !finished();
    }
    // Remembers where this slice began, so the replay below knows which statements to run again.
    const int first = m_done;
    try {
        Transaction slice(m_db);
        try {
            do {
                runOne(m_done);
                ++m_done;
            } while (m_done < total() && clock.elapsed() < milliseconds);
        } catch (const SqlError& e) {
            m_error = e.message();
        }
        // When the engine kept the transaction open after a failure, the statements that succeeded
        // before it are committed together. That is how a failure keeps the earlier statements
        // applied.
        if (InTransaction(m_db)) {
            slice.commit();
        } else {
            // The engine gave the whole transaction up with the failing statement: the
            // statements before it are run again, each on its own, as they ran before.
            for (int i = first; i < m_done; ++i)
                runOne(i);
        }
    } catch (const SqlError& e) {
        // An error from the commit or the replay is kept only when no statement error came first,
        // so error() reports the first failure.
        if (m_error.isEmpty())
            m_error = e.message();
    }
    return !finished();
}

bool ConsoleScript::runAll()
{
    // Loops over one-second slices until the script finishes or fails. The result tells only
    // whether a statement failed.
    while (runSlice(1000)) {}
    return !failed();
}

// ---- Query rows ----------------------------------------------------------------------------

namespace {
QString DisplayText(const QVariant& v)
{
    // NULL and invalid values show as empty cells. EditRole still hands out the raw QVariant.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        // Dates and times use fixed ISO forms whatever the locale, doubles go through SqlFloat,
        // and bools show as True or False.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
        return SqlFloat(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}
}  // namespace

QueryRowsModel::QueryRowsModel(std::unique_ptr<Query> query, QObject* parent)
    : QAbstractTableModel(parent),
      m_query(std::move(query))
{
}

QueryRowsModel::~QueryRowsModel() = default;

int QueryRowsModel::rowCount(const QModelIndex& parent) const
{
    // This is a flat table: only the invisible root has children.
    return parent.isValid() ? 0 : m_query->rowCount();
}

int QueryRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_query->columnCount();
}

QVariant QueryRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return DisplayText(m_query->value(index.row(), index.column()));
    if (role == Qt::EditRole)
        return m_query->value(index.row(), index.column());
    return {};
}

QVariant QueryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_query->fieldNames().value(section);
    return section + 1;
}

// ---- Table editing -------------------------------------------------------------------------

namespace {
std::unique_ptr<Query> OpenTable(const QSqlDatabase& db, const QString& requested, QString* table)
{
    // A case-insensitive match against the catalog yields the table's stored spelling. *table must
    // be empty on entry, because a name that matches nothing leaves it unchanged and the empty
    // check below decides.
    for (const QString& t : Catalog::Tables(db))
        if (t.compare(requested, Qt::CaseInsensitive) == 0)
            *table = t;
    if (table->isEmpty())
        throw SqlError(QStringLiteral("Nem létező tábla: %1").arg(requested));
    const std::vector<IndexInfo> indexes = Catalog::Indexes(db, *table);
    QString sql = QStringLiteral("SELECT * FROM ") + *table;
    // Rows are ordered only when the first index is the primary key. For example, a key (a,b) adds
    // "ORDER BY a,b".
    if (!indexes.empty() && indexes.front().primary)
        sql += QStringLiteral("\nORDER BY ") + indexes.front().columns.join(QLatin1Char(','));
    auto q = std::make_unique<Query>(db);
    q->setSql(sql);
    q->open();
    return q;
}

// What the user typed as the engine is to get it: an empty text is no value.
QVariant Typed(const QVariant& value)
{
    // Only an empty string becomes NULL. The values 0 and false, and values of any other type,
    // pass through unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}
}  // namespace

TableEditModel::TableEditModel(const QSqlDatabase& db, const QString& table, QObject* parent)
    : QueryRowsModel(nullptr, parent),
      m_db(db)
{
    // The base class is built with a null query because opening needs the resolved m_table name.
    // Nothing may use m_query before this line.
    m_query = OpenTable(db, table, &m_table);
    m_columns = Catalog::Columns(db, m_table);
    const std::vector<IndexInfo> indexes = Catalog::Indexes(db, m_table);
    // Without a primary key, m_key stays empty and editable() is false, which makes every cell
    // read-only. m_keyColumns holds the query column of each key column, in key order, and bindKey
    // pairs it with m_key.
    if (!indexes.empty() && indexes.front().primary) {
        m_key = indexes.front().columns;
        for (const QString& k : std::as_const(m_key))
            m_keyColumns.push_back(m_query->fieldIndex(k));
    }
    // Every row starts as a plain reference to its query row, with no changes.
    m_rows.resize(size_t(m_query->rowCount()));
    for (int r = 0; r < m_query->rowCount(); ++r)
        m_rows[size_t(r)].snapshot = r;
}

bool TableEditModel::isAutoInc(int column) const
{
    // Grid column numbers index m_columns directly, so the catalog's column order must match the
    // order of SELECT *.
    return m_columns[size_t(column)].type == QLatin1String("AUTOINC");
}

int TableEditModel::rowCount(const QModelIndex& parent) const
{
    // The pending row, when there is one, is an extra row after all stored rows.
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_pending ? 1 : 0);
}

Qt::ItemFlags TableEditModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QueryRowsModel::flags(index);
    // AUTOINC columns are never editable, not even in the pending row.
    if (editable() && index.isValid() && !isAutoInc(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TableEditModel::current(int row, int column) const
{
    // Values are looked up in this order: the pending row, then the full values of a row added
    // here, then the changed values, then the snapshot.
    if (row == pendingRow())
        return (*m_pending)[size_t(column)];
    const Row& r = m_rows[size_t(row)];
    if (r.snapshot < 0)
        return r.added[size_t(column)];
    for (const auto& [c, v] : r.changed)
        if (c == column)
            return v;
    return m_query->value(r.snapshot, column);
}

QVariant TableEditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = current(index.row(), index.column());
    return role == Qt::DisplayRole ? DisplayText(v) : v;
}

QVariant TableEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section == pendingRow())
        return QStringLiteral("*");
    return QueryRowsModel::headerData(section, orientation, role);
}

void TableEditModel::bindKey(Query& q, int row, const QString& prefix, QStringList* where) const
{
    // Builds one "column=:prefixN" clause per key column and binds the row's current key value. A
    // key edited earlier in this session is therefore addressed by its new value. For example, key
    // (a,b) joins to "a=:k0 AND b=:k1".
    for (qsizetype k = 0; k < m_key.size(); ++k) {
        const QString name = prefix + QString::number(k);
        *where << m_key[k] + QStringLiteral("=:") + name;
        q.bind(name, current(row, m_keyColumns[size_t(k)]));
    }
}

std::vector<QVariant> TableEditModel::readRow(const QString& condition, const std::function<void(Query&)>& bind) const
{
    Query q(m_db);
    // Returns the first matching row's values in SELECT * order, or an empty vector when no row
    // matches. The condition and the bind callback must use the same parameter names.
    q.setSql(QStringLiteral("SELECT * FROM %1\nWHERE %2;").arg(m_table, condition));
    bind(q);
    q.open();
    std::vector<QVariant> values;
    if (q.rowCount() > 0)
        for (int c = 0; c < q.columnCount(); ++c)
            values.push_back(q.value(0, c));
    return values;
}

bool TableEditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    QVariant stored = Typed(value);
    // Edits to the pending row stay in memory and reach the engine only through postPending.
    if (row == pendingRow()) {
        // Kept until the row is posted.
        (*m_pending)[size_t(column)] = stored;
        emit dataChanged(index, index);
        return true;
    }
    try {
        Transaction write(m_db);
        // The row's number in the engine, read in the same transaction: what the engine
        // stored is read back by it, as a key cut to its width is not found by the typed value.
        Query find(m_db);
        QStringList where;
        bindKey(find, row, QStringLiteral("k"), &where);
        find.setSql(QStringLiteral("SELECT rowid FROM %1\nWHERE %2;").arg(m_table, where.join(QStringLiteral(" AND "))));
        find.open();
        Query q(m_db);
        where.clear();
        // Binds the same old key values again, since the overlay is updated only after the commit.
        bindKey(q, row, QStringLiteral("k"), &where);
        q.setSql(QStringLiteral("UPDATE %1 SET %2=:ertek\nWHERE %3;")
                     .arg(m_table, m_columns[size_t(column)].name, where.join(QStringLiteral(" AND "))));
        q.bind(QStringLiteral("ertek"), stored);
        q.exec();
        // When the rowid was not found, the typed value is kept. Otherwise the value the engine
        // stored replaces it, so the grid shows what the table holds.
        if (find.rowCount() > 0) {
            const QVariant rowid = find.value(0, 0);
            const std::vector<QVariant> back =
                readRow(QStringLiteral("rowid=:r"), [&](Query& r) { r.bind(QStringLiteral("r"), rowid); });
            if (!back.empty())
                stored = back[size_t(column)];
        }
        write.commit();
    } catch (const SqlError& e) {
        emit writeFailed(e.message());
        return false;
    }
    // Reached only after a successful commit. A row added here has its value replaced in place,
    // while a snapshot row keeps one entry per changed column.
    Row& r = m_rows[size_t(row)];
    if (r.snapshot < 0) {
        r.added[size_t(column)] = stored;
    } else {
        bool replaced = false;
        for (auto& [c, v] : r.changed)
            if (c == column) {
                v = stored;
                replaced = true;
            }
        if (!replaced)
            r.changed.emplace_back(column, stored);
    }
    emit dataChanged(index, index);
    return true;
}

int TableEditModel::appendRow()
{
    if (!editable())
        return -1;
    // Repeated calls return the same pending row instead of adding a second one.
    if (!m_pending) {
        const int row = int(m_rows.size());
        beginInsertRows(QModelIndex(), row, row);
        // One invalid QVariant per column: every cell is NULL until something is typed.
        m_pending = std::vector<QVariant>(m_columns.size());
        endInsertRows();
    }
    return pendingRow();
}

void TableEditModel::dropPending()
{
    if (!m_pending)
        return;
    const int row = pendingRow();
    // The view moves its current row away while the row goes: that is no leaving to post.
    m_dropping = true;
    beginRemoveRows(QModelIndex(), row, row);
    m_pending.reset();
    endRemoveRows();
    m_dropping = false;
}

bool TableEditModel::postPending()
{
    // Having nothing pending, or being in the middle of a drop, counts as success.
    if (!m_pending || m_dropping)
        return true;
    QStringList names, values;
    Query q(m_db);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const QVariant& v = (*m_pending)[c];
        if (isAutoInc(int(c)) || !v.isValid() || v.isNull())
            continue;  // the engine numbers AUTOINC; a column left empty stays NULL
        // Parameters are named after the column number; column 3, for example, binds as :v3.
        const QString name = QStringLiteral("v") + QString::number(c);
        names << m_columns[c].name;
        values << QLatin1Char(':') + name;
        q.bind(name, v);
    }
    // A row with nothing typed except AUTOINC columns is dropped rather than inserted with only
    // defaults.
    if (names.isEmpty()) {
        dropPending();
        return true;
    }
    std::vector<QVariant> row;
    try {
        Transaction write(m_db);
        q.setSql(QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3);")
                     .arg(m_table, names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        q.exec();
        // The inserted row is read back by rowid inside the same transaction, so the grid shows
        // the engine's AUTOINC and default values.
        const qint64 rowid = q.lastInsertId();
        row = readRow(QStringLiteral("rowid=:r"), [rowid](Query& r) { r.bind(QStringLiteral("r"), rowid); });
        write.commit();
    } catch (const SqlError& e) {
        emit writeFailed(e.message());
        return false;
    }
    // If the read-back did not give a full row, the typed values are shown instead.
    if (row.size() != m_columns.size())
        row = *m_pending;
    // The pending row turns into the last stored row at the same index, so no insert or remove
    // signals are needed. Only its data and its "*" header refresh.
    const int at = pendingRow();
    m_pending.reset();
    Row added;
    added.added = std::move(row);
    m_rows.push_back(std::move(added));
    emit dataChanged(index(at, 0), index(at, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, at, at);
    return true;
}

bool TableEditModel::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // A pending row never reached the engine, so deleting it only drops it.
    if (row == pendingRow()) {
        dropPending();
        return true;
    }
    if (!editable())
        return false;
    try {
        Query q(m_db);
        QStringList where;
        // Deletes by the row's current key values in a single statement, without a transaction of
        // its own.
        bindKey(q, row, QStringLiteral("k"), &where);
        q.setSql(QStringLiteral("DELETE FROM %1\nWHERE %2;").arg(m_table, where.join(QStringLiteral(" AND "))));
        q.exec();
    } catch (const SqlError& e) {
        emit writeFailed(e.message());
        return false;
    }
    // The row leaves the grid only after the engine accepted the delete. The later rows keep their
    // snapshot indexes into the unchanged query.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}
