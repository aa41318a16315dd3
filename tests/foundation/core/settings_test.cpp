/*
 * Tests the startup settings code against a private settings folder and program folder. It covers
 * where the settings file is found, and how the database list is read, offered through a chooser
 * callback and written back. It also covers which keys and defaults LoadSettings and SaveSettings
 * move in and out of the global Beall, and that damaged files are refused without being written.
 * SettingsTest points MORZSA_CONFIG_DIR at its own folder and calls InitFolders before each test,
 * since the folder lookups depend on both. DataFolderSettings adds a hand-built database with
 * tulajdonos and beallit tables for the shop identity and settings-row tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "foundation/core/ini_file.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "support/test_environment.h"

namespace {

// A settings folder of our own through MORZSA_CONFIG_DIR beside a program folder of our
// own, a fresh TBeall, and a chooser that records what it was asked.
class SettingsTest : public ::testing::Test {
protected:
    // The variable is set before InitFolders, because the FolderRule test shows the settings
    // folder is chosen from it there. The program folder is created first since InitFolders
    // receives its path.
    void SetUp() override
    {
        ASSERT_TRUE(m_env.isValid());
        qputenv("MORZSA_CONFIG_DIR", config().toUtf8());
        QDir().mkpath(program());
        InitFolders(program());
    }
    // Closes the connection named by kConnectionName so no test starts with a database left open
    // by the previous one.
    void TearDown() override { CloseEngine(QString::fromLatin1(kConnectionName)); }

    QString config() const { return m_env.path(QStringLiteral("Config")); }
    QString program() const { return m_env.path(QStringLiteral("Program Files/Morzsa")); }

    // Replaces the settings file with exact bytes, then reloads the shared Settings() object so
    // later reads see the new content.
    void writeSettings(const QByteArray& bytes)
    {
        QDir().mkpath(config());
        QFile f(config() + QStringLiteral("/Morzsa.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        Settings().reload();
    }
    // Returns the raw file bytes, or empty when the file cannot be opened. Used to check encoding
    // and to prove nothing was written.
    QByteArray settingsBytes() const
    {
        QFile f(config() + QStringLiteral("/Morzsa.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Records the last call to the database chooser. answer is the index the callback returns; -1
    // cancels the start, as ACancelledChoiceFailsTheStart shows.
    struct Chooser {
        int calls = 0;
        QStringList names, entries;
        QString title;
        int answer = 0;
    } m_chooser;

    // The returned callback captures this, so it must not be used after the fixture is gone.
    DatabaseChooser chooser()
    {
        return [this](const QStringList& names, const QStringList& entries, const QString& title) {
            ++m_chooser.calls;
            m_chooser.names = names;
            m_chooser.entries = entries;
            m_chooser.title = title;
            return m_chooser.answer;
        };
    }

    TestEnvironment m_env;
};

}  // namespace

TEST_F(SettingsTest, FolderRule)
{
    EXPECT_EQ(ProgramFolder(), program());  // letter case kept
    EXPECT_EQ(ConfigFolder(), config());
    EXPECT_EQ(SettingsFile(), config() + QStringLiteral("/Morzsa.ini"));

    // A trailing '/' on the variable or on the program path is dropped, so both folders still
    // equal the bare paths.
    qputenv("MORZSA_CONFIG_DIR", (config() + QStringLiteral("/")).toUtf8());
    InitFolders(program() + QStringLiteral("/"));
    EXPECT_EQ(ProgramFolder(), program());
    EXPECT_EQ(ConfigFolder(), config());

    // Without the variable: the program folder when Morzsa.ini is there ...
    qunsetenv("MORZSA_CONFIG_DIR");
    QFile ini(program() + QStringLiteral("/Morzsa.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    // InitFolders is called again after each change, because the folder choice is made there
    // rather than on every lookup.
    InitFolders(program());
    EXPECT_EQ(ConfigFolder(), program());
    EXPECT_EQ(SettingsFile(), program() + QStringLiteral("/Morzsa.ini"));

    // ... else the shared data folder of the user's system.
    ASSERT_TRUE(QFile::remove(program() + QStringLiteral("/Morzsa.ini")));
    InitFolders(program());
    // With neither the variable nor an ini file in the program folder, the settings folder is a
    // Morzsa subfolder of the system's shared writable data location, written with '/' separators
    // only.
    EXPECT_EQ(ConfigFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morzsa"));
    EXPECT_FALSE(ConfigFolder().contains(QLatin1Char('\\')));
}

// Pointing the variable at another folder and calling InitFolders again keeps the same Settings()
// object but makes it read the file there. FontSize 8 therefore comes from the new file rather
// than the default of 9.
TEST_F(SettingsTest, TheSettingsObjectFollowsTheFolderRule)
{
    IniFile* before = &Settings();
    QDir().mkpath(program() + QStringLiteral("/other"));
    QFile f(program() + QStringLiteral("/other/Morzsa.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Screen]\r\nFontSize=8\r\n");
    f.close();
    qputenv("MORZSA_CONFIG_DIR", (program() + QStringLiteral("/other")).toUtf8());
    InitFolders(program());
    EXPECT_EQ(&Settings(), before);  // references taken earlier stay good
    EXPECT_EQ(Settings().readInteger(QStringLiteral("Screen"), QStringLiteral("FontSize"), 9), 8);
}

// With no settings file, the chooser is called once with two default entries, each "name;folder;"
// under the settings folder. Answer 1 picks the second folder. The Html folder is then created and
// recorded in Beall.HtmlUt.
TEST_F(SettingsTest, FirstStartOffersTheTwoDefaultFolders)
{
    m_chooser.answer = 1;
    ASSERT_TRUE(LoadSettings(chooser()));
    EXPECT_EQ(m_chooser.calls, 1);
    EXPECT_EQ(m_chooser.title, QString::fromUtf8("Morzsa program adatbázis választás"));
    EXPECT_EQ(m_chooser.names,
              QStringList({QString::fromUtf8("1. Teszt adatbázis"), QString::fromUtf8("2. Éles adatbázis")}));
    EXPECT_EQ(m_chooser.entries,
              QStringList({QString::fromUtf8("1. Teszt adatbázis;") + config() + QStringLiteral("/Data;"),
                           QString::fromUtf8("2. Éles adatbázis;") + config() + QStringLiteral("/Data_eles;")}));
    EXPECT_EQ(Beall.AdatUtvonal, config() + QStringLiteral("/Data_eles"));
    EXPECT_EQ(Beall.HtmlUt, config() + QStringLiteral("/Html"));
    EXPECT_TRUE(QFileInfo(config() + QStringLiteral("/Html")).isDir());

    // The list is on disk at once, in Windows-1250.
    EXPECT_TRUE(
        settingsBytes().contains(QByteArray("ConStr2=2. \xc9les adatb\xe1zis;") + config().toUtf8() + "/Data_eles;\r\n"));
    // Reading back through IniFile decodes the file to the original text, so the encoding
    // round-trips.
    IniFile disk(SettingsFile());
    EXPECT_EQ(disk.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")),
              QString::fromUtf8("1. Teszt adatbázis;") + config() + QStringLiteral("/Data;"));
}

// A chooser answer of -1 makes LoadSettings fail after exactly one call and leaves AdatUtvonal
// empty.
TEST_F(SettingsTest, ACancelledChoiceFailsTheStart)
{
    m_chooser.answer = -1;
    EXPECT_FALSE(LoadSettings(chooser()));
    EXPECT_EQ(m_chooser.calls, 1);
    EXPECT_TRUE(Beall.AdatUtvonal.isEmpty());
}

// An existing list is used as the file holds it. A lone ConStr1 is used without asking. Otherwise,
// the missing slots 1 and 2 are filled with the default names, and the list is offered to the
// chooser, whose answer indexes the names. For example, with ConStr3 alone, answer 2 picks /srv/3.
// Section and key names match in any letter case, gaps close up, and empty values are skipped. An
// old [database] path is used as the one folder.
TEST_F(SettingsTest, TheDatabaseListAsTheFileHoldsIt)
{
    const QString teszt = QString::fromUtf8("1. Teszt adatbázis");
    const QString eles = QString::fromUtf8("2. Éles adatbázis");
    struct Case {
        const char* what;
        QByteArray file;
        int answer;
        QStringList expectedNames;  // empty: the chooser is not called
        QString expectedFolder;
    } const cases[] = {
        {"ConStr1 alone", "[Adatbazis]\r\nConStr1=Bolt;/srv/bolt;\r\n", 0, {}, QStringLiteral("/srv/bolt")},
        {"ConStr3 alone",
         "[Adatbazis]\r\nConStr3=Harmadik;/srv/3;\r\n",
         2,
         {teszt, eles, QStringLiteral("Harmadik")},
         QStringLiteral("/srv/3")},
        {"gaps, ConStr2 kept",
         "[adatbazis]\r\nconstr2=Kettes;/srv/2;\r\nConStr7=Hetes;/srv/7;\r\nConStr9=\r\n",
         1,
         {teszt, QStringLiteral("Kettes"), QStringLiteral("Hetes")},
         QStringLiteral("/srv/2")},
        {"old single folder", "[database]\r\npath=/srv/regi\r\n", 0, {}, QStringLiteral("/srv/regi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.file);
        // The recorder is reset so each case's call count and names start empty.
        m_chooser = Chooser();
        m_chooser.answer = c.answer;
        ASSERT_TRUE(LoadSettings(chooser()));
        EXPECT_EQ(m_chooser.calls, c.expectedNames.isEmpty() ? 0 : 1);
        EXPECT_EQ(m_chooser.names, c.expectedNames);
        EXPECT_EQ(Beall.AdatUtvonal, c.expectedFolder);
    }
}

// A damaged line is skipped, and a whole ConStr2 alone still loads without the chooser or default
// entries. Otherwise LoadSettings fails without calling the chooser, changes no bytes, and returns
// a refusal naming the settings file. A folder in place of the file counts as unreadable.
TEST_F(SettingsTest, ADamagedOrUnreadableFileGetsNoDefaultEntries)
{
    const QByteArray nul(1, '\0');
    struct Case {
        const char* what;
        QByteArray file;  // empty: a folder stands in its place
        bool loads;
        QString folder;
    } const cases[] = {
        {"a damaged line, ConStr2 whole", "[Adatbazis]\r\nConStr1=Eles;/srv/el" + nul + "es;\r\nConStr2=Kettes;/srv/2;\r\n",
         true, QStringLiteral("/srv/2")},
        {"ConStr1 damaged, nothing else", "[Adatbazis]\r\nConStr1=Eles;/srv/el" + nul + "es;\r\n", false, {}},
        {"noise where the list was", QByteArray(300, '\0') + "\r\n[Screen]\r\nLeft=5\r\n", false, {}},
        {"cannot be read", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both a file and a folder left at the settings path by an earlier case are removed before
        // the next is set up.
        QFile::remove(SettingsFile());
        QDir(SettingsFile()).removeRecursively();
        // An empty file field means a directory is made at the settings path, so it cannot be read
        // as a file.
        if (c.file.isEmpty())
            ASSERT_TRUE(QDir().mkpath(SettingsFile()));
        else
            writeSettings(c.file);
        Settings().reload();
        m_chooser = Chooser();
        // Beall is reset so a folder left from a previous case cannot satisfy the folder check.
        Beall = TBeall();
        // refusal starts non-empty, so the check below shows LoadSettings clears it when it
        // succeeds.
        QString refusal = QStringLiteral("-");
        EXPECT_EQ(LoadSettings(chooser(), &refusal), c.loads);
        EXPECT_EQ(m_chooser.calls, 0);
        EXPECT_EQ(Beall.AdatUtvonal, c.folder);
        EXPECT_EQ(refusal.isEmpty(), c.loads) << refusal.toStdString();
        EXPECT_TRUE(c.loads || refusal.contains(SettingsFile())) << refusal.toStdString();
        // Nothing was written.
        if (!c.file.isEmpty()) {
            EXPECT_EQ(settingsBytes(), c.file);
        }
    }
    // The folder made for the last case is removed, leaving the settings path free.
    QDir(SettingsFile()).removeRecursively();
}

// An old [database] path is rewritten as ConStr1 with the label shown below, pointing at the same
// folder. The old key is removed, no ConStr2 is added, and the chooser is not asked.
TEST_F(SettingsTest, TheOldSingleFolderKeyBecomesConStr1)
{
    writeSettings("[Adatbazis]\r\n[database]\r\npath=/srv/regi\r\n");
    ASSERT_TRUE(LoadSettings(chooser()));
    IniFile disk(SettingsFile());
    EXPECT_EQ(disk.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")),
              QString::fromUtf8("1. Éles adatbázis;/srv/regi;"));
    EXPECT_FALSE(disk.valueExists(QStringLiteral("database"), QStringLiteral("path")));
    EXPECT_FALSE(disk.valueExists(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2")));
    EXPECT_EQ(m_chooser.calls, 0);
}

// The cases keep FontSize 8 and 10 and replace 7, 12 and non-numeric text with 9. CharCount is
// read as stored but never written. A changed value is not saved, the stored -2 stays, and when
// the file has no CharCount, saving does not add one.
TEST_F(SettingsTest, FontSizeIsCorrectedAndCharCountIsReadOnly)
{
    struct Case {
        const char* stored;
        int expected;
    } const cases[] = {{"12", 9}, {"7", 9}, {"8", 8}, {"10", 10}, {"nagy", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(QByteArray("[Adatbazis]\r\nConStr1=A;/a;\r\n[Screen]\r\nFontSize=") + c.stored +
                      "\r\n[Printers]\r\nCharCount=-2\r\n");
        ASSERT_TRUE(LoadSettings(chooser()));
        EXPECT_EQ(Beall.FontSize, c.expected);
        EXPECT_EQ(Beall.CharCount, -2);
    }

    Beall.CharCount = 6;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(IniFile(SettingsFile()).readString(QStringLiteral("Printers"), QStringLiteral("CharCount")),
              QStringLiteral("-2"));

    writeSettings("[Adatbazis]\r\nConStr1=A;/a;\r\n");
    ASSERT_TRUE(LoadSettings(chooser()));
    ASSERT_TRUE(SaveSettings());
    EXPECT_FALSE(IniFile(SettingsFile()).valueExists(QStringLiteral("Printers"), QStringLiteral("CharCount")));
}

TEST_F(SettingsTest, MissingKeysTakeTheirDefaults)
{
    // Only the database list is present, so every other field below must take its default.
    writeSettings("[Adatbazis]\r\nConStr1=A;/a;\r\n");
    ASSERT_TRUE(LoadSettings(chooser()));
    EXPECT_EQ(Beall.FormatFt, QStringLiteral("### ### ##0"));
    EXPECT_EQ(Beall.FormatDb, QStringLiteral("### ### ##0"));
    EXPECT_TRUE(Beall.ElobbNyomkep);
    EXPECT_TRUE(Beall.AutoMentes);
    EXPECT_EQ(Beall.Sorrend, QStringLiteral("cikkszam"));
    EXPECT_EQ(Beall.SarokAdatbazis, QString());
    EXPECT_FALSE(Beall.VanCikkszam);
    EXPECT_TRUE(Beall.Grafikus);
    EXPECT_TRUE(Beall.UgyfelLatszik);
    EXPECT_EQ(Beall.AlapVaros, QStringLiteral("Budapest"));
    EXPECT_EQ(Beall.NyomtatPld, 1);
    EXPECT_EQ(Beall.Balmargo, 0);
    EXPECT_EQ(Beall.Udvozlet, QString::fromUtf8("Köszönjük, hogy nálunk vásárolt"));
    EXPECT_FALSE(Beall.FutarUtanNyom);
    EXPECT_TRUE(Beall.TeljesKep);
    EXPECT_FALSE(Beall.ValasztLista);
    EXPECT_EQ(Beall.ScreenLeft, 10);
    EXPECT_EQ(Beall.ScreenTop, 10);
    EXPECT_EQ(Beall.ScreenWidth, 600);
    EXPECT_EQ(Beall.ScreenHeight, 500);
    EXPECT_EQ(Beall.FontSize, 9);
    EXPECT_FALSE(Beall.nw2 || Beall.nw3 || Beall.nw4);
    EXPECT_EQ(Beall.CharCount, 0);
}

// Saving writes exactly the listed keys in each section and keeps the unknown Sajat section and
// the database list as they were. Booleans are written as 1 and 0. Loading back restores every
// saved field.
TEST_F(SettingsTest, SavedSettingsLoadBackAndOnlyTheListedKeysAreWritten)
{
    writeSettings("[Adatbazis]\r\nConStr1=A;/a;\r\n[Alapertek]\r\nHtmlUt=/srv/html\r\n[Sajat]\r\nx=1\r\n");
    ASSERT_TRUE(LoadSettings(chooser()));
    EXPECT_EQ(Beall.HtmlUt, QStringLiteral("/srv/html"));

    Beall.FormatFt = QStringLiteral("### ##0.00");
    Beall.FormatDb = QStringLiteral("0.0");
    Beall.ElobbNyomkep = false;
    Beall.AutoMentes = false;
    Beall.Sorrend = QStringLiteral("cikkszam_nev");
    Beall.SarokAdatbazis = QStringLiteral("/srv/sarok");
    Beall.VanCikkszam = true;
    Beall.Grafikus = false;
    Beall.HtmlUt = QStringLiteral("/srv/html2");
    Beall.UgyfelLatszik = false;
    Beall.AlapVaros = QString::fromUtf8("Győr");
    Beall.NyomtatPld = 3;
    Beall.Balmargo = 7;
    Beall.Udvozlet = QString::fromUtf8("Jó étvágyat!");
    Beall.FutarUtanNyom = true;
    Beall.TeljesKep = false;
    Beall.FontSize = 10;
    Beall.ValasztLista = true;
    Beall.ScreenLeft = 11;
    Beall.ScreenTop = 12;
    Beall.ScreenWidth = 1024;
    Beall.ScreenHeight = 700;
    Beall.nw2 = true;
    Beall.nw3 = false;
    Beall.nw4 = true;
    const TBeall saved = Beall;
    ASSERT_TRUE(SaveSettings());

    IniFile disk(SettingsFile());
    struct Section {
        const char* name;
        QStringList keys;
    } const sections[] = {
        {"Adatbazis", {QStringLiteral("ConStr1")}},
        {"Alapertek",
         {QStringLiteral("HtmlUt"), QStringLiteral("UgyfelLatszik"), QStringLiteral("AlapVaros"),
          QStringLiteral("NyomtatPld"), QStringLiteral("Balmargo"), QStringLiteral("Udvozlet"),
          QStringLiteral("FutarUtanNyom"), QStringLiteral("ValasztLista")}},
        {"Sajat", {QStringLiteral("x")}},
        {"Format", {QStringLiteral("FormatFt"), QStringLiteral("FormatDb")}},
        {"Nyomtatas", {QStringLiteral("ElobbNyomkep"), QStringLiteral("Grafikus")}},
        {"Mentes", {QStringLiteral("AutoMentes")}},
        {"CikkValaszt", {QStringLiteral("Sorrend")}},
        {"Sarok", {QStringLiteral("SarokAdatbazis")}},
        {"Blokk", {QStringLiteral("VanCikkszam")}},
        {"Kepernyo", {QStringLiteral("TeljesKep")}},
        {"Screen",
         {QStringLiteral("FontSize"), QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
          QStringLiteral("Height")}},
        {"Printers", {QStringLiteral("nw2"), QStringLiteral("nw3"), QStringLiteral("nw4")}},
    };
    int keyCount = 0;
    for (const Section& s : sections) {
        EXPECT_EQ(disk.readSection(QString::fromLatin1(s.name)), s.keys) << s.name;
        keyCount += int(s.keys.size());
    }
    // Each written key contributes one '=' to the raw bytes, so equal counts show no key or
    // section beyond those listed.
    EXPECT_EQ(settingsBytes().count('='), keyCount);  // no section beyond these
    EXPECT_EQ(disk.readString(QStringLiteral("Printers"), QStringLiteral("nw3")), QStringLiteral("0"));
    EXPECT_EQ(disk.readString(QStringLiteral("Printers"), QStringLiteral("nw4")), QStringLiteral("1"));

    // Beall is reset before loading, so each equality below shows the value came from the file.
    Beall = TBeall();
    ASSERT_TRUE(LoadSettings(chooser()));
    EXPECT_EQ(Beall.FormatFt, saved.FormatFt);
    EXPECT_EQ(Beall.FormatDb, saved.FormatDb);
    EXPECT_EQ(Beall.ElobbNyomkep, saved.ElobbNyomkep);
    EXPECT_EQ(Beall.AutoMentes, saved.AutoMentes);
    EXPECT_EQ(Beall.Sorrend, saved.Sorrend);
    EXPECT_EQ(Beall.SarokAdatbazis, saved.SarokAdatbazis);
    EXPECT_EQ(Beall.VanCikkszam, saved.VanCikkszam);
    EXPECT_EQ(Beall.Grafikus, saved.Grafikus);
    EXPECT_EQ(Beall.HtmlUt, saved.HtmlUt);
    EXPECT_EQ(Beall.UgyfelLatszik, saved.UgyfelLatszik);
    EXPECT_EQ(Beall.AlapVaros, saved.AlapVaros);
    EXPECT_EQ(Beall.NyomtatPld, saved.NyomtatPld);
    EXPECT_EQ(Beall.Balmargo, saved.Balmargo);
    EXPECT_EQ(Beall.Udvozlet, saved.Udvozlet);
    EXPECT_EQ(Beall.FutarUtanNyom, saved.FutarUtanNyom);
    EXPECT_EQ(Beall.TeljesKep, saved.TeljesKep);
    EXPECT_EQ(Beall.FontSize, saved.FontSize);
    EXPECT_EQ(Beall.ValasztLista, saved.ValasztLista);
    EXPECT_EQ(Beall.ScreenLeft, saved.ScreenLeft);
    EXPECT_EQ(Beall.ScreenTop, saved.ScreenTop);
    EXPECT_EQ(Beall.ScreenWidth, saved.ScreenWidth);
    EXPECT_EQ(Beall.ScreenHeight, saved.ScreenHeight);
    EXPECT_EQ(Beall.nw2, saved.nw2);
    EXPECT_EQ(Beall.nw3, saved.nw3);
    EXPECT_EQ(Beall.nw4, saved.nw4);
}

// ConStr2 and ConStr7 are read in numeric order, while ConStr26 is not part of the list read back.
// Writing renumbers from 1 in the given order. For example, Hetes becomes ConStr1, Kettes ConStr2
// and the new entry ConStr3. ConStr7 is removed, and ConStr26 stays where it was, first in the
// section.
TEST_F(SettingsTest, DatabaseListIsWrittenAgainWithoutGaps)
{
    writeSettings("[Adatbazis]\r\nConStr2=Kettes;/srv/2;\r\nConStr7=Hetes;/srv/7;\r\nConStr26=Kint;/x;\r\n");
    const auto list = ReadDatabaseList(Settings());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, QStringLiteral("Kettes"));
    EXPECT_EQ(list[0].folder, QStringLiteral("/srv/2"));
    EXPECT_EQ(list[1].name, QStringLiteral("Hetes"));

    WriteDatabaseList(Settings(), {list[1], list[0], DatabaseEntry{QString::fromUtf8("Új"), QStringLiteral("/srv/uj")}});
    IniFile disk(SettingsFile());
    EXPECT_EQ(disk.readSection(QStringLiteral("Adatbazis")),
              QStringList({QStringLiteral("ConStr26"), QStringLiteral("ConStr1"), QStringLiteral("ConStr2"),
                           QStringLiteral("ConStr3")}));
    EXPECT_EQ(disk.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")), QStringLiteral("Hetes;/srv/7;"));
    EXPECT_EQ(disk.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr3")), QString::fromUtf8("Új;/srv/uj;"));
}

// ---- The data folder: connection, shop identity, settings row --------------------------------

TEST_F(SettingsTest, OpenDatabaseOpensAnExistingFolderAndCreatesNothing)
{
    // OpenDatabase must fail with a message, and create or change nothing, for five cases: a
    // missing folder, an empty folder, an empty path, a zero-byte database file, and a database
    // holding only an unrelated table. In the last two cases the message names the database file.
    const QString missing = m_env.path(QStringLiteral("nincs"));
    const QString empty = m_env.path(QStringLiteral("ures"));
    QDir().mkpath(empty);
    // A 0-byte morzsa.db, and a database of something else: the engine opens both.
    const QString zeroBytes = m_env.path(QStringLiteral("nulla"));
    QDir().mkpath(zeroBytes);
    ASSERT_TRUE(QFile(DatabaseFile(zeroBytes)).open(QIODevice::WriteOnly));
    const QString otherTables = m_env.path(QStringLiteral("idegen"));
    // Builds a real database holding only an unrelated table and keeps its bytes, to show later
    // that the failed open left it unchanged.
    OpenEngine(otherTables, QStringLiteral("core-settings-other"), true);
    ExecStatement(EngineConnection(QStringLiteral("core-settings-other")),
                  QStringLiteral("CREATE TABLE jegyzet (szoveg CHAR(50))"));
    CloseEngine(QStringLiteral("core-settings-other"));
    QFile other(DatabaseFile(otherTables));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    const QByteArray otherBytes = other.readAll();

    for (const QString& folder : {missing, empty, QString(), zeroBytes, otherTables}) {
        SCOPED_TRACE(folder.toStdString());
        Beall.AdatUtvonal = folder;
        QString error;
        EXPECT_FALSE(OpenDatabase(&error));
        EXPECT_FALSE(error.isEmpty());
        // After a failed open, no default connection may be left both valid and open.
        EXPECT_FALSE(EngineConnection().isValid() && EngineConnection().isOpen());
        if (folder == zeroBytes || folder == otherTables) {
            EXPECT_TRUE(error.contains(DatabaseFile(folder))) << error.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(DatabaseFile(empty)));
    EXPECT_EQ(QFileInfo(DatabaseFile(zeroBytes)).size(), 0);
    EXPECT_EQ(QDir(zeroBytes).entryList(QDir::Files), QStringList({QStringLiteral("morzsa.db")}));
    other.close();
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_TRUE(other.readAll() == otherBytes);

    const QString good = m_env.path(QStringLiteral("jo"));
    CreateDataFolder(good, {});
    Beall.AdatUtvonal = good;
    EXPECT_TRUE(OpenDatabase());
    EXPECT_TRUE(EngineConnection().isOpen());
    EXPECT_EQ(EngineFolder(EngineConnection()), good);
    EXPECT_TRUE(OpenDatabase());  // a second open replaces the first
}

// Without the setting, the built-in default is returned. Because writeSettings reloads, the
// AlapErtek value is seen at once.
TEST_F(SettingsTest, NewFolderDeletionPasswordIsASetting)
{
    EXPECT_EQ(NewFolderDeletePassword(), QStringLiteral("rozmar7"));
    writeSettings("[AlapErtek]\r\nUjTorolJelszo=masik9\r\n");
    EXPECT_EQ(NewFolderDeletePassword(), QStringLiteral("masik9"));
}

namespace {

// Opens the fixture's named connection on a hand-made database holding only tulajdonos and
// beallit, so tests can insert rows directly. The base class TearDown closes it.
class DataFolderSettings : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        QDir().mkpath(m_env.path(QStringLiteral("data")));
        const QSqlDatabase db = OpenEngine(m_env.path(QStringLiteral("data")), QString::fromLatin1(kConnectionName), true);
        ExecStatement(db, QStringLiteral("CREATE TABLE tulajdonos (tulajdonos CHAR(50), telefon CHAR(50), irsz CHAR(5), "
                                         "varos CHAR(25), cim CHAR(50), PRIMARY KEY(tulajdonos))"));
        ExecStatement(db,
                      QStringLiteral(
                          "CREATE TABLE beallit (beallit AUTOINC, vanbelep CHAR(1), toroljelszo CHAR(128), "
                          "lehetstorno CHAR(1), nevujsor CHAR(1), vanakcio CHAR(1), ertektol INT, kedvcikkszam CHAR(10), "
                          "akcszaz INT, vanemil CHAR(1), kuldoemil CHAR(50), kuldoemilnev CHAR(50), fogadoemil CHAR(50), "
                          "fogadoemilnev CHAR(50), bevforg INT, berkoltseg INT, PRIMARY KEY(beallit))"));
    }
    // Runs on the default EngineConnection(), which these tests expect to be the connection opened
    // in SetUp.
    static void exec(const QString& sql) { ExecStatement(EngineConnection(), sql); }
};

}  // namespace

// An empty tulajdonos table leaves the identity fields empty and the caption's brackets empty.
// After a row is added, the address is built as postcode, city, a comma, then the street.
TEST_F(DataFolderSettings, ShopIdentityAndCaption)
{
    LoadShopIdentity();
    EXPECT_EQ(Beall.TulajNev, QString());
    EXPECT_EQ(Beall.TulajCim, QString());
    EXPECT_EQ(Beall.TulajTelefon, QString());
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("Morzsa V17.0.1.503: []"));

    exec(
        QString::fromUtf8("INSERT INTO tulajdonos (tulajdonos, telefon, irsz, varos, cim) "
                          "VALUES ('Morzsa Bisztró', '+36 1 234 5678', '1111', 'Budapest', 'Fő utca 1.')"));
    LoadShopIdentity();
    EXPECT_EQ(Beall.TulajNev, QString::fromUtf8("Morzsa Bisztró"));
    EXPECT_EQ(Beall.TulajCim, QString::fromUtf8("1111 Budapest, Fő utca 1."));
    EXPECT_EQ(Beall.TulajTelefon, QStringLiteral("+36 1 234 5678"));
    EXPECT_EQ(MainWindowCaption(), QString::fromUtf8("Morzsa V17.0.1.503: [Morzsa Bisztró]"));
}

// Flags are true only for an exact "I", and vanbelep is false only for an exact "N", so a
// lower-case "n" keeps it true. With no row at all, every field is reset rather than kept.
TEST_F(DataFolderSettings, SettingsRowFlagsAndNumbers)
{
    // Empty table: flags off, login on, no password.
    Beall.lehetstorno = Beall.vanakcio = true;
    Beall.vanbelep = false;
    Beall.toroljelszo = QStringLiteral("x");
    LoadSettingsRow();
    EXPECT_FALSE(Beall.lehetstorno || Beall.nevujsor || Beall.vanakcio || Beall.vanemil);
    EXPECT_TRUE(Beall.vanbelep);
    EXPECT_EQ(Beall.toroljelszo, QString());
    EXPECT_EQ(Beall.ertektol, 0);

    // The first row in key order counts.
    exec(QStringLiteral("INSERT INTO beallit (beallit, vanbelep, lehetstorno) VALUES (5, 'N', 'I')"));
    exec(QStringLiteral(
        "INSERT INTO beallit (beallit, vanbelep, toroljelszo, lehetstorno, nevujsor, vanakcio, ertektol, "
        "kedvcikkszam, akcszaz, vanemil, kuldoemil, kuldoemilnev, fogadoemil, fogadoemilnev, bevforg, berkoltseg) "
        "VALUES (2, 'n', 'titok', 'I', 'i', 'I', 5000, 'AK1', 10, 'I', 'a@b.hu', 'Bolt', 'c@d.hu', 'Tulaj', 3, 4)"));
    LoadSettingsRow();
    EXPECT_TRUE(Beall.vanbelep);  // only an exact "N" turns the login off
    EXPECT_EQ(Beall.toroljelszo, QStringLiteral("titok"));
    EXPECT_TRUE(Beall.lehetstorno);
    EXPECT_FALSE(Beall.nevujsor);  // only an exact "I" is yes
    EXPECT_TRUE(Beall.vanakcio);
    EXPECT_EQ(Beall.ertektol, 5000);
    EXPECT_EQ(Beall.kedvcikkszam, QStringLiteral("AK1"));
    EXPECT_EQ(Beall.akcszaz, 10);
    EXPECT_TRUE(Beall.vanemil);
    EXPECT_EQ(Beall.kuldoemil, QStringLiteral("a@b.hu"));
    EXPECT_EQ(Beall.kuldoemilnev, QStringLiteral("Bolt"));
    EXPECT_EQ(Beall.fogadoemil, QStringLiteral("c@d.hu"));
    EXPECT_EQ(Beall.fogadoemilnev, QStringLiteral("Tulaj"));
    EXPECT_EQ(Beall.bevforg, 3);
    EXPECT_EQ(Beall.berkoltseg, 4);

    // Row 5 is now first. Its unset columns read as empty text and zero, and its exact "N" turns
    // vanbelep off.
    exec(QStringLiteral("DELETE FROM beallit WHERE beallit = 2"));
    LoadSettingsRow();
    EXPECT_FALSE(Beall.vanbelep);
    EXPECT_EQ(Beall.toroljelszo, QString());
    EXPECT_EQ(Beall.bevforg, 0);
}

// An older beallit with only three columns still loads. Missing columns read as null, giving false
// and zero, while the columns that exist are used.
TEST_F(DataFolderSettings, AnOlderSettingsTableReadsItsMissingColumnsAsNull)
{
    exec(QStringLiteral("DROP TABLE beallit"));
    exec(QStringLiteral(
        "CREATE TABLE beallit (beallit AUTOINC, vanbelep CHAR(1), toroljelszo CHAR(10), PRIMARY KEY(beallit))"));
    exec(QStringLiteral("INSERT INTO beallit (vanbelep, toroljelszo) VALUES ('N', 'rozmar7')"));
    // vanakcio is set beforehand to show that the missing column resets it to false.
    Beall.vanakcio = true;
    ASSERT_NO_THROW(LoadSettingsRow());
    EXPECT_FALSE(Beall.vanbelep);
    EXPECT_EQ(Beall.toroljelszo, QStringLiteral("rozmar7"));
    EXPECT_FALSE(Beall.vanakcio);
    EXPECT_EQ(Beall.bevforg, 0);
}
