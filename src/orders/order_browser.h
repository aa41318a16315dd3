#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/core/grid_columns.h"
#include "foundation/engine/query.h"

// The orders handed to couriers in a period, for the order browser (every order with its
// value) and the single-item browser (the orders holding one item, with the value of that
// item's lines). No widgets: the windows show this model. Statements run on the helpers'
// connection (HelperConnection()) and SqlError reaches the caller.

enum class BrowserKind { Orders, SingleItem };

// Every field of the rows, in the statement's order; the model's columns are these. A
// share of 0: not shown.
const std::vector<ListColumn>& BrowserColumns(BrowserKind kind);
// Pixels of the grid's width that are not shared out among the columns.
int BrowserWidthReserve(BrowserKind kind);

class OrderBrowserModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OrderBrowserModel(BrowserKind kind, QObject* parent = nullptr);
    ~OrderBrowserModel() override;

    // The statement as written, one line per element, before its WHERE line is replaced.
    static QString InitialSql(BrowserKind kind);
    // Handed over in the period (by dat_kiadva) and not cancelled; the single-item browser
    // also asks for a line of the item (the parameter :cikkszam).
    static QString BaseCondition(BrowserKind kind, const QDate& from, const QDate& to);
    // " AND ((UPPER(ugyfel_nev) LIKE :keres) OR (UPPER(futar) LIKE :keres) OR
    // (UPPER(futar_nev) LIKE :keres))", empty for an empty text. The typed text reaches the
    // statement only as the value of :keres, SearchPattern(typed).
    static QString SearchCondition(const QString& typed);
    static QString SearchPattern(const QString& typed);

    BrowserKind kind() const { return m_kind; }
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }
    // "Időszak: yyyy.mm.dd - yyyy.mm.dd"
    QString periodCaption() const;
    QString itemCode() const { return m_itemCode; }
    QString itemName() const { return m_itemName; }
    QString search() const { return m_search; }
    QString courierFilter() const { return m_courier; }
    QString sortField() const { return m_sortField; }
    QString sql() const { return m_sql; }

    // Each setter only stores; open() reads the rows with everything set.
    void setPeriod(const QDate& from, const QDate& to);
    void setItem(const QString& code, const QString& name);
    void setSearch(const QString& typed);
    // Only the rows of this courier (an empty code shows every courier again); kept over
    // every reopening until switched off.
    void setCourierFilter(const QString& futar);
    // "ORDER BY field;" from the next opening on.
    void setSortField(const QString& field);

    void open();  // throws SqlError; the list is empty then
    void close();
    Query& query() { return *m_rows; }
    const Query& query() const { return *m_rows; }

    int columnOf(const QString& field) const;  // -1
    QVariant field(int row, const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    BrowserKind m_kind;
    QDate m_from;
    QDate m_to;
    QString m_itemCode;
    QString m_itemName;
    QString m_search;
    QString m_courier;
    QString m_sortField = QStringLiteral("rendeles");
    QString m_sql;
    std::unique_ptr<Query> m_rows;
    std::vector<int> m_queryColumn;  // model column -> query column

    QString condition() const;
};
