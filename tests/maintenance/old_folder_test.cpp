// A folder of the old program's table files becomes a morzsa.db, value by value; bad
// folders are refused with the files untouched.
#include <QAction>
#include <QDateTime>
#include <QTime>

#include <functional>

#include <sqlite3.h>
#include <unistd.h>

#include "find_child.h"
#include "foundation/core/folder_use.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "foundation/engine/paradox_table.h"
#include "foundation/ui/tfrm_adatbazisok.h"
#include "maintenance_fixture.h"
#include "scripted_responder.h"
#include "support/old_table_layouts.h"

using Paradox::Field;
using Paradox::FieldType;

namespace {

// Eighty repeats make the memo far longer than the size 30 that AllTypes gives jegyzet, so the
// test proves the whole text survives, not only its first part.
const QString kLongMemo =
    QStringLiteral("Kapucsengő nem működik, a hátsó bejáraton át! Ő a főnök: Ürmössy Győző. ").repeated(80);

// Every field type the old tables can hold, one row of values at their edges, one of NULLs.
QList<Field> AllTypes()
{
    // Each entry is name, type and size; size is 0 for the fixed-size types. The column order here
    // is the order of every row in AllTypeRows.
    return {{QStringLiteral("azon"), FieldType::AutoInc, 0},       {QStringLiteral("szoveg"), FieldType::Alpha, 40},
            {QStringLiteral("datum"), FieldType::Date, 0},         {QStringLiteral("ido"), FieldType::Time, 0},
            {QStringLiteral("rogzitve"), FieldType::Timestamp, 0}, {QStringLiteral("kicsi"), FieldType::Short, 0},
            {QStringLiteral("egesz"), FieldType::Long, 0},         {QStringLiteral("szam"), FieldType::Number, 0},
            {QStringLiteral("penz"), FieldType::Currency, 0},      {QStringLiteral("jelzo"), FieldType::Logical, 0},
            {QStringLiteral("jegyzet"), FieldType::Memo, 30},      {QStringLiteral("kep"), FieldType::Blob, 12},
            {QStringLiteral("nyers"), FieldType::Bytes, 3}};
}

QList<QVariantList> AllTypeRows()
{
    // Row 0 holds edge values: the Short -32767, the Long 2147483647, a time with 125 ms and a
    // timestamp with 500 ms. Row 1 is NULL everywhere except the Logical, which is false, and a
    // short memo. The test reads kep and nyers back as rows[0][11] and rows[0][12].
    return {{3, QStringLiteral("Árvíztűrő tükörfúrógép ŐŰőű"), QDate(1999, 12, 31), QTime(23, 59, 59, 125),
             QDateTime(QDate(2011, 3, 15), QTime(8, 30, 0, 500)), -32767, 2147483647, -1234.5678, 99999.25, true, kLongMemo,
             QByteArray("\x00\x01\xfe\xff", 4), QByteArray("\x10\x00\x20", 3)},
            {9, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false,
             QStringLiteral("rövid"), QVariant(), QVariant()}};
}

class OldFolderTest : public ::testing::Test {
protected:
    // The old tables go into the subfolder regi, so a test can delete and recreate it while files
    // beside it, such as egy_fajl, stay put.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("regi"));
        QDir().mkpath(m_folder);
    }
    // Closes the connection Open may have left, so the next test starts without it.
    void TearDown() override { CloseEngine(QStringLiteral("old-test")); }

    // WriteTable returns an empty string on success and an error text otherwise, which the
    // assertion prints with the file name. keys is 2 for RENDELES_SOR's compound key and 0 for
    // NAPLO, which has no key.
    void Write(const QString& file, const QList<Field>& fields, const QList<QVariantList>& rows, int keys = 1,
               int codePage = 1250)
    {
        ASSERT_EQ(Paradox::WriteTable(QDir(m_folder).filePath(file), fields, rows, keys, codePage), QString())
            << file.toStdString();
    }

