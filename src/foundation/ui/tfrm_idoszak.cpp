/*
 * Dialog for a date range: two pickers in an "Időszak" group, plus four buttons that overwrite
 * both pickers with a range computed from Clock::Today(). Each button goes through setPeriod, and
 * from() and to() just read the pickers. The result is therefore whatever was last typed or filled
 * in.
 */
#include "foundation/ui/tfrm_idoszak.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/core/clock.h"

namespace {
// Builds one picker. An invalid date opens it on today, and its width fits about 16 average
// characters of the parent's font.
QDateEdit* MakePicker(const QString& name, const QDate& date, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDate(date.isValid() ? date : Clock::Today());
    picker->setMinimumWidth(AverageCharWidth(parent->font()) * 16);
    return picker;
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter walks past the interval buttons on its way to OK (Space presses them): a
    // keyboard user confirming the dates must not have them replaced on the way.
    button->setAutoDefault(false);
    return button;
}
}  // namespace

Tfrm_Idoszak::Tfrm_Idoszak(const QDate& from, const QDate& to, const QString& title, QWidget* parent)
    : MorzsaDialog("frm_Idoszak", Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Időszak megadása") : title);
    auto* layout = new QVBoxLayout(this);

    auto* period = new QGroupBox("Időszak", this);
    period->setObjectName("gbIdoszak");
    auto* periodLayout = new QHBoxLayout(period);
    m_from = MakePicker("dtpTol", from, period);
    m_to = MakePicker("dtpIg", to, period);
    periodLayout->addWidget(m_from);
    periodLayout->addWidget(new QLabel("-", period));
    periodLayout->addWidget(m_to);
    layout->addWidget(period);

    auto* interval = new QGroupBox("Intervallum", this);
    interval->setObjectName("gbIntervallum");
    auto* intervalLayout = new QGridLayout(interval);
    m_thisWeek = MakeButton("btnEzAHet", "Ez a hét", interval);
    m_thisMonth = MakeButton("btnEzAHonap", "Ez a hónap", interval);
    m_lastMonth = MakeButton("btnMultHonap", "Múlt hónap", interval);
    m_thisYear = MakeButton("btnIden", "Idén", interval);
    intervalLayout->addWidget(m_thisWeek, 0, 0);
    intervalLayout->addWidget(m_thisMonth, 0, 1);
    intervalLayout->addWidget(m_lastMonth, 1, 0);
    intervalLayout->addWidget(m_thisYear, 1, 1);
    layout->addWidget(interval);
    layout->addLayout(createOkCancel());

    connect(m_thisWeek, &QPushButton::clicked, this, [this] {
        const QDate today = Clock::Today();
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so on a Wednesday (3) this goes back 2
        // days and on a Sunday back 6. The week ends six days after that Monday.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        setPeriod(monday, monday.addDays(6));
    });
    connect(m_thisMonth, &QPushButton::clicked, this, [this] {
        const QDate today = Clock::Today();
        const QDate first(today.year(), today.month(), 1);
        // One month after the first, less a day, is the month's last day: for a 30-day month, day
        // 30.
        setPeriod(first, first.addMonths(1).addDays(-1));
    });
    connect(m_lastMonth, &QPushButton::clicked, this, [this] {
        const QDate today = Clock::Today();
        const QDate firstOfThis(today.year(), today.month(), 1);
        // The range runs from the first of the previous month to the day before this month's
        // first. In January both ends fall in the previous year's December.
        setPeriod(firstOfThis.addMonths(-1), firstOfThis.addDays(-1));
    });
    connect(m_thisYear, &QPushButton::clicked, this, [this] {
        const int year = Clock::Today().year();
        setPeriod(QDate(year, 1, 1), QDate(year, 12, 31));
    });
    // Focus starts on the from-picker, the first field that Enter walks from.
    m_from->setFocus();
}

void Tfrm_Idoszak::setPeriod(const QDate& from, const QDate& to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

QDate Tfrm_Idoszak::from() const
{
    return m_from->date();
}

QDate Tfrm_Idoszak::to() const
{
    return m_to->date();
}
