#pragma once
#include <QDate>

#include "foundation/ui/window_base.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

// "Bevét szerkesztése": a stock document's date and partner, with its number and booked
// flag shown. The caller stores what OK leaves here.
class Tfrm_BevetSzerkeszt : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_BevetSzerkeszt(const QDate& datum, const QString& ugyfel, int mozgaz, bool konyvelve, QWidget* parent = nullptr);

    QDate datum() const;
    QString ugyfel() const;
    QDateEdit* dateEdit() const { return m_datum; }
    QComboBox* partnerCombo() const { return m_ugyfel; }

private:
    QDateEdit* m_datum;
    QComboBox* m_ugyfel;
};

// Runs the dialog; true on OK with *datum and *ugyfel changed. A dialog responder is asked
// first (kind "frm_BevetSzerkeszt", value {date, partner}; an accepted answer may give a
// new {date, partner}).
bool EditDocumentHeader(QDate* datum, QString* ugyfel, int mozgaz, bool konyvelve, QWidget* parent = nullptr);
