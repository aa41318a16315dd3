// The version change and the index rebuild on folders of this and of older versions.
#include <QSqlQuery>

#include "foundation/core/folder_use.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "maintenance_fixture.h"

namespace {

// Builds data folders in the subfolder adat under a temporary folder and opens them under the
// connection name vc-test.
class VersionChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("adat"));
    }
    // Closes vc-test in case a test ends while it is still open.
    void TearDown() override { CloseEngine(QStringLiteral("vc-test")); }

    QSqlDatabase Open() { return OpenEngine(m_folder, QStringLiteral("vc-test"), true); }
    // Each setup block closes the connection before the operation under test runs on the folder.
    void Close() { CloseEngine(QStringLiteral("vc-test")); }

    // A folder as the old program's versions left it: kaja instead of cikkszam, narrow
    // customer columns, settings and orders without the later columns.
    void MakeOldFolder(int nameWidth)
    {
        QDir().mkpath(m_folder);
        const QSqlDatabase db = Open();
        Exec(db, QStringLiteral("CREATE TABLE ugyfel(ugyfel AUTOINC, ugyfel_nev CHAR(%1), cimvaros CHAR(30), cim CHAR(30), "
                                "kozterulet CHAR(15), hazszam CHAR(10), emeletajto CHAR(10), csengonev CHAR(30), "
                                "telefon CHAR(30), tiltott BOOLEAN, PRIMARY KEY (ugyfel));")
                     .arg(nameWidth));
        Exec(db, QStringLiteral(
                     "INSERT INTO ugyfel (ugyfel_nev, cim, telefon) VALUES ('Kovács Árpád', 'Fő utca 1', '1234567');"));
        Exec(db, QStringLiteral(
                     "CREATE TABLE futar(futar CHAR(10), futar_nev CHAR(25), megjegyzes CHAR(40), PRIMARY KEY (futar));"));
        Exec(db, QStringLiteral("INSERT INTO futar (futar, futar_nev) VALUES ('F1', 'Ödön');"));
        Exec(db, QStringLiteral(
                     "CREATE TABLE pwd(felhasznalo CHAR(10), jelszo CHAR(128), sa BOOLEAN, PRIMARY KEY (felhasznalo));"));
        Exec(db,
             QStringLiteral("CREATE TABLE tulajdonos(tulajdonos CHAR(50), telefon CHAR(50), PRIMARY KEY (tulajdonos));"));
        // kaja's cikkazon starts as AUTOINC; after the run cikkszam holds it as INT, filled for
        // both items.
        Exec(db, QStringLiteral("CREATE TABLE kaja(kaja CHAR(10), kaja_nev CHAR(30), tipus CHAR(10), ar INT, "
                                "cikkazon AUTOINC, PRIMARY KEY (kaja));"));
        Exec(db,
             QStringLiteral("INSERT INTO kaja (kaja, kaja_nev, tipus, ar) VALUES ('P1', 'Gyrosos pizza', 'PIZZA', 1890);"));
        Exec(db, QStringLiteral("INSERT INTO kaja (kaja, kaja_nev, tipus, ar) VALUES ('I1', 'Ásványvíz', 'ITAL', 390);"));
        Exec(db, QStringLiteral(
                     "CREATE TABLE beallit(beallit AUTOINC, vanbelep CHAR(1), kedvkaja CHAR(10), PRIMARY KEY (beallit));"));
        Exec(db, QStringLiteral("INSERT INTO beallit (vanbelep, kedvkaja) VALUES ('N', 'P1');"));
        Exec(db, QStringLiteral("CREATE TABLE rendeles(rendeles AUTOINC, ssz INT, datum DATE, ugyfel INT, futar CHAR(10), "
                                "kiadva CHAR(1), ar FLOAT, storno CHAR(1), PRIMARY KEY (rendeles));"));
        // Three orders with dates 03/01/2011 to 03/03/2011, all of which must count as settled
        // after the run.
        for (int i = 1; i <= 3; ++i)
            Exec(db, QStringLiteral("INSERT INTO rendeles (ssz, datum, ugyfel, kiadva, ar, storno) "
                                    "VALUES (%1, '03/0%1/2011', 1, 'I', 2280, 'N');")
                         .arg(i));
        // Order lines with the old kaja and kaja_nev columns, which the run renames.
        Exec(db, QStringLiteral("CREATE TABLE rendeles_sor(rendeles INT, sor INT, kaja CHAR(10), kaja_nev CHAR(30), ar INT, "
                                "db INT, PRIMARY KEY (rendeles, sor));"));
        Exec(db, QStringLiteral("INSERT INTO rendeles_sor VALUES (1, 1, 'P1', 'Gyrosos pizza', 1890, 1);"));
        Close();
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(VersionChangeTest, CurrentFolderGetsOnlyTheOldNameOfTheFavouriteItemOnceAndEveryIndexAnew)
{
    // A folder made at the current version, so the run should change almost nothing.
    CreateDataFolder(m_folder, {});
    QMap<QString, QStringList> before;
    {
        const QSqlDatabase db = Open();
        before = Structure(db);
        // An index gone missing and one that does not belong: the rebuild puts back the
        // first and drops the second.
        Catalog::DropIndex(db, QStringLiteral("ugyfel"), QStringLiteral("ixtelefon"));
        Exec(db, QStringLiteral("CREATE INDEX ixidegen ON ugyfel (cim);"));
        Close();
    }

    RecordingObserver first;
    const MaintenanceOutcome out = RunVersionChange(m_folder, first);
    ASSERT_TRUE(out.finished) << out.error.toStdString();
    // A current folder raises no question for the operator.
    EXPECT_TRUE(first.informations.isEmpty());
    EXPECT_TRUE(first.errors.isEmpty()) << first.errors.join(QLatin1Char('|')).toStdString();
    // Both step counts appear as maxima, since the version change runs the index rebuild as its
    // last part.
    EXPECT_TRUE(first.maxima.contains(kVersionChangeSteps));
    EXPECT_TRUE(first.maxima.contains(kIndexRebuildSteps));
    // Progress never goes past the version change's step count.
    EXPECT_LE(first.highest, kVersionChangeSteps);
    EXPECT_TRUE(first.statuses.contains(QStringLiteral("Táblák létrehozása")));
    EXPECT_TRUE(first.statuses.contains(QStringLiteral("Mezők ellenőrzése, létrehozása")));
    QStringList rebuilt = first.statuses.filter(QStringLiteral("Index készítés: "));
    // One status per table of IndexRebuildTables, beginning with beallit and ending with ugyfel.
    ASSERT_EQ(rebuilt.size(), IndexRebuildTables().size());
    EXPECT_EQ(rebuilt.first(), QStringLiteral("Index készítés: beallit.DB"));
    EXPECT_EQ(rebuilt.last(), QStringLiteral("Index készítés: ugyfel.DB"));
    // The last status is empty and the last progress value is 0, so the window is left blank.
    EXPECT_EQ(first.statuses.last(), QString()) << "the status line is emptied at the end";
    EXPECT_EQ(first.lastValue, 0);

    QMap<QString, QStringList> after;
    {
        const QSqlDatabase db = Open();
        after = Structure(db);
        // The expected names are every index the schema declares. Primary keys are left out of
        // both lists, so ixtelefon must be back and ixidegen gone.
        QStringList expected;
        for (const SchemaTable& t : SchemaTables())
            for (const SchemaIndex& ix : t.indexes)
                expected << QString::fromLatin1(t.name) + QLatin1Char('.') + QString::fromLatin1(ix.name);
        QStringList present;
        for (const QString& t : Catalog::Tables(db))
            for (const IndexInfo& ix : Catalog::Indexes(db, t))
                if (!ix.primary)
                    present << t + QLatin1Char('.') + ix.name;
        expected.sort();
        present.sort();
        EXPECT_EQ(present, expected);
        // Counts indexes with mz in their name on tables whose own name does not start with mz,
        // leaving out SQLite's automatic indexes. There must be exactly one per search index name.
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%mz%' AND name NOT LIKE "
                                            "'sqlite%' AND type='index' AND tbl_name NOT LIKE 'mz%'")),
                  QString::number(SearchIndexNames().size()));  // the hidden tables' own indexes aside
        Close();
    }
    // The only structural change is kedvkaja CHAR(10) added to beallit.
    QMap<QString, QStringList> expectedAfter = before;
    expectedAfter[QStringLiteral("beallit")] << QStringLiteral("kedvkaja CHAR(10)");
    EXPECT_EQ(after, expectedAfter);

    // A second run adds and creates nothing.
    RecordingObserver second;
    ASSERT_TRUE(RunVersionChange(m_folder, second).finished);
    const QSqlDatabase db = Open();
    EXPECT_EQ(Structure(db), after);
    EXPECT_TRUE(second.informations.isEmpty());
}

