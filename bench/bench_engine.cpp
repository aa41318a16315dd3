// The engine against SQLite used directly, on the heaviest things the desk does: the customer
// search typed into the main window, the whole customer list, and the daily summary.
//   bench_engine [--benchmark_filter=...] [--benchmark_repetitions=5
//                 --benchmark_enable_random_interleaving=true]
// "Ours" runs the program's statement text through Query. Beside it, on the same file and
// connection (same collations and upper()):
//   RawSameSql  the SQL our layer hands to SQLite, stepped directly: the layer's own cost;
//   RawHinted   hand-written native SQL with the same planner hint, upper() and LIKE;
//   RawNative   native SQL as one would first write it.
// Every variant reads every value of every row. MORZSA_BENCH_KEEP=1 keeps the generated folders.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "foundation/engine/database.h"
#include "foundation/engine/engine_state.h"
#include "foundation/engine/query.h"

namespace {

// ---- Data -----------------------------------------------------------------------------

const char* const kFamily[] = {"Nagy",    "Kovács",   "Tóth",   "Szabó",   "Horváth",  "Varga",   "Kiss",    "Molnár",
                               "Németh",  "Farkas",   "Balogh", "Papp",    "Takács",   "Juhász",  "Lakatos", "Mészáros",
                               "Oláh",    "Simon",    "Rácz",   "Fekete",  "Szilágyi", "Török",   "Fehér",   "Balázs",
                               "Gál",     "Kis",      "Szűcs",  "Kocsis",  "Orsós",    "Pintér",  "Fodor",   "Szalai",
                               "Sipos",   "Magyar",   "Lukács", "Gulyás",  "Biró",     "Király",  "Katona",  "László",
                               "Jakab",   "Bogdán",   "Balog",  "Sándor",  "Boros",    "Fazekas", "Kelemen", "Antal",
                               "Somogyi", "Orosz",    "Fülöp",  "Veres",   "Budai",    "Vincze",  "Hegedűs", "Deák",
                               "Pap",     "Bálint",   "Illés",  "Pál",     "Vass",     "Szőke",   "Fábián",  "Vörös",
                               "Lengyel", "Bognár",   "Bodnár", "Jónás",   "Szücs",    "Hajdu",   "Halász",  "Máté",
                               "Székely", "Kozma",    "Gáspár", "Pásztor", "Bakos",    "Dudás",   "Major",   "Orbán",
                               "Hegedüs", "Virág",    "Barna",  "Novák",   "Soós",     "Tamás",   "Nemes",   "Pataki",
                               "Balla",   "Tóth-Kiss"};
// These lists are read only through PICK, which takes their length from sizeof, so names can be
// added or removed without touching any count.
const char* const kGiven[] = {"László", "István", "József",    "János",     "Zoltán", "Sándor",   "Gábor",
                              "Ferenc", "Attila", "Péter",     "Tamás",     "Zsolt",  "Tibor",    "András",
                              "Csaba",  "Imre",   "Lajos",     "György",    "Mária",  "Erzsébet", "Katalin",
                              "Ilona",  "Éva",    "Anna",      "Zsuzsanna", "Margit", "Judit",    "Ágnes",
                              "Andrea", "Erika",  "Krisztina", "Edit",      "Eszter", "Ildikó",   "Réka"};
const char* const kStreet[] = {"Váci",     "Andrássy",      "Üllői",         "Rákóczi",      "Bartók Béla",
                               "Thököly",  "Kossuth Lajos", "Petőfi Sándor", "Dózsa György", "Szent István",
                               "Fő",       "Király",        "Népszínház",    "Árpád",        "Bajcsy-Zsilinszky",
                               "Erzsébet", "Margit",        "Csengery",      "Hungária",     "Könyves Kálmán"};
const char* const kKind[] = {"utca", "út", "körút", "tér", "köz", "sétány"};
const char* const kCompany[] = {"Kft.", "Bt.", "Zrt."};

// Picks uniformly from the first n entries. n must be the real element count, or bounded() can
// index past the array.
QString Pick(QRandomGenerator& r, const char* const* list, int n)
{
    return QString::fromUtf8(list[r.bounded(n)]);
}
// This only works on real arrays. On a pointer, sizeof would give the pointer's size and a wrong
// count.
#define PICK(r, list) Pick(r, list, int(sizeof(list) / sizeof(list[0])))

void Check(sqlite3* h, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(h));
        std::abort();
    }
}

