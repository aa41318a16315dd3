#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "foundation/core/grid_columns.h"
#include "printing/printer_profile.h"

// The profile table as a read-only grid shows it, over declared columns (by field name);
// an empty field shows as nothing.
class PrinterProfileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The editor's columns and the picker's.
    static std::vector<ListColumn> EditorColumns();
    static std::vector<ListColumn> PickerColumns();

    PrinterProfileModel(const ProfileTable& table, std::vector<ListColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Call after the table changed.
    void refresh();

    static QString DisplayText(const ProfileRow& row, const QString& field);

private:
    const ProfileTable& m_table;
    std::vector<ListColumn> m_columns;
};
