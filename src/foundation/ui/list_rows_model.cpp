/*
 * Feeds a table view from a ReportSource: either one over a query this model opens and owns, or
 * rows handed in. Each reset rebuilds the map from declared columns to source fields, so data
 * reads a cell by model column without a name lookup. A column whose field is missing shows empty
 * text. A cell hook, when set, answers any role first.
 */
#include "foundation/ui/list_rows_model.h"

#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_source.h"

ListRowsModel::ListRowsModel(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      m_columns(std::move(columns))
{
}

ListRowsModel::~ListRowsModel() = default;

void ListRowsModel::open(const QString& sql, const QVariantMap& values)
{
    beginResetModel();
    // The source is released before the query because it holds a reference to that query.
    m_rows.reset();
    m_query.reset();
    m_fieldOf.clear();
    auto query = std::make_unique<Query>(HelperConnection());
    try {
        query->setSql(sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query->bind(it.key(), it.value());
        query->open();
    } catch (...) {
        endResetModel();
        throw;
    }
    // The query is kept only once open has succeeded, and it must outlive the source that reads it
    // by reference.
    m_query = std::move(query);
    m_rows = std::make_shared<QueryReportSource>(*m_query);
    mapFields();
    endResetModel();
}

void ListRowsModel::setRows(std::shared_ptr<const ReportSource> rows)
{
    beginResetModel();
    // A query from an earlier open is dropped; the given rows may also be held by other owners.
    m_query.reset();
    m_rows = std::move(rows);
    mapFields();
    endResetModel();
}

void ListRowsModel::clear()
{
    setRows(nullptr);
}

void ListRowsModel::mapFields()
{
    m_fieldOf.clear();
    // A null source maps every column to -1.
    for (const ListColumn& c : m_columns)
        m_fieldOf.push_back(m_rows ? m_rows->fieldIndex(c.fieldName()) : -1);
}

QVariant ListRowsModel::value(int row, const QString& field) const
{
    if (!m_rows || row < 0 || row >= m_rows->rowCount())
        return {};
    // Looks the field up by name on each call, unlike data, which uses the precomputed map.
    const int f = m_rows->fieldIndex(field);
    return f < 0 ? QVariant() : m_rows->value(row, f);
}

int ListRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
}

int ListRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const
{
    // rowCount() is 0 without a source, so a null source is never reached below.
    if (!index.isValid() || index.row() >= rowCount() || size_t(index.column()) >= m_columns.size())
        return {};
    if (m_hook) {
        // The hook gets the model row and column, and any valid answer wins, even for the display
        // role.
        const QVariant answer = m_hook(index.row(), index.column(), role);
        if (answer.isValid())
            return answer;
    }
    const ListColumn& column = m_columns[size_t(index.column())];
    const int f = m_fieldOf[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        // The column's format is Latin-1 text; a column without one passes an empty format.
        return f < 0 ? QString()
                     : FieldDisplayText(m_rows->value(index.row(), f),
                                        column.format ? QString::fromLatin1(column.format) : QString());
    case Qt::EditRole:
        return f < 0 ? QVariant() : m_rows->value(index.row(), f);
    case Qt::TextAlignmentRole:
        // Horizontal alignment comes from the column, and vertical centring is always added.
        return int(column.alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return ListColumnHeader(m_columns[size_t(section)], role);
}