    // The tables of a folder the old program left: the price list still called kaja.
    void MakeOldTables()
    {
        // The customer ids are 1, 2 and 5, so after conversion the next inserted customer must get
        // 6. Only customer 2 has the logical set, which the tiltott count checks.
        Write(QStringLiteral("UGYFEL.DB"), OldTables::Customers(),
              {{1, QStringLiteral("Kovács Ödön"), QStringLiteral("Győr"), QStringLiteral("Szabadság"), QStringLiteral("út"),
                QStringLiteral("12"), QVariant(), QStringLiteral("KOVÁCS"), QStringLiteral("96/123-456"), false,
                QDate(2010, 5, 1)},
               {2, QStringLiteral("Űrhajós Éva"), QStringLiteral("Pápa"), QStringLiteral("Fő"), QStringLiteral("tér"),
                QStringLiteral("3/B"), QStringLiteral("2/5"), QVariant(), QStringLiteral("89/555-111"), true, QVariant()},
               {5, QStringLiteral("Tóth Ákos"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                QStringLiteral("1"), false, QVariant()}});
        // The couriers' table in the DOS code page.
        Write(QStringLiteral("FUTAR.DB"), OldTables::Couriers() << Field{QStringLiteral("megjegyzes"), FieldType::Alpha, 40},
              {{QStringLiteral("F1"), QStringLiteral("Gőz Önike"), QStringLiteral("ő ű Ő Ű á é")}}, 1, 852);
        // A user table, converted with the rest.
        Write(QStringLiteral("PWD.DB"),
              {{QStringLiteral("felhasznalo"), FieldType::Alpha, 10},
               {QStringLiteral("jelszo"), FieldType::Alpha, 10},
               {QStringLiteral("sa"), FieldType::Logical, 0}},
              {{QStringLiteral("admin"), QStringLiteral("titok"), true}});
        Write(QStringLiteral("TULAJDONOS.DB"), OldTables::Owner(), {{QStringLiteral("Pizzéria Kft.")}});
        // The price list under its old name, which the version change copies into cikkszam.
        Write(QStringLiteral("KAJA.DB"), OldTables::PriceList(),
              {{QStringLiteral("I1"), QStringLiteral("Ásványvíz"), QStringLiteral("ITAL"), 390, 2},
               {QStringLiteral("P1"), QStringLiteral("Sonkás pizza"), QStringLiteral("PIZZA"), 1890, 1}});
        // kedvkaja P1 here must come out as kedvcikkszam P1.
        Write(QStringLiteral("BEALLIT.DB"),
              {{QStringLiteral("beallit"), FieldType::AutoInc, 0},
               {QStringLiteral("vanbelep"), FieldType::Alpha, 1},
               {QStringLiteral("kedvkaja"), FieldType::Alpha, 10}},
              {{1, QStringLiteral("I"), QStringLiteral("P1")}});
        // Order 2's time 12:40 must read back as 12:40:00.000.
        Write(QStringLiteral("RENDELES.DB"), OldTables::Orders(),
              {{1, 1, QDate(2011, 3, 15), QTime(12, 5), 1, 2280.0, QStringLiteral("N")},
               {2, 2, QDate(2011, 3, 15), QTime(12, 40), 2, 390.5, QStringLiteral("I")}});
        Write(QStringLiteral("RENDELES_SOR.DB"), OldTables::OrderLines(),
              {{1, 1, QStringLiteral("P1"), QStringLiteral("Sonkás pizza"), QStringLiteral("extra sajt"), 1890, 1},
               {2, 1, QStringLiteral("I1"), QStringLiteral("Ásványvíz"), QVariant(), 390, 1}},
              2);
        // Holds every field type; its memo file MINDEN.MB is what one bad-folder case deletes.
        Write(QStringLiteral("MINDEN.DB"), AllTypes(), AllTypeRows());
        // A table without a key may hold the same row twice.
        Write(QStringLiteral("NAPLO.DB"), {{QStringLiteral("esemeny"), FieldType::Alpha, 20}},
              {{QStringLiteral("zárás")}, {QStringLiteral("zárás")}}, 0);
    }

    // Opens the converted folder under the connection name that TearDown closes.
    QSqlDatabase Open() { return OpenEngine(m_folder, QStringLiteral("old-test")); }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(OldFolderTest, ConvertsEveryTableValueByValueAndLeavesTheOldFilesAlone)
{
    MakeOldTables();
    // Hashes taken before the run, to prove the old files are byte for byte unchanged.
    const auto before = FolderHashes(m_folder);
    RecordingObserver observer;
    const MaintenanceOutcome out = RunVersionChange(m_folder, observer);
    ASSERT_TRUE(out.finished) << out.error.toStdString();
    EXPECT_TRUE(observer.errors.isEmpty()) << observer.errors.join(QLatin1Char('|')).toStdString();
    // The conversion status names the file as written (UGYFEL.DB), while the index status uses the
    // lowercase table name with .DB.
    EXPECT_TRUE(observer.statuses.contains(QStringLiteral("Átalakítás: UGYFEL.DB")));
    EXPECT_TRUE(observer.statuses.contains(QStringLiteral("Index készítés: ugyfel.DB")));
    // Each table's pair equals the rows written: 3 customers and 2 order lines.
    EXPECT_TRUE(out.summary.contains(QStringLiteral("UGYFEL.DB: 3 / 3"))) << out.summary.toStdString();
    EXPECT_TRUE(out.summary.contains(QStringLiteral("RENDELES_SOR.DB: 2 / 2")));
    // NAPLO's two identical rows both survive even though the table has no key.
    EXPECT_TRUE(out.summary.contains(QStringLiteral("NAPLO.DB: 2 / 2")));
    // Only one value of MINDEN is rounded: row 0's time 23:59:59.125 becomes 23:59:59. The
    // timestamp keeps its 500 ms and row 1's NULLs have nothing to round.
    EXPECT_TRUE(out.summary.contains(QStringLiteral("MINDEN.DB: 2 / 2 (1 időpont másodpercre kerekítve)")))
        << out.summary.toStdString();

    // The old files exactly as they were; beside them only the new database (and the
    // file the claims are held on), no work folder.
    auto after = FolderHashes(m_folder);
    // The remove must succeed, which proves morzsa.db was made. Any other extra entry, such as a
    // work folder, would break the equality below.
    EXPECT_TRUE(after.remove(QStringLiteral("morzsa.db")));
    after.remove(QString::fromLatin1(kFolderUseFile));
    EXPECT_EQ(after, before);

    const QSqlDatabase db = Open();
    // Every field type, value by value.
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM minden ORDER BY azon"));
    q.open();
    ASSERT_EQ(q.rowCount(), 2);
    const QList<QVariantList> rows = AllTypeRows();
    // An invalid want means the column must be NULL; otherwise the value must match exactly.
    const auto expect = [&](int row, const char* field, const QVariant& want) {
        const QVariant got = q.value(row, QString::fromLatin1(field));
        if (!want.isValid()) {
            EXPECT_TRUE(got.isNull()) << field << " row " << row << ": " << got.toString().toStdString();
            return;
        }
        EXPECT_EQ(got, want) << field << " row " << row << ": " << got.toString().toStdString();
    };
    // Integer columns come back as 64-bit values, so the expected value is a qlonglong.
    expect(0, "azon", qlonglong(3));
    expect(0, "szoveg", rows[0][1]);
    expect(0, "datum", rows[0][2]);
    expect(0, "ido", QTime(23, 59, 59));  // a time column holds whole seconds
    // The timestamp reads back as text with its milliseconds kept, unlike the time column.
    expect(0, "rogzitve", QStringLiteral("2011-03-15 08:30:00.500"));
    expect(0, "kicsi", qlonglong(-32767));
    expect(0, "egesz", qlonglong(2147483647));
    expect(0, "szam", -1234.5678);
    expect(0, "penz", 99999.25);
    expect(0, "jelzo", true);
    EXPECT_EQ(q.value(0, QStringLiteral("jegyzet")).toString(), kLongMemo);
    EXPECT_EQ(q.value(0, QStringLiteral("kep")).toByteArray(), rows[0][11].toByteArray());
    EXPECT_EQ(q.value(0, QStringLiteral("nyers")).toByteArray(), rows[0][12].toByteArray());
    // Every NULL of row 1 must stay NULL and must not turn into an empty string, a zero or a zero
    // date.
    for (const char* field : {"szoveg", "datum", "ido", "rogzitve", "kicsi", "egesz", "szam", "penz", "kep", "nyers"})
        expect(1, field, QVariant());
    // A false logical stays false rather than becoming NULL.
    expect(1, "jelzo", false);
    EXPECT_EQ(q.value(1, QStringLiteral("jegyzet")).toString(), QStringLiteral("rövid"));

    // The base tables, texts from each table's code page.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT ugyfel_nev + '|' + cimvaros + '|' + emeletajto FROM ugyfel WHERE ugyfel=2")),
              QStringLiteral("Űrhajós Éva|Pápa|2/5"));
    // FUTAR.DB was written in code page 852 and the others in the default 1250. Reading back the
    // same accented letters shows that each table's own code page was used.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT futar_nev + '|' + megjegyzes FROM futar")),
              QStringLiteral("Gőz Önike|ő ű Ő Ű á é"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM ugyfel WHERE tiltott = TRUE")), QStringLiteral("1"));
    // The auto-increment counter goes on where the old table left it.
    ExecStatement(db, QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Új vevő');"));
    // The rows held ids 1, 2 and 5, so the new customer gets 6: the counter continues after the
    // highest converted id.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT MAX(ugyfel) FROM ugyfel")), QStringLiteral("6"));
    // And the version change ran on it: kaja's copy, the widened names, the settings row.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='I1'")),
              QStringLiteral("Ásványvíz"));
    // The order lines' item name column is renamed to cikkszam_nev, and its value comes through.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT cikkszam_nev FROM rendeles_sor WHERE rendeles=2")),
              QStringLiteral("Ásványvíz"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT ido FROM rendeles WHERE rendeles=2")), QStringLiteral("12:40:00.000"));
    // Every converted order gets 'I' in futelszamol, both of the two written.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM rendeles WHERE futelszamol='I'")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT kedvcikkszam FROM beallit")), QStringLiteral("P1"));
    // The deletion password is stored as a hash that must match NewFolderDeletePassword.
    EXPECT_TRUE(CheckPassword(Scalar(db, QStringLiteral("SELECT toroljelszo FROM beallit")), NewFolderDeletePassword()));
    EXPECT_TRUE(Structure(db)[QStringLiteral("ugyfel")].contains(QStringLiteral("ugyfel_nev CHAR(50)")));
    EXPECT_EQ(Catalog::IntegrityCheck(db), QStringLiteral("ok"));
    CloseEngine(QStringLiteral("old-test"));

    // The main program opens it now.
    Beall.AdatUtvonal = m_folder;
    QString error;
    EXPECT_TRUE(OpenDatabase(&error)) << error.toStdString();
    // Closing the main connection and releasing its desk claim leaves the folder free for anything
    // that runs later.
    CloseEngine(QString::fromLatin1(kConnectionName));
    DeskFolderClaim().release();
}

// An unconverted folder is refused by the main program with OldFolderText, and no morzsa.db is
// created by that attempt.
TEST_F(OldFolderTest, MainProgramSendsAnOldFolderToTheMaintenanceProgram)
{
    MakeOldTables();
    Beall.AdatUtvonal = m_folder;
    QString error;
    EXPECT_FALSE(OpenDatabase(&error));
    EXPECT_EQ(error, OldFolderText(m_folder));
    EXPECT_FALSE(QFileInfo::exists(DatabaseFile(m_folder)));

    // "Adatbázisok", "Teszt" on the entry says the same.
    WriteDatabaseList(Settings(), {{QStringLiteral("Régi"), m_folder}});
    ScriptedResponder dialogs;
    // Queues an OK for the single warning box the action raises.
    dialogs.ok();
    Tfrm_Adatbazisok window;
    Child<QAction>(&window, QStringLiteral("aTeszt"))->trigger();
    ASSERT_EQ(dialogs.kinds(), QStringList({QStringLiteral("warning")}));
    EXPECT_EQ(dialogs.last().text, OldFolderText(m_folder));
}

// spoil damages a folder that MakeOldTables has just filled; fragment must appear in the refusal
// text.
struct BadOldFolder {
    const char* name;
    std::function<void(const QString& folder)> spoil;
    const char* fragment;
};

TEST_F(OldFolderTest, TableThatCannotBeReadStopsTheConversionWithNothingMade)
{
    const std::vector<BadOldFolder> cases = {
        {"truncated table", [](const QString& f) { QFile::resize(QDir(f).filePath(QStringLiteral("KAJA.DB")), 2048 + 100); },
         "KAJA.DB csonka"},
        {"memo file missing", [](const QString& f) { QFile::remove(QDir(f).filePath(QStringLiteral("MINDEN.MB"))); },
         "MINDEN.MB) hiányzik"},
        {"column that cannot be named",
         [](const QString& f) {
             // A field name with a space and an accented letter, which the conversion must refuse
             // to turn into a column.
             Paradox::WriteTable(QDir(f).filePath(QStringLiteral("JEGY.DB")),
                                 {{QStringLiteral("jegy"), FieldType::Long, 0},
                                  {QStringLiteral("vevő neve"), FieldType::Alpha, 20}},
                                 {{1, QStringLiteral("x")}}, 1);
         },
         "JEGY.DB tábla vevő neve mezője (Alpha) ismeretlen"},
        {"not a table",
         [](const QString& f) {
             // A .DB file that holds only 4096 'z' bytes and no table.
             QFile junk(QDir(f).filePath(QStringLiteral("ZAJ.DB")));
             junk.open(QIODevice::WriteOnly);
             junk.write(QByteArray(4096, 'z'));
         },
         "ZAJ.DB"},
    };
    for (const BadOldFolder& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since each case spoils it in a different way.
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        MakeOldTables();
        c.spoil(m_folder);
        // Hashes taken after spoiling, so only the run itself can make a difference.
        const auto before = FolderHashes(m_folder);
        RecordingObserver observer;
        const MaintenanceOutcome out = RunVersionChange(m_folder, observer);
        EXPECT_FALSE(out.finished);
        // Every refusal shares this prefix and is followed by the case's own detail.
        EXPECT_TRUE(out.error.startsWith(QStringLiteral("Az átalakítás megállt, morzsa.db nem készült:")));
        EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.fragment))) << out.error.toStdString();
        auto after = FolderHashes(m_folder);
        // Only the claim file may be left behind; it is dropped before comparing.
        after.remove(QString::fromLatin1(kFolderUseFile));
        EXPECT_EQ(after, before) << "no morzsa.db, no work folder, the old files untouched";
    }
}

