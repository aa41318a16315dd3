// The maintenance program's window: the folder it starts with, the list choice, and the
// two operations run from its buttons.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "find_child.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "maintenance/tfrm_upd_main.h"
#include "maintenance_fixture.h"
#include "scripted_responder.h"

namespace {

class UpdWindowTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder; the settings file itself is shared through
    // Settings().
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QTemporaryDir m_dir;
};

TEST_F(UpdWindowTest, StartFolderFollowsTheSettingsFile)
{
    IniFile& ini = Settings();
    // With no entries in the settings file, the start folder is the Data folder under
    // ConfigFolder().
    EXPECT_EQ(Tfrm_Upd_Main::StartFolder(), ConfigFolder() + QStringLiteral("/Data"));
    // A list entry is written as "name;folder;"; the folder part of ConStr1 becomes the start
    // folder.
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("Éles;/srv/morzsa/eles;"));
    EXPECT_EQ(Tfrm_Upd_Main::StartFolder(), QStringLiteral("/srv/morzsa/eles"));
    // Database/Path takes precedence over the list entry once both are set.
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Path"), QStringLiteral("/srv/regi"));
    EXPECT_EQ(Tfrm_Upd_Main::StartFolder(), QStringLiteral("/srv/regi"));
    // A new window's folder edit starts at StartFolder().
    Tfrm_Upd_Main window;
    EXPECT_EQ(window.folder(), QStringLiteral("/srv/regi"));
}

TEST_F(UpdWindowTest, LaidOutAsTheOperatorKnowsIt)
{
    Tfrm_Upd_Main window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Morzsa adatbázis karbantartás V17.0.0.503"));
    const std::pair<const char*, const char*> buttons[] = {{"btnTalloz", "..."},
                                                           {"btnKarbantartas", "Karbantartás"},
                                                           {"btnVerziovaltas", "Verzióváltás"},
                                                           {"btnValaszt", "Választ"},
                                                           {"btnBezaras", "Bezárás"}};
    // Each button is found by object name and checked for its exact caption.
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(Child<QPushButton>(&window, QLatin1String(name))->text(), QString::fromUtf8(caption));
    QLabel* notice = Child<QLabel>(&window, QStringLiteral("lblFigyelem"));
    EXPECT_TRUE(notice->font().bold());
    EXPECT_EQ(notice->text(), QStringLiteral("Windows Vista, vagy Windows7 használatakor a karbantartó programot\n"
                                             "futtassa RENDSZERGAZDA jogokkal!"));
    QPlainTextEdit* help = Child<QPlainTextEdit>(&window, QStringLiteral("memLepesek"));
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_TRUE(QFontInfo(help->font()).fixedPitch());
    const QStringList lines = help->toPlainText().split(QLatin1Char('\n'));
    // Exactly ten lines, with the heading first and a blank second line.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Lépések, ha új verziót kíván telepíteni:"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[8], QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se működjön a morzsa program."));
    window.show();
    const QSize size = window.size();
    // The resize has no effect, which shows the window has a fixed size.
    window.resize(size + QSize(100, 100));
    EXPECT_EQ(window.size(), size) << "fixed size";
}

TEST_F(UpdWindowTest, ChoiceFromTheDatabaseListPutsItsFolderIntoTheEdit)
{
    IniFile& ini = Settings();
    // Entries ConStr1 and ConStr3 with no ConStr2: the list still offers both, in that order.
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"),
                    QStringLiteral("Teszt;") + m_dir.path() + QLatin1Char(';'));
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr3"), QStringLiteral("Éles;/srv/eles;"));
    Tfrm_Upd_Main window;
    ScriptedResponder dialogs;
    // The first click picks item 1 (Éles); the second click is cancelled.
    dialogs.answer(QStringLiteral("choosedatabase"), true, 1).cancel();
    Child<QPushButton>(&window, QStringLiteral("btnValaszt"))->click();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Morzsa program adatbázis választás"));
    EXPECT_EQ(dialogs.last().items, QStringList({QStringLiteral("Teszt"), QStringLiteral("Éles")}));
    // The chosen entry's folder part goes into the edit.
    EXPECT_EQ(window.folder(), QStringLiteral("/srv/eles"));
    // Cancelled: the edit keeps its folder.
    Child<QPushButton>(&window, QStringLiteral("btnValaszt"))->click();
    EXPECT_EQ(window.folder(), QStringLiteral("/srv/eles"));
}

TEST_F(UpdWindowTest, VersionChangeFromTheButtonEndsWithAnEmptyStatusLine)
{
    const QString folder = m_dir.filePath(QStringLiteral("adat"));
    CreateDataFolder(folder, {});
    Tfrm_Upd_Main window;
    ScriptedResponder dialogs;
    // A trailing slash on the folder is accepted.
    window.setFolder(folder + QLatin1Char('/'));
    Child<QPushButton>(&window, QStringLiteral("btnVerziovaltas"))->click();
    // A successful run raises no dialog at all.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // When the run ends, the status line is empty, progress is back at 0 and the button is enabled
    // again.
    EXPECT_EQ(Child<QLabel>(&window, QStringLiteral("lblAllapot"))->text(), QString());
    EXPECT_EQ(Child<QProgressBar>(&window, QStringLiteral("pbHaladas"))->value(), 0);
    EXPECT_TRUE(Child<QPushButton>(&window, QStringLiteral("btnVerziovaltas"))->isEnabled());
    {
        const QSqlDatabase db = OpenEngine(folder, QStringLiteral("upd-window"));
        // A current-version folder gains the old kedvkaja column from the run.
        EXPECT_TRUE(Structure(db)[QStringLiteral("beallit")].contains(QStringLiteral("kedvkaja CHAR(10)")));
    }
    CloseEngine(QStringLiteral("upd-window"));

    // A folder that is not there: the one error box, nothing else.
    dialogs.ok();
    window.setFolder(m_dir.filePath(QStringLiteral("nincs")));
    // The other button, on a missing folder, raises exactly one error box with this message.
    Child<QPushButton>(&window, QStringLiteral("btnKarbantartas"))->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Nem létező adatbázis mappa."));
}

}  // namespace
