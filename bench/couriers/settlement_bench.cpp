// Settling a courier on a large folder, and the cash book on a long period.
//
//   bench_couriers [runs]        default: 15 runs after 2 warm-ups
//
// The folder (1 000 customers, 1 000 000 orders over 400 days, the last courier's 5 000
// unsettled ones among the last 50 000 orders, 100 000 cash entries in the period) is
// generated into a temporary directory; BENCH_FOLDER=dir keeps it there for the next run.
//
// Timed: "settle" from OK (SettleCourier: the read, the settlement row, two cash entries,
// the marking) to the slip's data ready (TqrFutarForg3 with both its queries); the slip
// laid out apart; "open the cash book" the window built with its 100 000 rows read.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "cash/cash_book.h"
#include "cash/tfrm_kassza.h"
#include "couriers/courier_reports.h"
#include "couriers/courier_settlement.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"
#include "foundation/ui/list_rows_model.h"

namespace {

// Customer keys run from 1 to 1 000, and each order points at 1 + id % kCustomers, so every
// customer holds 1 000 orders.
constexpr int kCustomers = 1000;
constexpr int kOrders = 1000000;
// Checked against the draft's count in main. The last 50 000 ids (950 001 to 1 000 000) hold
// exactly 5 000 multiples of ten, and those are the orders that get kCourier.
constexpr int kUnsettled = 5000;
constexpr int kRecent = 50000;  // the unsettled orders are every tenth of these
// Orders are spread evenly over these days, and the last one is kToday, where main fixes the
// clock.
constexpr int kDays = 400;
constexpr int kCash = 100000;
const QDate kFirstDay(2023, 1, 1);
const QDate kToday = kFirstDay.addDays(kDays - 1);
// Only the unsettled orders get this courier. Every other order draws F01 to F06 from 1 + id % 6,
// so the reset in main, filtered on this courier and the recent ids, touches just those 5 000.
const char* const kCourier = "F07";

// Steps a statement that yields no rows and aborts the process on any result other than
// SQLITE_DONE. The reset lets the same prepared statement be bound and stepped again for the next
// row.
void Run(sqlite3* db, sqlite3_stmt* s)
{
    if (sqlite3_step(s) != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_reset(s);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the UTF-8 buffer is a
// local that is gone when this returns.
void Text(sqlite3_stmt* s, int i, const QString& v)
{
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// Writes every generated row through the raw handle of a connection named "fill", inside one
// transaction, and then closes that connection.
void Fill(const QString& folder)
{
    CreateDataFolder(folder, NewFolderOptions());
    QSqlDatabase qdb = OpenEngine(folder, QStringLiteral("fill"));
    sqlite3* db = EngineHandle(qdb);
    {
        Transaction tr(qdb);
        // The two cash types go in first and in this order. The cash rows below use types 1 and 2,
        // and main sets Beall.bevforg and Beall.berkoltseg to those same numbers.
        ExecStatement(qdb,
                      QStringLiteral("INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES ('Bevétel forgalomból','I');"));
        ExecStatement(qdb, QStringLiteral("INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES ('Bérköltség','N');"));
        sqlite3_stmt* f = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES (?,?,'N','I')", -1, &f, nullptr);
        for (int i = 1; i <= 7; ++i) {
            // A width of 2 padded with '0' gives F01 to F07, and the last of these is kCourier.
            Text(f, 1, QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')));
            Text(f, 2, QStringLiteral("Futár %1").arg(i));
            Run(db, f);
        }
        sqlite3_finalize(f);
        sqlite3_stmt* c = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ugyfel (ugyfel,ugyfel_nev,cim,hazszam,torolve) VALUES (?,?,?,?,'N')", -1, &c,
                           nullptr);
        for (int i = 1; i <= kCustomers; ++i) {
            sqlite3_bind_int(c, 1, i);
            Text(c, 2, QStringLiteral("Ügyfél %1").arg(i));
            Text(c, 3, QStringLiteral("Fő utca"));
            // House numbers cycle from 1 to 150: i = 149 gives "150." and i = 150 gives "1.".
            Text(c, 4, QString::number(i % 150 + 1) + QLatin1Char('.'));
            Run(db, c);
        }
        sqlite3_finalize(c);
        sqlite3_stmt* o = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,"
                           "storno,kuldve,hetnapja,futelszamol,futarszamol) VALUES (?,?,?,'12:00:00',?,?,'I',?,"
                           "'12:30:00',?,'N','N',?,?,?)",
                           -1, &o, nullptr);
        for (int id = 1; id <= kOrders; ++id) {
            // Integer division puts 2 500 orders on each day. Ids 1 to 2 500 land on day 0, id 2
            // 501 on day 1, and id 1 000 000 on day 399, which is kToday.
            const int dayIndex = int(qint64(id - 1) * kDays / kOrders);
            const QString date = kFirstDay.addDays(dayIndex).toString(Qt::ISODate);
            const bool unsettled = id > kOrders - kRecent && id % 10 == 0;
            sqlite3_bind_int(o, 1, id);
            sqlite3_bind_int(o, 2, id % 2500 + 1);
            Text(o, 3, date);
            sqlite3_bind_int(o, 4, 1 + id % kCustomers);
            Text(o, 5, unsettled ? QString::fromLatin1(kCourier) : QStringLiteral("F0%1").arg(1 + id % 6));
            Text(o, 6, date);
            sqlite3_bind_double(o, 7, 1000 + (id % 50) * 100);
            sqlite3_bind_int(o, 8, kFirstDay.addDays(dayIndex).dayOfWeek());
            // An unsettled order gets futelszamol 'N' and a null futarszamol, the same pair the
            // reset in main writes back; every other order carries 'I' and -1.
            Text(o, 9, unsettled ? QStringLiteral("N") : QStringLiteral("I"));
            if (unsettled)
                sqlite3_bind_null(o, 10);
            else
                sqlite3_bind_int(o, 10, -1);
            Run(db, o);
        }
        sqlite3_finalize(o);
        sqlite3_stmt* k = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO kassza (kassza,datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES "
                           "(?,?,?,?,?,?,?)",
                           -1, &k, nullptr);
        // Running balance written into each row's zaro. Worked through: i = 1 is income of 750,
        // giving 750; i = 2 is income of 1 000, giving 1 750; i = 3 is an expense of 1 250, giving
        // 500.
        double zaro = 0;
        for (int i = 1; i <= kCash; ++i) {
            // Two rows in three are income (type 1) and every third is an expense (type 2).
            // Amounts run from 500 to 10 250 in steps of 250.
            const bool income = i % 3 != 0;
            const double amount = 500 + i % 40 * 250;
            zaro += income ? amount : -amount;
            sqlite3_bind_int(k, 1, i);
            // Spreads the entries over the last 60 days. i = 1 gives 99 999 * 60 / 100 000 = 59
            // days back, and i = 100 000 gives kToday, so every entry falls inside the cash book
            // window main opens from kToday - 60.
            Text(k, 2, kToday.addDays(-(kCash - i) * 60 / kCash).toString(Qt::ISODate));
            sqlite3_bind_int(k, 3, income ? 1 : 2);
            sqlite3_bind_double(k, 4, income ? amount : 0);
            sqlite3_bind_double(k, 5, income ? 0 : amount);
            sqlite3_bind_double(k, 6, zaro);
            Text(k, 7, QStringLiteral("Tétel %1").arg(i));
            Run(db, k);
        }
        sqlite3_finalize(k);
        tr.commit();
    }
    // Drops this copy of the "fill" connection before CloseEngine, so no handle to it is still
    // held when it closes.
    qdb = QSqlDatabase();
    CloseEngine(QStringLiteral("fill"));
}

// The largest timing, or 0 when there are none, matching Median on an empty list.
double Worst(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 runs. Only the warm-ups happen, and every printed figure is
    // 0.
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;

    QTemporaryDir dir;
    const QString folder = GeneratedFolder(dir, QStringLiteral("%1 orders, %2 cash entries").arg(kOrders).arg(kCash), Fill);
    // Settings go to the temporary directory even when BENCH_FOLDER keeps the data elsewhere.
    qputenv("MORZSA_CONFIG_DIR", dir.path().toUtf8());
    Beall = TBeall();
    Beall.bevforg = 1;
    Beall.berkoltseg = 2;
    // Fixes the clock at 22:00 on kToday, the last order day and the last cash date.
    Clock::Set(QDateTime(kToday, QTime(22, 0)));
    OpenEngine(folder);
    const QString courier = QString::fromLatin1(kCourier);
    // Each run settles the same orders again: marked unsettled, the run's rows removed.
    const QString reset = QStringLiteral(
                              "UPDATE rendeles SET futelszamol='N', futarszamol=NULL WHERE (rendeles > %1) "
                              "AND (futar='%2');")
                              .arg(kOrders - kRecent)
                              .arg(courier);

    std::vector<double> draft, settle, slipLayout, cashOpen, cashAppend;
    // The first two passes are warm-ups: they are checked like the others but not recorded.
    for (int i = 0; i < runs + 2; ++i) {
        // Runs untimed before each pass, so every draft finds the same 5 000 unsettled orders
        // again.
        ExecSql(reset);
        QElapsedTimer t;
        t.start();
        SettlementDraft d = DraftSettlement(courier, QStringLiteral("Futár 7"));
        const double draftMs = Ms(t);
        if (d.cimek != kUnsettled) {
            std::fprintf(stderr, "expected %d unsettled orders, found %d\n", kUnsettled, d.cimek);
            return 1;
        }
        t.restart();
        // The last amount is the draft's forgalom less the 9 600 of the first four, so the five
        // add up to forgalom.
        const SettlementOutcome outcome = SettleCourier(d, {5000, 3600, 1000, 0, d.forgalom - 9600});
        const ReportDefinition slip = TqrFutarForg3(outcome.futarszamol);
        const double settleMs = Ms(t);
        // The slip must list one row per settled order.
        if (!outcome.done || !slip.source || slip.source->rowCount() != kUnsettled) {
            std::fprintf(stderr, "settlement failed: %s\n", qPrintable(outcome.message));
            return 1;
        }
        t.restart();
        const ReportDocument doc = LayoutReport(slip);
        const double layoutMs = Ms(t);

        t.restart();
        int shown = 0;
        {
            Tfrm_Kassza window(kToday.addDays(-60), kToday);
            shown = window.rows()->rowCount();
        }
        const double cashMs = Ms(t);
        t.restart();
        // Every pass, warm-ups included, adds one lasting entry. The table keeps growing, which is
        // why the check below is only a lower bound.
        AppendCashEntry({kToday, 1, 100, 0, QStringLiteral("bench")});
        const double appendMs = Ms(t);
        if (shown < kCash) {
            std::fprintf(stderr, "the cash book shows %d entries\n", shown);
            return 1;
        }
        if (i < 2)
            continue;
        draft.push_back(draftMs);
        settle.push_back(settleMs);
        slipLayout.push_back(layoutMs);
        cashOpen.push_back(cashMs);
        cashAppend.push_back(appendMs);
        // Printed once, from the first recorded pass.
        if (i == 2)
            std::printf("slip: %d pages\n", doc.pageCount());
    }
    std::printf("%-52s %10s %10s\n", "step", "median ms", "worst ms");
    const auto line = [](const char* name, const std::vector<double>& v) {
        std::printf("%-52s %10.1f %10.1f\n", name, Median(v), Worst(v));
    };
    line("open the editor (count and total of 5 000)", draft);
    line("OK to slip data ready (settle 5 000 of 1 000 000)", settle);
    line("  slip laid out (5 000 orders)", slipLayout);
    line("open the cash book (100 000 entries)", cashOpen);
    line("append one cash entry (balance rule)", cashAppend);
    return 0;
}
