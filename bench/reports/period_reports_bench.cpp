// The period reports and the charts on a large folder: each report on one month and on two
// years, from the period chosen to the laid-out pages ready (and the text form composed),
// and each chart's query with its series built. Each report's query is also run on the raw
// SQLite handle (with the collations and functions the schema names, as the stock shell
// loads them) with the same statement and the days bound as ISO text, every row and column
// read: the ratio is the program's query against that. A second raw handle is given the
// program's page cache (which also sizes SQLite's sorter runs, and so the cost of a GROUP BY
// over a million lines): "ratio=" compares with it, the program's own layer alone.
//
//   bench_reports [runs]          default: 7 runs after 1 warm-up
//
// The folder (20 000 customers, 500 items, 250 000 orders with 1 000 000 lines over two
// years, 3 % cancelled, 2 % not dispatched, one in five dispatched after midnight) is
// generated into a temporary directory; BENCH_FOLDER=dir keeps it and uses it again.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/engine/sqlite_functions.h"
#include "foundation/report/report_layout.h"
#include "reports/chart_data.h"
#include "reports/period_reports.h"
#include "reports/tqr_period_reports.h"

namespace {

// With kOrders this gives an average of four lines per order, the mean of the 1 to 7 lines drawn
// per order in Fill.
constexpr int kCustomers = 20000;
constexpr int kItems = 500;
constexpr int kOrders = 250000;
constexpr int kLines = 1000000;
constexpr int kDays = 730;
// Two years starting on a Sunday, so weekdays and month ends fall on real calendar days.
const QDate kFirstDay(2023, 1, 1);
// The last generated day: 2023-01-01 plus 729 days is 2024-12-30, since 2023 has 365 days.
const QDate kToday = kFirstDay.addDays(kDays - 1);

// Items take their kind in blocks of twenty. Item 0..19 is "Pizza", 20..39 is "Leves", and item
// 250 gives (250 / 20) % 10 = 2, "Főétel". The list wraps after item 199.
const char* const kKinds[] = {"Pizza",  "Leves",  "Főétel", "Desszert", "Ital",
                              "Saláta", "Tészta", "Köret",  "Reggeli",  "Menü"};
const char* const kCouriers[] = {"F01", "F02", "F03", "F04", "F05", "F06"};

// Every random value comes from one generator with a fixed seed, so adding, removing or reordering
// any bounded() call changes all the data drawn after it.
void Fill(const QString& folder)
{
    CreateDataFolder(folder, {});
    QSqlDatabase qdb = OpenEngine(folder, QStringLiteral("fill"));
    sqlite3* db = EngineHandle(qdb);
    QRandomGenerator r(17);
    // One transaction holds every insert, committed at the end of Fill.
    Transaction tr(qdb);
    Stmt c(db, "INSERT INTO ugyfel (ugyfel,ugyfel_nev,cim,hazszam,emeletajto,torolve) VALUES (?,?,?,?,?,'N')");
    for (int i = 1; i <= kCustomers; ++i) {
        c.integer(1, i);
        // Some names repeat: the ranking merges them.
        c.text(2, QStringLiteral("Ügyfél %1").arg(i % 15000));
        c.text(3, QStringLiteral("Utca %1").arg(r.bounded(400)));
        c.text(4, QString::number(1 + r.bounded(150)) + QLatin1Char('.'));
        c.text(5, QStringLiteral("%1/%2").arg(r.bounded(8)).arg(r.bounded(20)));
        c.run(db);
    }
    Stmt it(db, "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,aktiv) VALUES (?,?,?,?,'I')");
    // The cikkszam table gets codes 1000..1479.
    for (int i = 0; i < kItems - 20; ++i) {  // the last twenty were deleted since
        it.text(1, QString::number(1000 + i));
        it.text(2, QStringLiteral("Tétel %1").arg(i));
        it.text(3, QString::fromUtf8(kKinds[(i / 20) % 10]));
        it.integer(4, 590 + 10 * r.bounded(300));
        it.run(db);
    }
    // The statement stays prepared and is rebound for each order. The order row is written after
    // its lines because its total is only known then.
    Stmt o(db,
           "INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,storno,"
           "kuldve,hetnapja,futelszamol) VALUES (?,?,?,?,?,?,?,?,?,?,?,'N',?,'I')");
    Stmt l(db, "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES (?,?,?,?,?,?,?)");
    int lines = 0;
    for (int id = 1; id <= kOrders; ++id) {
        // Integer division spreads the orders evenly, about 342 a day. Id 1 gives day 0, and id
        // 250 000 gives 249 999·730/250 000 = 729, the last day.
        const int dayIndex = (id - 1) * kDays / kOrders;
        const QDate day = kFirstDay.addDays(dayIndex);
        const bool late = r.bounded(5) == 0;  // dispatched after midnight
        const bool dispatched = r.bounded(50) != 0;
        // The last order takes the remainder of kLines, so the lines add up to the stated million.
        const int count = id == kOrders ? kLines - lines : 1 + r.bounded(7);
        double total = 0;
        for (int s = 1; s <= count; ++s) {
            // The item is drawn over all 500 codes, so lines also name 1480..1499, which have no
            // cikkszam row.
            const int item = r.bounded(kItems);
            // A line's price is drawn on its own and is independent of the item's cikkszam price.
            const int price = 590 + 10 * r.bounded(300);
            const int qty = 1 + r.bounded(3);
            l.integer(1, id);
            l.integer(2, s);
            l.text(3, QString::number(1000 + item));
            l.text(4, QStringLiteral("Tétel %1").arg(item));
            l.text(5, QString::fromUtf8(kKinds[(item / 20) % 10]));
            l.integer(6, price);
            l.integer(7, qty);
            l.run(db);
            total += price * qty;
        }
        lines += count;
        o.integer(1, id);
        // Numbers the order within its day, starting from the day's first order. For example, id
        // 344, the first order on day 1, gets 344 − 1·250 000/730 = 344 − 342 = 2.
        o.integer(2, id - dayIndex * kOrders / kDays);
        o.text(3, day.toString(Qt::ISODate));
        // Late orders are taken at 23:50 and dispatched at 00:10 on the next day. This puts their
        // dispatch date one day after their order date.
        o.text(4, late ? QStringLiteral("23:50:00") : QStringLiteral("18:00:00"));
        o.integer(5, 1 + r.bounded(kCustomers));
        o.text(6, QString::fromLatin1(kCouriers[r.bounded(6)]));
        o.text(7, dispatched ? QStringLiteral("I") : QStringLiteral("N"));
        if (dispatched) {
            o.text(8, (late ? day.addDays(1) : day).toString(Qt::ISODate));
            o.text(9, late ? QStringLiteral("00:10:00") : QStringLiteral("18:30:00"));
        } else {
            // Orders that were not dispatched have no dispatch date or time.
            o.null(8);
            o.null(9);
        }
        o.real(10, total);
        // One in 33 orders is cancelled, about 3 %.
        o.text(11, r.bounded(33) == 0 ? QStringLiteral("I") : QStringLiteral("N"));
        // Qt's dayOfWeek runs from 1 for Monday to 7 for Sunday.
        o.integer(12, day.dayOfWeek());
        o.run(db);
    }
    Stmt k(db, "INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES (?,1,?,?,0,'nap')");
    // There are four cash rows for each generated day, each with a random income and expense.
    for (int d = 0; d < kDays; ++d) {
        for (int i = 0; i < 4; ++i) {
            k.text(1, kFirstDay.addDays(d).toString(Qt::ISODate));
            k.real(2, r.bounded(200000));
            k.real(3, r.bounded(150000));
            k.run(db);
        }
    }
    tr.commit();
    // The local handle to the "fill" connection is dropped before that connection is closed by
    // name.
    qdb = QSqlDatabase();
    CloseEngine(QStringLiteral("fill"));
}

// The report's statement for the raw handle: the same text with ?1 and ?2 for the days.
QString RawSql(const QString& sql)
{
    QString s = sql;
    // Numbered parameters let a day named several times in the statement take a single binding.
    s.replace(QStringLiteral(":pd1"), QStringLiteral("?1")).replace(QStringLiteral(":pd2"), QStringLiteral("?2"));
    s.replace(QStringLiteral(":d1"), QStringLiteral("?1")).replace(QStringLiteral(":d2"), QStringLiteral("?2"));
    return s;
}

// Runs a statement with ?1 and ?2 bound to the days as ISO text, and returns how many rows it
// gave. Every column of every row is fetched, so SQLite does the full conversion work a reader
// would.
int RawRun(sqlite3* db, const QString& sql, const QDate& from, const QDate& to)
{
    Stmt s(db, sql.toUtf8().constData());
    s.text(1, from.toString(Qt::ISODate));
    s.text(2, to.toString(Qt::ISODate));
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        // Columns that are not text (integers, reals, NULLs) are read as doubles.
        for (int c = 0; c < sqlite3_column_count(s.s); ++c)
            if (sqlite3_column_type(s.s, c) == SQLITE_TEXT)
                (void)sqlite3_column_text(s.s, c);
            else
                (void)sqlite3_column_double(s.s, c);
        ++rows;
    }
    // Any ending other than SQLITE_DONE is reported as an SqlError carrying the handle's message.
    if (rc != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
    return rows;
}

// The daily summary as the raw handle would run it: empty, fill, read, in one transaction.
void RawReport(sqlite3* db, PeriodReport report, const QDate& from, const QDate& to)
{
    // The other reports are a single statement.
    if (report != PeriodReport::NapiOsszesen) {
        RawRun(db, RawSql(PeriodReportSql(report)), from, to);
        return;
    }
    // BEGIN IMMEDIATE takes the write lock at the start, because the DELETE and the fill
    // statements write. The return codes of these exec calls are not checked.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The summary table is emptied first, so every timed run fills it from nothing.
    sqlite3_exec(db, "DELETE FROM osszegzo", nullptr, nullptr, nullptr);
    for (const QString& fill : DailySummaryFillSql())
        RawRun(db, RawSql(fill), from, to);
    RawRun(db, RawSql(PeriodReportSql(report)), from, to);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Runs f once as a warm-up and then `runs` more times. It returns the median of the timed runs in
// milliseconds.
template <class F>
double Time(int runs, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        if (i > 0)
            ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

}  // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication needs a platform plugin. Offscreen lets it start without a display, unless
    // the caller has chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-numeric argument gives 0 through toInt().
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7;

    QTemporaryDir dir;
    // Fill is passed along to build the data whenever the folder has to be generated.
    const QString folder = GeneratedFolder(dir,
                                           QStringLiteral("%1 customers, %2 items, %3 orders with %4 lines over %5 days")
                                               .arg(kCustomers)
                                               .arg(kItems)
                                               .arg(kOrders)
                                               .arg(kLines)
                                               .arg(kDays),
                                           Fill);
    // Set before InitFolders and the settings below read it, so the program's configuration lives
    // in the temporary directory.
    qputenv("MORZSA_CONFIG_DIR", dir.path().toUtf8());
    InitFolders();
    Beall = TBeall();
    // The program clock is fixed at 22:00 on the last generated day, so anything reading it sees
    // the data's "today". It is reset before main returns.
    Clock::Set(QDateTime(kToday, QTime(22, 0)));
    // As the program opens a folder: its own indexes made when missing.
    EnsureSearchIndexes(OpenEngine(folder));
    SetHelperConnection(QString::fromLatin1(kConnectionName));
    sqlite3* raw = nullptr;
    // Opened read-write because the daily summary deletes and fills a table through this handle.
    if (sqlite3_open_v2(DatabaseFile(folder).toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    // Both raw handles share the file with the program's connection. A lock held elsewhere is
    // waited on for up to five seconds rather than failing at once.
    sqlite3_busy_timeout(raw, 5000);
    // The collations and functions the schema names, as the stock shell loads them.
    RegisterEngineFunctions(raw);
    // The second raw handle differs from the first only in its page cache size, set just below.
    sqlite3* rawCache = nullptr;
    if (sqlite3_open_v2(DatabaseFile(folder).toUtf8().constData(), &rawCache, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(rawCache, 5000);
    RegisterEngineFunctions(rawCache);
    {
        // The program's own cache_size is copied to rawCache as read, so a negative value, meaning
        // KiB in SQLite, keeps its unit. The first raw handle keeps SQLite's default.
        Stmt size(EngineHandle(EngineConnection()), "PRAGMA cache_size");
        if (sqlite3_step(size.s) != SQLITE_ROW)
            return 1;
        const QByteArray pragma = "PRAGMA cache_size=" + QByteArray::number(sqlite3_column_int64(size.s, 0));
        sqlite3_exec(rawCache, pragma.constData(), nullptr, nullptr, nullptr);
        std::printf("program's %s\n", pragma.constData());
    }

    const struct {
        const char* name;
        QDate from;
    } periods[] = {{"one month", kToday.addMonths(-1)}, {"two years", kToday.addYears(-2).addDays(1)}};
    const struct {
        const char* name;
        PeriodReport report;
    } reports[] = {
        {"Napi rendelés összesen", PeriodReport::NapiOsszesen},
        {"Ügyfelek rendelései", PeriodReport::UgyfelForg},
        {"Ügyfél Top50", PeriodReport::Top50},
        {"Rendelések kategóriánként", PeriodReport::RendKat},
        {"Ételek szerinti lista", PeriodReport::RendCikk},
        {"Hét napjai", PeriodReport::HetNap},
    };
    std::printf("%-28s %-10s %7s %9s %9s %9s %9s %6s %9s %6s\n", "report", "period", "rows", "query ms", "raw ms",
                "pages ms", "text ms", "ratio", "raw= ms", "ratio=");
    for (const auto& p : periods) {
        for (const auto& r : reports) {
            int rows = 0;
            int pages = 0;
            // rows and pages keep the values from the last timed run.
            const double query = Time(runs, [&] { rows = RunPeriodReport(r.report, p.from, kToday)->rowCount(); });
            const double rawMs = Time(runs, [&] { RawReport(raw, r.report, p.from, kToday); });
            const double rawSame = Time(runs, [&] { RawReport(rawCache, r.report, p.from, kToday); });
            // This time includes running the query again, because the layout is built from a fresh
            // result.
            const double graphical = Time(runs, [&] {
                const ReportDocument doc =
                    LayoutReport(PeriodReportDefinition(r.report, p.from, kToday, RunPeriodReport(r.report, p.from, kToday)));
                pages = doc.pageCount();
            });
            // Reports without a text form print 0 in that column. The time here also includes the
            // query.
            const double text = HasTextForm(r.report)
                                    ? Time(runs,
                                           [&] {
                                               const auto source = RunPeriodReport(r.report, p.from, kToday);
                                               (void)ComposePeriodReportText(r.report, p.from, kToday, *source);
                                           })
                                    : 0;
            // For example, a 12 ms query against 8 ms raw prints a ratio of 1.50. A raw time of
            // zero prints 0 rather than dividing.
            std::printf("%-28s %-10s %7d %9.1f %9.1f %9.1f %9.1f %6.2f %9.1f %6.2f   (%d pages)\n", r.name, p.name, rows,
                        query, rawMs, graphical, text, rawMs > 0 ? query / rawMs : 0, rawSame,
                        rawSame > 0 ? query / rawSame : 0, pages);
            std::fflush(stdout);
        }
    }
    const struct {
        const char* name;
        ChartKind kind;
    } charts[] = {{"futárok szerint", ChartKind::Futar},
                  {"kategóriánként", ChartKind::Megoszlas},
                  {"árbevétel", ChartKind::Arbevetel},
                  {"nyereség", ChartKind::Nyereseg}};
    std::printf("\n%-28s %-10s %9s %9s %6s %9s %6s\n", "chart", "period", "series ms", "raw ms", "ratio", "raw= ms",
                "ratio=");
    for (const auto& p : periods) {
        for (const auto& c : charts) {
            // This covers the query plus building either the pie slices or the bar series,
            // depending on the chart kind.
            const double series = Time(runs, [&] {
                const auto rows = RunChartQuery(c.kind, p.from, kToday);
                if (IsPieChart(c.kind))
                    (void)PieSlices(*rows);
                else
                    (void)BarSeries(c.kind, *rows);
            });
            // The raw side runs only the chart's statement and builds no series.
            const double rawMs = Time(runs, [&] { RawRun(raw, RawSql(ChartSql(c.kind)), p.from, kToday); });
            const double rawSame = Time(runs, [&] { RawRun(rawCache, RawSql(ChartSql(c.kind)), p.from, kToday); });
            std::printf("%-28s %-10s %9.1f %9.1f %6.2f %9.1f %6.2f\n", c.name, p.name, series, rawMs, series / rawMs,
                        rawSame, series / rawSame);
        }
    }
    // The raw handles are closed before the program's engine, and the clock is reset last.
    sqlite3_close(raw);
    sqlite3_close(rawCache);
    CloseEngine();
    Clock::Reset();
    return 0;
}
