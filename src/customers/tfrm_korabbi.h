#pragma once
#include "customers/customer_history.h"
#include "foundation/ui/list_window.h"

class ReportSource;

// Prints a customer's history listing on profile 1 (see ComposeCustomerHistoryText).
bool PrintCustomerHistoryText(const QString& name, const ReportSource& rows, QWidget* parent = nullptr);

// Opens the order history of a customer, modally. The caller checks the right to look
// back at orders first.
void ShowCustomerHistory(int ugyfel, const QString& name, QWidget* parent);

// The history window: the lines a customer has received, newest order first.
class Tfrm_Korabbi : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_Korabbi(QWidget* parent = nullptr);

    // Loads the customer's history; false when the statement failed (the message has
    // been shown).
    bool open(int ugyfel, const QString& name);

    const CustomerHistory& history() const { return m_history; }
    // The name the listing is printed with: ugyfel_nev of the first line.
    QString printName() const { return m_history.name; }

protected:
    void openRows() override;

private:
    int m_ugyfel = 0;
    CustomerHistory m_history;

    void print();
};
