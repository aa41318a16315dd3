#pragma once
#include <QDate>

#include "foundation/ui/window_base.h"
#include "orders/order_browser.h"

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableView;
class QToolBar;

// Opens the order browser on the period, modally.
void ShowOrderBrowser(const QDate& from, const QDate& to, QWidget* parent = nullptr);

// What both order browsers share: the list with its search edit, the sort by a clicked
// column title, the keys between edit and grid, the position in the status bar and the
// printout.
class OrderBrowserWindow : public MorzsaDialog {
    Q_OBJECT
public:
    OrderBrowserWindow(const QString& name, BrowserKind kind, QWidget* parent);

    OrderBrowserModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* searchEdit() const { return m_search; }
    QString positionText() const;
    QAction* action(const QString& name) const;

    // The listing of the rows the list holds now, under the period label's text.
    void print();

protected:
    QToolBar* m_toolBar;
    QFrame* m_bar;
    QHBoxLayout* m_barLayout;
    QStatusBar* m_status;

    QAction* addCommand(const char* name, const QString& caption, const QKeySequence& key);
    // The period label's text (what the printout carries).
    virtual QString periodText() const = 0;
    // Reads the rows again with everything set; false when the statement failed (shown).
    bool reopen();
    // The search text's restriction goes with the edit's text (a new period or item starts
    // from the whole list).
    void clearSearch();
    void setSortColumn(int column);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    OrderBrowserModel* m_model;
    QLineEdit* m_search;
    QTableView* m_grid;
    QLabel* m_position;

    void searchChanged(const QString& text);
    void showPosition();
    void fitColumns();
};

// "Rendelés böngésző": every order handed to a courier in the period, with its value.
class Tfrm_RendelBong : public OrderBrowserWindow {
    Q_OBJECT
public:
    explicit Tfrm_RendelBong(QWidget* parent = nullptr);

    // Stores the period, builds the condition and reads the rows; false when the statement
    // failed (shown).
    bool open(const QDate& from, const QDate& to);

    QString periodLabel() const;
    QString statusPanel(int panel) const;

    // "Időszak", "Futár szűrése", "Excelbe...", "Html export".
    void choosePeriod();
    void toggleCourierFilter();
    void exportDelimited();
    void exportHtml();

protected:
    QString periodText() const override { return periodLabel(); }

private:
    QLabel* m_periodLabel;
    QLabel* m_periodPanel;
    QLabel* m_courierPanel;
    QAction* m_aFutar;

    void showPeriod();
};