TEST_F(VersionChangeTest, OldFolderIsBroughtUpToDateKeepingEveryRow)
{
    MakeOldFolder(30);
    RecordingObserver observer;
    // A trailing slash on the folder is accepted.
    const MaintenanceOutcome out = RunVersionChange(m_folder + QStringLiteral("/"), observer);
    ASSERT_TRUE(out.finished) << out.error.toStdString();
    EXPECT_TRUE(observer.errors.isEmpty()) << observer.errors.join(QLatin1Char('|')).toStdString();
    // The three columns that need the operator's word, each named once.
    EXPECT_EQ(observer.informations,
              QStringList({QStringLiteral("Állítsa be a bevétel forgalomból kassza típusát a futár elszámoláshoz!"),
                           QStringLiteral("Állítsa be a bérköltség kassza típusát a futár elszámoláshoz!"),
                           QStringLiteral("Állítsa be a törlés jog jelszavát a rendszer menü/beállítások pontja alatt!")}));

    const QSqlDatabase db = Open();
    const QMap<QString, QStringList> s = Structure(db);
    // kaja stays, cikkszam is its copy under the new names, and the identifier is a number now.
    ASSERT_TRUE(s.contains(QStringLiteral("kaja")));
    EXPECT_TRUE(s[QStringLiteral("kaja")].contains(QStringLiteral("cikkszam CHAR(10)")));
    EXPECT_TRUE(s[QStringLiteral("cikkszam")].contains(QStringLiteral("cikkszam_nev CHAR(30)")));
    EXPECT_TRUE(s[QStringLiteral("cikkszam")].contains(QStringLiteral("cikkazon INT")));
    // Copied items get 'I' in aktiv and in vankedv.
    EXPECT_EQ(Scalar(db,
                     QStringLiteral("SELECT cikkszam_nev + '/' + aktiv + '/' + vankedv FROM cikkszam WHERE cikkszam='I1'")),
              QStringLiteral("Ásványvíz/I/I"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkazon IS NOT NULL")), QStringLiteral("2"));
    // The order lines' old names.
    EXPECT_TRUE(s[QStringLiteral("rendeles_sor")].contains(QStringLiteral("cikkszam CHAR(10)")));
    EXPECT_TRUE(s[QStringLiteral("rendeles_sor")].contains(QStringLiteral("cikkszam_nev CHAR(30)")));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT cikkszam_nev FROM rendeles_sor")), QStringLiteral("Gyrosos pizza"));
    // Existing orders count as settled with the courier; new ones start unsettled.
    EXPECT_EQ(Scalar(db, QStringLiteral(
                             "SELECT COUNT(*) FROM rendeles WHERE futelszamol='I' AND futarszamol=-1 AND kuldve='N'")),
              QStringLiteral("3"));
    // The new columns accept a later order marked unsettled.
    Exec(db, QStringLiteral("INSERT INTO rendeles (ssz, futelszamol) VALUES (4, 'N');"));
    // The deletion password from the installation's setting, as a hash.
    const QString stored = Scalar(db, QStringLiteral("SELECT toroljelszo FROM beallit"));
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckPassword(stored, NewFolderDeletePassword()));
    EXPECT_TRUE(s[QStringLiteral("beallit")].contains(QStringLiteral("kedvcikkszam CHAR(10)")));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT kedvcikkszam FROM beallit")), QStringLiteral("P1"));
    // Customers widened, their rows intact.
    EXPECT_TRUE(s[QStringLiteral("ugyfel")].contains(QStringLiteral("ugyfel_nev CHAR(50)")));
    EXPECT_TRUE(s[QStringLiteral("ugyfel")].contains(QStringLiteral("kozterulet CHAR(25)")));
    EXPECT_TRUE(s[QStringLiteral("ugyfel")].contains(QStringLiteral("telefon CHAR(50)")));
    // The existing customer keeps its values and gets 'N' in the new torolve column.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT ugyfel_nev + '|' + cim + '|' + telefon + '|' + torolve FROM ugyfel")),
              QStringLiteral("Kovács Árpád|Fő utca 1|1234567|N"));
    // The missing tables, with their rows where they have default ones.
    for (const char* t : {"hetnapok", "osszegzo", "futarszamol", "kassza", "kasszatip", "mozgas", "irsz", "kategoria",
                          "mert", "mozgas_sorok", "gyujto", "cikkgyujto"})
        EXPECT_TRUE(s.contains(QLatin1String(t))) << t;
    // Missing tables are created with their default rows: day 4 is Csütörtök.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT nap_nev FROM hetnapok WHERE nap=4")), QStringLiteral("Csütörtök"));
    Close();

    // Nothing more the second time, and no question either.
    const QMap<QString, QStringList> once = s;
    RecordingObserver again;
    ASSERT_TRUE(RunVersionChange(m_folder, again).finished);
    EXPECT_TRUE(again.informations.isEmpty());
    EXPECT_EQ(Structure(Open()), once);
}

