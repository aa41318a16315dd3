#pragma once
#include "foundation/ui/window_base.h"

class QLineEdit;
class QPushButton;

// The login dialog "Belépés azonosítás". A successful check puts the user's rights into
// force at once, also when the dialog is left with "Mégsem" afterwards.
class Tfrm_Belep : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Belep(QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* newPasswordButton() const { return m_newPassword; }

protected:
    void okClicked() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_password;
    QPushButton* m_newPassword;

    bool check();
    void changePassword();
};

// Shows the login dialog; true when a user was accepted with "OK".
bool Login(QWidget* parent = nullptr);
