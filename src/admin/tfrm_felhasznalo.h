#pragma once
#include "admin/users.h"
#include "foundation/ui/window_base.h"

class QCheckBox;
class QLineEdit;

// The editor "Felhasználó adatainak szerkesztése" of one user. OK saves the row at once;
// a stored password is never shown: with both password fields left empty an existing
// user keeps it.
class Tfrm_Felhasznalo : public MorzsaDialog {
    Q_OBJECT
public:
    // `oldName` empty: a new user.
    Tfrm_Felhasznalo(const QString& oldName, const PwdUser& user, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* againEdit() const { return m_again; }
    QCheckBox* saBox() const { return m_sa; }
    QCheckBox* torzsadatBox() const { return m_torzsadat; }
    QCheckBox* nyomtathatBox() const { return m_nyomtathat; }
    QCheckBox* forgvisszanezBox() const { return m_forgvisszanez; }

    QString savedName() const;

protected:
    void okClicked() override;

private:
    QString m_oldName;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_again;
    QCheckBox* m_sa;
    QCheckBox* m_torzsadat;
    QCheckBox* m_nyomtathat;
    QCheckBox* m_forgvisszanez;
};