// With a 35-wide name nothing is widened: ugyfel_nev keeps 35 and cim keeps 30.
TEST_F(VersionChangeTest, OnlyTheOldThirtyWideNameTriggersTheWidening)
{
    MakeOldFolder(35);
    RecordingObserver observer;
    ASSERT_TRUE(RunVersionChange(m_folder, observer).finished);
    const QMap<QString, QStringList> s = Structure(Open());
    EXPECT_TRUE(s[QStringLiteral("ugyfel")].contains(QStringLiteral("ugyfel_nev CHAR(35)")));
    EXPECT_TRUE(s[QStringLiteral("ugyfel")].contains(QStringLiteral("cim CHAR(30)")));
}

// Without beallit, the run creates it with one row holding vanbelep 'I' and the deletion password
// hash. The column it gets is the new kedvcikkszam.
TEST_F(VersionChangeTest, SettingsTableMadeByTheRunGetsTheFavouriteItemColumn)
{
    MakeOldFolder(30);
    {
        const QSqlDatabase db = Open();
        Exec(db, QStringLiteral("DROP TABLE beallit;"));
        Close();
    }
    RecordingObserver observer;
    const MaintenanceOutcome out = RunVersionChange(m_folder, observer);
    ASSERT_TRUE(out.finished) << out.error.toStdString();
    const QSqlDatabase db = Open();
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM beallit WHERE vanbelep='I'")), QStringLiteral("1"));
    EXPECT_TRUE(CheckPassword(Scalar(db, QStringLiteral("SELECT toroljelszo FROM beallit")), NewFolderDeletePassword()));
    EXPECT_TRUE(Structure(db)[QStringLiteral("beallit")].contains(QStringLiteral("kedvcikkszam CHAR(10)")));
}

