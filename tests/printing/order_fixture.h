/*
 * Builds the shared order used by the printing tests. FixtureOrder resets Beall, fixes the clock
 * and fills a temporary data folder with the owner, customer 7, seven items and order 42 with its
 * lines. OrderPrintingTest creates the fixture in SetUp and destroys it before the base teardown,
 * so the order exists for each test using it. kGoldenPrinters lists the receipt printers whose
 * golden port output the kitchen-ticket test compares against.
 */
#pragma once
#include <QDateTime>
#include <optional>

#include "data_folder.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "printing_fixture.h"

// Order 42 of Nagy Éva (10 % discount), taken 2024-03-15 18:05 for 19:30 (a timed order)
// and handed to courier F01 at 19:10, with a 40-character note. Its lines:
//   1 pizza with an extra (profile 2)   2 pizza box, packaging (-1)
//   3 soup with an extra (profile 1)    4 dessert (profile 1)   5 soup again (profile 1)
//   6 mineral water (profile 11)        7 promotion line, negative price (profile 0)
// The clock stands at 2024-03-15 18:06:30; text printing ("Grafikus" off), one copy.
// Lives inside a test's environment, which puts the settings and the clock back.
class FixtureOrder {
public:
    static constexpr int kOrder = 42;
    // Exactly 40 characters, the length up to which the text ticket keeps a note on its "Megj. : "
    // line.
    static inline const QString kNote = QStringLiteral("Kapucsengő nem jó, telefonáljanak előtte");

    // The body runs after m_folder and m_helpers are built, so the ExecSql calls below rely on the
    // helper connection already being in use. Beall is replaced whole before its fields are set,
    // so no setting from an earlier test remains.
    FixtureOrder()
    {
        Beall = TBeall();
        Beall.Grafikus = false;
        Beall.TulajNev = QStringLiteral("Morzsa Bisztró");
        Beall.TulajCim = QStringLiteral("1066 Budapest, Teréz körút 24.");
        Beall.TulajTelefon = QStringLiteral("06-1-555-0100");
        Clock::Set(QDateTime(QDate(2024, 3, 15), QTime(18, 6, 30)));

        ExecSql(
            "INSERT INTO tulajdonos (tulajdonos,telefon,irsz,varos,cim) "
            "VALUES ('Morzsa Bisztró','06-1-555-0100','1066','Budapest','Teréz körút 24.');");
        ExecSql(
            "INSERT INTO ugyfel (ugyfel,ugyfel_nev,cimvaros,cim,kozterulet,hazszam,emeletajto,csengonev,telefon,"
            "tiltott,torolve,cegnev,irsz,kerulet,kedvezmeny) VALUES (7,'Nagy Éva','Budapest','Váci','utca','47.',"
            "'2/5','Nagy É.','06-20-555-1234',0,'N','Éva Kft.','1056','05',10);");
        // Each item's printer routes its lines: 1 and 2 are kitchen profiles, while -1, 0 and 11
        // get no ticket.
        const struct {
            const char* code;
            const char* name;
            const char* type;
            int price;
            int printer;
        } items[] = {
            {"201", "Sonkás-gombás pizza 32 cm", "Pizza", 2890, 2},
            {"901", "Pizzadoboz", "Göngyöleg", 150, -1},
            {"101", "Gulyásleves", "Leves", 1450, 1},
            {"401", "Somlói galuska", "Desszert", 1290, 1},
            {"103", "Hideg meggyleves", "Leves", 1250, 1},
            {"502", "Ásványvíz 0,5 l", "Ital", 390, 11},
            {"999", "Akció 10%", "Akció", 0, 0},
        };
        for (const auto& i : items)
            ExecSql(QString("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv) "
                            "VALUES ('%1','%2','%3',%4,%5,'I','I');")
                        .arg(QString::fromUtf8(i.code), QString::fromUtf8(i.name), QString::fromUtf8(i.type))
                        .arg(i.price)
                        .arg(i.printer));
        // ar 9547 is the sum of line price times db: 2601·2 + 150·2 + 1305 + 1161 + 1125·2 + 390 −
        // 1061. The line prices are the item prices less the customer's 10 %, for example 2890 to
        // 2601, except for the box and the water.
        ExecSql(QString("INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,"
                        "dat_kiadni,ido_kiadni,ar,storno,megjegyzes,futelszamol) VALUES (%1,7,'03/15/2024','18:05',7,"
                        "'F01','I','03/15/2024','19:10','03/15/2024','19:30',9547,'N','%2','N');")
                    .arg(kOrder)
                    .arg(kNote));
        // Sor 1 and sor 3 carry extras, and these are the fdExtra texts the graphical test
        // expects.
        AddLine(kOrder, 1, "201", "Sonkás-gombás pizza 32 cm", "Pizza", 2601, 2, "extra sajt, csípős");
        AddLine(kOrder, 2, "901", "Pizzadoboz", "Göngyöleg", 150, 2);
        AddLine(kOrder, 3, "101", "Gulyásleves", "Leves", 1305, 1, "csípős paprika külön");
        AddLine(kOrder, 4, "401", "Somlói galuska", "Desszert", 1161, 1);
        AddLine(kOrder, 5, "103", "Hideg meggyleves", "Leves", 1125, 2);
        AddLine(kOrder, 6, "502", "Ásványvíz 0,5 l", "Ital", 390, 1);
        AddLine(kOrder, 7, "999", "Akció 10%", "Akció", -1061, 1);
    }
    // Not copyable, because it owns the temporary data folder and the helper connection.
    FixtureOrder(const FixtureOrder&) = delete;
    FixtureOrder& operator=(const FixtureOrder&) = delete;

    // Inserts one order line. When extra is left out, it is written as an empty quoted string.
    static void AddLine(int order, int sor, const QString& code, const QString& name, const QString& type, int price, int db,
                        const QString& extra = QString())
    {
        ExecSql(QString("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db,extra) "
                        "VALUES (%1,%2,'%3','%4','%5',%6,%7,'%8');")
                    .arg(order)
                    .arg(sor)
                    .arg(code, name, type)
                    .arg(price)
                    .arg(db)
                    .arg(extra));
    }

private:
    // Declared before m_helpers, so the folder exists when its connection is handed over and is
    // destroyed after it.
    TempDataFolder m_folder;
    UseHelperConnection m_helpers{m_folder.connection()};
};

class OrderPrintingTest : public PrintingTest {
public:
    static constexpr int kOrder = FixtureOrder::kOrder;

protected:
    // m_order is built after the base SetUp and reset before the base TearDown, so the fixture
    // lives inside the base environment, as its own comment requires.
    void SetUp() override
    {
        PrintingTest::SetUp();
        m_order.emplace();
    }
    void TearDown() override
    {
        m_order.reset();
        PrintingTest::TearDown();
    }

    std::optional<FixtureOrder> m_order;
};

// The receipt printers of the golden files, each on the port "FILE".
struct GoldenPrinter {
    // Also used to form the golden file name, ticket_<name>.port.bin.
    const char* name;  // the golden files' middle part
    int make;
    int codePage;
    bool cutter;
    int extra;
};
// The three printers differ in make, code page, cutter and extra. The test passes these values
// into RawProfile for profile 1.
inline const GoldenPrinter kGoldenPrinters[] = {
    {"star_pc437_cutter", kMakeStar, kCodePc437, true, 2},
    {"samsung_pc852", kMakeSamsung, kCodePc852, false, 0},
    {"elzab_pc850", kMakeElzab, kCodePc850, true, 1},
};
