// The backups on a large folder: 100 000 customers and 1 000 000 order lines (200 000 orders
// of five lines). Times the ZIP archive, the SQL dump, the dump's restore through the
// console's script runner on an empty folder, and a purge of half the orders.
//   bench_admin [runs] [archive]  (archive and dump are run `runs` times, 3 by default;
//                                  the median is printed; restore and purge once; with
//                                  "archive" only the archive is timed)
// MORZSA_BENCH_KEEP=1 keeps the generated folders.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "admin/backup.h"
#include "admin/sql_console.h"
#include "bench_support.h"
#include "foundation/core/codec.h"
#include "foundation/core/schema.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"

namespace {

constexpr int kCustomers = 100000;
constexpr int kOrders = 200000;
constexpr int kLinesPerOrder = 5;

// Treats SQLITE_OK, SQLITE_DONE and SQLITE_ROW as success. Any other code prints the connection's
// last message and aborts, so a run never goes on to time backups of a half-filled folder.
void Check(sqlite3* h, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(h));
        std::abort();
    }
}

// Runs SQL that has no parameters and no result rows on the raw handle. Any error aborts through
// Check.
void Exec(sqlite3* h, const char* sql)
{
    Check(h, sqlite3_exec(h, sql, nullptr, nullptr, nullptr));
}

