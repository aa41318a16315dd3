// Order entry on a large folder: opening the order form for a customer, adding one line
// (item picker opened and searched by typing, line editor confirmed, line written and
// shown), and "Lezár" up to the printouts' data being handed to the printers.
//
//   bench_orders [runs]          default: 25 runs after 3 warm-ups
//
// The folder (100 000 customers, 500 items, 250 000 earlier orders with 1 000 000 lines
// over 400 days) is generated into a temporary directory; BENCH_FOLDER=dir keeps it there
// and uses it again on the next run. BENCH_INDEX="CREATE INDEX ...;" tries an index.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "desk/app_setup.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/dialog_responder.h"
#include "orders/item_lookup.h"
#include "orders/order_entry.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "orders/tfrm_rendel.h"
#include "orders/tfrm_tetel.h"

namespace {

constexpr int kCustomers = 100000;
// The last 10 item indices are packaging; the rest are dishes.
constexpr int kItems = 500;
constexpr int kOrders = 250000;
constexpr int kLines = 1000000;
constexpr int kDays = 400;
const QDate kFirstDay(2023, 1, 1);
const QDate kToday = kFirstDay.addDays(kDays - 1);  // the last day of the history is today

const char* const kKinds[] = {"Pizza",  "Leves",  "Főétel", "Desszert", "Ital",
                              "Saláta", "Tészta", "Köret",  "Reggeli",  "Menü"};
const char* const kWords[] = {"sajtos",       "sonkás",     "gombás",     "csípős",   "rántott", "paprikás", "töltött",
                              "házi",         "grillezett", "fokhagymás", "tejfölös", "hagymás", "bakonyi",  "magyaros",
                              "vegetáriánus", "tonhalas",   "kolbászos",  "mexikói",  "olasz",   "görög"};
const char* const kExtras[] = {"extra sajt", "csípős",       "hagyma nélkül", "jól átsütve", "külön szósszal", "forrón",
                               "dupla adag", "kevés só",     "tejföl nélkül", "szalvéta",    "evőeszköz",      "citrommal",
                               "jéggel",     "gluténmentes", "laktózmentes",  "kicsi adag",  "nagy adag",      "szeletelve"};

// An item's code is its index plus 1000: index 0 is "1000" and index 499 is "1499".
QString ItemCode(int i)
{
    return QString::number(1000 + i);
}

// Stored forms, written straight: the generator is the only writer.
void Fill(const QString& folder)
{
    CreateDataFolder(folder, {});
    QSqlDatabase qdb = OpenEngine(folder, QStringLiteral("fill"));
    sqlite3* db = EngineHandle(qdb);
    // Fixed seed, so every generation writes the same folder.
    QRandomGenerator r(17);
    {
        Transaction tr(qdb);
        Stmt c(db,
               "INSERT INTO ugyfel (ugyfel,ugyfel_nev,cimvaros,cim,kozterulet,hazszam,telefon,tiltott,ugyfelkod,"
               "torolve,mszam,mertek,kedvezmeny) VALUES (?,?,'Budapest',?,'utca',?,?,0,?,'N',0,0,?)");
        for (int i = 1; i <= kCustomers; ++i) {
            c.integer(1, i);
            c.text(2, QStringLiteral("Ügyfél %1").arg(i));
            c.text(3, QString::fromUtf8(kWords[r.bounded(20)]));
            c.text(4, QString::number(1 + r.bounded(150)) + QLatin1Char('.'));
            // Phone numbers are unique, since customer i gets 1000000 + i. One customer in ten
            // gets a kedvezmeny of 10.
            c.text(5, QStringLiteral("06-30-%1").arg(1000000 + i));
            c.integer(6, i);
            c.integer(7, r.bounded(10) == 0 ? 10 : 0);
            c.run(db);
        }
        // Items 0..489 dishes, 490..499 packaging; every third dish names a box.
        Stmt it(db,
                "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,gongyoleg,vankedv,aktiv,cikkazon) "
                "VALUES (?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < kItems; ++i) {
            const bool box = i >= kItems - 10;
            it.text(1, ItemCode(i));
            // A dish's name is a word, a kind and the index: i = 45 gives kWords[5] with kKinds[2]
            // lowered, "paprikás főétel 45".
            it.text(2, box ? QStringLiteral("Doboz %1").arg(i)
                           : QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf8(kWords[i % 20]), QString::fromUtf8(kKinds[(i / 20) % 10]).toLower())
                                 .arg(i));
            it.text(3, box ? QStringLiteral("Göngyöleg") : QString::fromUtf8(kKinds[(i / 20) % 10]));
            // Boxes cost 150; dishes cost 590 to 3580 in steps of 10.
            it.integer(4, box ? 150 : 590 + 10 * r.bounded(300));
            it.integer(5, box ? -1 : 1 + i % 3);
            // For example, dish 45 (45 % 3 == 0) names box 490 + 5, code "1495".
            if (!box && i % 3 == 0)
                it.text(6, ItemCode(kItems - 10 + i % 10));
            else
                it.null(6);
            // vankedv is 'N' for packaging and 'I' for dishes.
            it.text(7, box ? QStringLiteral("N") : QStringLiteral("I"));
            it.text(8, QStringLiteral("I"));
            it.integer(9, i + 1);
            it.run(db);
        }
        Stmt o(db,
               "INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,dat_kiadni,"
               "ido_kiadni,ar,storno,kuldve,hetnapja,futelszamol) VALUES (?,?,?,?,?,'F01','I',?,?,?,?,?,'N','N',?,'I')");
        Stmt l(db,
               "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,extra,ar,db) "
               "VALUES (?,?,?,?,?,?,?,?)");
        // Lines written so far, used so the last order can bring the total to kLines.
        int lines = 0;
        for (int id = 1; id <= kOrders; ++id) {
            // 250 000 orders over 400 days is 625 a day: ids 1 to 625 fall on day 0 and id 626 on
            // day 1.
            const int dayIndex = (id - 1) * kDays / kOrders;
            const QDate day = kFirstDay.addDays(dayIndex);
            // The daily serial restarts at 1 each day: id 625 gives 625, and id 626 gives 626 -
            // 625 = 1.
            const int ssz = id - dayIndex * kOrders / kDays;
            const QString date = day.toString(Qt::ISODate);
            // Times run from 10:00 to just before 22:00.
            const QString time = QTime(10, 0).addSecs(r.bounded(12 * 3600)).toString(QStringLiteral("HH:mm:ss"));
            // The last order takes whatever is left to reach kLines.
            const int count = id == kOrders ? kLines - lines : 1 + r.bounded(7);  // 4 on average
            double total = 0;
            for (int s = 1; s <= count; ++s) {
                // Only dishes appear on the earlier order lines, never packaging.
                const int item = r.bounded(kItems - 10);
                const int price = 590 + 10 * r.bounded(300);
                const int qty = 1 + r.bounded(3);
                l.integer(1, id);
                l.integer(2, s);
                l.text(3, ItemCode(item));
                l.text(4, QStringLiteral("Tétel %1").arg(item));
                l.text(5, QString::fromUtf8(kKinds[(item / 20) % 10]));
                // About one line in six carries an extra.
                if (r.bounded(6) == 0)
                    l.text(6, QString::fromUtf8(kExtras[r.bounded(18)]));
                else
                    l.null(6);
                l.integer(7, price);
                l.integer(8, qty);
                l.run(db);
                // The order's ar is the sum of price times quantity over its lines, which is why
                // the header row is written after them.
                total += price * qty;
            }
            lines += count;
            o.integer(1, id);
            o.integer(2, ssz);
            o.text(3, date);
            o.text(4, time);
            o.integer(5, 1 + r.bounded(kCustomers));
            o.text(6, date);
            o.text(7, time);
            o.text(8, date);
            o.text(9, time);
            o.real(10, total);
            o.integer(11, day.dayOfWeek());
            o.run(db);
        }
        tr.commit();
    }
    qdb = QSqlDatabase();
    CloseEngine(QStringLiteral("fill"));
}

