/*
 * Tests the main window's start-up: rights granted when there are no logins, commands run on empty
 * lists, the shop name in the caption, the login dialog, and starts that fail. ModalScript answers
 * the frm_Belep dialog through AnswerLogin, and ScriptedResponder answers message boxes and
 * records their texts. withUsers makes a folder with the administrator Anna and adds a restricted
 * user, Bela.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

#include "foundation/core/settings.h"
#include "main_window_fixture.h"
#include "scripted_responder.h"
#include "support/find_child.h"
#include "support/modal_script.h"

namespace {

// Answers the next login dialog: each attempt types a name and a password and presses
// OK; when the dialog is still open afterwards the script leaves it as "Mégsem" does.
void AnswerLogin(ModalScript& windows, std::vector<std::pair<QString, QString>> attempts)
{
    // The attempts are captured by value, so the list lives on after AnswerLogin returns.
    windows.on("frm_Belep", [attempts](QWidget* dialog) {
        for (const auto& [name, password] : attempts) {
            // For {{"anna","kulcs"},{"Anna","kulcs"}}, the first OK is rejected and the dialog
            // stays open. The second is accepted, and the loop ends at the next check.
            if (!dialog->isVisible())
                break;
            Child<QLineEdit>(dialog, "edFelhasznalo")->setText(name);
            Child<QLineEdit>(dialog, "edJelszo")->setText(password);
            Child<QPushButton>(dialog, "btnOK")->click();
        }
    });
}

class MainStartupTest : public MainWindowTest {
protected:
    // createFolder with options must come first, because exec would otherwise create the folder
    // with default options.
    void withUsers()
    {
        NewFolderOptions options;
        options.adminName = QStringLiteral("Anna");
        options.adminPassword = QStringLiteral("kulcs");
        createFolder(options);
        // Bela gets sa False, nyomtathat 'I', and 'N' for the others, which is what the re-login
        // checks expect.
        exec(
            QStringLiteral("INSERT INTO pwd (felhasznalo,jelszo,sa,forgvisszanez,nyomtathat,torzsadat) "
                           "VALUES ('Bela','regi',False,'N','I','N');"));
    }
};

TEST_F(MainStartupTest, WithoutLoginsEveryRightIsGrantedAndReloginIsHidden)
{
    seedCustomers({{"Kovács János"}});
    Tfrm_Main& w = start();
    ASSERT_FALSE(w.startFailed());
    EXPECT_TRUE(Beall.sa && Beall.nyomtathat && Beall.torzsadat && Beall.forgvisszanez);
    EXPECT_FALSE(w.action("aBejelentkezik")->isVisible());
    EXPECT_FALSE(w.action("aBejelentkezik")->isEnabled());
    // A folder without a shop row starts all the same.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Morzsa V17.0.1.503: []"));
    EXPECT_EQ(w.statusPanel(2), QStringLiteral("sorrend: Ügyfél"));
    // The single seeded customer is both the count and the current row.
    EXPECT_EQ(w.statusPanel(0), QStringLiteral("1: 1"));
}

TEST_F(MainStartupTest, EmptyListsLeaveTheCustomerCommandsWithNothingToDo)
{
    Tfrm_Main& w = start();
    ScriptedResponder none;  // no password, no confirmation, no error
    std::vector<int> edited;
    // Only one of the commands may reach the customer editor, and it must pass -1 as the id.
    m_services->editCustomer = [&](int id, QWidget*) {
        edited.push_back(id);
        return -1;
    };
    m_services->showCustomerHistory = [](int, const QString&, QWidget*) { ADD_FAILURE() << "history of nobody"; };
    m_services->openUrl = [](const QUrl&) {
        ADD_FAILURE() << "map of nobody";
        return false;
    };
    EXPECT_EQ(w.statusPanel(0), QStringLiteral("0: 0"));
    for (const char* command : {"aTorol", "aTerkep1", "aKorabbi", "aSzerkeszt", "aFrissit", "aSzur", "aSorrendFordit"})
        w.runCommand(QString::fromLatin1(command));
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("x"));
    Child<QLineEdit>(&w, "edRendelesKeres")->setText(QStringLiteral("1"));
    EXPECT_EQ(edited, std::vector<int>({-1}));
    EXPECT_EQ(w.currentCustomerId(), -1);
}

TEST_F(MainStartupTest, ShopNameIsInTheCaption)
{
    exec(
        QStringLiteral("INSERT INTO tulajdonos (tulajdonos,telefon,irsz,varos,cim) "
                       "VALUES ('Kis ''Morzsa'' Büfé','1-234','1111','Budapest','Fő u. 1.');"));
    Tfrm_Main& w = start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Morzsa V17.0.1.503: [Kis 'Morzsa' Büfé]"));
    EXPECT_EQ(Beall.TulajCim, QStringLiteral("1111 Budapest, Fő u. 1."));
}

TEST_F(MainStartupTest, LoginPutsTheUserInForce)
{
    withUsers();
    ScriptedResponder dialogs;
    // One OK answers the error box after the first, rejected attempt.
    dialogs.ok();  // the first, wrong attempt
    ModalScript windows;
    AnswerLogin(windows, {{"anna", "kulcs"}, {"Anna", "kulcs"}});
    Tfrm_Main& w = start();
    EXPECT_EQ(windows.ran(), 1);
    ASSERT_FALSE(w.startFailed());
    EXPECT_EQ(dialogs.texts(), QStringList({"Érvénytelen felhasználó, vagy jelszó"}));
    EXPECT_EQ(w.statusPanel(4), QStringLiteral("felhasználó: Anna"));
    EXPECT_TRUE(w.action("aBejelentkezik")->isVisible());
    EXPECT_TRUE(w.action("aBejelentkezik")->isEnabled());
    EXPECT_TRUE(Beall.sa);

    // Logging in again as another user replaces rights and name; a cancel keeps them.
    AnswerLogin(windows, {{"Bela", "regi"}});
    w.runCommand("aBejelentkezik");
    EXPECT_EQ(w.statusPanel(4), QStringLiteral("felhasználó: Bela"));
    EXPECT_FALSE(Beall.sa);
    EXPECT_TRUE(Beall.nyomtathat);
    EXPECT_FALSE(Beall.torzsadat);
    // An empty attempt list leaves the dialog open, so the script cancels it.
    AnswerLogin(windows, {});
    w.runCommand("aBejelentkezik");
    EXPECT_EQ(w.statusPanel(4), QStringLiteral("felhasználó: Bela"));
    EXPECT_FALSE(Beall.sa);
}

TEST_F(MainStartupTest, FailedStartClosesTheWindowAfter200Ms)
{
    struct Case {
        const char* title;
        bool emptySettingsRow;
    };
    const Case cases[] = {{"login cancelled", false}, {"empty settings row asks for a login", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The first case's window is discarded before the second start.
        if (m_window) {
            m_window->close();
            m_window.reset();
        }
        // The folder is made once; the second case reuses it and only removes the beallit rows.
        if (!m_created)
            withUsers();
        if (c.emptySettingsRow)
            exec(QStringLiteral("DELETE FROM beallit;"));
        ModalScript windows;
        AnswerLogin(windows, {});
        QElapsedTimer clock;
        clock.start();
        Tfrm_Main& w = start();
        EXPECT_EQ(windows.ran(), 1);
        EXPECT_TRUE(w.startFailed());
        // The abort comes later than start() returns, so the spy can be made here. The elapsed
        // time is counted from before start.
        QSignalSpy aborted(&w, &Tfrm_Main::startAborted);
        ASSERT_TRUE(aborted.wait(3000));
        EXPECT_GE(clock.elapsed(), 200);
        // The window never became usable: commands do nothing.
        ScriptedResponder none;
        w.runCommand("aFelhasznalo");
    }
}

TEST_F(MainStartupTest, UsersTableWithoutRowsLetsNobodyIn)
{
    createFolder();
    // Logins are switched on, but the users table has no rows.
    exec(QStringLiteral("UPDATE beallit SET vanbelep = 'I';"));
    ScriptedResponder dialogs;
    // One OK answers the single error box.
    dialogs.ok();
    ModalScript windows;
    AnswerLogin(windows, {{"Anna", "kulcs"}});
    Tfrm_Main& w = start();
    EXPECT_TRUE(w.startFailed());
    EXPECT_EQ(dialogs.texts(), QStringList({"Érvénytelen felhasználó, vagy jelszó"}));
}

}  // namespace
