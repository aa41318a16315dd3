#pragma once
#include <QDate>

#include "foundation/ui/list_window.h"
#include "orders/order_browser.h"

class QLabel;

// Opens the order browser on the period, modally.
void ShowOrderBrowser(const QDate& from, const QDate& to, QWidget* parent = nullptr);

// What both order browsers share: the rows of an OrderBrowserModel, the search and the
// sort handed to it, and the printout.
class OrderBrowserWindow : public ListWindow {
    Q_OBJECT
public:
    OrderBrowserWindow(const QString& name, BrowserKind kind, QWidget* parent);

    OrderBrowserModel* model() const { return m_model; }

    // The listing of the rows the list holds now, under the period label's text.
    void print();

protected:
    // The period label's text (what the printout carries).
    virtual QString periodText() const = 0;
    // The search text's restriction goes with the edit's text (a new period or item starts
    // from the whole list).
    void clearSearch();

    void openRows() override;
    void searchFor(const QString& text) override;
    void sortBy(int column) override;

private:
    OrderBrowserModel* m_model;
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