// Sends the text through Query, so schema and DDL go through the program's own statement handling
// rather than the raw handle.
void Exec(const QSqlDatabase& db, const QString& sql)
{
    Query q(db);
    q.setSql(sql);
    q.exec();
}

// A data folder made once per size and kept for the run.
struct Folder {
    // The folder's files live as long as this object, and so as long as the owning Folder.
    QTemporaryDir dir;
    QString connection;
    QSqlDatabase db;
    // The raw handle behind db. The raw variants use it so that they share the connection, its
    // collations and its upper() with Query.
    sqlite3* handle = nullptr;
};

// Creates a temporary directory, opens the engine there under a connection name equal to name, and
// caches the raw handle.
std::unique_ptr<Folder> MakeFolder(const QString& name)
{
    auto f = std::make_unique<Folder>();
    // MORZSA_BENCH_KEEP=1 leaves the generated folders behind to look at.
    if (qEnvironmentVariableIntValue("MORZSA_BENCH_KEEP")) {
        f->dir.setAutoRemove(false);
        fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(f->dir.path()));
    }
    f->connection = name;
    f->db = OpenEngine(f->dir.path(), name, true);
    f->handle = EngineHandle(f->db);
    return f;
}

// Creates the table in the program's own dialect, adds eleven single-column indexes, inserts count
// rows in one Transaction, then runs ANALYZE. The statistics are gathered on the full table, so
// the planner sees the final data.
void CreateCustomers(Folder& f, int count)
{
    const QSqlDatabase& db = f.db;
    Exec(db,
         QStringLiteral("CREATE TABLE ugyfel(\n ugyfel AUTOINC,\n ugyfel_nev CHAR(50),\n cimvaros CHAR(50),\n"
                        " cim CHAR(50),\n kozterulet CHAR(25),\n hazszam CHAR(25),\n emeletajto CHAR(25),\n"
                        " csengonev CHAR(50),\n telefon CHAR(50),\n tiltott BOOLEAN,\n ugyfelkod INT,\n"
                        " torolve CHAR(1),\n mszam INT,\n mertek FLOAT,\n urendel DATE,\n megjegyzes CHAR(255),\n"
                        " cegnev CHAR(35),\n irsz CHAR(5),\n kerulet CHAR(5),\n kedvezmeny INT,\nPRIMARY KEY (ugyfel));"));
    // Pairs of index name and indexed column, substituted into CREATE INDEX below.
    const char* const indexes[][2] = {{"ixugyfel", "ugyfel_nev"},     {"ixtelefon", "telefon"},
                                      {"ixkerulet", "kerulet"},       {"ixcim", "cim"},
                                      {"ixkozterulet", "kozterulet"}, {"ixhazszam", "hazszam"},
                                      {"ixemeletajto", "emeletajto"}, {"ixcsengonev", "csengonev"},
                                      {"ixkedvezmeny", "kedvezmeny"}, {"ixugyfelkod", "ugyfelkod"},
                                      {"idx_cegnev", "cegnev"}};
    for (const auto& ix : indexes)
        Exec(db, QStringLiteral("CREATE INDEX %1 ON ugyfel (%2);").arg(QLatin1String(ix[0]), QLatin1String(ix[1])));

    // A fixed seed, different from the orders seed, makes every folder of a given size identical
    // between runs.
    QRandomGenerator r(4711);
    Transaction tr(db);
    Query q(db);
    // ugyfel is not in the column list, so its value is left to the table definition.
    q.setSql(
        QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,cimvaros,cim,kozterulet,hazszam,emeletajto,csengonev,telefon,"
                       "tiltott,ugyfelkod,torolve,mszam,mertek,urendel,cegnev,irsz,kerulet,kedvezmeny) VALUES (:nev,"
                       ":varos,:cim,:kozt,:hsz,:emelet,:cseng,:tel,:tiltott,:kod,:torolve,:mszam,:mertek,:urendel,"
                       ":ceg,:irsz,:ker,:kedv);"));
    for (int i = 1; i <= count; ++i) {
        const QString family = PICK(r, kFamily);
        const QString name = family + QLatin1Char(' ') + PICK(r, kGiven);
        // One district value (1 to 23) feeds both irsz and kerulet, so they agree. For example, 7
        // gives kerulet "07" and an irsz such as "1073".
        const int district = 1 + int(r.bounded(23));
        q.bind(QStringLiteral("nev"), name);
        q.bind(QStringLiteral("varos"), QStringLiteral("Budapest"));
        q.bind(QStringLiteral("cim"), PICK(r, kStreet));
        q.bind(QStringLiteral("kozt"), PICK(r, kKind));
        q.bind(QStringLiteral("hsz"), QString::number(1 + r.bounded(180)) + QLatin1Char('.'));
        // One row in three gets NULL. The rest get a value such as "4/17".
        q.bind(QStringLiteral("emelet"),
               r.bounded(3) == 0 ? QVariant() : QVariant(QStringLiteral("%1/%2").arg(r.bounded(10)).arg(1 + r.bounded(40))));
        q.bind(QStringLiteral("cseng"), family);
        // One number in three uses 1 as the area part. The others use 30 or 20 equally often, e.g.
        // "06-30-512-4821".
        q.bind(QStringLiteral("tel"), QStringLiteral("06-%1-%2-%3")
                                          .arg(r.bounded(3) == 0 ? 1 : (r.bounded(2) ? 30 : 20))
                                          .arg(100 + r.bounded(900))
                                          .arg(1000 + r.bounded(9000)));
        q.bind(QStringLiteral("tiltott"), r.bounded(200) == 0);
        // The codes run 1..count and are unique. The search term "123" reaches them through the
        // CAST in the search.
        q.bind(QStringLiteral("kod"), i);
        // One row in twenty is marked "I". The search and the list skip such rows through torolve
        // = 'N'.
        q.bind(QStringLiteral("torolve"), r.bounded(20) == 0 ? QStringLiteral("I") : QStringLiteral("N"));
        q.bind(QStringLiteral("mszam"), int(r.bounded(50)));
        q.bind(QStringLiteral("mertek"), double(r.bounded(200000)));
        q.bind(QStringLiteral("urendel"), QDate(2024, 1, 1).addDays(r.bounded(365)));
        // One row in ten gets a cegnev. The rest are NULL, so UPPER(cegnev) LIKE must cope with
        // NULLs.
        q.bind(QStringLiteral("ceg"),
               r.bounded(10) == 0 ? QVariant(family + QLatin1Char(' ') + PICK(r, kCompany)) : QVariant());
        q.bind(QStringLiteral("irsz"), QStringLiteral("1%1%2").arg(district, 2, 10, QLatin1Char('0')).arg(r.bounded(10)));
        q.bind(QStringLiteral("ker"), QStringLiteral("%1").arg(district, 2, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("kedv"), r.bounded(10) == 0 ? 5 : 0);
        q.exec();
    }
    tr.commit();
    Exec(db, QStringLiteral("ANALYZE"));
}

