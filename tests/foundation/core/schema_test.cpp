/*
 * Checks that a new data folder gets the table layout listed in a hand-written text file, the
 * fixed default rows, an optional hashed first administrator, and demo data whose totals agree. It
 * also checks that creation never overwrites a database file that is already there, even one
 * written between the folder check and the create. A second group runs the SQL command-line tool
 * as a child process through RunTool, covering create options, parameters, scripts from standard
 * input and error exits. ReadExpected and Count are helpers for the table tests. The
 * SplitSqlScript and IsSelectStatement cases pin down how comments and quoted literals affect
 * statement splitting and query detection.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "data_folder.h"
#include "foundation/core/clock.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/password.h"
#include "foundation/core/schema.h"
#include "foundation/core/services.h"
#include "foundation/core/sql_script.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {

// One table as the expected-layout file describes it. Columns and indexes are kept in the same
// text forms the test builds from the catalog, so a plain list comparison checks them.
struct ExpectedTable {
    QString name;
    QStringList primaryKey;
    QStringList columns;  // "name TYPE"
    QStringList indexes;  // "name:col,col[:desc]"
};

// The table list written out by hand from the data model, kept in tests/data.
std::vector<ExpectedTable> ReadExpected()
{
    // MORZSA_TEST_DATA is a path supplied at build time. A failed open is only recorded as a test
    // failure, so reading then yields nothing and the function returns an empty list, which the
    // size assertion in the caller reports.
    QFile f(QStringLiteral(MORZSA_TEST_DATA "/schema.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<ExpectedTable> out;
    // Each kept line has four '|'-separated fields: table name, comma-separated key columns,
    // comma-separated "name TYPE" columns, and space-separated index descriptions. Every kept line
    // must have at least four fields, since parts.at is read up to index 3.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // The '#' test runs on the untrimmed line, so only a '#' in the first column marks a
        // comment line.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        ExpectedTable t;
        t.name = parts.at(0).trimmed();
        // Key columns keep their file order, which must match the order the catalog reports for
        // the primary index.
        t.primaryKey = parts.at(1).trimmed().split(QLatin1Char(','));
        for (const QString& c : parts.at(2).split(QLatin1Char(',')))
            t.columns << c.trimmed();
        // SkipEmptyParts turns a blank index field into an empty list, which is what a table
        // without secondary indexes produces below.
        t.indexes = parts.at(3).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        out.push_back(t);
    }
    return out;
}

// Runs one query and returns the first column of its first row as a number. It is meant for
// COUNT(*) statements, which return exactly one row.
qlonglong Count(const QSqlDatabase& db, const QString& sql)
{
    Query q(db);
    q.setSql(sql);
    q.open();
    return q.value(0, 0).toLongLong();
}

}  // namespace

// Compares the created folder's catalog with the expected file. Table names are compared as a
// sorted list. Then, for each table, the test compares its columns in order, its primary key, and
// its secondary indexes in the order the catalog lists them.
TEST(Schema, NewFolderHasExactlyTheTablesColumnsKeysAndIndexes)
{
    TempDataFolder data;
    const auto expected = ReadExpected();
    // A fixed table count makes a truncated or misread data file fail here, instead of silently
    // comparing fewer tables.
    ASSERT_EQ(expected.size(), 20u);

    QStringList names;
    for (const auto& t : expected)
        names << t.name;
    // The file may list tables in any order, but Catalog::Tables is expected to return them sorted
    // by name.
    names.sort();
    EXPECT_EQ(Catalog::Tables(data.db()), names);

    for (const auto& t : expected) {
        SCOPED_TRACE(t.name.toStdString());
        QStringList columns;
        for (const ColumnInfo& c : Catalog::Columns(data.db(), t.name))
            columns << c.name + QLatin1Char(' ') + c.declaration();
        EXPECT_EQ(columns, t.columns);

        QStringList secondary;
        QStringList primary;
        for (const IndexInfo& ix : Catalog::Indexes(data.db(), t.name)) {
            // The primary index is compared only by its column list; its name and flags are not
            // checked.
            if (ix.primary) {
                primary = ix.columns;
                continue;
            }
            // Each secondary index must be exactly one of case-insensitive or descending, since
            // equality with the negation rejects both-true and both-false.
            EXPECT_EQ(ix.caseInsensitive, !ix.descending) << ix.name.toStdString();
            // For example, a descending index ix on columns a and b becomes "ix:a,b:desc", and the
            // same index ascending becomes "ix:a,b".
            secondary << ix.name + QLatin1Char(':') + ix.columns.join(QLatin1Char(',')) +
                             (ix.descending ? QStringLiteral(":desc") : QString());
        }
        EXPECT_EQ(primary, t.primaryKey);
        EXPECT_EQ(secondary, t.indexes);
    }
}

// The weekday rows come back ordered by nap, so row 0 holds the first day and row 6 the last.
// beallit must hold exactly one row.
TEST(Schema, DefaultRows)
{
    TempDataFolder data;
    Query days(data.db());
    days.setSql(QStringLiteral("SELECT nap, nap_nev FROM hetnapok ORDER BY nap"));
    days.open();
    ASSERT_EQ(days.rowCount(), 7);
    EXPECT_EQ(days.value(0, 1).toString(), QStringLiteral("Hétfő"));
    EXPECT_EQ(days.value(3, 1).toString(), QStringLiteral("Csütörtök"));
    EXPECT_EQ(days.value(6, 1).toString(), QStringLiteral("Vasárnap"));

    Query row(data.db());
    row.setSql(QStringLiteral("SELECT * FROM beallit"));
    row.open();
    ASSERT_EQ(row.rowCount(), 1);
    // No user: logins stay off so that the folder can be used at all.
    EXPECT_EQ(row.value(0, QStringLiteral("vanbelep")).toString(), QStringLiteral("N"));
    // The deletion password is stored as a hash. The built-in default checks out, and the same
    // word with a capital first letter fails, so the check is case-sensitive.
    const QString stored = row.value(0, QStringLiteral("toroljelszo")).toString();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckPassword(stored, QStringLiteral("rozmar7")));
    EXPECT_FALSE(CheckPassword(stored, QStringLiteral("Rozmar7")));
    // No user row exists unless the options name an administrator.
    EXPECT_EQ(Count(data.db(), QStringLiteral("SELECT COUNT(*) FROM pwd")), 0);
}

// Naming an administrator creates exactly one pwd row. Its password column holds a hash, never the
// plain text, its sa flag is true and its three right columns are "I". It also switches vanbelep
// to "I" in the settings row.
TEST(Schema, FirstAdministratorIsStoredHashedAndTurnsLoginsOn)
{
    NewFolderOptions options;
    options.adminName = QStringLiteral("Fonok");
    options.adminPassword = QStringLiteral("titok12");
    TempDataFolder data(options);

    Query q(data.db());
    q.setSql(QStringLiteral("SELECT * FROM pwd"));
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.value(0, QStringLiteral("felhasznalo")).toString(), QStringLiteral("Fonok"));
    const QString hash = q.value(0, QStringLiteral("jelszo")).toString();
    EXPECT_FALSE(hash.contains(QStringLiteral("titok12")));
    EXPECT_TRUE(CheckPassword(hash, QStringLiteral("titok12")));
    EXPECT_TRUE(q.value(0, QStringLiteral("sa")).toBool());
    for (const char* right : {"forgvisszanez", "nyomtathat", "torzsadat"})
        EXPECT_EQ(q.value(0, QString::fromLatin1(right)).toString(), QStringLiteral("I")) << right;
    EXPECT_EQ(Count(data.db(), QStringLiteral("SELECT COUNT(*) FROM beallit WHERE vanbelep = 'I'")), 1);
}

TEST(Schema, ExistingDatabaseIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The temporary folder already exists, so the file can be created at the database path before
    // CreateDataFolder runs.
    QFile f(DatabaseFile(folder));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database, but somebody's file");
    f.close();
    // The non-database file must make creation throw SqlError, and the bytes are then reread to
    // prove they were not touched.
    EXPECT_THROW(CreateDataFolder(folder, {}), SqlError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database, but somebody's file"));
}

// Simulates another workstation creating the database file after this process has decided to
// create it. The beforeDatabaseCreate hook writes the file first, and creation must then throw,
// leave that file as written, and leave no other file in the folder.
TEST(Schema, DatabaseMadeMeanwhileByAnotherWorkstationIsLeftAlone)
{
    QTemporaryDir dir;
    const QString otherFolder = dir.path() + QStringLiteral("/masik");
    // A real database is made in a separate folder only to obtain genuine database bytes for the
    // first case.
    CreateDataFolder(otherFolder, {});
    QFile real(DatabaseFile(otherFolder));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray realDatabase = real.readAll();

    // What the other workstation has written by the time this one creates the file: its
    // finished database, or the empty file its engine made a moment ago.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"finished database", realDatabase}, {"empty file", QByteArray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.path() + QLatin1Char('/') + QString::fromLatin1(c.name);
        // ScopedServices restores the previous hooks when each loop pass ends, so the hook set
        // here does not reach the next case or later tests.
        ScopedServices services;
        services->beforeDatabaseCreate = [&] {
            QFile f(DatabaseFile(folder));
            // The case folder did not exist beforehand, so this open can only succeed if
            // CreateDataFolder has made the folder before calling the hook. NewOnly also fails if
            // the file is already present.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            f.write(c.content);
        };
        EXPECT_THROW(CreateDataFolder(folder, {}), SqlError);

        QFile f(DatabaseFile(folder));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == c.content);
        // The failed create must leave nothing but the file the hook wrote.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("morzsa.db")}));
    }
}

TEST(Schema, DemoDataIsConsistent)
{
    // The clock is fixed before creation so demo orders dated today get a known date. It is reset
    // right after, so only the demo data sees it.
    Clock::Set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    NewFolderOptions options;
    options.demoData = true;
    TempDataFolder data(options);
    Clock::Reset();
    const QSqlDatabase db = data.db();

    EXPECT_GE(Count(db, QStringLiteral("SELECT COUNT(*) FROM ugyfel")), 15);
    EXPECT_GE(Count(db, QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE aktiv = 'I'")), 10);
    EXPECT_GE(Count(db, QStringLiteral("SELECT COUNT(*) FROM cikkgyujto")), 5);
    EXPECT_GE(Count(db, QStringLiteral("SELECT COUNT(*) FROM futar WHERE ofutar = 'I'")), 2);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM tulajdonos")), 1);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM beallit WHERE vanbelep = 'N'")), 1);
    // Orders waiting today, and the header totals equal their lines.
    EXPECT_GE(Count(db, QStringLiteral("SELECT COUNT(*) FROM rendeles WHERE kiadva = 'N' AND datum = '12/14/2026'")), 1);
    // Counts order headers whose ar differs from SUM(ar * db) over their rendeles_sor rows. A
    // header without lines gets a NULL sum, the comparison is then unknown, and that header is not
    // counted.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM rendeles r WHERE r.ar <> "
                                       "(SELECT SUM(s.ar * s.db) FROM rendeles_sor s WHERE s.rendeles = r.rendeles)")),
              0);
    // Every packaging code names an item.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM cikkszam c WHERE c.gongyoleg IS NOT NULL AND NOT EXISTS "
                                       "(SELECT * FROM cikkszam g WHERE g.cikkszam = c.gongyoleg)")),
              0);
}

namespace {
// What a finished tool run leaves behind: the exit status and both output streams, decoded as
// UTF-8.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// configDir: the installation's settings folder (MORZSA_CONFIG_DIR), also the working folder.
ToolRun RunTool(const QStringList& args, const QByteArray& input = QByteArray(), const QString& configDir = QString())
{
    // Starts the tool at the path given by the build, writes any input to its standard input,
    // closes that channel, and waits up to 60 seconds for it to finish.
    QProcess p;
    // Without configDir, the child inherits this process's environment and working folder
    // unchanged.
    if (!configDir.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MORZSA_CONFIG_DIR"), configDir);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(configDir);
    }
    p.start(QStringLiteral(MORZSA_SQL_TOOL), args);
    EXPECT_TRUE(p.waitForStarted());
    if (!input.isEmpty())
        p.write(input);
    // The write channel is closed even when there is no input, so a tool reading a script from
    // standard input sees its end instead of waiting until the timeout.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
}  // namespace

TEST(MorzsaSqlTool, CreatesQueriesAndReportsErrors)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/x");
    // --demo adds the demo data, whose ugyfel count of 20 is checked below.
    ASSERT_EQ(RunTool({QStringLiteral("--create"), folder, QStringLiteral("--demo")}).exitCode, 0);
    // A second create must refuse and leave the first alone.
    EXPECT_NE(RunTool({QStringLiteral("--create"), folder}).exitCode, 0);

    ToolRun r = RunTool({folder, QStringLiteral("SELECT COUNT(*) db FROM ugyfel")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Output is a header line with the column name or alias, then one line per row.
    EXPECT_EQ(r.out, QStringLiteral("db\n20\n"));

    // -p name=value binds the value to the :pnap placeholder in the statement.
    r = RunTool({folder, QStringLiteral("-p"), QStringLiteral("pnap=3"),
                 QStringLiteral("SELECT nap_nev FROM hetnapok WHERE nap = :pnap")});
    EXPECT_EQ(r.out, QStringLiteral("nap_nev\nSzerda\n"));

    // A script from standard input; a ";" inside a literal does not split it.
    r = RunTool({folder},
                "UPDATE tulajdonos SET cim = 'Teréz krt. 24; fsz.';\n"
                "SELECT cim FROM tulajdonos;");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The text value holding the ';' is printed in double quotes.
    EXPECT_EQ(r.out, QStringLiteral("cim\n\"Teréz krt. 24; fsz.\"\n"));

    // An unknown column must fail the run, name the column on standard error, and print nothing on
    // standard output.
    r = RunTool({folder, QStringLiteral("SELECT nincs FROM ugyfel")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nincs"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // A folder without a database is an error, and nothing is created there.
    r = RunTool({dir.path(), QStringLiteral("SELECT 1")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(DatabaseFile(dir.path())));
}

// Each case runs --create with its options in a different order. Usage errors exit with 2 and
// create nothing. customers is the ugyfel count expected afterwards: 20 with --demo, 0 without,
// and -1 when no folder may exist.
TEST(MorzsaSqlTool, CreateTakesItsOptionsInAnyOrder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/bolt");
    const struct {
        QStringList args;
        int exitCode;
        qlonglong customers;  // -1: no folder made
    } cases[] = {
        {{QStringLiteral("--create"), folder, QStringLiteral("--demo")}, 0, 20},
        {{QStringLiteral("--create"), QStringLiteral("--demo"), folder}, 0, 20},
        {{QStringLiteral("--demo"), QStringLiteral("--create"), folder}, 0, 20},
        {{QStringLiteral("--create"), folder}, 0, 0},
        {{QStringLiteral("--create"), QStringLiteral("--demo")}, 2, -1},
        {{QStringLiteral("--create"), folder, QStringLiteral("masik")}, 2, -1},
        {{QStringLiteral("--create"), QStringLiteral("--nincs"), folder}, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // The folder is removed before each case, so every create starts from nothing and the
        // listing check sees only this case's result.
        QDir(folder).removeRecursively();
        // configDir is the parent folder, so a stray argument such as "masik" or "--demo" taken as
        // a folder name would show up there as an extra directory.
        const ToolRun r = RunTool(c.args, {}, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // No option is ever taken for the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  c.customers < 0 ? QStringList() : QStringList({QStringLiteral("bolt")}));
        if (c.customers < 0)
            continue;
        // The counting run omits configDir and so inherits this process's environment.
        const ToolRun count = RunTool({folder, QStringLiteral("SELECT COUNT(*) n FROM ugyfel")});
        EXPECT_EQ(count.out, QStringLiteral("n\n%1\n").arg(c.customers));
    }
}

// Without a settings file the new folder's deletion password is the built-in default. With
// UjTorolJelszo in the AlapErtek section, that value is used instead. Each case also checks that
// the other password does not match.
TEST(MorzsaSqlTool, NewFolderDeletionPasswordComesFromTheSettingsFile)
{
    const struct {
        const char* setting;  // nullptr: no settings file
        const char* password;
        const char* notPassword;
    } cases[] = {{nullptr, "rozmar7", "masik9"}, {"masik9", "masik9", "rozmar7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        QTemporaryDir config;
        if (c.setting)
            IniFile(config.path() + QStringLiteral("/Morzsa.ini"))
                .writeString(QStringLiteral("AlapErtek"), QStringLiteral("UjTorolJelszo"), QString::fromLatin1(c.setting));
        const QString folder = config.path() + QStringLiteral("/data");
        // The settings folder is passed as MORZSA_CONFIG_DIR, so the tool reads the file written
        // just above.
        const ToolRun r = RunTool({QStringLiteral("--create"), folder}, {}, config.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

        const QString conn = QStringLiteral("tool-password");
        OpenEngine(folder, conn);
        {
            Query q(EngineConnection(conn));
            q.setSql(QStringLiteral("SELECT toroljelszo FROM beallit"));
            q.open();
            const QString stored = q.value(0, 0).toString();
            EXPECT_TRUE(CheckPassword(stored, QString::fromLatin1(c.password)));
            EXPECT_FALSE(CheckPassword(stored, QString::fromLatin1(c.notPassword)));
        }
        CloseEngine(conn);
    }
}

// SplitSqlScript returns each statement up to and including its ';', with preceding whitespace and
// comments kept. Any unterminated tail goes into rest. A ';' or quote inside a comment or literal
// does not split, and a doubled quote stays inside the literal. Statements that are empty or only
// comments are dropped, as is a comment after the last ';'. An unfinished block comment leaves the
// whole text in rest.
TEST(SqlScript, CommentsNeitherSplitNorQuote)
{
    const struct {
        const char* script;
        QStringList statements;
        QString rest;
    } cases[] = {
        {"SELECT 1; SELECT 2;", {"SELECT 1;", " SELECT 2;"}, ""},
        {"UPDATE t SET a = 'x;y'; SELECT 1", {"UPDATE t SET a = 'x;y';"}, " SELECT 1"},
        {"UPDATE t SET a = 'it''s';", {"UPDATE t SET a = 'it''s';"}, ""},
        {"-- it's a note\nSELECT 1;\nSELECT 2;", {"-- it's a note\nSELECT 1;", "\nSELECT 2;"}, ""},
        {"/* don't; */ SELECT 1; SELECT 2;", {"/* don't; */ SELECT 1;", " SELECT 2;"}, ""},
        {"SELECT '-- no comment; really' FROM t;", {"SELECT '-- no comment; really' FROM t;"}, ""},
        {"SELECT 1; -- the end's here", {"SELECT 1;"}, ""},
        {"-- only a note;\n; ;", {}, ""},
        {"SELECT 1 /* unfinished", {}, "SELECT 1 /* unfinished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QString rest;
        EXPECT_EQ(SplitSqlScript(QString::fromUtf8(c.script), &rest), c.statements);
        EXPECT_EQ(rest, c.rest);
    }
}