TEST_F(OldFolderTest, FoldersThatAreNoDataFolderAreRefusedUntouched)
{
    const QString file = m_dir.filePath(QStringLiteral("egy_fajl"));
    // egy_fajl sits beside regi, not inside it, so recreating regi for each case leaves it in
    // place.
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        std::function<QString()> make;  // the folder to give
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"missing folder", [&] { return m_dir.filePath(QStringLiteral("nincs")); }, "Nem létező adatbázis mappa."},
        {"empty text", [&] { return QString(); }, "Nem létező adatbázis mappa."},
        {"a file", [&] { return file; }, "egy fájl, nem mappa"},
        {"empty folder", [&] { return m_folder; }, "nincs Morzsa adatbázis"},
        {"zero-byte database",
         [&] {
             // Creates morzsa.db with zero bytes.
             QFile(DatabaseFile(m_folder)).open(QIODevice::WriteOnly);
             return m_folder;
         },
         "üres (0 bájt)"},
        {"no database at all",
         [&] {
             QFile f(DatabaseFile(m_folder));
             f.open(QIODevice::WriteOnly);
             // A morzsa.db that holds plain text, so it cannot be opened as a database.
             f.write("Ez egy szöveg, nem adatbázis.\n");
             return m_folder;
         },
         "nem nyitható meg"},
        {"another program's database",
         [&] {
             // A real SQLite file with an unrelated table, which opens but lacks this program's
             // tables.
             sqlite3* h = nullptr;
             sqlite3_open(QFile::encodeName(DatabaseFile(m_folder)).constData(), &h);
             sqlite3_exec(h, "CREATE TABLE valami(a INT); INSERT INTO valami VALUES (1);", nullptr, nullptr, nullptr);
             sqlite3_close(h);
             return m_folder;
         },
         "nem a Morzsa program adatbázisa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        // make runs after regi is recreated, so any database file it writes lands in the fresh
        // folder.
        const QString folder = c.make();
        const auto before = FolderHashes(m_folder);
        // The version change and the index rebuild must both refuse the folder with the same
        // fragment.
        for (bool versionChange : {true, false}) {
            RecordingObserver observer;
            const MaintenanceOutcome out =
                versionChange ? RunVersionChange(folder, observer) : RunIndexRebuild(folder, observer);
            EXPECT_FALSE(out.finished);
            EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.fragment))) << out.error.toStdString();
        }
        // Neither run changed anything in regi. For the cases that point elsewhere, regi was empty
        // and must still be empty.
        EXPECT_EQ(FolderHashes(m_folder), before);
    }
}

TEST_F(OldFolderTest, ReadOnlyFolderIsRefused)
{
    // The superuser ignores folder permissions, so the refusal could not be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    MakeOldTables();
    // Read and list only, with no write permission.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    RecordingObserver observer;
    const MaintenanceOutcome out = RunVersionChange(m_folder, observer);
    // Write permission is restored before the checks, so the temporary folder can still be removed
    // afterwards.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(out.finished);
    EXPECT_TRUE(out.error.contains(QStringLiteral("nem írható"))) << out.error.toStdString();
    // Refused before anything is written: no database exists.
    EXPECT_FALSE(QFileInfo::exists(DatabaseFile(m_folder)));
}

}  // namespace
