/*
 * Tests the SQL tool's --check mode by running the built tool as a child process on data folders.
 * Each case starts from a demo folder made by --create --demo, then changes it through SQL
 * statements or by overwriting part of a database page. It expects exit code 0 for a sound folder,
 * 1 for a faulty one and 2 when the check cannot run, along with set report lines. A last test
 * drives the stock sqlite3 shell with the program's extension loaded, to show the same checks work
 * outside the program.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

// exitCode stays -1 unless a finished process reports one.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Closes stdin so a tool that reads input sees end of file at once, and waits up to 60 seconds.
// Both output streams are decoded as UTF-8.
ToolRun Start(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted()) << program.toStdString();
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

ToolRun Tool(const QStringList& args)
{
    return Start(QStringLiteral(MORZSA_SQL_TOOL), args);
}

// Runs one statement against the folder through the tool. A nonzero exit fails the test with the
// tool's error output, but the ASSERT only returns from this helper.
void Sql(const QString& folder, const QString& statement)
{
    const ToolRun r = Tool({folder, statement});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// Overwrites the second half of one page of the file, where its cells are.
void DamagePage(const QString& folder, int page)
{
    // Pages are taken as 4096 bytes and numbered from 1. Page 7 thus starts at 6*4096 = 24576, and
    // the damage covers bytes 26624 up to 28672.
    constexpr int kPage = 4096;
    QFile f(folder + QStringLiteral("/morzsa.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * kPage + kPage / 2));
    // The pattern is fixed, so every run damages the file the same way.
    QByteArray noise;
    for (int i = 0; i < kPage / 2; ++i)
        noise.append(char((i * 7 + 3) & 0xFF));
    ASSERT_EQ(f.write(noise), noise.size());
}

// A demo data folder, as --create makes it.
QString DemoFolder(const QTemporaryDir& dir)
{
    // The data folder is created inside the temporary directory, which removes it when the test
    // ends.
    const QString folder = dir.path() + QStringLiteral("/adat");
    EXPECT_EQ(Tool({QStringLiteral("--create"), folder, QStringLiteral("--demo")}).exitCode, 0);
    return folder;
}

}  // namespace

TEST(FolderCheck, ReportVerdictAndExitCode)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> change;
        int exitCode;
        QStringList says;  // lines of the report; the last one ends it
    } cases[] = {
        {"the demo folder",
         [](const QString&) {},
         0,
         {"A fájl épsége: rendben", "Hivatkozások: rendben", "Eredmény: RENDBEN"}},
        {"order lines whose order is gone",
         [](const QString& f) {
             // Six lines for an order 9999 that does not exist. The report shows the first five
             // keys and then "...".
             for (int sor = 1; sor <= 6; ++sor)
                 Sql(f, QStringLiteral("INSERT INTO rendeles_sor (rendeles, sor, cikkszam, ar, db) "
                                       "VALUES (9999, %1, 'X01', 100, 1)")
                            .arg(sor));
         },
         1,
         {"Hivatkozások: 1 fajta hiba",
          "  6 rendelés sor, amelynek rendelése nincs meg (rendeles_sor.rendeles -> rendeles): "
          "9999/1, 9999/2, 9999/3, 9999/4, 9999/5, ...",
          "Eredmény: HIBÁS (1 fajta hivatkozási hiba)"}},
        {"orders whose customer and courier are gone",
         [](const QString& f) {
             // Orders 2 and 4 point at customers 902 and 904 and at a courier that do not exist,
             // giving two kinds of error.
             Sql(f, "UPDATE rendeles SET ugyfel = 900 + rendeles, futar = 'Z99' WHERE rendeles IN (2, 4)");
         },
         1,
         {"Hivatkozások: 2 fajta hiba", "  2 rendelés, amelynek ügyfele nincs meg (rendeles.ugyfel -> ugyfel): 2, 4",
          "  2 rendelés, amelynek futára nincs meg (rendeles.futar -> futar): 2, 4",
          "Eredmény: HIBÁS (2 fajta hivatkozási hiba)"}},
        {"an item deleted for good is only noted",
         [](const QString& f) { Sql(f, "DELETE FROM cikkszam WHERE cikkszam IN (SELECT cikkszam FROM rendeles_sor)"); },
         0,
         {"Hivatkozások: rendben", "Megjegyzés (a program törléseiből, nem hiba):", "Eredmény: RENDBEN"}},
        {"a damaged page of the customers", [](const QString& f) { DamagePage(f, 7); }, 1, {"Eredmény: HIBÁS (a fájl sérült)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = DemoFolder(dir);
        c.change(folder);
        // The first report line names the database file; each expected line must appear, and the
        // last line is the verdict.
        const ToolRun r = Tool({QStringLiteral("--check"), folder});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("Adatbázis: ") + folder + QStringLiteral("/morzsa.db"));
        for (const QString& line : c.says)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << r.out.toStdString();
        EXPECT_EQ(lines.last(), c.says.last());
        // Only the damaged-file case checks that SQLite's own integrity message for page 7 reaches
        // the report.
        if (c.exitCode == 1 && c.says.last().contains(QStringLiteral("sérült"))) {
            EXPECT_TRUE(r.out.contains(QStringLiteral("On tree page 7"))) << r.out.toStdString();
        }
    }
}

TEST(FolderCheck, WhatCannotBeCheckedSaysSo)
{
    QTemporaryDir dir;
    const QString notOurs = dir.path() + QStringLiteral("/idegen");
    ASSERT_TRUE(QDir().mkpath(notOurs));
    QFile f(notOurs + QStringLiteral("/morzsa.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' lack the SQLite header, so opening it as a database fails.
    f.write(QByteArray(8192, 'x'));
    f.close();
    const struct {
        const char* what;
        QStringList args;
        const char* err;  // on standard error
    } cases[] = {
        {"no such folder", {"--check", dir.path() + "/nincs"}, "Az ellenőrzés nem futott le: "},
        {"not a database", {"--check", notOurs}, "file is not a database"},
        {"no folder given", {"--check"}, "usage: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = Tool(c.args);
        // Every case that cannot be checked exits with 2 and never prints a RENDBEN verdict.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("RENDBEN")));
    }
}

// The stock sqlite3 shell checks a folder with the program's collations loaded, as the
// README says; without them it cannot.
TEST(FolderCheck, TheStockShellChecksWithTheExtension)
{
    // The test is skipped where no sqlite3 shell is installed.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlite3 shell";
#if defined(__SANITIZE_ADDRESS__)
    // The stock shell is not instrumented and cannot load an extension that is.
    GTEST_SKIP() << "extension built with AddressSanitizer";
#endif
    // The extension is built next to the tool; .load is given the name without the .so suffix.
    const QString extension =
        QFileInfo(QStringLiteral(MORZSA_SQL_TOOL)).absolutePath() + QStringLiteral("/libmorzsa_sqlite_ext");
    ASSERT_TRUE(QFileInfo::exists(extension + QStringLiteral(".so")));
    QTemporaryDir dir;
    const QString folder = DemoFolder(dir);
    const QString db = folder + QStringLiteral("/morzsa.db");
    const QString load = QStringLiteral(".load ") + extension;

    // Without the extension the shell cannot resolve the HU_CI collation the schema uses, so the
    // integrity check fails.
    ToolRun r = Start(shell, {db, QStringLiteral("PRAGMA integrity_check")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no such collation sequence: HU_CI"))) << r.err.toStdString();

    // -cmd runs the .load command before the statement, so the collations exist when the check
    // runs.
    r = Start(shell, {QStringLiteral("-cmd"), load, db, QStringLiteral("PRAGMA integrity_check")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("ok\n"));
    // Hungarian order and case rules, as the program has them.
    r = Start(shell,
              {QStringLiteral("-cmd"), load, db,
               QStringLiteral(
                   "SELECT upper('árvíztűrő'); "
                   "SELECT group_concat(n, ' ') FROM (SELECT column1 AS n FROM (VALUES ('b'), ('Á'), ('a'), ('cs'), ('c')) "
                   "ORDER BY n COLLATE HU_CI)")});
    // Upper-casing handles the Hungarian accented letters; HU_CI sorts Á beside a and puts cs
    // after c as its own letter.
    EXPECT_EQ(r.out, QStringLiteral("ÁRVÍZTŰRŐ\na Á b c cs\n")) << r.err.toStdString();

    // With the same page damaged, the stock shell reports page 7 just as the tool's check does.
    DamagePage(folder, 7);
    r = Start(shell, {QStringLiteral("-cmd"), load, db, QStringLiteral("PRAGMA integrity_check")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("On tree page 7"))) << r.out.toStdString() << r.err.toStdString();
}
