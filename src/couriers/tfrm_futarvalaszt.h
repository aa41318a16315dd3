#pragma once
#include "foundation/ui/window_base.h"
#include "couriers/courier_choice.h"

class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class CourierListModel;

// Asks for a courier ("Futár választás"): the code, empty when cancelled or when there is
// no courier. A test responder is asked first (kind "frm_FutarValaszt", the listed codes
// as items, the chosen code as the answer's value).
QString ChooseCourier(QWidget* parent = nullptr);
// The same with the courier's name.
CourierChoice ChooseCourierWithName(QWidget* parent = nullptr);

// The courier choice window: a search box in the title bar, the couriers, and the
// current row as the result.
class Tfrm_FutarValaszt : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_FutarValaszt(QWidget* parent = nullptr);

    // The current row; empty when the list is empty.
    CourierChoice chosen() const;

    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QString sql() const { return m_sql; }
    QString sortField() const { return m_sortField; }
    QString positionText() const;
    QString countText() const;
    QAction* chooseAction() const { return m_aKivalaszt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CourierListModel* m_model;
    QLineEdit* m_search;
    QTableView* m_grid;
    QLabel* m_position;
    QLabel* m_count;
    QAction* m_aKivalaszt;
    QAction* m_aMegsem;
    QString m_sql;
    QString m_searchText;  // what the statement's :keres stands for
    QString m_sortField;

    void reopen();
    void searchChanged(const QString& text);
    void sortBy(int column);
    void showPosition();
    void fitColumns();
    void choose();
};
