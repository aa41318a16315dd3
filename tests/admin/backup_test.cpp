/*
 * Tests archiving, SQL dumps and purging against a temporary data folder and a fixed clock.
 * ScriptedResponder answers the dialogs and records each kind, title, text and value asked.
 * FakeDesk counts how often a command closed the lists and read them again, which shows whether
 * the connection was dropped and restored. Each fixture builds its own folder and inserts the rows
 * its checks rely on in SetUp.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/backup.h"
#include "admin/backup_window.h"
#include "foundation/core/clock.h"
#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/core/sql_script.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/command_registry.h"
#include "support/data_folder.h"
#include "support/scripted_responder.h"
#include "support/test_environment.h"

#include "table_rows.h"

namespace {

// The fixed moment given to TestEnvironment. The proposed archive and dump names and the purge's
// proposed date are derived from it.
const QDateTime kNow(QDate(2024, 1, 31), QTime(10, 15, 0));

// The main window as the commands see it: counts how often its lists were read again.
class FakeDesk : public CommandDesk {
public:
    QWidget* owner() override { return nullptr; }
    int currentCustomerId() const override { return -1; }
    QVariant currentCustomerField(const QString&) const override { return {}; }
    int currentOrderId() const override { return -1; }
    void clearCustomerSearch() override {}
    void reopenCustomers() override { ++reopened; }
    void showCustomer(int) override {}
    void reloadOrders(int) override { ++reloaded; }
    void closeLists() override { ++closed; }
    // Start at zero for each fixture, so the counts in a test are totals over its own command
    // runs.
    int reopened = 0, reloaded = 0, closed = 0;
};

// ASSERT inside a void helper only returns from the helper; the calling test goes on after
// recording the failure.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct ZipEntry {
    QString name;
    zip_uint16_t method = 0;
    QByteArray data;
};

// Reads each entry completely, together with its compression method. A zip that cannot be opened
// records a failure and yields an empty list, so later size checks fail too.
std::vector<ZipEntry> ReadZip(const QString& path)
{
    std::vector<ZipEntry> entries;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        ZipEntry e{QString::fromUtf8(st.name), st.comp_method, QByteArray()};
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        // Sized to the uncompressed length from zip_stat, which zip_fread then fills.
        e.data.resize(qsizetype(st.size));
        zip_fread(f, e.data.data(), st.size);
        zip_fclose(f);
        entries.push_back(e);
    }
    zip_close(zip);
    return entries;
}

class BackupTest : public ::testing::Test {
protected:
    static NewFolderOptions Demo()
    {
        NewFolderOptions options;
        options.demoData = true;
        return options;
    }
    // Points the settings' data path at the temporary folder, so the archive commands pack this
    // folder.
    void SetUp() override { Beall.AdatUtvonal = m_folder.folder(); }

    TestEnvironment m_env{kNow};
    TempDataFolder m_folder{Demo(), QString::fromLatin1(kConnectionName)};
    FakeDesk m_desk;
};

TEST_F(BackupTest, ProposedNames)
{
    // An archive is named after the day under the given folder, and a dump after the day and time
    // with an "SQL" prefix.
    EXPECT_EQ(ProposedArchiveName("/x/Archiv", QDate(2024, 1, 31)), "/x/Archiv/20240131.zip");
    EXPECT_EQ(ProposedDumpName(kNow), "SQL20240131-101500.sql");
    EXPECT_EQ(DefaultArchiveFolder(), m_env.configDir() + "/Archiv");
}

TEST_F(BackupTest, ArchiveHoldsEveryFileOfTheFolderDeflatedAndTheDatabaseOpensWithTheSameRows)
{
    // A text file large enough for compression to matter, and a subfolder that must not be packed.
    WriteFile(m_folder.folder() + "/jegyzet.txt", QByteArray(5000, 'a'));
    ASSERT_TRUE(QDir(m_folder.folder()).mkdir("alma"));
    WriteFile(m_folder.folder() + "/alma/belul.txt", "nem kell");
    // A row added through the open connection must reach the archived database file.
    ExecSql("INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('ZIP','Zippy Zoltán','N','I');");
    const int customers = QueryInt("SELECT COUNT(*) FROM ugyfel;", -1);
    ASSERT_GT(customers, 0);

    ScriptedResponder dialogs;
    const QString zipPath = m_env.configDir() + "/Archiv/20240131.zip";
    // Accepts the file dialog with exactly the path the command is expected to propose.
    dialogs.answer("file", true, zipPath);
    ArchiveOpenDatabase(m_desk);
    ASSERT_EQ(dialogs.kinds(), QStringList({"file"}));
    EXPECT_EQ(dialogs.last().title, "Adatbázis mentése");
    EXPECT_EQ(dialogs.last().value.toString(), zipPath);  // proposed on 31 January 2024
    EXPECT_EQ(dialogs.last().items, QStringList({"ZIP archívumok (*.zip)"}));
    // The connection was closed and opened again, the lists read again.
    EXPECT_EQ(m_desk.closed, 1);
    EXPECT_EQ(m_desk.reopened, 1);
    EXPECT_EQ(m_desk.reloaded, 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM ugyfel;", -1), customers);

    const std::vector<ZipEntry> entries = ReadZip(zipPath);
    QStringList names;
    for (const ZipEntry& e : entries) {
        names << e.name;
        EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name.toStdString();
    }
    names.sort();
    // No subfolder, no journal of the live database, paths relative to the folder.
    EXPECT_EQ(names, QStringList({"jegyzet.txt", "morzsa.db"}));

    // The packed database is written out and opened as a second engine connection, then compared
    // table by table with the live one.
    QTemporaryDir out;
    for (const ZipEntry& e : entries)
        if (e.name == "morzsa.db")
            WriteFile(out.filePath("morzsa.db"), e.data);
    {
        const QSqlDatabase copy = OpenEngine(out.path(), "zipcopy");
        EXPECT_EQ(Catalog::IntegrityCheck(copy), "ok");
        EXPECT_EQ(TableRows(copy, "ugyfel"), TableRows(EngineConnection(), "ugyfel"));
        EXPECT_EQ(TableRows(copy, "futar"), TableRows(EngineConnection(), "futar"));
    }
    // Runs after the block so the QSqlDatabase copy is gone before its connection is removed.
    CloseEngine("zipcopy");
}

TEST_F(BackupTest, FailedArchiveLeavesNoPartialZipAndTheConnectionOpen)
{
    const QString archiv = m_env.configDir() + "/Archiv";
    struct Case {
        const char* title;
        QString target;
    };
    // Two targets that cannot be written: a folder that does not exist, and a system folder with
    // no write access.
    const Case cases[] = {
        {"folder of the typed name missing", m_env.configDir() + "/nincs/ilyen/20240131.zip"},
        {"archive folder not writable", "/proc/20240131.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedResponder dialogs;
        dialogs.answer("file", true, c.target).ok();
        ArchiveOpenDatabase(m_desk);
        // The file dialog, then the error; no other question in between.
        ASSERT_EQ(dialogs.kinds(), QStringList({"file", "error"}));
        EXPECT_TRUE(dialogs.last().text.startsWith("Hiba az archiválás közben\r\n")) << dialogs.last().text.toStdString();
        EXPECT_FALSE(QFile::exists(c.target));
        EXPECT_GT(QueryInt("SELECT COUNT(*) FROM ugyfel;", -1), 0);  // reopened
    }
    // Neither failure left a partial zip in the archive folder.
    EXPECT_TRUE(QDir(archiv).entryList(QDir::Files).isEmpty());

    // The archive folder cannot be made (a file holds its name): told before anything is asked.
    ASSERT_TRUE(QDir(archiv).removeRecursively());
    // A plain file takes the archive folder's name, so the folder cannot be created.
    WriteFile(archiv, "nem mappa");
    {
        ScriptedResponder dialogs;
        dialogs.ok();
        ArchiveOpenDatabase(m_desk);
        EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
        EXPECT_TRUE(dialogs.last().text.startsWith("Az archív mappa nem hozható létre")) << dialogs.last().text.toStdString();
        // Still 2 from the two failed runs above, each of which closed the lists once; this run
        // closed nothing.
        EXPECT_EQ(m_desk.closed, 2);  // the connection was not touched
    }
    ASSERT_TRUE(QFile::remove(archiv));
    ASSERT_TRUE(QDir().mkpath(archiv));

    // A damaged database is not packed: an older archive of the name stays as it was.
    QTemporaryDir damaged;
    // 8192 identical bytes that do not form a valid database.
    WriteFile(damaged.filePath("morzsa.db"), QByteArray(8192, '\x5a'));
    const QString old = archiv + "/regi.zip";
    WriteFile(old, "korabbi");
    // A non-empty result is an error text; an empty one means success.
    EXPECT_FALSE(ArchiveDataFolder(damaged.path(), old).isEmpty());
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "korabbi");
    // An index ordered otherwise than by the program's collation: the snapshot's check finds
    // it, nothing is packed, the older archive stays.
    QTemporaryDir misordered;
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(misordered.filePath("morzsa.db")).constData(), &h), SQLITE_OK);
        // Negates the byte-wise comparison, so the index is stored in reverse of the program's own
        // ordering under the same collation name.
        const auto backwards = [](void*, int la, const void* a, int lb, const void* b) {
            return -QByteArray::fromRawData(static_cast<const char*>(a), la)
                        .compare(QByteArray::fromRawData(static_cast<const char*>(b), lb));
        };
        // Registered on this handle only, under the name the program uses, so the index is built
        // with the reversed order.
        sqlite3_create_collation(h, "HU", SQLITE_UTF8, nullptr, backwards);
        EXPECT_EQ(sqlite3_exec(h,
                               "CREATE TABLE t (a TEXT); CREATE INDEX ix ON t (a COLLATE HU);"
                               "INSERT INTO t VALUES ('alma'),('barack'),('citrom'),('dinnye');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    EXPECT_TRUE(ArchiveDataFolder(misordered.path(), old).startsWith("Az adatbázis sérült, nem archiválható"));
    ASSERT_TRUE(f.seek(0));
    EXPECT_EQ(f.readAll(), "korabbi");
    EXPECT_EQ(QDir(archiv).entryList(QDir::Files), QStringList({"regi.zip"}));
    // An empty folder gives no empty archive.
    QTemporaryDir empty;
    // A folder with no files gives an error and no zip.
    EXPECT_FALSE(ArchiveDataFolder(empty.path(), archiv + "/ures.zip").isEmpty());
    EXPECT_FALSE(QFile::exists(archiv + "/ures.zip"));
}

// MentesiUtvonal starts empty. The first run therefore shows the "not existing path, default
// restored" message before the file dialog and stores the default folder. A successful archive
// also writes the day to the settings file.
TEST_F(BackupTest, ListedArchiveShowsTheDefaultPathMessageOnlyOnFirstUseAndNotesTheDay)
{
    QTemporaryDir other;
    WriteFile(other.filePath("valami.txt"), "x");
    const QString proposed = m_env.configDir() + "/Archiv/20240131.zip";
    ASSERT_TRUE(Beall.MentesiUtvonal.isEmpty());
    {
        ScriptedResponder dialogs;
        // ok() answers the message, then the file dialog accepts the proposed path.
        dialogs.ok().answer("file", true, proposed);
        ArchiveListedDatabase(other.path(), m_desk);
        EXPECT_EQ(dialogs.kinds(), QStringList({"error", "file"}));
        EXPECT_EQ(dialogs.asked()[0].text, "Nem létező mentési útvonal, alapértelmezés visszaállítva.");
        EXPECT_EQ(dialogs.last().title, "Adatbázis biztonsági mentés");
        EXPECT_EQ(dialogs.last().value.toString(), proposed);
    }
    EXPECT_EQ(Beall.MentesiUtvonal, m_env.configDir() + "/Archiv");
    ASSERT_EQ(ReadZip(proposed).size(), 1u);
    EXPECT_EQ(ReadZip(proposed)[0].name, "valami.txt");
    EXPECT_EQ(IniFile(SettingsFile()).readDate("Archive", "LastArchive"), QDate(2024, 1, 31));
    {
        ScriptedResponder dialogs;
        // Cancelling the file dialog: no message comes first this time, because the path was
        // stored on the first run.
        dialogs.cancel();
        ArchiveListedDatabase(other.path(), m_desk);
        EXPECT_EQ(dialogs.kinds(), QStringList({"file"}));
    }
    // Cancelled or not, the connection came back each time.
    EXPECT_EQ(m_desk.closed, 2);
    EXPECT_EQ(m_desk.reopened, 2);
}

// A small folder whose dump is kept word for word in tests/data/admin/dump_small.sql.
class DumpTest : public ::testing::Test {
protected:
    // Rows picked for the dump's quoting and encoding: a semicolon inside text, doubled
    // apostrophes, accented letters, booleans, dates stored as text, and a customer with no
    // remark.
    void SetUp() override
    {
        ExecSql("UPDATE beallit SET toroljelszo = 'rejtett';");
        ExecSql(
            "INSERT INTO ugyfel (ugyfel_nev,cimvaros,tiltott,ugyfelkod,torolve,mszam,mertek,urendel,kedvezmeny) "
            "VALUES ('Kovács; Ödön','Győr',False,12,'N',3,4500.5,'01/31/2024',5);");
        ExecSql("INSERT INTO ugyfel (ugyfel_nev,tiltott,megjegyzes,torolve) VALUES ('O''Brien',True,'csengő: 2','N');");
        ExecSql(
            "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon) "
            "VALUES ('P1','Pizza ''Margherita''','PIZZA',1890,1,'I','I',1);");
        ExecSql(
            "INSERT INTO rendeles (ssz,datum,ido,ugyfel,kiadva,ar,storno,futelszamol) "
            "VALUES (1,'01/31/2024','18:05',1,'N',3780,'N','N');");
        ExecSql(
            "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) "
            "VALUES (1,1,'P1','Pizza','PIZZA',1890,2);");
    }
    TestEnvironment m_env{kNow};
    TempDataFolder m_folder{NewFolderOptions{}, QString::fromLatin1(kConnectionName)};
};

// Compares the dump with the golden file kept under the test data folder.
TEST_F(DumpTest, DumpTextIsExactInWindows1250)
{
    const QString file = m_env.path("dump.sql");
    WriteSqlDump(EngineConnection(), file);
    QFile got(file);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    const QByteArray bytes = got.readAll();
    QFile golden(QStringLiteral(MORZSA_TEST_DATA "/admin/dump_small.sql"));
    // With MORZSA_WRITE_GOLDEN set, the golden file is overwritten with the current output before
    // the comparison, so the test passes by construction that run.
    if (qEnvironmentVariableIsSet("MORZSA_WRITE_GOLDEN")) {  // after a deliberate change, read it through
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(bytes);
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    // Comparing the decoded text first gives a readable difference. The byte comparison then also
    // checks the code page and the CRLF line ends.
    EXPECT_EQ(FromWin1250(bytes).toStdString(), FromWin1250(expected).toStdString());
    EXPECT_EQ(bytes, expected);  // the code page too: "ő" is one byte

    const QString text = FromWin1250(bytes);
    // Column definitions each start on their own CRLF-terminated line.
    EXPECT_TRUE(text.contains("CREATE TABLE rendeles_sor(\r\n rendeles INT,\r\n"));
    EXPECT_TRUE(text.contains(" megjegyzes CHAR(40),\r\nPRIMARY KEY (rendeles,sor));\r\n"));
    EXPECT_TRUE(text.contains("CREATE INDEX idx_tipus ON cikkszam (tipus,cikkszam_nev);\r\n"));
    // The first customer's remark is NULL: it is in neither list.
    EXPECT_TRUE(
        text.contains("INSERT INTO ugyfel (ugyfel,ugyfel_nev,cimvaros,tiltott,ugyfelkod,torolve,mszam,mertek,"
                      "urendel,kedvezmeny)\r\nVALUES (1,'Kovács; Ödön','Győr',False,12,'N',3,4500.5,"
                      "'01/31/2024',5);\r\n"));
}

TEST_F(DumpTest, UnwritableDumpFileIsAnErrorAndLeavesNothing)
{
    // The file sits in a folder that does not exist, so writing it must fail.
    const QString file = m_env.path("nincs/dump.sql");
    EXPECT_THROW(WriteSqlDump(EngineConnection(), file), SqlError);
    EXPECT_FALSE(QFile::exists(file));

    // Offered on closing: the chosen name is written, a failure is shown.
    Beall.AutoMentes = true;
    ScriptedResponder dialogs;
    dialogs.answer("file", true, file).ok();
    // With AutoMentes on, the close offers a dump named after the current moment in the default
    // archive folder; the write failure is then shown as an error.
    OfferSqlDumpOnClose(nullptr);
    EXPECT_EQ(dialogs.kinds(), QStringList({"file", "error"}));
    EXPECT_EQ(dialogs.asked()[0].value.toString(), m_env.configDir() + "/Archiv/SQL20240131-101500.sql");
    EXPECT_EQ(dialogs.asked()[0].title, "Adatbázis biztonsági mentés");
}

TEST_F(DumpTest, DumpOfferedOnClosingOnlyWithAutoMentes)
{
    Beall.AutoMentes = false;
    // AutoMentes off: no dialog may appear, so no responder is installed here.
    OfferSqlDumpOnClose(nullptr);  // no dialog: the responder would fail the test

    Beall.AutoMentes = true;
    ScriptedResponder dialogs;
    dialogs.answer("file", true, m_env.path("zaras.sql"));
    OfferSqlDumpOnClose(nullptr);
    EXPECT_TRUE(QFile::exists(m_env.path("zaras.sql")));
}

// Orders and stock documents are cut by identifier, cash and settlements by date.
class PurgeTest : public ::testing::Test {
protected:
    // Four orders get ids 1–4 in insertion order, but their dates are not in id order; each order
    // has two lines. Two stock documents, two cash rows and two settlements fall on either side of
    // the cut used below.
    void SetUp() override
    {
        // id: date
        const char* orders[] = {"01/10/2024", "02/05/2024", "01/20/2024", "02/10/2024"};
        for (const char* d : orders) {
            ExecSql(QStringLiteral("INSERT INTO rendeles (ssz,datum,ugyfel,kiadva,storno,futelszamol,ar) "
                                   "VALUES (1,'%1',1,'N','N','N',100);")
                        .arg(QString::fromLatin1(d)));
            const int id = QueryInt("SELECT MAX(rendeles) FROM rendeles;", 0);
            for (int sor = 1; sor <= 2; ++sor)
                ExecSql(QStringLiteral("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,ar,db) VALUES (%1,%2,'P',50,1);")
                            .arg(id)
                            .arg(sor));
        }
        const char* documents[] = {"01/15/2024", "03/01/2024"};
        int id = 0;
        for (const char* d : documents) {
            ++id;
            ExecSql(QStringLiteral("INSERT INTO mozgas (mozgas,datum,prntip,mozgaz) VALUES (%1,'%2','B',%1);")
                        .arg(id)
                        .arg(QString::fromLatin1(d)));
            ExecSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas,sor,gyujto,db,ar) VALUES (%1,1,1,2,10);").arg(id));
        }
        ExecSql("INSERT INTO kassza (datum,bevetel,kiadas,zaro) VALUES ('01/31/2024',1,0,1);");
        ExecSql("INSERT INTO kassza (datum,bevetel,kiadas,zaro) VALUES ('02/01/2024',1,0,2);");
        ExecSql("INSERT INTO futarszamol (futar,datum,forgalom) VALUES ('A','01/05/2024',10);");
        ExecSql("INSERT INTO futarszamol (futar,datum,forgalom) VALUES ('A','02/05/2024',20);");
    }
    static QString Ids(const char* sql) { return QueryText(QString::fromLatin1(sql), {}); }
    // Returns the first column of each result row as text, in the query's order.
    static QStringList Column(const QString& sql)
    {
        Query q(HelperConnection());
        q.setSql(sql);
        q.open();
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << FieldText(q.value(r, 0));
        return out;
    }
    TestEnvironment m_env{kNow};
    TempDataFolder m_folder{NewFolderOptions{}, QString::fromLatin1(kConnectionName)};
};

TEST_F(PurgeTest, CutsOrdersAndDocumentsByIdentifierAndTheRestByDate)
{
    // Orders 1 and 3 are dated before the cut, so the highest such id is 3 and ids 1–3 go. That
    // includes order 2, which is dated after the cut. This gives 3 orders and 6 lines.
    const PurgeCounts n = PurgeOldData(EngineConnection(), QDate(2024, 2, 1));
    // Order 2 is dated after the cut but its id is below order 3's, which is before it.
    EXPECT_EQ(Column("SELECT rendeles FROM rendeles ORDER BY rendeles"), QStringList({"4"}));
    EXPECT_EQ(Column("SELECT DISTINCT rendeles FROM rendeles_sor ORDER BY rendeles"), QStringList({"4"}));
    EXPECT_EQ(Column("SELECT mozgas FROM mozgas ORDER BY mozgas"), QStringList({"2"}));
    EXPECT_EQ(Column("SELECT mozgas FROM mozgas_sorok ORDER BY mozgas"), QStringList({"2"}));
    EXPECT_EQ(Column("SELECT zaro FROM kassza ORDER BY zaro"), QStringList({"2"}));
    EXPECT_EQ(Column("SELECT forgalom FROM futarszamol"), QStringList({"20"}));
    EXPECT_EQ(n.rendeles, 3);
    EXPECT_EQ(n.rendelesSor, 6);

    // A cut before the oldest order deletes none (the maximum of nothing counts as 0).
    PurgeOldData(EngineConnection(), QDate(2023, 1, 1));
    EXPECT_EQ(Column("SELECT rendeles FROM rendeles"), QStringList({"4"}));
}

TEST_F(PurgeTest, AFailingStatementUndoesTheWholePurge)
{
    // Dropping a table the purge touches makes a later statement fail. Every earlier deletion is
    // then rolled back: all 4 orders, 8 lines and 2 cash rows remain.
    ExecSql("DROP TABLE futarszamol;");
    EXPECT_THROW(PurgeOldData(EngineConnection(), QDate(2024, 2, 1)), SqlError);
    EXPECT_EQ(Column("SELECT rendeles FROM rendeles ORDER BY rendeles"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM rendeles_sor;", 0), 8);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM kassza;", 0), 2);
}

// The first run declines the confirmation, so nothing is deleted. The second run confirms and
// answers the closing message, leaving only order 4.
TEST_F(PurgeTest, CommandAsksTheDateAndConfirmation)
{
    FakeDesk desk;
    {
        ScriptedResponder dialogs;
        dialogs.answer("date", true, QDate(2024, 2, 1)).no();
        PurgeOldDataCommand(desk);
        // The proposed cut is one month before the fixed clock.
        EXPECT_EQ(dialogs.asked()[0].value.toDate(), QDate(2023, 12, 31));  // a month before today
        EXPECT_EQ(dialogs.last().text, "A folyamat nem visszafordítható. Biztosan folytatod?");
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM rendeles;", 0), 4);
    }
    ScriptedResponder dialogs;
    dialogs.answer("date", true, QDate(2024, 2, 1)).yes().ok();
    PurgeOldDataCommand(desk);
    EXPECT_EQ(dialogs.last().text, "Törlés készen van, indítsa újra programját.");
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM rendeles;", 0), 1);
}

}  // namespace
