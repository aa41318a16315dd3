#pragma once
#include <QDate>

#include "foundation/ui/list_window.h"

class QLabel;

// The cash book "Kassza": the entries of a period in entry order, expenses on pink, new
// income and expense entries through the type list, the period, "Kasszatörténet" and the
// exports.
class Tfrm_Kassza : public ListWindow {
    Q_OBJECT
public:
    Tfrm_Kassza(const QDate& d1, const QDate& d2, QWidget* parent = nullptr);

    QDate from() const { return m_d1; }
    QDate to() const { return m_d2; }
    QString periodText() const;

    void newEntry(bool income);
    void changePeriod();
    void print();

protected:
    void openRows() override;

private:
    QDate m_d1;
    QDate m_d2;
    QLabel* m_period;
};

// Opens the cash book on the period.
void ShowCashBook(const QDate& d1, const QDate& d2, QWidget* parent = nullptr);
