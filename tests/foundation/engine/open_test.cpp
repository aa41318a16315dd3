// Opening a data folder, the connection's settings, Hungarian collation and case mapping.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>

#include "engine_fixture.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content instead of stopping the test here.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, while the failure is still recorded
// for the test. The QFile closes when f leaves scope, so the bytes are on disk before the caller
// opens the engine on them.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Without the create flag, both an empty existing folder and a folder that does not exist must
// throw SqlError.
TEST(OpenEngineTest, MissingDatabaseWithoutCreateIsAnErrorAndCreatesNothing)
{
    QTemporaryDir dir;
    EXPECT_THROW(OpenEngine(dir.path(), QStringLiteral("open-missing")), SqlError);
    // An empty listing means nothing was written into the folder, not even a journal or WAL file
    // beside a database.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A failed open must not leave a connection registered under its name, or a later open with
    // that name would find a stale entry.
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("open-missing")));
    EXPECT_THROW(OpenEngine(dir.filePath(QStringLiteral("nincs")), QStringLiteral("open-missing")), SqlError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nincs"))));
}

// The junk is a text line followed by 300 computed bytes.
TEST(OpenEngineTest, FileThatIsNotADatabaseStaysUntouched)
{
    QTemporaryDir dir;
    QByteArray junk("Ez nem adatbázis.\n");
    for (int i = 0; i < 300; ++i)
        junk += char(i * 7);
    WriteAll(DatabaseFile(dir.path()), junk);
    // A journal beside it would be played back into a file the engine accepted.
    const QByteArray journal(4096, 'j');
    WriteAll(DatabaseFile(dir.path()) + QStringLiteral("-journal"), journal);
    // The check runs once without create and once with it. With create=true the engine still must
    // not write a fresh database over the junk or play the journal into it.
    for (bool create : {false, true}) {
        try {
            OpenEngine(dir.path(), QStringLiteral("open-junk"), create);
            ADD_FAILURE() << "opened";
        } catch (const SqlError& e) {
            // Only the substring "not a database" is required, so surrounding wording in the
            // message may change.
            EXPECT_TRUE(e.message().contains(QLatin1String("not a database"))) << e.message().toStdString();
        }
        EXPECT_EQ(ReadAll(DatabaseFile(dir.path())), junk);
        EXPECT_EQ(ReadAll(DatabaseFile(dir.path()) + QStringLiteral("-journal")), journal);
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("open-junk")));
    }
}

// The folder is given with a trailing slash, and EngineFolder must still report the cleaned path.
// Each block ends before CloseEngine, so the QSqlDatabase copy taken inside it is released first.
TEST(OpenEngineTest, ReopensWhatWasCreatedAndKnowsItsFolder)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = OpenEngine(dir.path() + QStringLiteral("/"), QStringLiteral("open-a"), true);
        ExecStatement(db, QStringLiteral("CREATE TABLE t (a CHAR(5), PRIMARY KEY (a));"));
        ExecStatement(db, QStringLiteral("INSERT INTO t (a) VALUES ('x');"));
        EXPECT_EQ(EngineFolder(db), QDir::cleanPath(dir.path()));
        EXPECT_NE(EngineHandle(db), nullptr);
    }
    CloseEngine(QStringLiteral("open-a"));
    EXPECT_FALSE(EngineConnection(QStringLiteral("open-a")).isValid());
    {
        // The second open has no create flag, so it succeeds only because the first block left a
        // database file in the folder. Query then finds the connection by name alone.
        OpenEngine(dir.path(), QStringLiteral("open-a"));
        Query q(QStringLiteral("open-a"));
        q.setSql(QStringLiteral("SELECT a FROM t"));
        q.open();
        EXPECT_EQ(RowsText(q), QStringLiteral("x"));
    }
    CloseEngine(QStringLiteral("open-a"));
}

// The folder name holds a space, accented letters and the characters #, ? and %. The listing must
// show only that exact name, so no file ended up under a truncated or percent-decoded name.
TEST(OpenEngineTest, FolderNameWithSpacesAccentsAndUriCharacters)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("1. Teszt adatbázis #2 ?x=%41"));
    {
        QSqlDatabase db = OpenEngine(folder, QStringLiteral("open-odd"), true);
        ExecStatement(db, QStringLiteral("CREATE TABLE t (a INT, PRIMARY KEY (a));"));
    }
    CloseEngine(QStringLiteral("open-odd"));
    EXPECT_TRUE(QFileInfo::exists(DatabaseFile(folder)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList(QStringLiteral("1. Teszt adatbázis #2 ?x=%41")));
    {
        OpenEngine(folder, QStringLiteral("open-odd"));
    }
    CloseEngine(QStringLiteral("open-odd"));
}