// Writes straight through the engine's sqlite3 handle, inside one BEGIN/COMMIT, so a million rows
// do not pay a commit each. Two prepared statements are reused: bind, step, then reset for every
// row.
void Fill(const QSqlDatabase& db)
{
    sqlite3* h = EngineHandle(db);
    // The fixed seed gives the same names, streets and quantities on every run, so file sizes and
    // times stay comparable between runs.
    QRandomGenerator r(42);
    Exec(h, "BEGIN");
    sqlite3_stmt* st = nullptr;
    // ?1 fills both ugyfel and ugyfelkod, so each customer's code equals its id.
    Check(h, sqlite3_prepare_v2(h,
                                "INSERT INTO ugyfel (ugyfel,ugyfel_nev,cimvaros,cim,kozterulet,hazszam,telefon,tiltott,"
                                "ugyfelkod,torolve,mszam,mertek,urendel,kedvezmeny) "
                                "VALUES (?1,?2,'Budapest',?3,'utca',?4,?5,0,?1,'N',?6,?7,'2024-01-15',0)",
                                -1, &st, nullptr));
    // The bounded(8) and bounded(6) calls below must match the lengths of these two arrays.
    const char* names[] = {"Kovács", "Nagy", "Szabó", "Tóth", "Horváth", "Kiss", "Molnár", "Varga"};
    const char* given[] = {"János", "Éva", "Ödön", "Zsuzsanna", "Árpád", "Ilona"};
    for (int i = 1; i <= kCustomers; ++i) {
        // Appending i makes every name unique, e.g. "Nagy Éva 17".
        const QByteArray name =
            (QString::fromUtf8(names[r.bounded(8)]) + ' ' + QString::fromUtf8(given[r.bounded(6)]) + ' ' + QString::number(i))
                .toUtf8();
        // The semicolon inside the quoted value puts a statement separator inside text that the
        // dump writes and the script runner must read back.
        const QByteArray street = QStringLiteral("Fő; utca %1").arg(r.bounded(200)).toUtf8();
        // Zero-pads the random number to seven digits, e.g. 4521 becomes "06-30-0004521".
        const QByteArray phone = QStringLiteral("06-30-%1").arg(r.bounded(10000000), 7, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, street.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, QByteArray::number(r.bounded(100)).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, phone.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 6, r.bounded(50));
        // bounded(100000) / 2.0 yields 0.0 to 49999.5 in steps of a half, so the column holds
        // non-integer doubles.
        sqlite3_bind_double(st, 7, r.bounded(100000) / 2.0);
        Check(h, sqlite3_step(st));
        sqlite3_reset(st);
    }
    // The customer statement is finalized before st is reused for the orders.
    sqlite3_finalize(st);
    Check(h, sqlite3_prepare_v2(h,
                                "INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,kiadva,ar,storno,kuldve,futelszamol,"
                                "hetnapja) VALUES (?1,?2,?3,'18:05:00',?4,'I',?5,'N','N','I',3)",
                                -1, &st, nullptr));
    sqlite3_stmt* line = nullptr;
    Check(h, sqlite3_prepare_v2(h,
                                "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,extra,ar,db) "
                                "VALUES (?1,?2,'P1','Pizza ''Margherita''','PIZZA',?3,1890,?4)",
                                -1, &line, nullptr));
    const QDate first(2023, 1, 1);
    for (int i = 1; i <= kOrders; ++i) {
        // Spreads the orders over 730 days from 2023-01-01 in integer arithmetic. Order 100000
        // gives day 365, which is 2024-01-01. Order 99999 gives day 364, which is 2023-12-31.
        const QByteArray date = first.addDays(i * 730 / kOrders).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, i % 300 + 1);
        sqlite3_bind_text(st, 3, date.constData(), -1, SQLITE_TRANSIENT);
        // The customer is drawn from 1 to kCustomers, so every order refers to an existing
        // customer.
        sqlite3_bind_int(st, 4, r.bounded(kCustomers) + 1);
        // Every order gets 9450 (1890 × 5), whatever quantities its lines receive.
        sqlite3_bind_double(st, 5, 1890.0 * kLinesPerOrder);
        Check(h, sqlite3_step(st));
        sqlite3_reset(st);
        for (int s = 1; s <= kLinesPerOrder; ++s) {
            sqlite3_bind_int(line, 1, i);
            sqlite3_bind_int(line, 2, s);
            if (s == 2)
                sqlite3_bind_text(line, 3, "extra sajt; csípős", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(line, 3);
            sqlite3_bind_int(line, 4, 1 + r.bounded(3));
            Check(h, sqlite3_step(line));
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(st);
    sqlite3_finalize(line);
    Exec(h, "COMMIT");
}

// Converts the timer's nanoseconds to seconds as a double.
double Seconds(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first argument goes through atoi and is clamped to at least 1. A non-numeric argument
    // gives 0 and so becomes 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    // The folders are kept whenever the variable is set at all, whatever its value.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("MORZSA_BENCH_KEEP"));
    const QString folder = dir.filePath("data");
    QElapsedTimer t;
    // The first reading of t also covers creating and filling the folder.
    t.start();
    CreateDataFolder(folder, NewFolderOptions{});
    {
        // The block ends this QSqlDatabase copy before CloseEngine is called with the same
        // connection name.
        const QSqlDatabase db = OpenEngine(folder, "bench");
        Fill(db);
    }
    CloseEngine("bench");
    std::printf("folder: %d customers, %d orders, %d lines, morzsa.db %.1f MB (made in %.1f s)\n", kCustomers, kOrders,
                kOrders * kLinesPerOrder, QFileInfo(folder + "/morzsa.db").size() / 1e6, Seconds(t));

    // Each vector gets one entry per run. The medians are taken from them afterwards.
    std::vector<double> archive, dump, copied, checked;
    const QString zip = dir.filePath("archiv.zip");
    for (int i = 0; i < runs; ++i) {
        // The progress tells the phases apart: the snapshot reports up to 0.3, the packing
        // starts again at 0.3 once the check is done.
        double copyDone = 0, packStart = 0;
        // The first report of exactly 0.3 (within 1e-9) fixes copyDone. Each later one moves
        // packStart, so packStart − copyDone is the gap between the two reports. If 0.3 is never
        // reported, both stay 0.
        const auto progress = [&](double done) {
            if (std::abs(done - 0.3) < 1e-9) {
                if (copyDone == 0)
                    copyDone = Seconds(t);
                packStart = Seconds(t);
            }
        };
        t.restart();
        // Every run writes to the same zip path, so the printed size is that of the last archive.
        const QString error = ArchiveDataFolder(folder, zip, progress);
        archive.push_back(Seconds(t));
        copied.push_back(copyDone);
        checked.push_back(packStart - copyDone);
        // The error is checked only after the run's times are recorded. Any error ends the bench
        // with exit code 1.
        if (!error.isEmpty()) {
            std::fprintf(stderr, "archive: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("archive: median %.2f s of %d (snapshot %.2f s, then %.2f s before packing starts), ZIP %.1f MB\n",
                Median(archive), runs, Median(copied), Median(checked), QFileInfo(zip).size() / 1e6);

    // With "archive" as the second argument, nothing after the archive timing runs.
    if (argc > 2 && QByteArray(argv[2]) == "archive")
        return 0;

    const QString sql = dir.filePath("dump.sql");
    {
        const QSqlDatabase db = OpenEngine(folder, "bench");
        // One connection serves all dump runs. Each run rewrites the same file.
        for (int i = 0; i < runs; ++i) {
            t.restart();
            WriteSqlDump(db, sql);
            dump.push_back(Seconds(t));
        }
    }
    CloseEngine("bench");
    std::printf("dump: median %.2f s of %d, file %.1f MB\n", Median(dump), runs, QFileInfo(sql).size() / 1e6);

    {
        QFile f(sql);
        f.open(QIODevice::ReadOnly);
        // The dump file is decoded from Windows-1250 before it is handed to the console.
        const QString script = FromWin1250(f.readAll());
        const QSqlDatabase target = OpenEngine(dir.filePath("restore"), "restore", true);
        t.restart();
        // The timing includes building the runner as well as running it. total() reports the
        // statement count.
        ConsoleScript run(target, script);
        const bool ok = run.runAll();
        std::printf("restore: %.2f s, %d statements%s\n", Seconds(t), run.total(),
                    ok ? "" : qPrintable(" FAILED: " + run.error()));
    }
    CloseEngine("restore");

    {
        const QSqlDatabase db = OpenEngine(folder, "bench");
        t.restart();
        // Orders dated before 2024-01-01 are roughly the first half generated by Fill. The
        // returned counts are printed as they come back.
        const PurgeCounts n = PurgeOldData(db, QDate(2024, 1, 1));
        std::printf("purge: %.2f s, %d orders and %d lines deleted\n", Seconds(t), n.rendeles, n.rendelesSor);
    }
    CloseEngine("bench");
    return 0;
}
