// Customer search of the main window on a large folder: from a keystroke in the search box
// to the narrowed, positioned and painted grid, and the window's resident memory.
//
//   bench_desk [customers...]      default: 10000 100000
//   BENCH_INDEX="CREATE INDEX ..."  an index added to each folder before the window opens
//   BENCH_VERBOSE=1                 every keystroke with its search text and rows
//
// Run one size per process for a clean resident-memory figure.
//
// Each size gets a fresh data folder in a temporary directory, filled with generated
// customers (Hungarian names, phones, streets, a few companies, blocked and discounted
// ones), and a main window on it (offscreen unless a display is asked for).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "customers/customer_list.h"
#include "desk/app_setup.h"
#include "desk/tfrm_main.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"

namespace {

// Surnames drawn by Pick. Each customer's surname also becomes its csengonev, and company names
// are built from this list too.
const char* const kLast[] = {"Nagy",    "Kovács",  "Tóth",   "Szabó",   "Horváth",  "Varga",   "Kiss",    "Molnár",
                             "Németh",  "Farkas",  "Balogh", "Papp",    "Takács",   "Juhász",  "Lakatos", "Mészáros",
                             "Oláh",    "Simon",   "Rácz",   "Fekete",  "Szilágyi", "Török",   "Fehér",   "Balázs",
                             "Gál",     "Kis",     "Szűcs",  "Kocsis",  "Orsós",    "Pintér",  "Fodor",   "Szalai",
                             "Sipos",   "Magyar",  "Lukács", "Gulyás",  "Biró",     "Király",  "Katona",  "László",
                             "Jakab",   "Bogdán",  "Balog",  "Sándor",  "Boros",    "Fazekas", "Kelemen", "Antal",
                             "Orosz",   "Somogyi", "Fülöp",  "Veres",   "Budai",    "Vincze",  "Hegedűs", "Deák",
                             "Pap",     "Bálint",  "Illés",  "Pál",     "Vass",     "Szőke",   "Fábián",  "Vörös",
                             "Lengyel", "Bognár",  "Bodnár", "Jónás",   "Soós",     "Hajdu",   "Halász",  "Máté",
                             "Székely", "Gáspár",  "Kozma",  "Pásztor", "Bakos",    "Dudás",   "Major",   "Virág",
                             "Hegyi",   "Orbán",   "Barta",  "Vida",    "Kun",      "Bencze",  "Benkő",   "Csizmadia",
                             "Ördög",   "Győri"};
const char* const kFirst[] = {"László",    "István", "József",    "János",  "Zoltán", "Sándor",   "Gábor",   "Ferenc",
                              "Attila",    "Péter",  "Tamás",     "Zsolt",  "Tibor",  "András",   "Csaba",   "Imre",
                              "Lajos",     "György", "Balázs",    "Gyula",  "Mária",  "Erzsébet", "Katalin", "Ilona",
                              "Éva",       "Anna",   "Zsuzsanna", "Margit", "Judit",  "Ágnes",    "Andrea",  "Erika",
                              "Krisztina", "Edit",   "Orsolya",   "Eszter", "Réka",   "Dóra",     "Zsófia",  "Nóra",
                              "Ákos",      "Emőke",  "Bence",     "Máté",   "Dániel", "Ádám",     "Levente", "Dávid",
                              "Őrs",       "Ünige"};
const char* const kStreets[] = {"Petőfi Sándor",
                                "Kossuth Lajos",
                                "Rákóczi",
                                "Dózsa György",
                                "Széchenyi",
                                "Ady Endre",
                                "Arany János",
                                "Bajcsy-Zsilinszky",
                                "Jókai",
                                "Kölcsey",
                                "Vörösmarty",
                                "Hunyadi",
                                "Deák Ferenc",
                                "Táncsics Mihály",
                                "Béke",
                                "Fő",
                                "Szabadság",
                                "Damjanich",
                                "Mártírok",
                                "Határ",
                                "Kinizsi",
                                "Bartók Béla",
                                "Üllői",
                                "Váci",
                                "Andrássy",
                                "Thököly",
                                "Róbert Károly",
                                "Fehérvári",
                                "Budaörsi",
                                "Szentendrei",
                                "Hungária",
                                "Nagyvárad",
                                "Könyves Kálmán",
                                "Csillaghegyi",
                                "Bécsi",
                                "Szépvölgyi",
                                "Hűvösvölgyi",
                                "Óbudai",
                                "Erzsébet királyné",
                                "Örs vezér"};
const char* const kKinds[] = {"utca", "út", "tér", "körút", "köz", "sétány", "fasor", "lépcső"};
const char* const kForms[] = {"Kft.", "Bt.", "Zrt."};
const char* const kFloors[] = {"", "", "fsz. 1", "1/4", "2. em. 7", "3/12", "4. em. 2", "6/31"};
// Phone prefixes; FillCustomers completes each number with two random groups.
const char* const kPrefixes[] = {"06-1-", "06-20-", "06-30-", "06-70-", "+36 1 "};

// Returns one entry of a string table, decoded from UTF-8. The index 0 to N-1 is chosen uniformly,
// with N taken from the array's size.
template <size_t N>
QString Pick(QRandomGenerator& r, const char* const (&list)[N])
{
    return QString::fromUtf8(list[r.bounded(int(N))]);
}

// Inserts count generated customers through one prepared Query with named parameters, all in one
// transaction on a connection named "fill". The inner block ends the Query, the transaction and
// the handle before CloseEngine runs.
void FillCustomers(const QString& folder, int count)
{
    {
        QSqlDatabase db = OpenEngine(folder, QStringLiteral("fill"));
        Transaction tr(db);
        Query q(db);
        q.setSql(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel_nev,cimvaros,cim,kozterulet,hazszam,emeletajto,csengonev,telefon,tiltott,"
            "ugyfelkod,torolve,mszam,mertek,cegnev,irsz,kerulet,kedvezmeny) VALUES (:nev,:varos,:cim,:kozt,:hsz,"
            ":em,:cseng,:tel,:tilt,:kod,:torolve,:mszam,:mertek,:ceg,:irsz,:ker,:kedv)"));
        // Fixed seed, so a given count always yields the same customers. The first n rows of a
        // larger fill equal an n-row fill, because the draws come in the same order.
        QRandomGenerator r(7);
        for (int i = 1; i <= count; ++i) {
            const QString last = Pick(r, kLast);
            // One district from 1 to 23 feeds both irsz and kerulet, so a customer's postcode and
            // district agree.
            const int district = 1 + r.bounded(23);
            q.bind(QStringLiteral("nev"), last + QLatin1Char(' ') + Pick(r, kFirst));
            q.bind(QStringLiteral("varos"), QStringLiteral("Budapest"));
            q.bind(QStringLiteral("cim"), Pick(r, kStreets));
            q.bind(QStringLiteral("kozt"), Pick(r, kKinds));
            // House numbers from 1 to 180, each with a trailing dot.
            q.bind(QStringLiteral("hsz"), QString::number(1 + r.bounded(180)) + QLatin1Char('.'));
            q.bind(QStringLiteral("em"), Pick(r, kFloors));
            q.bind(QStringLiteral("cseng"), last);
            q.bind(QStringLiteral("tel"),
                   Pick(r, kPrefixes) + QStringLiteral("%1-%2").arg(100 + r.bounded(900)).arg(1000 + r.bounded(9000)));
            // About one customer in 100 is tiltott. Below, about one in 50 gets torolve 'I' and
            // one in 15 a kedvezmeny of 10.
            q.bind(QStringLiteral("tilt"), r.bounded(100) == 0);
            q.bind(QStringLiteral("kod"), i);
            q.bind(QStringLiteral("torolve"), r.bounded(50) == 0 ? QStringLiteral("I") : QStringLiteral("N"));
            q.bind(QStringLiteral("mszam"), r.bounded(40));
            q.bind(QStringLiteral("mertek"), double(r.bounded(200000)));
            // One customer in eight gets a company name from a surname and a legal form; the rest
            // get a null QVariant. The two extra Pick calls run only on that branch, so the number
            // of draws per row varies.
            q.bind(QStringLiteral("ceg"),
                   r.bounded(8) == 0 ? QVariant(Pick(r, kLast) + QLatin1Char(' ') + Pick(r, kForms)) : QVariant());
            // Built as "1", then the district padded to two digits, then one digit: district 5
            // with digit 3 gives "1053".
            q.bind(QStringLiteral("irsz"), QStringLiteral("1%1%2").arg(district, 2, 10, QLatin1Char('0')).arg(r.bounded(10)));
            q.bind(QStringLiteral("ker"), QStringLiteral("%1").arg(district, 2, 10, QLatin1Char('0')));
            q.bind(QStringLiteral("kedv"), r.bounded(15) == 0 ? 10 : 0);
            q.exec();
        }
        tr.commit();
    }
    CloseEngine(QStringLiteral("fill"));
}