// Shows that steps already done are kept when a later step fails.
TEST_F(VersionChangeTest, StopLeavesTheFailingTableAsItWas)
{
    // rendeles_sor with neither the old nor the new item column cannot be renamed: the run
    // stops there with the engine's words, and the index rebuild does not run.
    MakeOldFolder(30);
    {
        const QSqlDatabase db = Open();
        Exec(db, QStringLiteral("DROP TABLE rendeles_sor;"));
        Exec(db, QStringLiteral("CREATE TABLE rendeles_sor(rendeles INT, sor INT, db INT, PRIMARY KEY (rendeles, sor));"));
        Close();
    }
    RecordingObserver observer;
    const MaintenanceOutcome out = RunVersionChange(m_folder, observer);
    EXPECT_FALSE(out.finished);
    // The engine's error names the missing kaja column.
    EXPECT_TRUE(out.error.contains(QStringLiteral("kaja"))) << out.error.toStdString();
    // A failed version change never reaches the index rebuild.
    EXPECT_TRUE(observer.statuses.filter(QStringLiteral("Index készítés")).isEmpty());
    const QMap<QString, QStringList> s = Structure(Open());
    // The failing table keeps exactly its three columns.
    EXPECT_EQ(s[QStringLiteral("rendeles_sor")],
              QStringList({QStringLiteral("rendeles INT"), QStringLiteral("sor INT"), QStringLiteral("db INT")}));
    // The steps before it stand.
    EXPECT_TRUE(s.contains(QStringLiteral("cikkszam")));
}

