#pragma once
#include "couriers/courier_register.h"
#include "foundation/ui/window_base.h"

class QCheckBox;
class QLineEdit;

// The editor "Futár, alkalmazott adatainak szerkesztése" of a new row (the code can be
// typed) or of an existing one (the code is read-only).
class Tfrm_Futar : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Futar(const CourierRecord& courier, bool isNew, QWidget* parent = nullptr);
    QString savedCode() const { return m_saved; }

protected:
    void okClicked() override;

private:
    bool m_isNew;
    QString m_saved;
    QLineEdit* m_futar;
    QLineEdit* m_nev;
    QLineEdit* m_megjegyzes;
    QLineEdit* m_irsz;
    QLineEdit* m_varos;
    QLineEdit* m_cim;
    QLineEdit* m_telefon;
    QLineEdit* m_rendszam;
    QLineEdit* m_beosztas;
    QCheckBox* m_ofutar;
};
