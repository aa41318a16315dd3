/*
 * Asks for a user name and password and checks them. OK and the "Új jelszó" button both run check
 * first. check passes the typed name and password to CheckLogin inside Guarded. OK accepts the
 * dialog only after a passing check. The password change asks twice for the new password and
 * stores it under the typed name with SetUserPassword. Login builds the dialog on the stack and
 * reports whether exec ended with Accepted.
 */
#include "admin/tfrm_belep.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/users.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/morzsa_picture.h"

Tfrm_Belep::Tfrm_Belep(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Belep"), Placement::Centered, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Belépés azonosítás"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgKep"));
    picture->setPixmap(MorzsaPicture(96));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edFelhasznalo"));
    // Both fields share the user text length, so neither can take more than a stored user field
    // holds.
    m_name->setMaxLength(kUserTextLength);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edJelszo"));
    m_password->setMaxLength(kUserTextLength);
    SetPasswordMask(m_password, QLatin1Char('*'));

    auto* nameLabel = new QLabel(QStringLiteral("Felhasználó"), this);
    nameLabel->setObjectName(QStringLiteral("lblFelhasznalo"));
    auto* passwordLabel = new QLabel(QStringLiteral("Jelszó"), this);
    passwordLabel->setObjectName(QStringLiteral("lblJelszo"));
    auto* fields = new QFormLayout;
    fields->addRow(nameLabel, m_name);
    fields->addRow(passwordLabel, m_password);
    // The name field is at least 18 average characters wide, and the password field in the same
    // form column widens with it.
    m_name->setMinimumWidth(AverageCharWidth(font()) * 18);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(fields, 1);

    // createOkCancel gives back the button row, so inserting at index 0 puts "Új jelszó" to the
    // left of OK and "Mégsem".
    QHBoxLayout* buttons = createOkCancel();
    m_newPassword = new QPushButton(QStringLiteral("Új jelszó"), this);
    m_newPassword->setObjectName(QStringLiteral("btnUjJelszo"));
    buttons->insertWidget(0, m_newPassword);
    connect(m_newPassword, &QPushButton::clicked, this, &Tfrm_Belep::changePassword);
    // Enter walks the fields; a focused button takes it itself.
    okButton()->setDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    m_name->setFocus();
}

// There are two ways to fail. If Guarded returns false, check returns false at once without its
// own message. If CheckLogin refuses, check shows "Érvénytelen felhasználó, vagy jelszó" and
// returns false.
bool Tfrm_Belep::check()
{
    bool accepted = false;
    if (!Guarded(this, [&] { accepted = CheckLogin(m_name->text(), m_password->text()); }))
        return false;
    if (accepted)
        return true;
    ShowError(QStringLiteral("Érvénytelen felhasználó, vagy jelszó"), this);
    return false;
}

void Tfrm_Belep::okClicked()
{
    if (check())
        accept();
}

// A password can only be changed for a name and current password that pass check. Cancelling
// either prompt stops silently. Equality is tested before emptiness, so two empty entries reach
// the "Hiányos adat megadás" error.
void Tfrm_Belep::changePassword()
{
    if (!check())
        return;
    QString first, second;
    if (!InputText(QStringLiteral("Jelszó megadása"), QStringLiteral("Add meg az új jelszót"), QString(), &first, this))
        return;
    if (!InputText(QStringLiteral("Megerősítés"), QStringLiteral("Add újra az új jelszót"), QString(), &second, this))
        return;
    if (first != second) {
        ShowError(QStringLiteral("A megadott jelszavak nem egyezőek"), this);
        return;
    }
    // An empty password would let anyone in under this name.
    if (first.isEmpty()) {
        ShowError(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    if (!Guarded(this, [&] { SetUserPassword(m_name->text(), first); }))
        return;
    ShowInfo(QStringLiteral("Jelszó változtatás kész."), this);
}

bool Login(QWidget* parent)
{
    // With no parent given, the active window owns the dialog so it opens over it.
    Tfrm_Belep dialog(parent ? parent : QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