// IsSelectStatement skips leading whitespace and any number of line or block comments, then checks
// the first word regardless of letter case. SELECT inside a comment, or a statement that is only a
// comment, does not count as a query.
TEST(SqlScript, QueryIsRecognisedAfterLeadingComments)
{
    const struct {
        const char* statement;
        bool query;
    } cases[] = {
        {"  select 1", true},
        {"-- napi lista\nSELECT 1", true},
        {"/* a */ /* b */\n  SELECT 1", true},
        {"-- SELECT\nUPDATE t SET a = 1", false},
        {"UPDATE t SET a = 1 -- SELECT", false},
        {"-- only a note", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSelectStatement(QString::fromUtf8(c.statement)), c.query) << c.statement;
}

// A script from standard input is split, and each query prints its own header. A -p name matches
// its :placeholder whatever the letter case on either side.
TEST(MorzsaSqlTool, ScriptsWithCommentsAndParameterNamesInAnyCase)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/x");
    ASSERT_EQ(RunTool({QStringLiteral("--create"), folder, QStringLiteral("--demo")}).exitCode, 0);
    const struct {
        QStringList args;
        QByteArray input;
        QString out;
    } cases[] = {
        {{},
         "-- don't forget the days\nSELECT nap_nev FROM hetnapok WHERE nap = 1;\n"
         "SELECT nap_nev FROM hetnapok WHERE nap = 2;",
         QStringLiteral("nap_nev\nHétfő\nnap_nev\nKedd\n")},
        {{QStringLiteral("/* első */ SELECT nap_nev FROM hetnapok WHERE nap = 1")}, {}, QStringLiteral("nap_nev\nHétfő\n")},
        {{QStringLiteral("-p"), QStringLiteral("PNAP=3"), QStringLiteral("SELECT nap_nev FROM hetnapok WHERE nap = :pnap")},
         {},
         QStringLiteral("nap_nev\nSzerda\n")},
        {{QStringLiteral("-p"), QStringLiteral("pnap=4"), QStringLiteral("SELECT nap_nev FROM hetnapok WHERE nap = :PNap")},
         {},
         QStringLiteral("nap_nev\nCsütörtök\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString() + c.input.toStdString());
        // The folder is always the first argument, ahead of any options or SQL.
        const ToolRun r = RunTool(QStringList{folder} + c.args, c.input);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
    }
}