// Builds the schema through Query, then 120 items, then orders and lines through the raw handle.
// All of it runs inside a Transaction opened on the same connection, and ANALYZE runs at the end.
void CreateOrders(Folder& f, int lines)
{
    const QSqlDatabase& db = f.db;
    for (const char* s :
         {"CREATE TABLE rendeles(rendeles AUTOINC, ssz INT, datum DATE, ido TIME, ugyfel INT, futar CHAR(10), kiadva "
          "CHAR(1),"
          " dat_kiadva DATE, ido_kiadva TIME, dat_kiadni DATE, ido_kiadni TIME, ar FLOAT, storno CHAR(1), megjegyzes "
          "CHAR(40),"
          " kuldve CHAR(1), futarszamol INT, hetnapja INT, futelszamol CHAR(1), PRIMARY KEY (rendeles));",
          "CREATE INDEX ixrendelesdesc ON rendeles (rendeles DESC);",
          "CREATE TABLE rendeles_sor(rendeles INT, sor INT, cikkszam CHAR(10), cikkszam_nev CHAR(30), tipus CHAR(10),"
          " extra CHAR(50), ar INT, db INT, megjegyzes CHAR(40), PRIMARY KEY (rendeles,sor));",
          "CREATE TABLE cikkszam(cikkszam CHAR(10), cikkszam_nev CHAR(30), tipus CHAR(10), ar INT, nyomtato INT,"
          " gongyoleg CHAR(10), vankedv CHAR(1), aktiv CHAR(1), cikkazon INT, PRIMARY KEY (cikkszam));",
          "CREATE TABLE osszegzo (osszegzo AUTOINC, blokk CHAR(10), tipus CHAR(20), crendel FLOAT, ossz FLOAT,\n"
          " PRIMARY KEY (osszegzo));"})
        Exec(db, QString::fromUtf8(s));

    const char* const types[] = {"pizza", "tészta", "leves", "saláta", "desszert",
                                 "ital",  "főétel", "köret", "csomag", "menü"};
    const int items = 120;
    sqlite3* h = f.handle;
    Transaction tr(db);
    sqlite3_stmt* st = nullptr;
    // Codes run "C0" to "C119". Prices are 500 + 50 × (i % 40), from 500 to 2450, and each item's
    // type is types[i % 10].
    Check(h, sqlite3_prepare_v2(h, "INSERT INTO cikkszam VALUES (?1,?2,?3,?4,1,NULL,'I','I',?5)", -1, &st, nullptr));
    for (int i = 0; i < items; ++i) {
        const QByteArray code = QByteArray("C") + QByteArray::number(i);
        const QByteArray name = QByteArray("Étel ") + QByteArray::number(i);
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, types[i % 10], -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 4, 500 + 50 * (i % 40));
        sqlite3_bind_int(st, 5, i + 1);
        Check(h, sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);

    QRandomGenerator r(815);
    sqlite3_stmt* ord = nullptr;
    sqlite3_stmt* line = nullptr;
    Check(h,
          sqlite3_prepare_v2(h,
                             "INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,"
                             "storno,kuldve,futelszamol) VALUES (?1,?2,?3,'12:00:00',?4,?5,?6,?7,'12:30:00',?8,?9,'I','I')",
                             -1, &ord, nullptr));
    Check(h, sqlite3_prepare_v2(h,
                                "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) "
                                "VALUES (?1,?2,?3,?4,?5,?6,?7)",
                                -1, &line, nullptr));
    const QDate first(2023, 1, 1);
    int written = 0;
    // The loop stops at exactly lines lines, so the last order may get fewer than its n. Order
    // numbers start at 1 and rise by one.
    for (int order = 1; written < lines; ++order) {
        // Days are computed in 64-bit. With 1 000 000 lines the divisor is 250 000, and with about
        // four lines per order the dates span roughly two years from 2023-01-01. Order 125 000
        // falls on day 365, which is 2024-01-01.
        const QByteArray day = first.addDays((order * 730LL) / (lines / 4)).toString(Qt::ISODate).toLatin1();
        const int n = 1 + int(r.bounded(7));
        double total = 0;
        for (int s = 1; s <= n && written < lines; ++s, ++written) {
            // Items 120 and 121 have no cikkszam row, so the summary's LEFT OUTER JOIN groups
            // their lines under a NULL tipus.
            const int item = int(r.bounded(items + 2));  // now and then an item no longer listed
            const QByteArray code = QByteArray("C") + QByteArray::number(item);
            // Uses the same price formula as the cikkszam rows, and total sums the lines, so an
            // order's ar equals the sum of its lines.
            const int price = 500 + 50 * (item % 40);
            const int qty = 1 + int(r.bounded(3));
            total += price * qty;
            sqlite3_bind_int(line, 1, order);
            sqlite3_bind_int(line, 2, s);
            sqlite3_bind_text(line, 3, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, "Étel", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 5, types[item % 10], -1, SQLITE_STATIC);
            sqlite3_bind_int(line, 6, price);
            sqlite3_bind_int(line, 7, qty);
            Check(h, sqlite3_step(line));
            sqlite3_reset(line);
        }
        // One order in fifty gets kiadva 'N' and a NULL dat_kiadva, so the summaries leave it out.
        const bool dispatched = r.bounded(50) != 0;
        // Couriers run F0 to F11, so the courier block has at most twelve groups.
        const QByteArray courier = QByteArray("F") + QByteArray::number(r.bounded(12));
        sqlite3_bind_int(ord, 1, order);
        sqlite3_bind_int(ord, 2, 1 + order % 300);
        sqlite3_bind_text(ord, 3, day.constData(), -1, SQLITE_TRANSIENT);
        // The customer numbers refer to no table, because this folder has no ugyfel table.
        sqlite3_bind_int(ord, 4, 1 + int(r.bounded(10000)));
        sqlite3_bind_text(ord, 5, courier.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ord, 6, dispatched ? "I" : "N", -1, SQLITE_STATIC);
        if (dispatched)
            sqlite3_bind_text(ord, 7, day.constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(ord, 7);
        sqlite3_bind_double(ord, 8, total);
        // One order in forty has storno 'I' and is filtered out by the summaries.
        sqlite3_bind_text(ord, 9, r.bounded(40) == 0 ? "I" : "N", -1, SQLITE_STATIC);
        Check(h, sqlite3_step(ord));
        sqlite3_reset(ord);
    }
    sqlite3_finalize(ord);
    sqlite3_finalize(line);
    tr.commit();
    Exec(db, QStringLiteral("ANALYZE"));
}

// Builds one folder per size on first use and keeps it in a function-static map for the whole
// process. Each benchmark calls this before its timed loop, so construction is never measured. The
// temporary directories go away when the statics are destroyed at exit.
Folder& Customers(int count)
{
    static std::map<int, std::unique_ptr<Folder>> folders;
    // On first use operator[] inserts an empty pointer, and that triggers the build.
    auto& f = folders[count];
    if (!f) {
        f = MakeFolder(QStringLiteral("bench-customers-%1").arg(count));
        CreateCustomers(*f, count);
    }
    return *f;
}

Folder& Orders()
{
    static std::unique_ptr<Folder> f;
    if (!f) {
        f = MakeFolder(QStringLiteral("bench-orders"));
        // One fixed folder of 1 000 000 order lines, shared by both summary benchmarks.
        CreateOrders(*f, 1000000);
    }
    return *f;
}

// Steps through a native statement reading every value, as a snapshot would.
long ReadAll(sqlite3* h, sqlite3_stmt* st)
{
    // A cheap sum that forces every value to be fetched. An integer adds its lowest bit, a
    // positive double adds 1, and text adds its byte length plus 1, so "Nagy" adds 5. NULLs and
    // blobs add nothing.
    long bytes = 0;
    int rc;
    const int columns = sqlite3_column_count(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                bytes += long(sqlite3_column_int64(st, c) & 1);
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(st, c) > 0;
                break;
            case SQLITE_TEXT:
                bytes += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr);
                break;
            default:
                break;
            }
        }
    }
    // After the loop rc is SQLITE_DONE unless stepping failed, and a failure aborts.
    Check(h, rc);
    return bytes;
}

