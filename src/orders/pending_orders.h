#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <memory>
#include <vector>

#include "foundation/core/grid_columns.h"
#include "foundation/engine/query.h"

// The pending-order list of the main window: orders with their customer's name, district
// and street. Its WHERE line is the "Csak függő" filter and its ORDER BY line the sort
// direction; each replaces only its own line, so one survives changes of the other.
class PendingOrders : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PendingOrders(QObject* parent = nullptr);
    ~PendingOrders() override;

    static const std::vector<ListColumn>& Columns();
    static QString InitialSql();
    // "(dat_kiadni<='mm/dd/yyyy') AND (storno='N') AND (kiadva='N')" or "(storno='N')".
    static QString FilterCondition(bool onlyPending, const QDate& today);

    QString sql() const { return m_sql; }
    void setFilter(bool onlyPending, const QDate& today);
    void setDescending(bool descending);

    void open();  // throws SqlError; the list is empty then
    void close();
    bool isOpen() const { return m_rows != nullptr; }

    int orderId(int row) const;  // rendeles, -1 outside the list
    int rowOfOrder(int id) const;  // -1
    // The first row whose ssz equals the typed whole number; -1 when there is none or the
    // text is not a whole number.
    int rowOfSerial(const QString& typed) const;
    QVariant field(int row, const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QColor HandedOverText() { return QColor(128, 128, 128); }
    static QColor HandedOverBackground() { return QColor(243, 243, 243); }
    static QColor CancelledText() { return QColor(128, 0, 0); }
    static QColor CancelledSelectedText() { return QColor(255, 255, 255); }
    static QColor CancelledBackground() { return QColor(240, 240, 255); }

private:
    QString m_sql;
    std::unique_ptr<Query> m_rows;
    std::vector<int> m_columnField;
    int m_kiadva = -1;
    int m_storno = -1;
    int m_rendeles = -1;
    int m_ssz = -1;
};
