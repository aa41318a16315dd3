/*
 * Dialog with one date picker. It opens on the given date, or on Clock::Today() when that date is
 * invalid, and date() reads the picker.
 */
#include "foundation/ui/tfrm_datumbe.h"

#include <QDateEdit>
#include <QVBoxLayout>

#include "foundation/core/clock.h"

Tfrm_Datumbe::Tfrm_Datumbe(const QDate& date, const QString& title, QWidget* parent)
    : MorzsaDialog("frm_Datumbe", Placement::Pos, EnterKey::Ok, parent)
{
    // An empty title falls back to the standard caption.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Dátum megadása") : title);
    auto* layout = new QVBoxLayout(this);
    m_picker = new QDateEdit(this);
    m_picker->setObjectName("dtpDatum");
    m_picker->setCalendarPopup(true);
    m_picker->setDate(date.isValid() ? date : Clock::Today());
    m_picker->setMinimumWidth(AverageCharWidth(font()) * 20);
    layout->addWidget(m_picker);
    layout->addLayout(createOkCancel());
    m_picker->setFocus();
}

QDate Tfrm_Datumbe::date() const
{
    return m_picker->date();
}
