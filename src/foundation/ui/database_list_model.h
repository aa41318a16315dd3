#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "foundation/core/settings.h"

// The database list as the window "Adatbázisok" shows it: columns "adatbázis" and
// "elérési útvonal", sorted with Hungarian collation.
class DatabaseListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatabaseListModel(std::vector<DatabaseEntry> entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const DatabaseEntry& entry(int row) const { return m_rows[size_t(row)].entry; }
    // Adds or changes a row and keeps the order; returns the row's new position.
    int addEntry(const DatabaseEntry& entry);
    int setEntry(int row, const DatabaseEntry& entry);
    void removeEntry(int row);
    // The entries in the order shown.
    std::vector<DatabaseEntry> entries() const;

private:
    struct Row {
        int id;
        DatabaseEntry entry;
    };
    std::vector<Row> m_rows;
    int m_nextId = 0;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    int rowOfId(int id) const;
};
