#pragma once
#include <QDate>

#include "foundation/ui/window_base.h"

class QDateEdit;
class QGroupBox;
class QPushButton;

// Period dialog: from and to pickers and four buttons that fill both from today's date.
// The pickers are returned as they are; a from-date after the to-date is the caller's
// business.
class Tfrm_Idoszak : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Idoszak(const QDate& from, const QDate& to, const QString& title = QString(), QWidget* parent = nullptr);

    QDate from() const;
    QDate to() const;
    QDateEdit* fromPicker() const { return m_from; }
    QDateEdit* toPicker() const { return m_to; }
    QPushButton* thisWeekButton() const { return m_thisWeek; }
    QPushButton* thisMonthButton() const { return m_thisMonth; }
    QPushButton* lastMonthButton() const { return m_lastMonth; }
    QPushButton* thisYearButton() const { return m_thisYear; }

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    QPushButton* m_thisWeek;
    QPushButton* m_thisMonth;
    QPushButton* m_lastMonth;
    QPushButton* m_thisYear;

    void setPeriod(const QDate& from, const QDate& to);
};
