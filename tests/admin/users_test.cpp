/*
 * Exercises the user editor dialog, the user list window and the pwd helpers on an AdminFolderTest
 * folder that starts with the users Anna and Bela. Fill puts one EditorInput into the editor
 * fields and clicks OK. The editor's result stays at -1 when it refuses, and each refusal raises
 * one message box that ScriptedResponder answers and records. Outcomes are read back from pwd
 * through row and users, and passwords through CheckLogin and IsPasswordHash, because the stored
 * value is a hash.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "admin/tfrm_felhasznalo.h"
#include "admin/tfrm_felhasznalok.h"
#include "admin/users.h"
#include "foundation/core/helpers.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"

#include "admin_fixture.h"

namespace {

class UsersTest : public AdminFolderTest {
protected:
    UsersTest() : AdminFolderTest("'N','I','N'") {}

    // Builds name|sa|nyomtathat|torzsadat|forgvisszanez for one user, with sa cast to text. The
    // order differs from EditorInput, which has torzsadat before nyomtathat.
    QString row(const QString& name) const
    {
        return QueryText(
            "SELECT felhasznalo+'|'+CAST(sa AS CHAR(5))+'|'+nyomtathat+'|'+torzsadat+'|'+forgvisszanez "
            "FROM pwd WHERE felhasznalo = " +
                SqlQuoted(name) + ";",
            {});
    }
    int users() const { return QueryInt("SELECT COUNT(*) FROM pwd;", -1); }
};

struct EditorInput {
    const char* name;
    const char* password;
    const char* again;
    // For example, {Bela, true, true, false, true} is read back as "Bela|1|N|I|I", because row
    // lists nyomtathat before torzsadat.
    bool sa, torzsadat, nyomtathat, forgvisszanez;
};

int Fill(Tfrm_Felhasznalo& editor, const EditorInput& in)
{
    // A refused click leaves the result untouched, so -1 shows the dialog did not close.
    editor.setResult(-1);
    Child<QLineEdit>(&editor, "edFelhasznalo")->setText(QString::fromUtf8(in.name));
    Child<QLineEdit>(&editor, "edJelszo")->setText(QString::fromUtf8(in.password));
    Child<QLineEdit>(&editor, "edJelszo2")->setText(QString::fromUtf8(in.again));
    Child<QCheckBox>(&editor, "cbSa")->setChecked(in.sa);
    Child<QCheckBox>(&editor, "cbTorzsadat")->setChecked(in.torzsadat);
    Child<QCheckBox>(&editor, "cbNyomtathat")->setChecked(in.nyomtathat);
    Child<QCheckBox>(&editor, "cbForgvisszanez")->setChecked(in.forgvisszanez);
    Child<QPushButton>(&editor, "btnOK")->click();
    return editor.result();
}

TEST_F(UsersTest, EditorRefusesIncompleteDataAndSavesHashes)
{
    struct Case {
        const char* title;
        const char* oldName;  // empty: a new user
        EditorInput input;
        const char* error;  // null: saved
    };
    const Case cases[] = {
        {"new without password", "", {"Cili", "", "", false, false, false, false}, "Hiányos adat megadás"},
        {"passwords differ", "", {"Cili", "abc", "abd", false, false, false, false}, "Hibás jelszó megadás"},
        {"no name", "", {"", "abc", "abc", false, false, false, false}, "Hiányos adat megadás"},
        {"name taken", "", {"Anna", "abc", "abc", false, false, false, false}, "Hiányos adat megadás"},
        {"new user", "", {"Cili", "abc", "abc", false, true, true, false}, nullptr},
        // Same name in other case is another user: names count with their case.
        {"other case", "", {"cili", "xyz", "xyz", true, false, false, true}, nullptr},
        {"edit keeps the password", "Bela", {"Bela", "", "", true, true, false, true}, nullptr},
        {"one password field only", "Bela", {"Bela", "uj", "", true, true, false, true}, "Hibás jelszó megadás"},
        {"rename onto another", "Bela", {"Anna", "", "", false, false, false, false}, "Hiányos adat megadás"},
    };
    // The cases share one folder and run in order: "other case" relies on Cili from the case
    // before, and the later Bela cases see the earlier edit of Bela.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const int before = users();
        // Only the name is filled in, so an edit starts from a nearly empty row.
        PwdUser user;
        user.felhasznalo = QString::fromUtf8(c.oldName);
        Tfrm_Felhasznalo editor(QString::fromUtf8(c.oldName), user);
        ScriptedResponder dialogs;
        // An OK is queued only when a refusal message is expected.
        if (c.error)
            dialogs.ok();
        const int result = Fill(editor, c.input);
        if (c.error) {
            EXPECT_EQ(result, -1);  // the editor stays open
            EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(c.error)}));
            EXPECT_EQ(users(), before);
        } else {
            EXPECT_EQ(result, int(QDialog::Accepted));
            // An empty oldName means a new user and adds one row, while an edit adds none.
            EXPECT_EQ(users(), before + (*c.oldName ? 0 : 1));
        }
    }
    EXPECT_EQ(row("Cili"), QStringLiteral("Cili|0|I|I|N"));
    EXPECT_EQ(row("cili"), QStringLiteral("cili|1|N|N|I"));
    EXPECT_EQ(row("Bela"), QStringLiteral("Bela|1|N|I|I"));
    // The login check passes with the right password and fails with another user's, so Cili and
    // cili have separate hashes.
    EXPECT_TRUE(CheckLogin("Cili", "abc"));
    EXPECT_FALSE(CheckLogin("Cili", "xyz"));
    EXPECT_TRUE(CheckLogin("Bela", "regi"));  // unchanged, still accepted
    const QString cili = QueryText("SELECT jelszo FROM pwd WHERE felhasznalo = 'Cili';", {});
    // The stored password is a hash, not the typed "abc".
    EXPECT_TRUE(IsPasswordHash(cili));
}

TEST_F(UsersTest, EditorShowsTheRowButNeverThePassword)
{
    // ReadUsers returns Anna first, so index 1 is Bela.
    const std::vector<PwdUser> all = ReadUsers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].felhasznalo, QStringLiteral("Anna"));
    Tfrm_Felhasznalo editor(all[1].felhasznalo, all[1]);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Felhasználó adatainak szerkesztése"));
    EXPECT_EQ(Child<QLineEdit>(&editor, "edFelhasznalo")->text(), QStringLiteral("Bela"));
    // Both password fields start empty, even though the row has a stored hash.
    EXPECT_TRUE(Child<QLineEdit>(&editor, "edJelszo")->text().isEmpty());
    EXPECT_TRUE(Child<QLineEdit>(&editor, "edJelszo2")->text().isEmpty());
    EXPECT_EQ(Child<QLineEdit>(&editor, "edJelszo")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Child<QLineEdit>(&editor, "edJelszo")->maxLength(), 10);
    EXPECT_FALSE(Child<QCheckBox>(&editor, "cbSa")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&editor, "cbNyomtathat")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&editor, "cbTorzsadat")->isChecked());
}

TEST_F(UsersTest, WindowListsUsersByNameAndDeletesAfterConfirmation)
{
    Tfrm_Felhasznalok window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Felhasználók adatai"));
    QAbstractItemModel* model = Child<QTableView>(&window, "grdFelhasznalok")->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("rendszergazda"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("törzsadat szerk."));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Anna"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Bela"));
    // Granted rights: Anna all, Bela only printing.
    const int granted = Qt::UserRole + 1;
    EXPECT_EQ(model->index(0, 1).data(granted), QVariant(true));
    EXPECT_EQ(model->index(1, 1).data(granted), QVariant(false));
    EXPECT_EQ(model->index(1, 2).data(granted), QVariant(true));
    EXPECT_EQ(model->index(1, 3).data(granted), QVariant(false));
    // The status shows the row count, then the 1-based current row: "2: 1" here, "2: 2" after
    // moving to row 1, and "1: 1" after the delete.
    EXPECT_EQ(window.statusText(), QStringLiteral("2: 1"));

    window.setCurrentRow(1);
    EXPECT_EQ(window.statusText(), QStringLiteral("2: 2"));
    {
        ScriptedResponder dialogs;
        dialogs.no();
        // deleteUser asks first, and the "no" leaves both rows in place.
        window.deleteUser();
        EXPECT_EQ(dialogs.texts(), QStringList({"Valóban töröljem a sort?"}));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Megerősítés"));
        EXPECT_EQ(users(), 2);
    }
    {
        ScriptedResponder dialogs;
        dialogs.yes();
        // After the "yes", the row is removed from pwd and from the grid model.
        window.deleteUser();
        EXPECT_EQ(users(), 1);
        EXPECT_EQ(model->rowCount(), 1);
        EXPECT_EQ(window.statusText(), QStringLiteral("1: 1"));
    }
}

}  // namespace
