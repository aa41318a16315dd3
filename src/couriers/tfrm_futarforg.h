#pragma once
#include <QDate>

#include "foundation/ui/list_window.h"

class QLabel;
class QSplitter;
class ListRowsModel;

// The browser "Futárok forgalma": the settlements made in the period above, the orders of
// the current one below; a click on a column title sorts that grid by it, then by number.
class Tfrm_FutarForg : public ListWindow {
    Q_OBJECT
public:
    Tfrm_FutarForg(const QDate& d1, const QDate& d2, QWidget* parent = nullptr);

    QTableView* ordersGrid() const { return m_ordersGrid; }
    ListRowsModel* orders() const { return m_orders; }
    QString ordersSql() const { return m_ordersSql; }
    void changePeriod();

protected:
    void openRows() override;
    void sortBy(int column) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QDate m_d1;
    QDate m_d2;
    QLabel* m_period;
    QSplitter* m_splitter;
    QTableView* m_ordersGrid;
    ListRowsModel* m_orders;
    QString m_ordersSql;

    void reopenOrders();
    void sortOrders(int column);
    void halveSplitter();
};

void ShowCourierTurnover(const QDate& d1, const QDate& d2, QWidget* parent = nullptr);
