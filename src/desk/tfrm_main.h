#pragma once
#include <QHash>
#include <QMainWindow>

#include "foundation/ui/command_registry.h"

class CustomerList;
class PendingOrders;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolBar;
class QUrl;

// The main window: the customer list with its search box above, the pending orders below,
// and the menus and tool bars of every command, built from the command table; the
// subsystems register the commands' handlers. Its creation runs the start of the program;
// a failed start closes it after 200 ms without further message.
class Tfrm_Main : public QMainWindow, public CommandDesk {
    Q_OBJECT
public:
    explicit Tfrm_Main(const QStringList& arguments, QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    bool startFailed() const { return m_startFailed; }

    // Applies the "Csak függő" filter and reopens the pending-order list.
    void ReloadPendingOrders(bool onlyPending);

    // Runs a command as its action does: the right first, then the command. A command whose
    // window is not part of the program yet does nothing after the right.
    void runCommand(const QString& name);
    QAction* action(const QString& name) const;
    QList<QAction*> actions() const;

    QLineEdit* customerSearch() const { return m_customerSearch; }
    QLineEdit* orderSearch() const { return m_orderSearch; }
    QTableView* customerGrid() const { return m_customerGrid; }
    QTableView* orderGrid() const { return m_orderGrid; }
    CustomerList* customers() const { return m_customers; }
    PendingOrders* orders() const { return m_orders; }
    QSplitter* splitter() const { return m_splitter; }
    QStackedWidget* customerPages() const { return m_customerPages; }
    QMenu* customerMenu() const { return m_customerMenu; }
    QMenu* orderMenu() const { return m_orderMenu; }
    QString statusPanel(int panel) const;
    QString customerField(const QString& field) const;  // the fields shown instead of the grid

    int currentCustomerRow() const;
    int currentOrderRow() const;
    bool onlyPending() const { return m_onlyPending; }

    // What the commands see of the window.
    QWidget* owner() override { return this; }
    int currentCustomerId() const override;  // -1 with an empty list
    QVariant currentCustomerField(const QString& field) const override;
    int currentOrderId() const override;  // -1 with an empty list
    void clearCustomerSearch() override;
    void reopenCustomers() override;
    void showCustomer(int ugyfel) override;
    void reloadOrders(int currentOrder) override;
    void applyCustomerVisibility() override;
    void closeLists() override;
    QString customerSearchText() const override;
    void searchCustomers(const QString& text) override;
    void showCallNotice(const QString& text) override;  // status panel 3

signals:
    // A failed start closes the window after 200 ms; the program ends then.
    void startAborted();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CustomerList* m_customers;
    PendingOrders* m_orders;
    QLineEdit* m_customerSearch;
    QLineEdit* m_orderSearch;
    QTableView* m_customerGrid;
    QTableView* m_orderGrid;
    QStackedWidget* m_customerPages;
    QHash<QString, QLineEdit*> m_fieldEdits;
    QCheckBox* m_fieldTiltott;
    QSplitter* m_splitter;
    QLabel* m_panels[5];
    QMenu* m_customerMenu;
    QMenu* m_orderMenu;
    QHash<QString, QAction*> m_actions;
    CommandRegistry m_commands{*this};

    QString m_sortTitle = QStringLiteral("Ügyfél");
    bool m_onlyPending = true;
    bool m_descending = false;
    bool m_startFailed = false;
    bool m_firstShow = true;
    bool m_closed = false;

    void buildActions();
    void buildMenus();
    QWidget* buildCustomerHalf();
    QWidget* buildOrderHalf();
    void buildStatusBar();
    void wireCommands();
    bool runStart(const QStringList& arguments);

    void fitColumns();
    void fitRows();  // row height after the font size
    void setCurrentCustomerRow(int row);
    void setCurrentOrderRow(int row);
    void reopenOrders();
    void customerMoved();
    void customerSearchChanged(const QString& text);
    void orderSearchChanged(const QString& text);
    void sortCustomers(int column);
    void showUser();
    bool searchKey(QLineEdit* search, QKeyEvent* key);
    bool gridKey(QLineEdit* search, QKeyEvent* key);

    // The window's own commands.
    void refresh();
    void toggleOnlyPending();
    void reverseOrder();
    void changeFontSize(int step);
    void loginAgain();
    void openUrl(const QUrl& url);
};