TEST_F(VersionChangeTest, FolderInUseByMorzsaIsRefusedBeforeAnythingChanges)
{
    CreateDataFolder(m_folder, {});
    const auto before = FolderHashes(m_folder);
    {
        // A shared claim, as a running Morzsa would hold one.
        FolderClaim desk;  // a running Morzsa, here or on another workstation
        ASSERT_TRUE(desk.take(m_folder, FolderClaim::Shared));
        for (bool versionChange : {true, false}) {
            RecordingObserver observer;
            const MaintenanceOutcome out =
                versionChange ? RunVersionChange(m_folder, observer) : RunIndexRebuild(m_folder, observer);
            EXPECT_FALSE(out.finished);
            // Both operations are refused with InUse on the native path, before any status is
            // reported.
            EXPECT_EQ(out.error, FolderUseText::InUse(QDir::toNativeSeparators(m_folder)));
            EXPECT_TRUE(observer.statuses.isEmpty());
        }
    }
    auto after = FolderHashes(m_folder);
    after.remove(QString::fromLatin1(kFolderUseFile));
    // Keys are compared first, so a failure names an added or missing file before the hashes are
    // compared.
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(after, before);

    // And the other way round: a Morzsa started while the maintenance runs is turned away.
    FolderClaim maintenance;
    // While maintenance holds the exclusive claim, the main program's open is refused with
    // UnderMaintenance.
    ASSERT_TRUE(maintenance.take(m_folder, FolderClaim::Exclusive));
    Beall.AdatUtvonal = m_folder;
    QString error;
    EXPECT_FALSE(OpenDatabase(&error));
    EXPECT_EQ(error, FolderUseText::UnderMaintenance(QDir::toNativeSeparators(m_folder)));
    maintenance.release();
    // Once it is done the folder opens, and the maintenance is turned away in its turn.
    ASSERT_TRUE(OpenDatabase(&error)) << error.toStdString();
    RecordingObserver observer;
    EXPECT_FALSE(RunIndexRebuild(m_folder, observer).finished);
    CloseEngine(QString::fromLatin1(kConnectionName));
    // After the connection is closed and the desk claim released, the rebuild runs.
    DeskFolderClaim().release();
    EXPECT_TRUE(RunIndexRebuild(m_folder, observer).finished);
}

TEST_F(VersionChangeTest, DamagedIndexIsRebuiltAndTheFileTidied)
{
    CreateDataFolder(m_folder, {});
    {
        const QSqlDatabase db = Open();
        // 200 customers inserted and all but the first 20 deleted, which leaves unused space in
        // the file.
        for (int i = 0; i < 200; ++i)
            Exec(db, QStringLiteral("INSERT INTO ugyfel (ugyfel_nev, telefon) VALUES ('Vevő %1', '%1');").arg(i));
        Exec(db, QStringLiteral("DELETE FROM ugyfel WHERE ugyfel > 20;"));
        Close();
    }
    const qint64 size = QFileInfo(DatabaseFile(m_folder)).size();
    RecordingObserver observer;
    const MaintenanceOutcome out = RunIndexRebuild(m_folder, observer);
    ASSERT_TRUE(out.finished) << out.error.toStdString();
    EXPECT_TRUE(observer.errors.isEmpty());
    // The file may stay the same size but must not grow.
    EXPECT_LE(QFileInfo(DatabaseFile(m_folder)).size(), size) << "VACUUM gives the deleted rows' pages back";
    const QSqlDatabase db = Open();
    EXPECT_EQ(Catalog::IntegrityCheck(db), QStringLiteral("ok"));
    // sqlite_stat1 exists, which shows that ANALYZE ran on the file.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='sqlite_stat1'")), QStringLiteral("1"));
}

TEST_F(VersionChangeTest, TableThatCannotBeRebuiltIsNamedAndTheOthersFollow)
{
    CreateDataFolder(m_folder, {});
    {
        const QSqlDatabase db = Open();
        // With kategoria gone, that table's rebuild fails.
        Exec(db, QStringLiteral("DROP TABLE kategoria;"));
        Close();
    }
    RecordingObserver observer;
    const MaintenanceOutcome out = RunIndexRebuild(m_folder, observer);
    // The operation still finishes, reporting one error.
    EXPECT_TRUE(out.finished) << out.error.toStdString();
    ASSERT_EQ(observer.errors.size(), 1);
    // The error begins with the table's name and .DB, followed by a CR LF line break.
    EXPECT_TRUE(observer.errors[0].startsWith(QStringLiteral("Ismeretlen hiba: kategoria.DB\r\n")))
        << observer.errors[0].toStdString();
    // Every table still gets its status, the failing one included.
    EXPECT_EQ(observer.statuses.filter(QStringLiteral("Index készítés: ")).size(), IndexRebuildTables().size());
}

}  // namespace