using ConnectionTest = EngineTest;

TEST_F(ConnectionTest, SettingsOfEveryConnection)
{
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));  // a local disk
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA synchronous")), QStringLiteral("2"));
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA busy_timeout")), QStringLiteral("5000"));
}

// Worked example: "cukor" against "csiga" is -1 under HU_CI, because c sorts before cs. Plain byte
// order would give 1, since u is greater than s.
TEST_F(ConnectionTest, HungarianCollation)
{
    const struct {
        const char* a;
        const char* b;
        const char* collation;
        int order;  // -1: a first, 0: equal, 1: b first
    } cases[] = {
        {"cukor", "csiga", "HU_CI", -1},  // c before cs
        {"csiga", "dob", "HU_CI", -1},  // cs before d
        {"Ágnes", "alma", "HU_CI", -1},  // Á sorts with A
        {"alma", "Béla", "HU_CI", -1},  // without regard to case
        {"zöld", "zsák", "HU_CI", -1},  // z before zs
        {"KOVÁCS", "kovács", "HU_CI", 0},  {"kovacs", "kovács", "HU_CI", -1},  // accents still count
        {"kovács", "Kovács", "HU", -1},  // case counts
        {"Kovácz", "kovács", "HU_CI", -1},  // c before cs inside a word
    };
    for (const auto& c : cases) {
        // The same collation is applied to both the equality and the less-than test, so the CASE
        // yields 0, -1 or 1 under one ordering.
        const QString sql = QStringLiteral(
                                "SELECT CASE WHEN :a = :b COLLATE %1 THEN 0 WHEN :a < :b COLLATE %1 THEN -1 "
                                "ELSE 1 END")
                                .arg(QLatin1String(c.collation));
        EXPECT_EQ(Rows(sql, {{QStringLiteral("a"), QString::fromUtf8(c.a)}, {QStringLiteral("b"), QString::fromUtf8(c.b)}}),
                  QString::number(c.order))
            << c.a << " " << c.collation << " " << c.b;
    }
}

TEST_F(ConnectionTest, UpperAndLowerFollowHungarianRules)
{
    const struct {
        const char* function;
        const char* in;
        const char* out;
    } cases[] = {
        {"UPPER", "árvíztűrő tükörfúrógép", "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"},
        {"UPPER", "kovács 06-30", "KOVÁCS 06-30"},
        {"UPPER", "plain ascii", "PLAIN ASCII"},
        {"UPPER", "ALREADY UP", "ALREADY UP"},
        {"UPPER", "straße", "STRASSE"},  // one letter becomes two
        {"UPPER", "ár €uró", "ÁR €URÓ"},  // three-byte character on the way
        {"LOWER", "ÁRVÍZTŰRŐ Kft", "árvíztűrő kft"},
        {"LOWER", "\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2"},  // final sigma by context
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1(:v)").arg(QLatin1String(c.function)),
                       {{QStringLiteral("v"), QString::fromUtf8(c.in)}}),
                  QString::fromUtf8(c.out));
    }
    // NULL comes back as NULL, which Rows prints as the text NULL, and a number passes through as
    // 12.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UPPER(NULL), UPPER(12)")), QStringLiteral("NULL,12"));
}

// All 9 values are tried against all 17 patterns, 153 pairs in total. They include the empty
// value, the empty pattern, a literal % inside a value and multi-byte characters.
TEST_F(ConnectionTest, SearchLikeMatchesTheEnginesOwnLike)
{
    // UPPER(x) LIKE p runs as one function; (UPPER(x)) LIKE p is the engine's own LIKE.
    const char* const values[] = {"kovács", "Kovács János", "árvíz", "aXbXc", "abcabd", "", "straße", "ab%c", "€uró"};
    const char* const patterns[] = {"%KOV%",  "KOV%", "%OS",   "%",    "",     "_",  "______", "%_%",    "A%B%C",
                                    "%AB_%D", "ABC%", "_RVÍZ", "%SS%", "AB%C", "€%", "%Ó",     "%X%X%X%"};
    for (const char* v : values) {
        for (const char* p : patterns) {
            const QVariantMap params = {{QStringLiteral("x"), QString::fromUtf8(v)},
                                        {QStringLiteral("p"), QString::fromUtf8(p)}};
            EXPECT_EQ(Rows(QStringLiteral("SELECT UPPER(:x) LIKE :p"), params),
                      Rows(QStringLiteral("SELECT (UPPER(:x)) LIKE :p"), params))
                << v << " LIKE " << p;
        }
    }
}

}  // namespace
