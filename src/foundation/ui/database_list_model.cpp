/*
 * Keeps the database entries as rows, each tagged with an id that is never reused, and keeps them
 * sorted by the column and order last given to sort. The ids let sort move persistent indexes to
 * their rows' new places. They also let addEntry and setEntry report where a row landed after
 * re-sorting. entries() reads the rows back in the order they are shown.
 */
#include "foundation/ui/database_list_model.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

DatabaseListModel::DatabaseListModel(std::vector<DatabaseEntry> entries, QObject* parent) : QAbstractTableModel(parent)
{
    // Entries keep their given order here; nothing is sorted until a view or an edit asks for it.
    for (auto& entry : entries)
        m_rows.push_back({m_nextId++, std::move(entry)});
}

int DatabaseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DatabaseListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DatabaseListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const DatabaseEntry& e = m_rows[size_t(index.row())].entry;
    return index.column() == 0 ? e.name : e.folder;
}

QVariant DatabaseListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? QStringLiteral("adatbázis") : QStringLiteral("elérési útvonal");
}

void DatabaseListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // Compares names or folders with Hungarian collation, ignoring case.
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Records the row id behind each persistent index, so the indexes can follow their rows after
    // the rows move.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> ids;
    for (const QModelIndex& index : before)
        ids.push_back(m_rows[size_t(index.row())].id);
    // stable_sort keeps rows that compare equal in their previous order; descending order only
    // flips the test, so equal keys stay in place either way.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        const QString& x = column == 0 ? a.entry.name : a.entry.folder;
        const QString& y = column == 0 ? b.entry.name : b.entry.folder;
        const int c = collator.compare(x, y);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QModelIndexList after;
    for (size_t i = 0; i < ids.size(); ++i)
        after.append(index(rowOfId(ids[i]), before[int(i)].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int DatabaseListModel::rowOfId(int id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return int(i);
    }
    return -1;
}

int DatabaseListModel::addEntry(const DatabaseEntry& entry)
{
    // The id is taken before the row is added, so the row can be found again once sort has moved
    // it.
    const int id = m_nextId++;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows.push_back({id, entry});
    endInsertRows();
    // Re-sorting places the appended row; e.g. "Beta" appended to "Alfa", "Gamma" sorted ascending
    // by name ends at row 1, which is returned.
    sort(m_sortColumn, m_sortOrder);
    return rowOfId(id);
}

int DatabaseListModel::setEntry(int row, const DatabaseEntry& entry)
{
    const int id = m_rows[size_t(row)].id;
    m_rows[size_t(row)].entry = entry;
    emit dataChanged(index(row, 0), index(row, 1));
    // The changed value may move the row, so the rows are re-sorted and the row is found again by
    // its id.
    sort(m_sortColumn, m_sortOrder);
    return rowOfId(id);
}

void DatabaseListModel::removeEntry(int row)
{
    // Removing a row leaves the others in order, so no re-sort is needed; the row must be in
    // range.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

std::vector<DatabaseEntry> DatabaseListModel::entries() const
{
    std::vector<DatabaseEntry> result;
    for (const Row& row : m_rows)
        result.push_back(row.entry);
    return result;
}
