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
    const QString t = text.trimmed().toUpper();
    if (t.startsWith(QLatin1String("TABLE")))
        return ConsoleKind::Table;
    if (IsSelectStatement(t))
        return ConsoleKind::Select;
    return ConsoleKind::Script;
}

QString ConsoleTableName(const QString& text)
{
    const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0);
    return NthField(QStringLiteral(":"), first, 2).trimmed();
}

// ---- Script --------------------------------------------------------------------------------

namespace {
bool ControlsTransactions(const QString& statement)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE|VACUUM)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

bool InTransaction(const QSqlDatabase& db)
{
    sqlite3* h = EngineHandle(db);
    return h && sqlite3_get_autocommit(h) == 0;
}
}  // namespace

ConsoleScript::ConsoleScript(const QSqlDatabase& db, const QString& text) : m_db(db), m_statements(SplitSqlScript(text))
{
    for (const QString& s : std::as_const(m_statements))
        if (ControlsTransactions(s))
            m_batch = false;
}

void ConsoleScript::runOne(int index)
{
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
    if (!m_batch || InTransaction(m_db)) {
        // One by one, each committed as it runs.
        try {
            do {
                runOne(m_done);
                ++m_done;
            } while (m_done < total() && clock.elapsed() < milliseconds);
        } catch (const SqlError& e) {
            m_error = e.message();
        }
        return !finished();
    }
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
        if (InTransaction(m_db)) {
            slice.commit();
        } else {
            // The engine gave the whole transaction up with the failing statement: the
            // statements before it are run again, each on its own, as they ran before.
            for (int i = first; i < m_done; ++i)
                runOne(i);
        }
    } catch (const SqlError& e) {
        if (m_error.isEmpty())
            m_error = e.message();
    }
    return !finished();
}

bool ConsoleScript::runAll()
{
    while (runSlice(1000)) {}
    return !failed();
}

// ---- Query rows ----------------------------------------------------------------------------

namespace {
QString DisplayText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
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
    for (const QString& t : Catalog::Tables(db))
        if (t.compare(requested, Qt::CaseInsensitive) == 0)
            *table = t;
    if (table->isEmpty())
        throw SqlError(QStringLiteral("Nem létező tábla: %1").arg(requested));
    const std::vector<IndexInfo> indexes = Catalog::Indexes(db, *table);
    QString sql = QStringLiteral("SELECT * FROM ") + *table;
    if (!indexes.empty() && indexes.front().primary)
        sql += QStringLiteral("\nORDER BY ") + indexes.front().columns.join(QLatin1Char(','));
    auto q = std::make_unique<Query>(db);
    q->setSql(sql);
    q->open();
    return q;
}
}  // namespace

TableEditModel::TableEditModel(const QSqlDatabase& db, const QString& table, QObject* parent)
    : QueryRowsModel(nullptr, parent),
      m_db(db)
{
    m_query = OpenTable(db, table, &m_table);
    m_columns = Catalog::Columns(db, m_table);
    const std::vector<IndexInfo> indexes = Catalog::Indexes(db, m_table);
    if (!indexes.empty() && indexes.front().primary) {
        m_key = indexes.front().columns;
        for (const QString& k : std::as_const(m_key))
            m_keyColumns.push_back(m_query->fieldIndex(k));
    }
    m_changed.resize(size_t(m_query->rowCount()));
}

Qt::ItemFlags TableEditModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QueryRowsModel::flags(index);
    if (!m_key.isEmpty() && index.isValid() && m_columns[size_t(index.column())].type != QLatin1String("AUTOINC"))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableEditModel::changedValue(int row, int column, QVariant* value) const
{
    for (const auto& [c, v] : m_changed[size_t(row)])
        if (c == column) {
            *value = v;
            return true;
        }
    return false;
}

QVariant TableEditModel::current(int row, int column) const
{
    QVariant v;
    return changedValue(row, column, &v) ? v : m_query->value(row, column);
}

QVariant TableEditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = current(index.row(), index.column());
    return role == Qt::DisplayRole ? DisplayText(v) : v;
}

bool TableEditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_key.isEmpty())
        return false;
    const int row = index.row();
    const ColumnInfo& column = m_columns[size_t(index.column())];
    QVariant stored = value;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        stored = QVariant();  // an empty text is no value
    QStringList where;
    Query q(m_db);
    for (qsizetype k = 0; k < m_key.size(); ++k) {
        where << m_key[k] + QStringLiteral("=:k") + QString::number(k);
        q.bind(QStringLiteral("k") + QString::number(k), current(row, m_keyColumns[size_t(k)]));
    }
    q.setSql(
        QStringLiteral("UPDATE %1 SET %2=:ertek\nWHERE %3;").arg(m_table, column.name, where.join(QStringLiteral(" AND "))));
    q.bind(QStringLiteral("ertek"), stored);
    try {
        q.exec();
        // What the engine stored (a text cut to the width, a number converted).
        Query back(m_db);
        QStringList keyWhere;
        for (qsizetype k = 0; k < m_key.size(); ++k) {
            const QVariant key =
                m_key[k].compare(column.name, Qt::CaseInsensitive) == 0 ? stored : current(row, m_keyColumns[size_t(k)]);
            keyWhere << m_key[k] + QStringLiteral("=:k") + QString::number(k);
            back.bind(QStringLiteral("k") + QString::number(k), key);
        }
        back.setSql(
            QStringLiteral("SELECT %1 FROM %2\nWHERE %3;").arg(column.name, m_table, keyWhere.join(QStringLiteral(" AND "))));
        back.open();
        if (back.rowCount() > 0)
            stored = back.value(0, 0);
    } catch (const SqlError& e) {
        emit writeFailed(e.message());
        return false;
    }
    auto& changes = m_changed[size_t(row)];
    bool replaced = false;
    for (auto& [c, v] : changes)
        if (c == index.column()) {
            v = stored;
            replaced = true;
        }
    if (!replaced)
        changes.emplace_back(index.column(), stored);
    emit dataChanged(index, index);
    return true;
}
