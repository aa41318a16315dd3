#pragma once
#include <QAbstractTableModel>

#include "printing/printer_profile.h"

// The profile table as a read-only grid shows it. Columns are chosen by field name;
// an empty field shows as nothing.
class PrinterProfileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
    };
    // The editor's columns and the picker's.
    static QList<Column> EditorColumns();
    static QList<Column> PickerColumns();

    PrinterProfileModel(const ProfileTable& table, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Call after the table changed.
    void refresh();

    static QString DisplayText(const ProfileRow& row, const QString& field);

private:
    const ProfileTable& m_table;
    QList<Column> m_columns;
};