// Prepares on every call, so the raw variants also pay preparation each iteration. ?1 is bound
// only when bind is non-null. The default QByteArray() is null, but an empty non-null array would
// still be bound.
void RunNative(sqlite3* h, const char* sql, const QByteArray& bind = QByteArray(), long* bytes = nullptr)
{
    sqlite3_stmt* st = nullptr;
    Check(h, sqlite3_prepare_v2(h, sql, -1, &st, nullptr));
    if (!bind.isNull())
        sqlite3_bind_text(st, 1, bind.constData(), int(bind.size()), SQLITE_TRANSIENT);
    const long b = ReadAll(h, st);
    if (bytes)
        *bytes += b;
    sqlite3_finalize(st);
}

// ---- Customer search ------------------------------------------------------------------

// What operators type: part of a name, a phone number, a card number, a street.
const char* const kTerms[] = {"KOV", "SZAB", "NAGY", "06-30-1", "TÓTH", "123", "ÁRPÁD", "ERZSÉBET"};
// Derived from the array, so adding a term needs no other change.
constexpr int kTermCount = int(sizeof(kTerms) / sizeof(kTerms[0]));

// The term is pasted into a quoted literal rather than bound. Each term therefore yields its own
// statement text, e.g. "KOV" gives LIKE '%KOV%'. The terms are upper case because they are
// compared against UPPER().
QString SearchStatement(const QString& term)
{
    const QString q = QStringLiteral("'%") + term + QStringLiteral("%'");
    return QStringLiteral(
               "SELECT ugyfel.* FROM ugyfel\n"
               "WHERE (torolve = 'N') AND ((UPPER(ugyfel_nev) LIKE %1) OR (UPPER(cegnev) LIKE %1) OR "
               "(CAST(ugyfelkod AS CHAR(10)) LIKE %1) OR (UPPER(telefon) LIKE %1) OR (UPPER(cim) LIKE %1))\n"
               "ORDER BY ugyfel_nev;")
        .arg(q);
}

