/*
 * Edits one user row. The constructor fills the name, two masked password fields and four rights
 * boxes from the given PwdUser. okClicked checks the passwords and builds a fresh PwdUser from the
 * widgets. It then saves that with SaveUser, passing the old name and the typed password, and
 * accepts only when the save succeeded. savedName returns the name field so the list can select
 * the saved row. The rights torzsadat, nyomtathat and forgvisszanez are text flags "I"/"N", while
 * sa is a bool.
 */
#include "admin/tfrm_felhasznalo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/engine/sql_error.h"
#include "foundation/ui/messages.h"

namespace {
// Writes the same "I"/"N" flags that the constructor reads back by comparing with "I".
QString Flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("I") : QStringLiteral("N");
}
}  // namespace

Tfrm_Felhasznalo::Tfrm_Felhasznalo(const QString& oldName, const PwdUser& user, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Felhasznalo"), Placement::Pos, EnterKey::NextField, parent),
      m_oldName(oldName)
{
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));

    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(kUserTextLength);
        return e;
    };
    const auto box = [this](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_name = edit("edFelhasznalo");
    m_name->setText(user.felhasznalo);
    m_password = edit("edJelszo");
    SetPasswordMask(m_password, QLatin1Char('*'));
    m_again = edit("edJelszo2");
    SetPasswordMask(m_again, QLatin1Char('*'));
    // Only an existing user (non-empty oldName) gets the "(változatlan)" hint, because only there
    // do empty fields keep the stored password.
    if (!oldName.isEmpty()) {
        m_password->setPlaceholderText(QStringLiteral("(változatlan)"));
        m_again->setPlaceholderText(QStringLiteral("(változatlan)"));
    }
    m_sa = box("cbSa", QStringLiteral("Rendszergazda"));
    m_sa->setChecked(user.sa);
    m_torzsadat = box("cbTorzsadat", QStringLiteral("Törzsadattárakat szerkesztheti"));
    // Only an exact "I" ticks a box. A new user's empty forgvisszanez shows unticked, and on OK it
    // is saved as "N".
    m_torzsadat->setChecked(user.torzsadat == QLatin1String("I"));
    m_nyomtathat = box("cbNyomtathat", QStringLiteral("Listákat nyomtathat"));
    m_nyomtathat->setChecked(user.nyomtathat == QLatin1String("I"));
    m_forgvisszanez = box("cbForgvisszanez", QStringLiteral("Rendelést visszanézhet"));
    m_forgvisszanez->setChecked(user.forgvisszanez == QLatin1String("I"));

    auto* form = new QFormLayout;
    form->addRow(label("lblFelhasznalo", QStringLiteral("Felhasználó")), m_name);
    form->addRow(label("lblJelszo", QStringLiteral("Jelszó")), m_password);
    form->addRow(label("lblJelszo2", QStringLiteral("Jelszó még egyszer")), m_again);
    m_name->setMinimumWidth(AverageCharWidth(font()) * 18);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* b : {m_sa, m_torzsadat, m_nyomtathat, m_forgvisszanez})
        layout->addWidget(b);
    layout->addLayout(createOkCancel());
    okButton()->setDefault(false);
    m_name->setFocus();
}

void Tfrm_Felhasznalo::okClicked()
{
    const QString password = m_password->text();
    // An empty pair is refused only for a new user. An existing user with both fields empty gets
    // through, and SaveUser receives an empty password. If just one field is filled, for example
    // "abc" and "", the pair is not empty, so it fails the equality test below instead.
    if (password.isEmpty() && m_again->text().isEmpty() && m_oldName.isEmpty()) {
        ShowError(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    if (password != m_again->text()) {
        ShowError(QStringLiteral("Hibás jelszó megadás"), this);
        return;
    }
    PwdUser user;
    user.felhasznalo = m_name->text();
    user.sa = m_sa->isChecked();
    user.torzsadat = Flag(m_torzsadat);
    user.nyomtathat = Flag(m_nyomtathat);
    user.forgvisszanez = Flag(m_forgvisszanez);
    bool saved = false;
    // A false result and an SqlError lead to the same message and leave the dialog open. Other
    // exception types are not caught here.
    try {
        saved = SaveUser(m_oldName, user, password);
    } catch (const SqlError&) {
        // An empty or taken name: the row cannot be posted.
        saved = false;
    }
    if (!saved) {
        ShowError(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    accept();
}

// After OK this is the name as it was saved. The caller uses it to reselect the row.
QString Tfrm_Felhasznalo::savedName() const
{
    return m_name->text();
}
