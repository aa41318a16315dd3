/*
 * Tests for choosing, opening or creating the data folder at start. Each test gets its own
 * configuration folder from TestEnvironment. registerFolders writes the folder list into
 * Morzsa.ini and has InitFolders read it back. OpenStartDatabase then runs against a
 * ScriptedResponder, which answers the boxes in order and records each one shown. The checks cover
 * the result, the kinds and texts of the boxes, and the files left behind, often by comparing
 * SHA-256 hashes taken before and after.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

#include "desk/startup.h"
#include "desk/startup_window.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/password.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "printing/printer_profile.h"
#include "read_right.h"
#include "scripted_responder.h"
#include "test_environment.h"

namespace {

// A clean installation: its own config folder, a fresh settings record, no connection.
class StartupTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp ends the test before its body runs, so no test works in a shared or
    // missing configuration folder.
    void SetUp() override { ASSERT_TRUE(m_env.isValid()); }
    // Closes any connection a test or OpenStartDatabase left open, so the next test starts with
    // none.
    void TearDown() override { CloseEngine(); }
    QString config() const { return m_env.configDir(); }

    // Entry i of the list becomes key ConStr(i+1) under Adatbazis, so {"Bolt;/x;"} is stored as
    // ConStr1=Bolt;/x;. InitFolders must run after the writes so the start sees the new list and
    // not the one read before.
    void registerFolders(const QStringList& entries)
    {
        IniFile ini(config() + QStringLiteral("/Morzsa.ini"));
        for (int i = 0; i < entries.size(); ++i)
            ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr%1").arg(i + 1), entries.at(i));
        InitFolders();
    }

    // Owns the temporary configuration folder that config() returns. It is destroyed with the
    // fixture.
    TestEnvironment m_env;
};

// A missing or unreadable file hashes to an empty array, while any readable file gives 32 bytes,
// even a 0-byte one. So an equal result proves an unchanged file only where the file is known to
// exist.
QByteArray FileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST_F(StartupTest, FirstStartOffersTwoFoldersAndCreatesTheDemoFolder)
{
    ScriptedResponder dialogs;
    // Accepts the choice box with item 0, the first of the two offered folders.
    dialogs.answer(QStringLiteral("choosedatabase"), true, 0);
    ASSERT_TRUE(OpenStartDatabase(nullptr));

    // With no registered folder, exactly one box is expected: the choice.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].items,
              QStringList({QStringLiteral("1. Teszt adatbázis"), QStringLiteral("2. Éles adatbázis")}));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Morzsa program adatbázis választás"));

    // Choosing the first item creates the demo database under the configuration folder's Data
    // subfolder.
    EXPECT_TRUE(QFile::exists(config() + QStringLiteral("/Data/morzsa.db")));
    // The demo folder runs without logins.
    LoadSettingsRow();
    EXPECT_FALSE(Beall.vanbelep);
    // Its receipt and kitchen printers write to the port FILE.
    for (int number : {1, 2}) {
        TNyomtato profile;
        ASSERT_TRUE(LoadPrinterProfile(number, &profile)) << number;
        EXPECT_EQ(profile.nyomtato_nev, QStringLiteral("FILE"));
        EXPECT_EQ(profile.nyomtipus, kPrintPort);
        EXPECT_EQ(profile.szeles, 42);
    }
    // and the demo orders print as text there.
    EXPECT_FALSE(Beall.Grafikus);
    // The default passed here is true, so false shows that the key was written as false and is not
    // merely absent.
    EXPECT_FALSE(IniFile(config() + QStringLiteral("/Morzsa.ini"))
                     .readBool(QStringLiteral("Nyomtatas"), QStringLiteral("Grafikus"), true));
    // Profiles already set up are never replaced.
    const QByteArray before = FileHash(ProfileFileName());
    // With the profiles already written by the first start, this returns false and the profile
    // file's hash stays the same.
    EXPECT_FALSE(WriteDemoPrinterProfiles());
    EXPECT_EQ(FileHash(ProfileFileName()), before);
}

TEST_F(StartupTest, CancelledChoiceFailsWithoutAnythingElse)
{
    ScriptedResponder dialogs;
    // A rejected choice with index -1 stands for the operator cancelling the list.
    dialogs.answer(QStringLiteral("choosedatabase"), false, -1);
    EXPECT_FALSE(OpenStartDatabase(nullptr));
    // Only the choice box is shown: no error follows a cancel, and no database file is created.
    EXPECT_EQ(dialogs.kinds(), QStringList({QStringLiteral("choosedatabase")}));
    EXPECT_FALSE(QFile::exists(config() + QStringLiteral("/Data/morzsa.db")));
}

TEST_F(StartupTest, ForeignFileIsReportedAndLeftUntouched)
{
    // Bytes of something else, and a 0-byte file the engine would take for an empty database.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"foreign bytes", QByteArray(4096, '\x07')}, {"empty file", QByteArray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        QFile f(DatabaseFile(data.path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        const QByteArray before = FileHash(f.fileName());
        // A single registered folder is opened without a choice box, so the only box expected is
        // the error.
        registerFolders({QStringLiteral("Bolt;") + data.path() + QLatin1Char(';')});

        ScriptedResponder dialogs;
        // Answers the error box. Any other box would show up in kinds() and fail the next
        // assertion.
        dialogs.ok();
        EXPECT_FALSE(OpenStartDatabase(nullptr));
        ASSERT_EQ(dialogs.kinds(), QStringList({QStringLiteral("error")}));
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Az adatbázis nem nyitható meg")));
        // The message names the file with native separators, so on Windows it shows backslashes.
        EXPECT_TRUE(dialogs.last().text.contains(QDir::toNativeSeparators(f.fileName()))) << dialogs.last().text.toStdString();
        // A failed open leaves no valid default connection behind.
        EXPECT_FALSE(EngineConnection().isValid());
        EXPECT_EQ(FileHash(f.fileName()), before);
        // Besides the hash check, no other file was created in the folder next to morzsa.db.
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList({QStringLiteral("morzsa.db")}));
    }
}

TEST_F(StartupTest, SearchIndexesAnOlderFolderLacksAreAddedAtStart)
{
    // The indexes as a new folder has them, by their engine definition.
    const auto searchIndexes = [](const QSqlDatabase& db) {
        QStringList out;
        QSqlQuery q(db);
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' "
                                  "AND name LIKE '%.mz\\_%' ESCAPE '\\' ORDER BY name")));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return out;
    };
    QTemporaryDir fresh;
    // A freshly created folder gives the reference set that a started older folder must match.
    CreateDataFolder(fresh.path(), {});
    OpenEngine(fresh.path(), QStringLiteral("startup-fresh"));
    const QStringList expected = searchIndexes(EngineConnection(QStringLiteral("startup-fresh")));
    CloseEngine(QStringLiteral("startup-fresh"));
    // The freshly created folder must hold exactly the indexes SearchIndexNames lists, no more and
    // no fewer.
    const int all = int(SearchIndexNames().size());
    ASSERT_EQ(expected.size(), all);

    const struct {
        const char* name;
        QStringList change;  // besides dropping the indexes
        // With all = 5, a value of 4 expects expected[0..3] back, meaning only the last index in
        // name order is missing.
        int indexesAfter;  // expected[0, n) come back
    } cases[] = {
        {"all dropped", {}, all},
        // An index that cannot be made does not stop the start (the customer's sorts last).
        {"customer table without cegnev", {"DROP INDEX \"ugyfel.idx_cegnev\"", "ALTER TABLE ugyfel DROP COLUMN cegnev"}, all - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        CreateDataFolder(data.path(), {});
        {
            // The handle and query live in this block and are gone before CloseEngine, so no copy
            // of the connection is held when it is closed.
            const QSqlDatabase db = OpenEngine(data.path(), QStringLiteral("startup-old"));
            QSqlQuery q(db);
            for (const QString& line : expected)
                ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX \"%1\"").arg(line.section(QLatin1Char(' '), 0, 0))));
            for (const QString& change : c.change)
                ASSERT_TRUE(q.exec(change)) << q.lastError().text().toStdString();
            // Confirms the folder now looks like an older one, with none of the search indexes.
            ASSERT_TRUE(searchIndexes(db).isEmpty());
        }
        CloseEngine(QStringLiteral("startup-old"));
        registerFolders({QStringLiteral("Bolt;") + data.path() + QLatin1Char(';')});

        ScriptedResponder dialogs;
        ASSERT_TRUE(OpenStartDatabase(nullptr));
        // Adding the missing indexes, and failing to add one, both happen without showing any box.
        EXPECT_TRUE(dialogs.kinds().isEmpty());
        // In name order the customer index comes last.
        EXPECT_EQ(searchIndexes(EngineConnection()), expected.mid(0, c.indexesAfter));
        CloseEngine();
    }
}

TEST_F(StartupTest, EmptyFolderIsCreatedWithItsAdministratorAndLoginsOn)
{
    QTemporaryDir data;
    registerFolders({QStringLiteral("Új bolt;") + data.path() + QLatin1Char(';')});

    ScriptedResponder dialogs;
    // yes() accepts creating the folder. The three text inputs give, in order, the administrator's
    // name, the password and its repetition.
    dialogs.yes()
        .answer(QStringLiteral("inputtext"), true, QStringLiteral("Fonok"))
        .answer(QStringLiteral("inputtext"), true, QStringLiteral("jelszo1"))
        .answer(QStringLiteral("inputtext"), true, QStringLiteral("jelszo1"));
    ASSERT_TRUE(OpenStartDatabase(nullptr));
    LoadSettingsRow();
    // A folder created this way turns logins on, unlike the demo folder.
    EXPECT_TRUE(Beall.vanbelep);
    Query q;
    q.setSql(QStringLiteral("SELECT felhasznalo, jelszo, sa FROM pwd"));
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.value(0, 0).toString(), QStringLiteral("Fonok"));
    // The password is kept only as its hash.
    EXPECT_TRUE(IsPasswordHash(q.value(0, 1).toString()));
    EXPECT_TRUE(CheckPassword(q.value(0, 1).toString(), QStringLiteral("jelszo1")));
    // The single user is marked in the sa column.
    EXPECT_TRUE(q.value(0, 2).toBool());
}

TEST_F(StartupTest, DecliningTheCreationFailsAndCreatesNothing)
{
    QTemporaryDir data;
    registerFolders({QStringLiteral("Új bolt;") + data.path() + QLatin1Char(';')});
    ScriptedResponder dialogs;
    // no() declines the creation. The folder then holds no files at all.
    dialogs.no();
    EXPECT_FALSE(OpenStartDatabase(nullptr));
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
}

// The creation decides without asking: a nameless administrator or two different passwords
// stop it before anything is written, and only the mismatch has something to say.
TEST_F(StartupTest, ABadFirstAdministratorStopsTheCreationBeforeAnythingIsWritten)
{
    const struct {
        const char* name;
        FirstAdministrator admin;
        const char* message;
    } cases[] = {
        {"blank name", {QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("a")}, ""},
        {"passwords differ",
         {QStringLiteral("Fonok"), QStringLiteral("jelszo1"), QStringLiteral("jelszo2")},
         "A két jelszó nem egyezik."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        // Calls CreateDatabase directly with the name, password and repetition, bypassing the
        // dialogs.
        const StartStep step = CreateDatabase(data.path(), c.admin);
        EXPECT_EQ(step.outcome, StartOutcome::Stop);
        EXPECT_EQ(step.message, QString::fromUtf8(c.message));
        EXPECT_FALSE(HasDatabase(data.path()));
        // Not even a subfolder or hidden entry is left behind.
        EXPECT_TRUE(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(StartupTest, AFolderThatCannotBeWrittenFailsTheStartWithAClearBox)
{
    // Under a plain file no folder can be made, whoever runs the program.
    QTemporaryDir data;
    // A plain file named bolt takes the place of a folder, so creating bolt/adat below it fails.
    QFile blocker(data.filePath(QStringLiteral("bolt")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("nem mappa");
    blocker.close();
    const QByteArray before = FileHash(blocker.fileName());
    registerFolders({QStringLiteral("Új bolt;") + blocker.fileName() + QStringLiteral("/adat;")});

    ScriptedResponder dialogs;
    dialogs.yes()
        .answer(QStringLiteral("inputtext"), true, QStringLiteral("Fonok"))
        .answer(QStringLiteral("inputtext"), true, QStringLiteral("jelszo1"))
        .answer(QStringLiteral("inputtext"), true, QStringLiteral("jelszo1"))
        .ok();
    EXPECT_FALSE(OpenStartDatabase(nullptr));
    EXPECT_EQ(dialogs.kinds().last(), QStringLiteral("error"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Az adatbázis nem hozható létre")))
        << dialogs.last().text.toStdString();
    EXPECT_EQ(FileHash(blocker.fileName()), before);
    // Only the blocking file remains in the temporary folder, and its hash is unchanged.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"bolt"}));
}

TEST_F(StartupTest, ADamagedSettingsFileNeverLosesTheRealDatabaseEntry)
{
    QTemporaryDir shop;
    CreateDataFolder(shop.path(), {});
    // The byte form of the entry, so the file is written exactly as given. entry.mid(8) later
    // drops the 8 bytes "ConStr1=" to get the stored value.
    const QByteArray entry = "ConStr1=Bolt;" + QFile::encodeName(shop.path()) + ";";
    const QByteArray whole = "[Adatbazis]\r\n" + entry + "\r\n";
    // Splitting the literal after \x01 ends the hex escape. Without the split, the f of "ft" would
    // be read as part of it. The section adds a key with a control byte and then 8 NUL bytes on
    // their own line.
    const QByteArray noise = whole +
                             "[Screen]\r\nLe\x01"
                             "ft=5\r\n" +
                             QByteArray(8, '\0');
    QByteArray cutEntry = whole;
    // Inserts a NUL 3 bytes past the first ';' (the one after Bolt), which cuts ConStr1's path two
    // characters in.
    cutEntry.insert(cutEntry.indexOf(';') + 3, '\0');

    // What stands at the settings path: a file with the case's bytes, such a file while the read
    // right is taken, or a folder.
    enum Kind { File, NoReadRight, FolderInPlace };
    const struct {
        const char* what;
        Kind kind;
        QByteArray content;
        bool goOn;  // the operator's answer, when asked
        const char* box;  // the one box shown
        QStringList says;  // in its text
        // The result OpenStartDatabase must return.
        bool starts;
    } cases[] = {
        {"noise beside a whole entry", File, noise, true, "yesno", {"4. sor: Le?ft=5", "5. sor: ????????", "Bolt ("}, true},
        {"noise beside a whole entry, the operator stops", File, noise, false, "yesno", {"Bolt ("}, false},
        {"NUL inside ConStr1's line", File, cutEntry, false, "error", {"2. sor: ConStr1=Bolt;", "nem maradt"}, false},
        {"no read right", NoReadRight, whole, false, "error", {"nem olvasható"}, false},
        {"a folder in its place", FolderInPlace, {}, false, "error", {"nem olvasható"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir config;
        // Points the configuration folder at this case's own folder instead of the fixture's.
        qputenv("MORZSA_CONFIG_DIR", config.path().toUtf8());
        const QString ini = config.filePath(QStringLiteral("Morzsa.ini"));
        if (c.kind == FolderInPlace) {
            // A folder created at the file's path makes the settings unreadable as a file.
            ASSERT_TRUE(QDir().mkdir(ini));
        } else {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        {
            // Emplaced only for NoReadRight and destroyed at the end of this block. It is
            // therefore active only while InitFolders reads the file, before the later checks read
            // the file themselves.
            std::optional<ReadRightTaken> taken;
            if (c.kind == NoReadRight)
                taken.emplace(ini);
            InitFolders();  // the settings file is read here, as at start
        }
        // Resets the global settings record to its default-constructed state, so nothing from a
        // previous case carries over into the start.
        Beall = TBeall();

        ScriptedResponder dialogs;
        if (QLatin1String(c.box) == QLatin1String("yesno"))
            c.goOn ? dialogs.yes() : dialogs.no();
        else
            dialogs.ok();
        EXPECT_EQ(OpenStartDatabase(nullptr), c.starts);
        // Exactly one box, of the kind the case names.
        ASSERT_EQ(dialogs.kinds(), QStringList(QString::fromLatin1(c.box)));
        for (const QString& part : c.says)
            EXPECT_TRUE(dialogs.last().text.contains(part)) << part.toStdString() << "\n"
                                                            << dialogs.last().text.toStdString();
        // No default folder was made for the list's defaults.
        EXPECT_FALSE(QFileInfo::exists(config.filePath(QStringLiteral("Data"))));

        // Only a started case opened the shop folder. SaveSettings after CloseEngine stands for
        // the end of a run.
        if (c.starts) {
            EXPECT_EQ(Beall.AdatUtvonal, shop.path());
            CloseEngine();
            // The end of the run writes what was read, and keeps the damaged file beside it.
            ASSERT_TRUE(SaveSettings());
            IniFile saved(ini);
            // The rewritten file keeps only the real entry in Adatbazis, with the value as it was
            // read.
            EXPECT_EQ(saved.readSection(QStringLiteral("Adatbazis")), QStringList(QStringLiteral("ConStr1")));
            EXPECT_EQ(saved.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")),
                      QString::fromUtf8(entry.mid(8)));
            QFile bak(ini + QStringLiteral(".bak"));
            ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
            // The .bak file holds the damaged bytes unchanged.
            EXPECT_EQ(bak.readAll(), c.content);
        } else if (c.kind == FolderInPlace) {
            EXPECT_TRUE(QFileInfo(ini).isDir());
        } else {
            // A failed start leaves the settings file byte for byte as written and makes no .bak
            // file.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.content);
            EXPECT_FALSE(QFileInfo::exists(ini + QStringLiteral(".bak")));
        }
        // A started case also leaves an Html folder in the configuration folder.
        EXPECT_EQ(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  c.starts ? QStringList({"Html", "Morzsa.ini", "Morzsa.ini.bak"}) : QStringList({"Morzsa.ini"}));
    }
}