// range(0) picks the folder size and terms rotate per iteration. When translateEachTime is true,
// the translations are forgotten before each query, so translating is counted in the time.
void SearchOurs(benchmark::State& state, bool translateEachTime)
{
    Folder& f = Customers(int(state.range(0)));
    auto engineState = engine::EngineState::Of(f.handle);
    int i = 0;
    long rows = 0;
    for (auto _ : state) {
        if (translateEachTime)
            engineState->forgetTranslations();
        Query q(f.db);
        q.setSql(SearchStatement(QString::fromUtf8(kTerms[i++ % kTermCount])));
        q.open();
        rows += q.rowCount();
        benchmark::DoNotOptimize(q.value(0, 1));
    }
    // kAvgIterations divides the row total by the iteration count, so the counter shows the mean
    // rows per search.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_SearchOurs(benchmark::State& state)
{
    SearchOurs(state, false);
}

void BM_SearchOursTranslating(benchmark::State& state)
{
    SearchOurs(state, true);
}

// Native SQL as one writes it for SQLite: the engine walks the name index for the order.
void BM_SearchRawNative(benchmark::State& state)
{
    Folder& f = Customers(int(state.range(0)));
    int i = 0;
    long bytes = 0;
    for (auto _ : state) {
        // Only the bound pattern changes per iteration. The SQL text stays the same.
        const QByteArray pattern = QByteArray("%") + kTerms[i++ % kTermCount] + "%";
        RunNative(f.handle,
                  "SELECT * FROM ugyfel WHERE torolve = 'N' AND (upper(ugyfel_nev) LIKE ?1 OR upper(cegnev) LIKE ?1 OR "
                  "CAST(ugyfelkod AS TEXT) LIKE ?1 OR upper(telefon) LIKE ?1 OR upper(cim) LIKE ?1) "
                  "ORDER BY ugyfel_nev COLLATE HU_CI",
                  pattern, &bytes);
    }
    benchmark::DoNotOptimize(bytes);
}

// The same, told that the search is selective, as a careful hand would write it.
void BM_SearchRawHinted(benchmark::State& state)
{
    Folder& f = Customers(int(state.range(0)));
    int i = 0;
    long bytes = 0;
    for (auto _ : state) {
        const QByteArray pattern = QByteArray("%") + kTerms[i++ % kTermCount] + "%";
        RunNative(
            f.handle,
            "SELECT * FROM ugyfel WHERE torolve = 'N' AND likelihood(upper(ugyfel_nev) LIKE ?1 OR upper(cegnev) LIKE ?1 "
            "OR CAST(ugyfelkod AS TEXT) LIKE ?1 OR upper(telefon) LIKE ?1 OR upper(cim) LIKE ?1, 0.001) "
            "ORDER BY ugyfel_nev COLLATE HU_CI",
            pattern, &bytes);
    }
    benchmark::DoNotOptimize(bytes);
}

// Exactly the SQL our layer hands to SQLite, run directly: what is left is the layer itself
// (translation lookup, binding, the snapshot).
void BM_SearchRawSameSql(benchmark::State& state)
{
    Folder& f = Customers(int(state.range(0)));
    auto engineState = engine::EngineState::Of(f.handle);
    // Translates each term once, outside the timed loop, and keeps the first statement of each
    // translation. Only stepping the native text is measured.
    std::vector<QByteArray> sql;
    for (const char* term : kTerms)
        sql.push_back(engineState->translate(SearchStatement(QString::fromUtf8(term)))->statements.front());
    int i = 0;
    long bytes = 0;
    for (auto _ : state)
        RunNative(f.handle, sql[size_t(i++ % kTermCount)].constData(), QByteArray(), &bytes);
    benchmark::DoNotOptimize(bytes);
}

// Two sizes each. The 10 000 and 100 000 folders are built once, on first use.
BENCHMARK(BM_SearchOurs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOursTranslating)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRawSameSql)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRawHinted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRawNative)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole customer list, as the main window opens it: read in index order.
void BM_CustomerListOurs(benchmark::State& state)
{
    Folder& f = Customers(100000);
    for (auto _ : state) {
        Query q(f.db);
        // The same text every iteration, so only the first iteration can miss the translation
        // cache.
        q.setSql(QStringLiteral("SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N')\nORDER BY ugyfel_nev;"));
        q.open();
        // Reads a value from the middle row so the result is actually used.
        benchmark::DoNotOptimize(q.value(q.rowCount() / 2, 1));
    }
}