// Reads /proc/self/status (Linux only) and returns the first number after the key, in kB: "VmRSS:
// 123456 kB" gives 123456. Returns -1 when the file cannot be opened or the key is absent.
long StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// What an operator types: whole searches, corrections, and a fresh start with a letter.
// "\b" is Backspace.
const char* const kSessions[] = {"kov", "\b\b\bnagy l", "\b\b\b\b\b\b06-30", "\b\b\b\b\bpetőfi", "\b\b\b\b\b\ba", "\b123",
                                 "\b\b\bzs", "\b\bszabó é", "\b\b\b\b\b\b\bdeák f", "\b\b\b\b\b\bxyzq", "\b\b\b\b",
                                 // Phone numbers as callers give them: with the trunk prefix and
                                 // grouped, then a local number.
                                 "06 30 512 3456", "\b\b\b\b\b\b\b\b\b\b\b\b\b\b", "234 56 78", "\b\b\b\b\b\b\b\b\b"};

// One size's figures: milliseconds per keystroke, resident and peak memory in kB after typing, and
// the time to a painted window.
struct Result {
    int customers;
    std::vector<double> ms;
    long rssKb;
    long peakKb;
    double startMs;
};

// Builds a fresh folder of this size, starts the main window on it and times each keystroke of
// kSessions. The temporary directory and everything in it go away when this returns.
Result Measure(int customers)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    CreateDataFolder(folder, {});
    FillCustomers(folder, customers);
    // An index to try, e.g. BENCH_INDEX="CREATE INDEX ... ON ugyfel (...);"
    if (!qEnvironmentVariableIsEmpty("BENCH_INDEX")) {
        // The index is added on a separate "index" connection that is closed before the window
        // opens, so the window sees the index from its start.
        QSqlDatabase db = OpenEngine(folder, QStringLiteral("index"));
        ExecStatement(db, qEnvironmentVariable("BENCH_INDEX"));
        db = QSqlDatabase();
        CloseEngine(QStringLiteral("index"));
    }
    // The settings and the ini below live in this size's own temporary directory.
    qputenv("MORZSA_CONFIG_DIR", dir.path().toUtf8());
    InitFolders();
    Beall = TBeall();
    {
        IniFile ini(dir.path() + QStringLiteral("/Morzsa.ini"));
        // ConStr1 points the main window at the generated folder.
        ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("Bench;") + folder + ';');
        // A fixed 1280 by 800 window rather than full screen.
        ini.writeBool(QStringLiteral("Kepernyo"), QStringLiteral("TeljesKep"), false);
        ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Width"), 1280);
        ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Height"), 800);
        // Closing the window would offer the SQL dump and wait for its file dialog.
        ini.writeBool(QStringLiteral("Mentes"), QStringLiteral("AutoMentes"), false);
    }
    InitFolders();

    Result result{customers, {}, 0, 0, 0};
    QElapsedTimer clock;
    // startMs spans construction, show, one pass of pending events and a forced paint of the grid.
    clock.start();
    auto window = std::make_unique<Tfrm_Main>(QStringList{QStringLiteral("Morzsa")});
    window->show();
    QApplication::processEvents();
    // repaint() paints at once instead of queueing, so the paint falls inside the measured time.
    window->customerGrid()->viewport()->repaint();
    result.startMs = clock.nsecsElapsed() / 1e6;
    QLineEdit* search = window->customerSearch();
    // Focus comes first so that the key events below land in the search box.
    search->setFocus();

    for (const char* session : kSessions) {
        // Each character of a session is one timed keystroke, and a "\b" becomes a Backspace key.
        for (const QChar c : QString::fromUtf8(session)) {
            clock.restart();
            if (c == QLatin1Char('\b'))
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // The grid as the operator sees it: narrowed, positioned and painted.
            window->customerGrid()->viewport()->repaint();
            result.ms.push_back(clock.nsecsElapsed() / 1e6);
            if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
                std::printf("  %-12s %6d rows %8.1f ms\n", qPrintable(search->text()), window->customers()->rowCount(),
                            result.ms.back());
        }
        // Pending events are flushed only between sessions, outside the timed span.
        QApplication::processEvents();
    }
    // Both figures are read with the window still open, after every session.
    result.rssKb = StatusKb("VmRSS:");
    result.peakKb = StatusKb("VmHWM:");
    // Closing needs no answer because the ini turned AutoMentes off.
    window->close();
    window.reset();
    // The default connection and the config directory are cleared so that the next size starts
    // from nothing.
    CloseEngine();
    qunsetenv("MORZSA_CONFIG_DIR");
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupApplication(app);
    std::vector<int> sizes;
    // A non-numeric argument becomes a size of 0 customers.
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10000, 100000};

    std::printf("%10s %8s %12s %12s %12s %12s %12s\n", "customers", "keys", "median ms", "worst ms", "start ms", "RSS MB",
                "peak MB");
    for (int n : sizes) {
        const Result r = Measure(n);
        // r.ms holds one entry per character of kSessions, so it is never empty and max_element
        // can be dereferenced.
        std::printf("%10d %8zu %12.1f %12.1f %12.1f %12.1f %12.1f\n", r.customers, r.ms.size(), Median(r.ms),
                    *std::max_element(r.ms.begin(), r.ms.end()), r.startMs, r.rssKb / 1024.0, r.peakKb / 1024.0);
        // Each size's row is flushed before the next size, which may take long, starts.
        std::fflush(stdout);
    }
    return 0;
}
