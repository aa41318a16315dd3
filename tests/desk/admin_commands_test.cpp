/*
 * Drives administrative commands of the main window through the MainWindowTest fixture. Modal
 * windows are handled by object name through ModalScript. Message dialogs are answered in order
 * through ScriptedResponder, which also records their kinds. Each test checks the dialogs that
 * came up and the state left behind: the Beall settings, the customer page shown, a written SQL
 * dump, a created zip, and the last-archive date in the settings file. Each test calls start()
 * before running commands, and ini values go in with setIni before start.
 */
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>

#include "foundation/core/codec.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "main_window_fixture.h"
#include "scripted_responder.h"
#include "support/modal_script.h"

namespace {

class MainAdminTest : public MainWindowTest {};

TEST_F(MainAdminTest, SettingsOkHidesTheCustomerGridAtOnce)
{
    Tfrm_Main& w = start();
    showActive();
    // Page 0 shows the customer grid; turning the setting off must switch to page 1 at once,
    // without restarting the window.
    ASSERT_EQ(w.customerPages()->currentIndex(), 0);
    ModalScript windows;
    windows.on("frm_Beallit", [](QWidget* dialog) {
        Child<QCheckBox>(dialog, "cbUgyfelLatszik")->setChecked(false);
        ScriptedResponder dialogs;
        dialogs.ok();
        Child<QPushButton>(dialog, "btnOK")->click();
        // The responder is created inside the dialog's script, so it only sees what the OK click
        // raises: exactly one warning, answered by ok().
        EXPECT_EQ(dialogs.kinds(), QStringList({"warning"}));
    });
    w.runCommand("aBeallit");
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_FALSE(Beall.UgyfelLatszik);
    EXPECT_EQ(w.customerPages()->currentIndex(), 1);
}

TEST_F(MainAdminTest, ClosingWithAutoMentesOffersTheDump)
{
    // Set before start(), so the window runs with automatic saving switched on when it is closed.
    setIni("Mentes", "AutoMentes", "1");
    start();
    const QString file = m_env.path("zaras.sql");
    {
        ScriptedResponder dialogs;
        dialogs.answer("file", true, file);
        m_window->close();
        EXPECT_EQ(dialogs.last().title, "Adatbázis biztonsági mentés");
        // The file dialog's proposed value is an SQL file in the config folder's Archiv subfolder;
        // the answer above replaces it with a path in m_env.
        EXPECT_EQ(dialogs.last().value.toString(), config() + "/Archiv/SQL20240315-100000.sql");
    }
    QFile dump(file);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The dump is decoded as Windows-1250 and must open with the beallit table's CREATE statement,
    // with CRLF line ends.
    EXPECT_TRUE(FromWin1250(dump.readAll()).startsWith("CREATE TABLE beallit(\r\n"));
}

TEST_F(MainAdminTest, DatabaseListArchivesTheChosenFolderAndTheListsComeBack)
{
    seedCustomers({{"Kovács János"}, {"Nagy Éva"}});
    Tfrm_Main& w = start();
    showActive();
    const QStringList before = customerNames();
    const QString zip = m_env.path("lista.zip");
    ModalScript windows;
    windows.on("frm_Adatbazisok", [&](QWidget* list) {
        ScriptedResponder dialogs;
        dialogs.ok().answer("file", true, zip);
        auto* archive = Child<QAction>(list, "aBiztMentes");
        EXPECT_TRUE(archive->isEnabled());
        archive->trigger();
        // Archiving first shows an error dialog, acknowledged by ok(), and only then asks for the
        // zip path, which the second queued answer supplies.
        EXPECT_EQ(dialogs.kinds(), QStringList({"error", "file"}));
        ModalScript::Close(list);
    });
    w.runCommand("aAdatbazis");
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_TRUE(QFile::exists(zip));
    // The connection was closed for the archive and the lists read again.
    EXPECT_EQ(customerNames(), before);
    // A successful archive also stores today's date under Archive/LastArchive in the settings
    // file.
    EXPECT_EQ(IniFile(SettingsFile()).readDate("Archive", "LastArchive"), kToday);
}

}  // namespace