void BM_CustomerListRaw(benchmark::State& state)
{
    Folder& f = Customers(100000);
    long bytes = 0;
    for (auto _ : state)
        RunNative(f.handle, "SELECT * FROM ugyfel WHERE torolve = 'N' ORDER BY ugyfel_nev COLLATE HU_CI", QByteArray(),
                  &bytes);
    benchmark::DoNotOptimize(bytes);
}

BENCHMARK(BM_CustomerListOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerListRaw)->Unit(benchmark::kMillisecond);

// ---- Daily summary ---------------------------------------------------------------------

// The period as the report writes it in place of pd1 and pd2.
struct Period {
    const char* from;  // 'mm/dd/yyyy'
    const char* to;
    // The ISO forms are pasted by the raw variant unchanged. Both forms carry their own quotes so
    // they read as SQL literals.
    const char* isoFrom;
    const char* isoTo;
};
// Index 0 covers January 2024. Index 1 covers the whole two years the generator writes.
const Period kPeriods[] = {{"'01/01/2024'", "'01/31/2024'", "'2024-01-01'", "'2024-01-31'"},
                           {"'01/01/2023'", "'12/31/2024'", "'2023-01-01'", "'2024-12-31'"}};

void BM_DailySummaryOurs(benchmark::State& state)
{
    Folder& f = Orders();
    const Period& p = kPeriods[state.range(0)];
    const QString teljes = QStringLiteral(
        "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Teljes' AS blokk, cikkszam.tipus AS tipus,  "
        "SUM(rendeles_sor.db) AS crendel,SUM(rendeles_sor.db * rendeles_sor.ar) AS ossz FROM rendeles INNER JOIN "
        "rendeles_sor "
        "ON (rendeles.rendeles=rendeles_sor.rendeles)  LEFT OUTER JOIN cikkszam ON "
        "(rendeles_sor.cikkszam=cikkszam.cikkszam) "
        "WHERE (rendeles.dat_kiadva BETWEEN pd1 AND pd2) AND (rendeles.storno='N') AND (rendeles.kiadva = 'I') GROUP BY "
        "cikkszam.tipus;");
    const QString futar = QStringLiteral(
        "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Futar' AS blokk,rendeles.futar tipus,  "
        "COUNT(rendeles.rendeles) crendel,  SUM(rendeles.ar) ossz FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN pd1 AND "
        "pd2) AND (rendeles.storno='N') AND (rendeles.kiadva = 'I') GROUP BY rendeles.futar;");
    // s is taken by value, so each call edits a copy of the template. pd1 and then pd2 are
    // replaced regardless of case, with the mm/dd/yyyy literals.
    auto period = [&](QString s) {
        return s.replace(QStringLiteral("pd1"), QLatin1String(p.from), Qt::CaseInsensitive)
            .replace(QStringLiteral("pd2"), QLatin1String(p.to), Qt::CaseInsensitive);
    };
    long rows = 0;
    for (auto _ : state) {
        // Clearing the table first makes each iteration's row count reflect one pass rather than
        // piling up.
        Exec(f.db, QStringLiteral("DELETE FROM osszegzo;"));
        Exec(f.db, period(teljes));
        Exec(f.db, period(futar));
        Query q(f.db);
        q.setSql(QStringLiteral("SELECT * FROM osszegzo ORDER BY blokk,tipus;"));
        q.open();
        rows += q.rowCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_DailySummaryRaw(benchmark::State& state)
{
    Folder& f = Orders();
    const Period& p = kPeriods[state.range(0)];
    const QByteArray teljes =
        QByteArray(
            "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Teljes', cikkszam.tipus, SUM(rendeles_sor.db), "
            "SUM(rendeles_sor.db * rendeles_sor.ar) FROM rendeles JOIN rendeles_sor ON rendeles.rendeles = "
            "rendeles_sor.rendeles LEFT JOIN cikkszam ON rendeles_sor.cikkszam = cikkszam.cikkszam WHERE "
            "rendeles.dat_kiadva BETWEEN ") +
        p.isoFrom + " AND " + p.isoTo + " AND rendeles.storno = 'N' AND rendeles.kiadva = 'I' GROUP BY cikkszam.tipus";
    const QByteArray futar =
        QByteArray(
            "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Futar', futar, COUNT(rendeles), SUM(ar) FROM "
            "rendeles WHERE dat_kiadva BETWEEN ") +
        p.isoFrom + " AND " + p.isoTo + " AND storno = 'N' AND kiadva = 'I' GROUP BY futar";
    long bytes = 0;
    for (auto _ : state) {
        // The DELETE and INSERTs return no columns, so ReadAll only steps them to SQLITE_DONE.
        RunNative(f.handle, "DELETE FROM osszegzo");
        RunNative(f.handle, teljes.constData());
        RunNative(f.handle, futar.constData());
        // Both sort keys use HU_CI. Only this SELECT adds to bytes.
        RunNative(f.handle, "SELECT * FROM osszegzo ORDER BY blokk COLLATE HU_CI, tipus COLLATE HU_CI", QByteArray(), &bytes);
    }
    benchmark::DoNotOptimize(bytes);
}

BENCHMARK(BM_DailySummaryOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailySummaryRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark opens a folder.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize consumes the benchmark flags. Anything left over is reported, and the program
    // exits with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
