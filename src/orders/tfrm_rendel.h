#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "foundation/ui/window_base.h"
#include "orders/order_entry.h"
#include "orders/order_lock.h"

class QAction;
class QGroupBox;
class QStatusBar;
class QToolBar;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QTimeEdit;
class OrderLinesModel;

// The order form, modally: a new order of the customer (rendeles -1), or a change of an
// existing order (ugyfel -1: the customer comes from the order). A new order is written
// at once and removed again unless it is closed with "Lezár", which prints it. True when
// the order was closed with "Lezár". The caller re-reads its order list afterwards.
bool EnterOrder(int ugyfel, int rendeles, QWidget* parent = nullptr);

// The order form "Rendelés".
class Tfrm_Rendel : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Rendel(QWidget* parent = nullptr);
    ~Tfrm_Rendel() override;

    // Writes a new header (rendeles -1) or reads the existing order. False when that
    // failed, the order has been handed to a courier meanwhile, or a live form elsewhere
    // holds it and its hold is not released (the reason is shown).
    bool open(int rendeles, int ugyfel);

    int orderId() const { return m_header.rendeles; }
    bool isNewOrder() const { return m_new; }
    // Closed with "Lezár" (and printed).
    bool confirmed() const { return m_confirmed; }
    const OrderHeader& header() const { return m_header; }
    const std::vector<OrderLine>& lines() const { return m_lines; }
    // The code the item picker opens on next.
    QString preselection() const { return m_preselect; }

    // The commands.
    void newItems();  // "Új tétel"
    void deleteLine();  // "Sor törlése"
    void editQuantity();  // "Mennyiség"
    void editExtra();  // "Extra..."
    void editPrice();  // "Ár"
    void showHistory();  // "Történet": the history window, or Services().showCustomerHistory
    void closeOrder();  // "Lezár"

    QTableView* grid() const { return m_grid; }
    QAction* action(const QString& name) const;
    void selectLine(int row);
    int selectedRow() const;  // -1 without lines
    QString countText() const;
    QString totalText() const;
    QLabel* serialLabel() const { return m_ssz; }
    QLabel* amountLabel() const { return m_ar; }
    QLineEdit* remarkEdit() const { return m_megjegyzes; }
    QDateEdit* deliveryDate() const { return m_datKiadni; }
    QTimeEdit* deliveryTime() const { return m_idoKiadni; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // The status bar's note about the order's hold (taken over, lost).
    QLabel* holdNote() const { return m_holdNote; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Asks a whole number for the current line's field (quantity, price) and stores it.
    void editLineNumber(const QString& title, const QString& prompt, int OrderLine::*field,
                        OrderTotals (*store)(int rendeles, int sor, int value));

    OrderLinesModel* m_model;
    QTableView* m_grid;
    QLabel* m_ssz;
    QLabel* m_customer;
    QLabel* m_received;
    QLabel* m_ar;
    QLabel* m_discount;
    QLineEdit* m_megjegyzes;
    QDateEdit* m_datKiadni;
    QTimeEdit* m_idoKiadni;
    QPushButton* m_newButton;
    QPushButton* m_closeButton;
    QLabel* m_count;
    QLabel* m_total;
    QLabel* m_holdNote;
    QTimer* m_holdTimer;  // renews the hold while the form is open
    std::vector<QAction*> m_actions;

    OrderHeader m_header;
    std::vector<OrderLine> m_lines;
    QString m_preselect;
    bool m_open = false;
    OrderLock m_lock;  // held from opening until closing
    bool m_new = false;
    bool m_confirmed = false;

    QAction* makeAction(const char* name, const QString& caption, const QKeySequence& key);
    // The parts of the form, built once by the constructor.
    void createActions();
    QToolBar* buildToolBar(const char* name, std::initializer_list<const char*> actions);
    QGroupBox* buildHeaderBox();
    void buildLineGrid();
    QWidget* buildSidePanel();
    QStatusBar* buildStatusBar();
    // Reads the lines again and shows the totals; `row` becomes current (clamped).
    void refresh(int row);
    void showTotals(const OrderTotals& totals);
    const OrderLine* selectedLine() const;
    void fitColumns();
    void renewHold();
    void releaseHold();
};
