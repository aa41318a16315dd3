/*
 * Inserts the demo records one statement at a time through Run, which binds a list of values to
 * the placeholders :p1, :p2 and so on that Params writes. Static tables are walked in order, and
 * later rows name earlier ones by position: recipes name items by their 1-based position stored as
 * cikkazon and raw materials by id, orders name a customer by 1-based position and items by
 * 0-based index. Dates come from Clock::Today, so the orders fall on today and yesterday.
 */
#include "foundation/core/demo_data.h"

#include <QDate>

#include <QTime>
#include <QVariant>
#include <cmath>

#include "foundation/core/clock.h"
#include "foundation/engine/query.h"

namespace {

// Binds value i (0-based) to :p(i+1), so the list must follow the placeholder order; an empty list
// suits a statement without placeholders.
void Run(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    Query q(db);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
    q.exec();
}

// Writes n comma-separated placeholders for VALUES (%1), e.g. Params(3) gives ":p1,:p2,:p3"; the
// value list passed to Run must have the same length.
QString Params(int n)
{
    QStringList p;
    for (int i = 1; i <= n; ++i)
        p << QStringLiteral(":p%1").arg(i);
    return p.join(QLatin1Char(','));
}

// A null floor or company is stored as NULL; discount is a percentage taken off items whose
// discount flag is "I"; blocked sets tiltott and a megjegyzes.
struct Customer {
    const char* name;
    const char* street;
    const char* kind;
    const char* number;
    const char* floor;
    const char* phone;
    const char* postcode;
    const char* company;
    int discount;
    bool blocked;
};

// A customer's 1-based position here becomes its ugyfelkod (1000 + position) and is the number the
// orders below pass as its ugyfel value.
const Customer kCustomers[] = {
    {"Kovács János", "Bartók Béla", "út", "12.", "3/14", "06-30-123-4567", "1114", nullptr, 0, false},
    {"Nagy Éva", "Váci", "utca", "47.", "2/5", "06-20-555-1234", "1056", nullptr, 10, false},
    {"Szabó Péter", "Andrássy", "út", "60.", "fsz. 1", "06-1-322-8899", "1062", "Szabó és Társa Kft.", 0, false},
    {"Tóth Katalin", "Üllői", "út", "131.", "4/16", "06-70-987-6543", "1091", nullptr, 5, false},
    {"Horváth Gábor", "Fő", "utca", "3.", nullptr, "06-30-444-2211", "1011", nullptr, 0, false},
    {"Kiss Anna", "Király", "utca", "25.", "1/3", "06-20-321-7788", "1061", nullptr, 0, false},
    {"Varga Zoltán", "Thököly", "út", "88.", "7/2", "06-1-251-0606", "1146", "Varga Szerviz Bt.", 0, false},
    {"Molnár Zsuzsanna", "Margit", "körút", "5/b", "2/8", "06-30-606-0606", "1027", nullptr, 0, false},
    {"Németh László", "Árpád fejedelem", "útja", "40.", nullptr, "06-20-111-2233", "1023", nullptr, 0, true},
    {"Farkas Ildikó", "Csengery", "utca", "9.", "3/1", "06-70-222-3344", "1074", nullptr, 0, false},
    {"Balogh Ferenc", "Ferenc", "körút", "14.", "5/20", "06-30-333-4455", "1092", nullptr, 0, false},
    {"Papp Judit", "Szent István", "körút", "2.", "1/1", "06-1-340-1122", "1137", "Papp Dekor Kft.", 15, false},
    {"Lakatos Ákos", "Rákóczi", "út", "70.", "6/3", "06-20-777-8899", "1074", nullptr, 0, false},
    {"Takács Erzsébet", "Bajcsy-Zsilinszky", "út", "31.", "2/2", "06-30-888-9900", "1065", nullptr, 0, false},
    {"Juhász Márton", "Október 6.", "utca", "19.", "4/4", "06-70-123-0000", "1051", nullptr, 0, false},
    {"Mészáros Réka", "Dózsa György", "út", "102.", "9/36", "06-20-246-8101", "1068", nullptr, 0, false},
    {"Oláh Bence", "Lehel", "utca", "11.", "3/10", "06-30-135-7911", "1134", nullptr, 0, false},
    {"Simon Dóra", "Hegyalja", "út", "23.", "1/5", "06-1-209-4455", "1016", nullptr, 0, false},
    {"Rácz Tamás", "Kossuth Lajos", "utca", "8.", nullptr, "06-20-864-2000", "1053", "Rácz Étterem Kft.", 0, false},
    {"Fekete Orsolya", "Ábel Jenő", "utca", "6.", "2/3", "06-70-975-3100", "1113", nullptr, 0, false},
};

// packaging holds the code of another item, and a discount of "I" or "N" decides whether a
// customer's discount lowers the item's price in an order.
struct Item {
    const char* code;
    const char* name;
    const char* type;
    int price;
    int printer;
    const char* packaging;
    const char* discount;
};

// The 1-based position is stored as cikkazon, which kRecipes uses (4 is the Margherita pizza, 14
// and 15 the boxes); the 0-based index is what order lines name.
const Item kItems[] = {
    {"101", "Gulyásleves", "Leves", 1450, 1, nullptr, "I"},
    {"102", "Újházi tyúkhúsleves", "Leves", 1350, 1, nullptr, "I"},
    {"103", "Hideg meggyleves", "Leves", 1250, 1, nullptr, "I"},
    {"201", "Margherita pizza 32 cm", "Pizza", 2490, 2, "901", "I"},
    {"202", "Sonkás-gombás pizza 32 cm", "Pizza", 2890, 2, "901", "I"},
    {"203", "Négysajtos pizza 32 cm", "Pizza", 3190, 2, "901", "I"},
    {"301", "Rántott csirkemell hasábbal", "Főétel", 3290, 1, "902", "I"},
    {"302", "Paprikás csirke galuskával", "Főétel", 3490, 1, "902", "I"},
    {"303", "Töltött káposzta", "Főétel", 3150, 1, "902", "I"},
    {"401", "Somlói galuska", "Desszert", 1290, 1, nullptr, "I"},
    {"402", "Túrós palacsinta (2 db)", "Desszert", 990, 1, nullptr, "I"},
    {"501", "Szénsavas üdítő 0,5 l", "Ital", 590, -1, nullptr, "N"},
    {"502", "Ásványvíz 0,5 l", "Ital", 390, -1, nullptr, "N"},
    {"901", "Pizzadoboz", "Göngyöleg", 150, -1, nullptr, "N"},
    {"902", "Menüdoboz", "Göngyöleg", 120, -1, nullptr, "N"},
};

// id is stored as the gyujto key; category and unit are keys of the category and unit lists
// inserted just before, e.g. unit 3 is "db".
struct Raw {
    int id;
    const char* code;
    const char* name;
    int category;
    int unit;
    double stock;
    double price;
    double minimum;
};

const Raw kRaw[] = {
    {1, "LISZT", "Finomliszt BL55", 1, 1, 25.0, 320.0, 5.0},    {2, "MOZZ", "Mozzarella", 2, 1, 8.0, 2890.0, 2.0},
    {3, "SONKA", "Főtt sonka", 3, 1, 4.5, 3490.0, 1.0},         {4, "CSIRKE", "Csirkemell filé", 3, 1, 12.0, 2590.0, 3.0},
    {5, "PARAD", "Paradicsomszósz", 4, 2, 10.0, 890.0, 2.0},    {6, "BURG", "Burgonya", 4, 1, 40.0, 260.0, 10.0},
    {7, "DOBOZP", "Pizzadoboz 32 cm", 5, 3, 300.0, 95.0, 50.0}, {8, "DOBOZM", "Menüdoboz", 5, 3, 400.0, 70.0, 50.0},
};

// One recipe line, e.g. {4, 1, 0.25} puts 0.25 of raw 1 (LISZT, in kg) into the item whose
// cikkazon is 4.
struct Recipe {
    int item;  // cikkazon
    int raw;
    double qty;
};

const Recipe kRecipes[] = {
    {4, 1, 0.25}, {4, 2, 0.15}, {4, 5, 0.1},  // Margherita
    {5, 1, 0.25}, {5, 2, 0.12}, {5, 3, 0.1},  {5, 5, 0.1},  // Sonkás-gombás
    {6, 1, 0.25}, {6, 2, 0.25}, {6, 5, 0.08},  // Négysajtos
    {7, 4, 0.2},  {7, 6, 0.3},  {7, 1, 0.05},  // Rántott csirkemell
    {8, 4, 0.25},  // Paprikás csirke
    {14, 7, 1.0}, {15, 8, 1.0},  // dobozok
};

}  // namespace

