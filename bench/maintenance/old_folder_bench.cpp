// An old folder of 100 000 customers and 1 000 000 order lines, written as table files,
// converted by "Verzióváltás" (conversion, version change, index rebuild), then
// "Karbantartás" on the result. Each is run once per repetition on a fresh copy.
//   bench_maintenance [repetitions, default 1]
// MORZSA_BENCH_KEEP=1 keeps the generated folder.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdio>

#include "bench_support.h"
#include "foundation/engine/paradox_table.h"
#include "maintenance/maintenance.h"
#include "support/old_table_layouts.h"

namespace {

using Paradox::Field;
using Paradox::FieldType;

// Observer that discards status, progress and information messages and prints only errors to
// stderr.
class Quiet : public MaintenanceObserver {
public:
    void status(const QString&) override {}
    void progress(int, int) override {}
    void information(const QString&) override {}
    void error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

// An empty string means success. Any text is printed and ends the process with status 1.
void Check(const QString& error)
{
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

// Writes the old table files into folder with a fixed seed, so every run converts the same data.
// Customers, orders and order lines scale with the arguments, while the courier, password, owner
// and price list tables hold fixed rows.
void MakeOldFolder(const QString& folder, int customers, int orders, int linesPerOrder)
{
    QDir().mkpath(folder);
    QRandomGenerator r(17);
    const char* const family[] = {"Nagy",  "Kovács", "Tóth",   "Szabó",  "Horváth",
                                  "Varga", "Kiss",   "Molnár", "Németh", "Szűcs"};
    const char* const given[] = {"László", "István", "Éva", "Ágnes", "Győző", "Ödön", "Zsuzsanna", "Tünde"};
    const char* const street[] = {"Váci", "Üllői", "Rákóczi", "Petőfi Sándor", "Fő", "Árpád", "Kossuth Lajos"};

    // One list is reused for each large table and cleared after its write, so only one table's
    // rows are held at a time.
    QList<QVariantList> rows;
    rows.reserve(customers);
    // Each customer row holds: key i, a name drawn from the two lists, a street, a house number
    // from 1 to 199, two nulls, a phone of "30/" plus 1000000 to 9999998, false, and a day within
    // 3 000 days of the start.
    for (int i = 1; i <= customers; ++i)
        rows.append({i, QString::fromUtf8(family[r.bounded(10)]) + QLatin1Char(' ') + QString::fromUtf8(given[r.bounded(8)]),
                     QStringLiteral("Budapest"), QString::fromUtf8(street[r.bounded(7)]), QStringLiteral("utca"),
                     QString::number(r.bounded(1, 200)), QVariant(), QVariant(),
                     QStringLiteral("30/%1").arg(r.bounded(1000000, 9999999)), false,
                     QDate(2010, 1, 1).addDays(r.bounded(3000))});
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("UGYFEL.DB")), OldTables::Customers(), rows, 1));
    rows.clear();
    // Order i falls on day i / 300, so there are 300 orders a day. Each is timed at 10:00 plus up
    // to 40 000 seconds, for a customer from 1 to customers.
    for (int i = 1; i <= orders; ++i)
        rows.append({i, i % 200 + 1, QDate(2010, 1, 1).addDays(i / 300), QTime(10, 0).addSecs(r.bounded(40000)),
                     r.bounded(1, customers + 1), double(r.bounded(800, 12000)), QStringLiteral("N"), QStringLiteral("I")});
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("RENDELES.DB")),
                              OldTables::Orders() << Field{QStringLiteral("kiadva"), FieldType::Alpha, 1}, rows, 1));
    rows.clear();
    // Reserves room for orders * linesPerOrder rows at once, which is 250 000 * 4 = 1 000 000 with
    // main's arguments.
    rows.reserve(orders * linesPerOrder);
    for (int i = 1; i <= orders; ++i)
        for (int s = 1; s <= linesPerOrder; ++s)
            rows.append({i, s, QStringLiteral("P%1").arg(s), QStringLiteral("Sonkás pizza %1").arg(s), QVariant(), 1890, 1});
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("RENDELES_SOR.DB")), OldTables::OrderLines(), rows, 2));
    rows.clear();
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("FUTAR.DB")), OldTables::Couriers(),
                              {{QStringLiteral("F1"), QStringLiteral("Gőz Ödön")}}, 1));
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("PWD.DB")),
                              {{QStringLiteral("felhasznalo"), FieldType::Alpha, 10},
                               {QStringLiteral("jelszo"), FieldType::Alpha, 10}},
                              {{QStringLiteral("admin"), QStringLiteral("x")}}, 1));
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("TULAJDONOS.DB")), OldTables::Owner(),
                              {{QStringLiteral("Pizzéria")}}, 1));
    QList<QVariantList> items;
    // Ten price list items, P1 to P10.
    for (int s = 1; s <= 10; ++s)
        items.append(
            {QStringLiteral("P%1").arg(s), QStringLiteral("Sonkás pizza %1").arg(s), QStringLiteral("PIZZA"), 1890, s});
    Check(Paradox::WriteTable(QDir(folder).filePath(QStringLiteral("KAJA.DB")), OldTables::PriceList(), items, 1));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least one repetition. A non-numeric argument gives 0 from atoi and therefore 1.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    QTemporaryDir dir;
    // The directory is kept after exit when MORZSA_BENCH_KEEP is set.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("MORZSA_BENCH_KEEP"));
    const QString source = dir.filePath(QStringLiteral("forras"));
    QElapsedTimer t;
    t.start();
    MakeOldFolder(source, 100000, 250000, 4);
    std::printf("old folder written (100000 customers, 250000 orders, 1000000 lines): %.1f s\n", t.elapsed() / 1000.0);

    std::vector<double> conversion, maintenance;
    for (int i = 0; i < repetitions; ++i) {
        // Each repetition converts its own copy adat<i> of the source files. The source stays
        // untouched, so every run starts from the same old folder.
        const QString folder = dir.filePath(QStringLiteral("adat%1").arg(i));
        QDir().mkpath(folder);
        for (const QString& name : QDir(source).entryList(QDir::Files))
            QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name));
        Quiet quiet;
        t.restart();
        // Timed in seconds. The error is checked only after the time has been recorded.
        MaintenanceOutcome out = RunVersionChange(folder, quiet);
        conversion.push_back(t.elapsed() / 1000.0);
        Check(out.error);
        t.restart();
        // The index rebuild runs on the folder the version change has just converted.
        out = RunIndexRebuild(folder, quiet);
        maintenance.push_back(t.elapsed() / 1000.0);
        Check(out.error);
        std::printf("run %d: Verzióváltás (conversion) %.1f s, Karbantartás %.1f s\n", i + 1, conversion.back(),
                    maintenance.back());
    }
    std::printf("median: Verzióváltás (conversion) %.1f s, Karbantartás %.1f s\n", Median(conversion), Median(maintenance));
    return 0;
}
