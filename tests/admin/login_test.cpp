/*
 * Drives the login dialog Tfrm_Belep, the Guarded step wrapper and CheckRight against a temporary
 * admin data folder. ScriptedResponder answers every message box and input prompt. Each dialog
 * test fills the two line edits through Press, clicks a button, and then reads three things: the
 * dialog result, the global Beall login state and the pwd table. Cases inside one test share that
 * folder, so a password that an earlier case upgrades or changes is what later cases meet.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "admin/rights_window.h"
#include "admin/tfrm_belep.h"
#include "admin/users.h"
#include "foundation/core/helpers.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/ui/guarded.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"

#include "admin_fixture.h"

namespace {

// Bela may look back and keep master data, not print.
class LoginTest : public AdminFolderTest {
protected:
    LoginTest() : AdminFolderTest("'I','N','I'") {}

    // Reads the raw jelszo column for one name, quoted with SqlQuoted, so a test can see whether
    // the row still holds plain text or already a hash.
    QString storedPassword(const QString& name) const
    {
        return QueryText("SELECT jelszo FROM pwd WHERE felhasznalo = " + SqlQuoted(name) + ";", {});
    }

    // Fills the dialog and presses a button; the dialog's result afterwards.
    static int Press(Tfrm_Belep& dialog, const QString& name, const QString& password, const char* button)
    {
        // Starting from -1 separates a click that only showed a message and left the dialog open
        // from Rejected, which is 0, and Accepted, which is 1.
        dialog.setResult(-1);
        Child<QLineEdit>(&dialog, "edFelhasznalo")->setText(name);
        Child<QLineEdit>(&dialog, "edJelszo")->setText(password);
        // The click runs the button's handler synchronously, so the result read on the next line
        // already reflects it.
        Child<QPushButton>(&dialog, button)->click();
        return dialog.result();
    }
};

TEST_F(LoginTest, OkChecksNameAndPasswordExactly)
{
    struct Case {
        const char* name;
        const char* password;
        bool accepted;
    };
    // Name and password are compared exactly, so each of these is refused: a lower-case name, a
    // capitalised password, a trailing space, an unknown user and two empty fields.
    const Case cases[] = {
        {"Anna", "kulcs", true},   {"anna", "kulcs", false}, {"Anna", "Kulcs", false}, {"Anna", "kulcs ", false},
        {"Senki", "kulcs", false}, {"", "", false},          {"Bela", "regi", true},   {"Bela", "REGI", false},
    };
    // Cases run in order on one folder. The accepted regi case hashes that account's plain
    // password, so the REGI attempt that follows is refused against the hash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured per case so a refusal can be shown to leave the logged-in name unchanged.
        const QString before = Beall.BelepettNev;
        Tfrm_Belep dialog;
        ScriptedResponder dialogs;
        // Only refusals queue an OK answer, because only they raise a message box.
        if (!c.accepted)
            dialogs.ok();
        const int result = Press(dialog, QString::fromUtf8(c.name), QString::fromUtf8(c.password), "btnOK");
        // A refusal leaves the -1 set by Press, which means the dialog neither accepted nor
        // closed.
        EXPECT_EQ(result, c.accepted ? int(QDialog::Accepted) : -1);
        if (c.accepted) {
            EXPECT_EQ(Beall.BelepettNev, QString::fromUtf8(c.name));
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList({"Érvénytelen felhasználó, vagy jelszó"}));
            EXPECT_EQ(Beall.BelepettNev, before);  // a refusal changes nobody
        }
    }
    // Bela's rights came from his row, and his plain password has become its hash.
    EXPECT_FALSE(Beall.sa);
    EXPECT_FALSE(Beall.nyomtathat);
    EXPECT_TRUE(Beall.torzsadat);
    EXPECT_TRUE(Beall.forgvisszanez);
    EXPECT_TRUE(IsPasswordHash(storedPassword("Bela")));
    // CheckLogin now compares against the stored hash and is still case-sensitive.
    EXPECT_TRUE(CheckLogin("Bela", "regi"));
    EXPECT_FALSE(CheckLogin("Bela", "REGI"));
}

TEST_F(LoginTest, PlainPasswordThatCannotBeUpgradedStillLogsIn)
{
    // The folder refuses every change of pwd, as a busy or read-only one would.
    QSqlQuery trigger(m_folder.db());
    // ASSERT stops the test if the trigger cannot be created, and prints the SQL error text.
    ASSERT_TRUE(
        trigger.exec("CREATE TRIGGER pwd_zarolva BEFORE UPDATE ON pwd "
                     "BEGIN SELECT RAISE(ABORT, 'database is locked'); END;"))
        << trigger.lastError().text().toStdString();

    Tfrm_Belep dialog;
    ScriptedResponder dialogs;
    EXPECT_EQ(Press(dialog, "Bela", "regi", "btnOK"), int(QDialog::Accepted));
    // The failed rewrite of the plain password raises no message, and the login still goes
    // through.
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(Beall.BelepettNev, QStringLiteral("Bela"));
    EXPECT_TRUE(Beall.torzsadat);
    EXPECT_EQ(storedPassword("Bela"), QStringLiteral("regi"));  // upgraded next time

    ASSERT_TRUE(trigger.exec("DROP TRIGGER pwd_zarolva;"));
    // With updates allowed again, CheckLogin accepts the plain password and also rewrites the row
    // as a hash.
    EXPECT_TRUE(CheckLogin("Bela", "regi"));
    EXPECT_TRUE(IsPasswordHash(storedPassword("Bela")));
}

// Guarded returns false and shows the error text once when the step throws, whether the step
// throws SqlError or std::runtime_error. A step that returns normally gives true.
TEST(GuardedStep, ErrorsAreShownAndStopTheStep)
{
    struct Case {
        const char* name;
        std::function<void()> step;
        QString shown;
    };
    const Case cases[] = {
        {"statement", [] { throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."), "SELECT 1;"); },
         QStringLiteral("Az adatbázis nincs megnyitva.")},
        // Hashing reports a missing crypto library this way.
        {"other error", [] { throw std::runtime_error("A jelszókezelő nem indítható."); },
         QStringLiteral("A jelszókezelő nem indítható.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResponder dialogs;
        dialogs.ok();
        EXPECT_FALSE(Guarded(nullptr, c.step));
        // Only the message reaches the user; the SQL statement carried by SqlError is not part of
        // the shown text.
        EXPECT_EQ(dialogs.texts(), QStringList({c.shown}));
    }
    // No answer is queued, because the non-throwing step must raise no message.
    ScriptedResponder none;
    EXPECT_TRUE(Guarded(nullptr, [] {}));
}

TEST_F(LoginTest, TypedTextIsLimitedToTenCharacters)
{
    Tfrm_Belep dialog;
    // Both fields accept at most ten characters, and the password field is masked.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edFelhasznalo")->maxLength(), 10);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edJelszo")->maxLength(), 10);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edJelszo")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Belépés azonosítás"));
}

TEST_F(LoginTest, NewPasswordAfterAValidCheck)
{
    struct Case {
        const char* title;
        const char* password;  // typed in the dialog
        std::vector<QVariant> inputs;  // answers to the two prompts; invalid = cancel
        QStringList kinds;
        QString lastText;
        const char* nowValid;  // the password that works afterwards
    };
    // Cases share one account row and run in order. The changed case sets Tavasz2024, which the
    // cut-to-ten case then types as its current password; that password is exactly ten characters
    // long.
    const Case cases[] = {
        {"wrong password", "rossz", {}, {"error"}, "Érvénytelen felhasználó, vagy jelszó", "kulcs"},
        {"first prompt cancelled", "kulcs", {QVariant()}, {"inputtext"}, "Add meg az új jelszót", "kulcs"},
        {"second prompt cancelled",
         "kulcs",
         {"uj1", QVariant()},
         {"inputtext", "inputtext"},
         "Add újra az új jelszót",
         "kulcs"},
        {"different texts",
         "kulcs",
         {"uj1", "uj2"},
         {"inputtext", "inputtext", "error"},
         "A megadott jelszavak nem egyezőek",
         "kulcs"},
        {"empty new password", "kulcs", {"", ""}, {"inputtext", "inputtext", "error"}, "Hiányos adat megadás", "kulcs"},
        {"changed",
         "kulcs",
         {"Tavasz2024", "Tavasz2024"},
         {"inputtext", "inputtext", "info"},
         "Jelszó változtatás kész.",
         "Tavasz2024"},
        // Longer than ten characters: its first ten become the password.
        {"cut to ten",
         "Tavasz2024",
         {"abcdefghijKLM", "abcdefghijKLM"},
         {"inputtext", "inputtext", "info"},
         "Jelszó változtatás kész.",
         "abcdefghij"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Tfrm_Belep dialog;
        ScriptedResponder dialogs;
        // input.isValid() becomes the accepted flag of the scripted prompt, so an empty QVariant
        // answers as a cancelled prompt.
        for (const QVariant& input : c.inputs)
            dialogs.answer("inputtext", input.isValid(), input);
        // An OK is queued only when the sequence ends in an error or info box; cancelled prompts
        // end without any message.
        if (c.kinds.last() == QLatin1String("error") || c.kinds.last() == QLatin1String("info"))
            dialogs.ok();
        const int result = Press(dialog, "Anna", QString::fromUtf8(c.password), "btnUjJelszo");
        EXPECT_EQ(result, -1);  // the dialog stays open
        EXPECT_EQ(dialogs.kinds(), c.kinds);
        EXPECT_EQ(dialogs.last().text, c.lastText);
        // The prompt title is checked only where the prompts were reached; a wrong password stops
        // at the error box.
        if (c.kinds.first() == QLatin1String("inputtext")) {
            EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("Jelszó megadása"));
        }
        // After every case nowValid logs in. This proves that each failed or cancelled change left
        // the previous password working, that a completed change took effect, and that the row
        // stays hashed throughout.
        EXPECT_TRUE(CheckLogin("Anna", QString::fromUtf8(c.nowValid)));
        EXPECT_TRUE(IsPasswordHash(storedPassword("Anna")));
    }
}

TEST_F(LoginTest, CheckedUserStaysInForceWhenTheDialogIsCancelled)
{
    Tfrm_Belep dialog;
    ScriptedResponder dialogs;
    // The first new-password prompt is cancelled, so no password is changed, but the name and
    // password check has already run.
    dialogs.answer("inputtext", false);
    Press(dialog, "Bela", "regi", "btnUjJelszo");
    Child<QPushButton>(&dialog, "btnMegsem")->click();
    // Although the dialog is rejected, the checked user and the rights read for that user stay in
    // Beall.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_EQ(Beall.BelepettNev, QStringLiteral("Bela"));
    EXPECT_TRUE(Beall.torzsadat);
}

TEST_F(LoginTest, MissingRightIsRefusedWithTheMessage)
{
    struct Case {
        Right right;
        bool* flag;
    };
    const Case cases[] = {{Right::Sa, &Beall.sa},
                          {Right::Nyomtathat, &Beall.nyomtathat},
                          {Right::Torzsadat, &Beall.torzsadat},
                          {Right::Forgvisszanez, &Beall.forgvisszanez}};
    // For each right, all rights are granted and only that flag in Beall is cleared; then all four
    // are asked. Only the cleared one fails, with the message: with Sa cleared, Sa gives false and
    // the other three give true.
    for (const Case& c : cases) {
        GrantAllRights();
        *c.flag = false;
        for (const Case& other : cases) {
            ScriptedResponder dialogs;
            if (other.right == c.right)
                dialogs.ok();
            EXPECT_EQ(CheckRight(other.right), other.right != c.right);
            if (other.right == c.right) {
                EXPECT_EQ(dialogs.texts(), QStringList({"Nincs jogosultság a művelethez."}));
            }
        }
        ScriptedResponder none;
        // Right::None passes without a message even while one right is missing.
        EXPECT_TRUE(CheckRight(Right::None));
    }
}

}  // namespace