// Every table is filled before the rows that name it: categories and units before raw materials,
// items and raw materials before recipes, customers before orders.
void FillDemoData(const QSqlDatabase& db)
{
    // Read once so every dated row shares one today, even if midnight passes during the run.
    const QDate today = Clock::Today();

    Run(db, QStringLiteral("INSERT INTO tulajdonos (tulajdonos,telefon,irsz,varos,cim) VALUES (%1);").arg(Params(5)),
        {QStringLiteral("Morzsa Bisztró"), QStringLiteral("06-1-555-0100"), QStringLiteral("1066"),
         QStringLiteral("Budapest"), QStringLiteral("Teréz körút 24.")});

    int id = 0;
    for (const Customer& c : kCustomers) {
        ++id;
        const QString postcode = QString::fromUtf8(c.postcode);
        // The district is the postcode's second and third digits, e.g. "1114" gives "11"; a
        // postcode not starting with 1 gets an empty district.
        const QString district = postcode.startsWith(QLatin1Char('1')) ? postcode.mid(1, 2) : QString();
        // A missing floor or company becomes NULL, csengonev is the name's first word, ugyfelkod
        // runs from 1001 to 1020, and only a blocked customer gets a megjegyzes.
        Run(db,
            QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,cimvaros,cim,kozterulet,hazszam,emeletajto,csengonev,"
                           "telefon,tiltott,ugyfelkod,torolve,mszam,mertek,urendel,megjegyzes,cegnev,irsz,kerulet,"
                           "kedvezmeny) VALUES (%1);")
                .arg(Params(19)),
            {QString::fromUtf8(c.name), QStringLiteral("Budapest"), QString::fromUtf8(c.street), QString::fromUtf8(c.kind),
             QString::fromUtf8(c.number), c.floor ? QVariant(QString::fromUtf8(c.floor)) : QVariant(),
             QString::fromUtf8(c.name).section(QLatin1Char(' '), 0, 0), QString::fromUtf8(c.phone), c.blocked, 1000 + id,
             QStringLiteral("N"), 0, 0.0, QVariant(),
             c.blocked ? QVariant(QStringLiteral("Nem fizetett ki két rendelést.")) : QVariant(),
             c.company ? QVariant(QString::fromUtf8(c.company)) : QVariant(), postcode, district, c.discount});
    }

    // Code, name, ofutar flag and plate; the flag's "I" also picks the beosztas text, and a null
    // plate becomes NULL.
    const char* const couriers[][4] = {
        {"F01", "Kis Bálint", "I", "ABC-123"},
        {"F02", "Fehér Dániel", "I", "KLM-456"},
        {"F03", "Bodnár Gergő", "I", "XYZ-789"},
        {"K01", "Pintér Edit", "N", nullptr},
    };
    for (const auto& f : couriers)
        Run(db,
            QStringLiteral("INSERT INTO futar (futar,futar_nev,torolve,ofutar,varos,rendszam,beosztas) VALUES (%1);")
                .arg(Params(7)),
            {QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QStringLiteral("N"), QString::fromUtf8(f[2]),
             QStringLiteral("Budapest"), f[3] ? QVariant(QString::fromUtf8(f[3])) : QVariant(),
             QString::fromUtf8(f[2][0] == 'I' ? "futár" : "pénztáros")});

    int azon = 0;
    for (const Item& it : kItems) {
        ++azon;
        Run(db,
            QStringLiteral("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,gongyoleg,vankedv,aktiv,"
                           "cikkazon) VALUES (%1);")
                .arg(Params(9)),
            {QString::fromUtf8(it.code), QString::fromUtf8(it.name), QString::fromUtf8(it.type), it.price, it.printer,
             it.packaging ? QVariant(QString::fromUtf8(it.packaging)) : QVariant(), QString::fromUtf8(it.discount),
             QStringLiteral("I"), azon});
    }

    // Keys 1 to 5 follow the array order, which Raw.category relies on; the units below likewise
    // get 1 to 3.
    const char* const categories[] = {"Alapanyag", "Tejtermék", "Hús", "Zöldség", "Csomagolás"};
    for (int i = 0; i < 5; ++i)
        Run(db, QStringLiteral("INSERT INTO kategoria (kategoria,kategoria_nev) VALUES (:p1,:p2);"),
            {i + 1, QString::fromUtf8(categories[i])});
    const char* const units[] = {"kg", "l", "db"};
    for (int i = 0; i < 3; ++i)
        Run(db, QStringLiteral("INSERT INTO mert (mert,mert_nev) VALUES (:p1,:p2);"), {i + 1, QString::fromUtf8(units[i])});
    // Every raw material gets afakulcs 27, kelldb "I", torolve "N" and ujdb 0; the other columns
    // come from kRaw.
    for (const Raw& r : kRaw)
        Run(db,
            QStringLiteral("INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,kategoria,mert,afakulcs,db,kelldb,"
                           "torolve,ar,ujdb,minkeszlet) VALUES (%1);")
                .arg(Params(12)),
            {r.id, QString::fromUtf8(r.code), QString::fromUtf8(r.name), r.category, r.unit, 27.0, r.stock,
             QStringLiteral("I"), QStringLiteral("N"), r.price, 0.0, r.minimum});
    for (const Recipe& r : kRecipes)
        Run(db, QStringLiteral("INSERT INTO cikkgyujto (cikkazon,gyujto,db) VALUES (:p1,:p2,:p3);"), {r.item, r.raw, r.qty});

    // These rows get no explicit key; the settings update and the cash entry below refer to them
    // as 1, 2 and 3 in this order.
    const char* const cashTypes[][2] = {{"Bevétel forgalomból", "I"},
                                        {"Bérköltség", "N"},
                                        {"Egyéb bevétel", "I"},
                                        {"Anyagbeszerzés", "N"}};
    for (const auto& k : cashTypes)
        Run(db, QStringLiteral("INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES (:p1,:p2);"),
            {QString::fromUtf8(k[0]), QString::fromUtf8(k[1])});
    // Sets bevforg and berkoltseg to the keys 1 and 2 that the first two cash types are expected
    // to get in an empty kasszatip.
    Run(db, QStringLiteral("UPDATE beallit SET bevforg=1, berkoltseg=2;"), {});
    // One entry of type 3 two days ago: 20000 in, nothing out, so its zaro equals the income.
    Run(db, QStringLiteral("INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES (%1);").arg(Params(6)),
        {today.addDays(-2), 3, 20000.0, 0.0, 20000.0, QStringLiteral("Nyitó készpénz")});

    // Orders: two handed over yesterday, three waiting today.
    struct Order {
        // Days from today: -1 is yesterday, 0 today.
        int dayOffset;
        int ssz;
        // 1-based position in kCustomers, also written as the ugyfel value.
        int customer;
        const char* time;
        // Set means handed over by that courier; null means still waiting.
        const char* courier;
        std::vector<std::pair<int, int>> lines;  // item index, quantity
    };
    // The first order: 2 × 1450 + 2 × 3290 + 2 × 120 = 9720, stored as its ar and as the
    // customer's mertek.
    const Order orders[] = {
        {-1, 1, 1, "11:45", "F01", {{0, 2}, {6, 2}, {14, 2}}},    {-1, 2, 3, "12:10", "F02", {{3, 1}, {13, 1}, {11, 2}}},
        {0, 1, 2, "11:20", nullptr, {{4, 1}, {13, 1}, {9, 1}}},   {0, 2, 6, "11:35", nullptr, {{1, 1}, {7, 1}, {14, 1}}},
        {0, 3, 10, "11:50", nullptr, {{5, 2}, {13, 2}, {12, 2}}},
    };
    // Counts orders from 1 and serves as the rendeles key of their lines and of the total update,
    // so the orders must be the first rows of rendeles.
    qint64 rendeles = 0;
    for (const Order& o : orders) {
        const QDate day = today.addDays(o.dayOffset);
        const QTime at = QTime::fromString(QString::fromLatin1(o.time), QStringLiteral("hh:mm"));
        const int discount = kCustomers[o.customer - 1].discount;
        double total = 0;
        ++rendeles;
        // Inserted with ar 0 until the lines are summed; a handed-over order gets kiadva "I" and a
        // handing time 25 minutes after taking, every order gets ido_kiadni 45 minutes after, and
        // hetnapja is Qt's dayOfWeek, 1 for Monday to 7 for Sunday.
        Run(db,
            QStringLiteral("INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,dat_kiadni,"
                           "ido_kiadni,ar,storno,kuldve,hetnapja,futelszamol) VALUES (%1);")
                .arg(Params(15)),
            {o.ssz, day, at, o.customer, o.courier ? QVariant(QString::fromLatin1(o.courier)) : QVariant(),
             QString::fromLatin1(o.courier ? "I" : "N"), o.courier ? QVariant(day) : QVariant(),
             o.courier ? QVariant(at.addSecs(25 * 60)) : QVariant(), day, at.addSecs(45 * 60), 0.0, QStringLiteral("N"),
             QStringLiteral("N"), day.dayOfWeek(), QStringLiteral("N")});
        // Line numbers restart at 1 in each order.
        int sor = 0;
        for (const auto& [index, qty] : o.lines) {
            const Item& it = kItems[index];
            int price = it.price;
            // Customer 2's 10 percent on the 2890 pizza gives 2890 × 90 / 100.0 = 2601; nearbyint
            // turns a fractional result into a whole price, and an "N" item such as the 150 box
            // keeps its price.
            if (QString::fromUtf8(it.discount) == QLatin1String("I") && discount > 0)
                price = int(std::nearbyint(price * (100 - discount) / 100.0));
            // The third order thus totals 2601 + 150 + 1161 = 3912.
            total += double(price) * qty;
            Run(db,
                QStringLiteral("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES (%1);")
                    .arg(Params(7)),
                {rendeles, ++sor, QString::fromUtf8(it.code), QString::fromUtf8(it.name), QString::fromUtf8(it.type), price,
                 qty});
        }
        Run(db, QStringLiteral("UPDATE rendeles SET ar=:p1 WHERE rendeles=:p2;"), {total, rendeles});
        // Only handed-over orders touch the customer: mszam is set to 1 rather than incremented,
        // mertek to this total and urendel to its day, so a later order of the same customer
        // overwrites them.
        if (o.courier)
            Run(db, QStringLiteral("UPDATE ugyfel SET mszam=1, mertek=:p1, urendel=:p2 WHERE ugyfel=:p3;"),
                {total, day, o.customer});
    }
}