// Returns the sorted timing at index floor(p * n), capped at n - 1, or 0 when there are none. With
// 25 runs and p = 0.9 that is index 22, the 23rd smallest.
double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The printouts go no further than their previews, which this answers unseen; it notes
// when the first one (the receipt) was ready.
class PrintCatcher : public DialogResponder {
public:
    // Points at TakeOrder's clock, which is restarted just before closeOrder, so firstMs is
    // measured from the start of Lezár.
    QElapsedTimer* clock = nullptr;
    double firstMs = -1;
    int previews = 0;
    // Records the time of the first "textpreview" request only, counts every request, and returns
    // a default answer.
    DialogAnswer answer(const DialogRequest& request) override
    {
        if (request.kind == QLatin1String("textpreview") && previews++ == 0)
            firstMs = clock->nsecsElapsed() / 1e6;
        return {};
    }
};

// closeFirstMs stays -1 when no text preview was requested.
struct Run {
    double openMs = 0;
    double addMs = 0;
    double closeFirstMs = 0;
    double closeMs = 0;
    int previews = 0;
};

// One order as an operator takes it. The modal windows are answered from a timer that
// looks at the top modal window as soon as it is shown.
Run TakeOrder(int ugyfel, const QString& typed)
{
    Run run;
    QElapsedTimer clock;
    clock.start();
    // A new form for each order. If open returns false, it is reported as an SqlError and the
    // benchmark stops.
    auto form = std::make_unique<Tfrm_Rendel>();
    if (!form->open(-1, ugyfel))
        throw SqlError(QStringLiteral("the form did not open"));
    form->show();
    QApplication::processEvents();
    form->grid()->viewport()->repaint();
    // openMs spans open, show, pending events and a forced paint of the grid.
    run.openMs = clock.nsecsElapsed() / 1e6;

    // Counts how often the picker has been seen. The first time it is driven; the second time it
    // ends the timed add.
    int pickers = 0;
    QTimer driver;
    // With an interval of 0 the timer fires whenever the event loop is idle, including inside the
    // modal loops newItems runs. That lets it act on each window while newItems is blocked.
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* picker = qobject_cast<Tfrm_CikkszamValaszt*>(top)) {
            // A modal widget can be active before it is visible; in that case the next tick tries
            // again.
            if (!picker->isVisible())
                return;
            if (++pickers == 1) {
                // Types the search into the picker key by key, then paints it and chooses the row
                // through aKivalaszt.
                for (const QChar c : typed)
                    QTest::sendKeyEvent(QTest::Click, picker->searchEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
                picker->grid()->viewport()->repaint();
                picker->action(QStringLiteral("aKivalaszt"))->trigger();
            } else {
                // The line is written and shown: the pass is done.
                run.addMs = clock.nsecsElapsed() / 1e6;
                picker->reject();
            }
        } else if (auto* editor = qobject_cast<Tfrm_Tetel*>(top)) {
            // Confirms the line editor as it stands.
            if (editor->isVisible())
                editor->okButton()->click();
        }
    });
    driver.start();
    // Restarted just before newItems, so addMs holds only the add step.
    clock.restart();
    form->newItems();
    // Stopped once newItems returns, so the timer does not fire during Lezár.
    driver.stop();
    // An order still without lines after newItems stops the benchmark and names the search text.
    if (form->lines().empty())
        throw SqlError(QStringLiteral("no line was added for '%1'").arg(typed));

    PrintCatcher catcher;
    catcher.clock = &clock;
    // Installed only around closeOrder; installing nullptr afterwards removes it.
    DialogResponder::install(&catcher);
    clock.restart();
    form->closeOrder();
    run.closeMs = clock.nsecsElapsed() / 1e6;
    DialogResponder::install(nullptr);
    run.closeFirstMs = catcher.firstMs;
    run.previews = catcher.previews;
    // An order that closeOrder left unconfirmed stops the benchmark.
    if (!form->confirmed())
        throw SqlError(QStringLiteral("the order was not closed"));
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupApplication(app);
    // 25 measured runs by default. A non-numeric argument gives 0.
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 25;

    QTemporaryDir dir;
    const QString folder = GeneratedFolder(
        dir,
        QStringLiteral("%1 customers, %2 items, %3 orders with %4 lines").arg(kCustomers).arg(kItems).arg(kOrders).arg(kLines),
        Fill);
    // Each ';'-separated statement of BENCH_INDEX runs on its own, trimmed and with ';' put back,
    // and empty parts are skipped. "CREATE INDEX a ON x(y); CREATE INDEX b ON x(z);" gives two
    // statements. This runs even on a folder kept by BENCH_FOLDER.
    if (!qEnvironmentVariableIsEmpty("BENCH_INDEX")) {
        QSqlDatabase db = OpenEngine(folder, QStringLiteral("index"));
        for (const QString& statement : qEnvironmentVariable("BENCH_INDEX").split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ExecStatement(db, statement.trimmed() + QLatin1Char(';'));
        db = QSqlDatabase();
        CloseEngine(QStringLiteral("index"));
    }
    qputenv("MORZSA_CONFIG_DIR", dir.path().toUtf8());
    InitFolders();
    Beall = TBeall();
    Beall.Grafikus = false;
    Beall.forgvisszanez = true;
    // The promotion on, so that "Lezár" adds its line.
    Beall.vanakcio = true;
    Beall.ertektol = 0;
    // kedvcikkszam is the last item, code "1499", which is packaging.
    Beall.kedvcikkszam = ItemCode(kItems - 1);
    Beall.akcszaz = 5;
    // 19:30 on kToday, the last day of the generated history.
    Clock::Set(QDateTime(kToday, QTime(19, 30)));
    OpenEngine(folder);

    // Searches cycle with the run index: run i types typed[i % 8].
    const char* const typed[] = {"sajt", "gomb", "rántott", "házi", "olasz p", "csíp", "paprik", "görög"};
    // Fixed seed for the customers chosen. The same generator later picks the customer for the
    // extra query.
    QRandomGenerator r(5);
    std::vector<double> open, add, closeFirst, close;
    int previews = 0;
    // Three warm-up orders come first; they are taken but not recorded.
    for (int i = 0; i < runs + 3; ++i) {
        const Run run = TakeOrder(1 + r.bounded(kCustomers), QString::fromUtf8(typed[i % 8]));
        if (i < 3)
            continue;
        open.push_back(run.openMs);
        add.push_back(run.addMs);
        closeFirst.push_back(run.closeFirstMs);
        close.push_back(run.closeMs);
        previews += run.previews;
    }
    // The statements behind the steps, one by one.
    auto timed = [](const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {}) {
        std::vector<double> ms;
        for (int i = 0; i < 9; ++i) {
            QElapsedTimer t;
            t.start();
            Query q;
            q.setSql(sql);
            for (const auto& [name, value] : params)
                q.bind(name, value);
            q.open();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        return Median(ms);
    };
    const QString code = ItemCode(40);
    std::printf("%-44s %10.1f\n", "  QryMax of today", timed(OrderMaxSql(), {{QStringLiteral("pdatum"), kToday}}));
    // Uses the same "sajt" search that the first order types.
    std::printf("%-44s %10.1f\n", "  picker, one keystroke",
                timed(ItemPickerSql(QStringLiteral("sajt"), QStringLiteral("cikkszam")),
                      {{QStringLiteral("keres"), ItemSearchPattern(QStringLiteral("sajt"))}}));
    std::printf("%-44s %10.1f\n", "  extras of the item", timed(ItemExtrasSql(code)));
    // Uses item code "1040" and a customer drawn after the runs.
    std::printf("%-44s %10.1f\n", "  previous extra of the customer",
                timed(PreviousExtraSql(1 + r.bounded(kCustomers), code)));
    std::printf("%d orders taken (%d printouts composed)\n", runs, previews);
    std::printf("%-44s %10s %10s %10s\n", "step", "median ms", "p90 ms", "worst ms");
    auto row = [](const char* name, const std::vector<double>& v) {
        std::printf("%-44s %10.1f %10.1f %10.1f\n", name, Median(v), Percentile(v, 0.9),
                    *std::max_element(v.begin(), v.end()));
    };
    row("open the form (new header written)", open);
    row("add one line (picker, search, editor, write)", add);
    row("Lezár: receipt data ready", closeFirst);
    row("Lezár: every printout ready", close);
    // Closes the default connection and releases the fixed clock.
    CloseEngine();
    Clock::Reset();
    return 0;
}
