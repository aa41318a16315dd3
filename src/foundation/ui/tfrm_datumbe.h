/*
 * Declares the single-date dialog: date() reads the picker, and picker() gives direct access to
 * it.
 */
#pragma once
#include <QDate>

#include "foundation/ui/window_base.h"

class QDateEdit;

// Date dialog: one date picker.
class Tfrm_Datumbe : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Datumbe(const QDate& date, const QString& title = QString(), QWidget* parent = nullptr);

    QDate date() const;
    QDateEdit* picker() const { return m_picker; }

private:
    QDateEdit* m_picker;
};
