// The stock windows and reports on a large folder: opening "Árlista" over 2 000 items and
// each keystroke of its search; booking a receipt of 200 lines; the consumption browser,
// the consumption report and the cost report over 1 000 000 order lines, 2 000 items and
// 10 000 recipe lines.
//
//   bench_stock [runs]          default: 15 runs after 2 warm-ups
//
// The folder is generated into a temporary directory; BENCH_FOLDER=dir keeps it there and
// uses it again on the next run.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/report/report_layout.h"
#include "stock/consumption.h"
#include "stock/stock_documents.h"
#include "stock/tfrm_alapanyagfogy.h"
#include "stock/tfrm_cikkszam.h"

namespace {

constexpr int kItems = 2000;
constexpr int kMaterials = 500;
// This gives five recipe lines for each of the 2 000 items.
constexpr int kRecipeLines = 10000;
constexpr int kOrders = 250000;
constexpr int kLines = 1000000;
constexpr int kDays = 400;
const QDate kFirstDay(2023, 1, 1);

// Codes are zero-padded to four digits: 7 gives "T0007" and 1999 gives "T1999".
QString ItemCode(int i)
{
    return QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
}

void Fill(const QString& folder)
{
    CreateDataFolder(folder, {});
    QSqlDatabase qdb = OpenEngine(folder, QStringLiteral("fill"));
    sqlite3* db = EngineHandle(qdb);
    QRandomGenerator r(23);
    {
        Transaction tr(qdb);
        Stmt m(db,
               "INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,kategoria,mert,afakulcs,db,kelldb,torolve,ar,"
               "minkeszlet) VALUES (?,?,?,1,1,27,?,'I','N',?,1)");
        // Materials get ids 1..500, codes A0001..A0500, stock between 1000 and 1999 and a price
        // between 100 and 3099.
        for (int i = 1; i <= kMaterials; ++i) {
            m.integer(1, i);
            m.text(2, QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')));
            m.text(3, QStringLiteral("Alapanyag %1").arg(i));
            m.real(4, 1000 + r.bounded(1000));
            m.real(5, 100 + r.bounded(3000));
            m.run(db);
        }
        Stmt it(db,
                "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon) "
                "VALUES (?,?,?,?,-1,'I','I',?)");
        for (int i = 1; i <= kItems; ++i) {
            it.text(1, ItemCode(i));
            // The letter cycles with the id. For example, 1999 % 26 = 23 gives "Étel x 1999".
            it.text(2, QStringLiteral("Étel %1 %2").arg(QChar(QLatin1Char('a' + i % 26))).arg(i));
            it.text(3, QStringLiteral("Típus %1").arg(i % 12));
            it.integer(4, 590 + 10 * r.bounded(300));
            // cikkazon equals the item's number, which is what the recipe lines refer to.
            it.integer(5, i);
            it.run(db);
        }
        Stmt rc(db, "INSERT INTO cikkgyujto (cikkazon,gyujto,db) VALUES (?,?,?)");
        for (int n = 0; n < kRecipeLines; ++n) {
            // n / 5 gives items 1..2000 five lines each. Because 97 and 500 share no factor, the
            // materials (n·97) % 500 + 1 differ within an item and cover all 500 over each run of
            // 500 lines.
            rc.integer(1, 1 + n / 5);
            rc.integer(2, 1 + (n * 97) % kMaterials);
            rc.real(3, 0.05 * (1 + n % 7));
            rc.run(db);
        }
        Stmt o(db,
               "INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,storno,"
               "kuldve,futelszamol) VALUES (?,?,?,'12:00:00',1,'F01','I',?,'12:30:00',0,'N','N','I')");
        Stmt l(db, "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,ar,db) VALUES (?,?,?,'x',1000,?)");
        for (int id = 1; id <= kOrders; ++id) {
            // Dates spread evenly over the 400 days, 625 orders a day, and the dispatch date is
            // the same day.
            const QString date = kFirstDay.addDays((id - 1) * kDays / kOrders).toString(Qt::ISODate);
            o.integer(1, id);
            o.integer(2, id);
            o.text(3, date);
            o.text(4, date);
            o.run(db);
            // Every order gets exactly four lines. All of them name existing items T0001..T2000.
            for (int s = 1; s <= kLines / kOrders; ++s) {
                l.integer(1, id);
                l.integer(2, s);
                l.text(3, ItemCode(1 + r.bounded(kItems)));
                l.integer(4, 1 + r.bounded(3));
                l.run(db);
            }
        }
        tr.commit();
    }
    qdb = QSqlDatabase();
    CloseEngine(QStringLiteral("fill"));
}

// Two warm-up runs are discarded, and the median of the remaining `runs` is returned in
// milliseconds.
double Timed(int runs, const std::function<void()>& step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs + 2; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        if (i >= 2)
            ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Unbuffered, so each result line appears as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // A non-numeric or zero argument still gives one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir temp;
    const QString folder = GeneratedFolder(temp,
                                           QStringLiteral("%1 items, %2 recipe lines, %3 orders with %4 lines")
                                               .arg(kItems)
                                               .arg(kRecipeLines)
                                               .arg(kOrders)
                                               .arg(kLines),
                                           Fill);
    OpenEngine(folder);
    EnsureSearchIndexes(EngineConnection());
    Beall.sa = true;

    std::printf("%-50s %10s\n", "step", "median ms");
    // The window is built and destroyed inside the step, so its teardown is timed too.
    std::printf("%-50s %10.1f\n", "open Árlista (2 000 items)", Timed(runs, [] { Tfrm_cikkszam w; }));
    {
        Tfrm_cikkszam w;
        std::vector<double> ms;
        const QString typed = QStringLiteral("t1999");
        // Each round clears the field untimed and then types "t", "t1", … "t1999". That gives five
        // samples per round, and the median is taken over all of them with no warm-up.
        for (int i = 0; i < runs; ++i) {
            w.searchEdit()->clear();
            for (int k = 1; k <= typed.size(); ++k) {
                QElapsedTimer t;
                t.start();
                w.searchEdit()->setText(typed.left(k));
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
        }
        std::printf("%-50s %10.1f\n", "Árlista search, one keystroke", Median(ms));
    }
    std::printf("%-50s %10.1f\n", "a receipt of 200 lines entered and booked", Timed(runs, [] {
                    // Each run creates and books a new receipt, so these bookings add up in the
                    // folder over the runs. The lines use materials 1..200, one each.
                    const StockDocument d = CreateDocument(DocumentText::Receipt, QDate(2024, 2, 1), QString());
                    for (int i = 0; i < 200; ++i)
                        AddDocumentLine(d.mozgas, 1 + i % kMaterials, 2, 150);
                    BookDocument(d.mozgas);
                }));
    {
        // Here the document and its lines are built outside the timer, and only BookDocument is
        // measured.
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const StockDocument d = CreateDocument(DocumentText::Receipt, QDate(2024, 2, 1), QString());
            for (int n = 0; n < 200; ++n)
                AddDocumentLine(d.mozgas, 1 + n % kMaterials, 2, 150);
            QElapsedTimer t;
            t.start();
            BookDocument(d.mozgas);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("%-50s %10.1f\n", "  of which the booking itself", Median(ms));
    }
    std::printf("%-50s %10.1f\n", "consumption browser (1 000 000 lines)", Timed(runs, [] { Tfrm_AlapanyagFogy w; }));
    std::printf("%-50s %10.1f\n", "TqrAlapanyagFogy, whole history, laid out", Timed(runs, [] {
                    // The period runs to day 400, past the last order date on day 399, so every
                    // order line is included.
                    LayoutReport(TqrAlapanyagFogy(PeriodConsumption(kFirstDay, kFirstDay.addDays(kDays)), kFirstDay,
                                                  kFirstDay.addDays(kDays)));
                }));
    std::printf("%-50s %10.1f\n", "TqrBekerules (2 000 items), laid out", Timed(runs, [] {
                    // The cost report's query is opened on the helper connection and laid out
                    // within the timed step.
                    Query q(HelperConnection());
                    q.setSql(CostReportSql());
                    q.open();
                    LayoutReport(TqrBekerules(std::make_shared<QueryReportSource>(q)));
                }));
    CloseEngine();
    return 0;
}
