#pragma once
#include "customers/customer_history.h"
#include "foundation/ui/window_base.h"

class QAction;
class QLabel;
class QStatusBar;
class QTableView;
class HistoryModel;
class ReportSource;

// Prints a customer's history listing on profile 1 (see ComposeCustomerHistoryText).
bool PrintCustomerHistoryText(const QString& name, const ReportSource& rows, QWidget* parent = nullptr);

// Opens the order history of a customer, modally. The caller checks the right to look
// back at orders first.
void ShowCustomerHistory(int ugyfel, const QString& name, QWidget* parent);

// The history window: the lines a customer has received, newest order first.
class Tfrm_Korabbi : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Korabbi(QWidget* parent = nullptr);

    // Loads the customer's history; false when the statement failed (the message has
    // been shown).
    bool open(int ugyfel, const QString& name);

    const CustomerHistory& history() const { return m_history; }
    // The name the listing is printed with: ugyfel_nev of the first line.
    QString printName() const { return m_history.name; }

    QTableView* grid() const { return m_grid; }
    // The first status panel: rows and current row.
    QString positionText() const;
    QAction* printAction() const { return m_aNyomtat; }
    QAction* closeAction() const { return m_aBezar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    HistoryModel* m_model;
    QTableView* m_grid;
    QStatusBar* m_status;
    QLabel* m_position;
    QAction* m_aNyomtat;
    QAction* m_aBezar;
    CustomerHistory m_history;

    void fitColumns();
    void showPosition();
    void print();
};
