/*
 * Prepares each main-window test: the ini file in the test's own config directory is pointed at a
 * private data folder, the folder is filled through a separate "seed" connection, then the main
 * window is built on top and its customer and order grids are read back. exec, seedCustomers and
 * start create the folder with default options the first time they run. seedOrders does not, so
 * customers must be seeded first. Each seeding call opens the seed connection and closes it again,
 * and TearDown closes the window before it closes both connections.
 */
#include "main_window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "customers/customer_list.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/ui/translation_template.h"
#include "orders/pending_orders.h"

namespace {
// Connection name used only for seeding, so it stays apart from the default connection the window
// uses; TearDown closes both.
const QString kSeedConnection = QStringLiteral("seed");

// A null pointer and "" both give a null QVariant, so seed fields left at their "" defaults are
// bound as no value rather than as an empty QString.
QVariant Text(const char* value)
{
    return value && *value ? QVariant(QString::fromUtf8(value)) : QVariant();
}
}  // namespace

void MainWindowTest::SetUp()
{
    // Every later step writes under the environment's directories, so the test stops here if they
    // could not be made.
    ASSERT_TRUE(m_env.isValid());
    setIni(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("Teszt;") + folder() + QLatin1Char(';'));
    setIni(QStringLiteral("Kepernyo"), QStringLiteral("TeljesKep"), QStringLiteral("0"));
    // Closing would offer the SQL dump; the tests of that close the window themselves.
    setIni(QStringLiteral("Mentes"), QStringLiteral("AutoMentes"), QStringLiteral("0"));
    setIni(QStringLiteral("Screen"), QStringLiteral("Width"), QStringLiteral("1000"));
    setIni(QStringLiteral("Screen"), QStringLiteral("Height"), QStringLiteral("600"));
}

void MainWindowTest::TearDown()
{
    // A test that has already reset m_window itself skips the close here.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    CloseEngine();
    CloseEngine(kSeedConnection);
    SetTranslationTemplateMode(false);
}

void MainWindowTest::setIni(const QString& section, const QString& key, const QString& value)
{
    // Each call opens Morzsa.ini in the config directory, writes one key and runs InitFolders()
    // again.
    IniFile ini(config() + QStringLiteral("/Morzsa.ini"));
    ini.writeString(section, key, value);
    InitFolders();
}

void MainWindowTest::createFolder(const NewFolderOptions& options)
{
    // m_created is set only here, so the lazy callers create the folder once at most. A test that
    // needs other options must call this before any of them.
    CreateDataFolder(folder(), options);
    m_created = true;
}

void MainWindowTest::exec(const QString& statement)
{
    if (!m_created)
        createFolder();
    // The Query lives in the inner block, so it is destroyed before its connection is closed.
    OpenEngine(folder(), kSeedConnection);
    {
        Query q(kSeedConnection);
        q.setSql(statement);
        q.exec();
    }
    CloseEngine(kSeedConnection);
}

void MainWindowTest::seedCustomers(const std::vector<CustomerSeed>& customers)
{
    if (!m_created)
        createFolder();
    OpenEngine(folder(), kSeedConnection);
    {
        Query q(kSeedConnection);
        // One prepared insert serves every seed; mszam and mertek are always 0.
        q.setSql(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel_nev,cegnev,ugyfelkod,telefon,cim,tiltott,kedvezmeny,torolve,irsz,cimvaros,"
            "kozterulet,hazszam,mszam,mertek) VALUES (:nev,:ceg,:kod,:tel,:cim,:tiltott,:kedv,:torolve,:irsz,:varos,"
            ":kozt,:hsz,0,0)"));
        // All twelve placeholders are rebound for each seed, so no value carries over from the
        // previous customer.
        for (const CustomerSeed& c : customers) {
            q.bind(QStringLiteral("nev"), Text(c.name));
            q.bind(QStringLiteral("ceg"), Text(c.cegnev));
            q.bind(QStringLiteral("kod"), c.kod);
            q.bind(QStringLiteral("tel"), Text(c.telefon));
            q.bind(QStringLiteral("cim"), Text(c.cim));
            // tiltott is bound as a bool, while torolve is bound as the text "I" or "N".
            q.bind(QStringLiteral("tiltott"), c.tiltott);
            q.bind(QStringLiteral("kedv"), c.kedvezmeny);
            q.bind(QStringLiteral("torolve"), c.torolve ? QStringLiteral("I") : QStringLiteral("N"));
            q.bind(QStringLiteral("irsz"), Text(c.irsz));
            q.bind(QStringLiteral("varos"), Text(c.varos));
            q.bind(QStringLiteral("kozt"), Text(c.kozterulet));
            q.bind(QStringLiteral("hsz"), Text(c.hazszam));
            q.exec();
        }
    }
    CloseEngine(kSeedConnection);
}

void MainWindowTest::seedOrders(const std::vector<OrderSeed>& orders)
{
    // The folder is not created here, and each order's customer is looked up in ugyfel, so
    // seedCustomers must run first.
    OpenEngine(folder(), kSeedConnection);
    {
        Query q(kSeedConnection);
        q.setSql(
            QStringLiteral("INSERT INTO rendeles (ssz,datum,ido,ugyfel,kiadva,storno,futelszamol,dat_kiadni,ido_kiadni,ar) "
                           "VALUES (:ssz,:datum,:ido,:ugyfel,:kiadva,:storno,:futelszamol,:kiadni,:ido,:ar)"));
        for (const OrderSeed& o : orders) {
            // With a name set, the customer is found by exact ugyfel_nev. With none, the smallest
            // id is used; in PendingOrdersTest that is the only seeded customer.
            Query id(kSeedConnection);
            id.setSql(o.customer ? QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev = :nev")
                                 : QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel"));
            if (o.customer)
                id.bind(QStringLiteral("nev"), QString::fromUtf8(o.customer));
            id.open();
            q.bind(QStringLiteral("ssz"), o.ssz);
            q.bind(QStringLiteral("datum"), kToday);
            // :ido occurs twice in the insert, for ido and ido_kiadni, so this one bind gives both
            // columns 9:00.
            q.bind(QStringLiteral("ido"), QTime(9, 0));
            q.bind(QStringLiteral("ugyfel"), id.value(0, 0));
            q.bind(QStringLiteral("kiadva"), QString::fromLatin1(o.kiadva));
            q.bind(QStringLiteral("storno"), QString::fromLatin1(o.storno));
            q.bind(QStringLiteral("futelszamol"), QString::fromLatin1(o.futelszamol));
            // The delivery date is relative to the fixed test day: daysAhead 1 gives the next day,
            // -1 the day before.
            q.bind(QStringLiteral("kiadni"), kToday.addDays(o.daysAhead));
            q.bind(QStringLiteral("ar"), o.ar);
            q.exec();
        }
    }
    CloseEngine(kSeedConnection);
}

Tfrm_Main& MainWindowTest::start(const QStringList& arguments)
{
    if (!m_created)
        createFolder();
    // Assigning destroys any earlier window without calling close(), which is why the failed-start
    // test closes and resets it first.
    m_window = std::make_unique<Tfrm_Main>(arguments);
    return *m_window;
}

void MainWindowTest::showActive()
{
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // The focus and key tests rely on an active window, so the test stops if activation never
    // happens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList MainWindowTest::customerNames() const
{
    QStringList names;
    const CustomerList* list = m_window->customers();
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->data(list->index(row, 0), Qt::DisplayRole).toString();
    return names;
}

QString MainWindowTest::currentCustomerName() const
{
    const int row = m_window->currentCustomerRow();
    // A negative row means no current customer and gives an empty string. The name is read from
    // the ugyfel_nev field, not from a grid column.
    return row < 0 ? QString() : FieldText(m_window->customers()->field(row, QStringLiteral("ugyfel_nev")));
}

QStringList MainWindowTest::orderSerials() const
{
    QStringList serials;
    const PendingOrders* list = m_window->orders();
    for (int row = 0; row < list->rowCount(); ++row)
        serials << list->data(list->index(row, 0), Qt::DisplayRole).toString();
    return serials;
}

QString MainWindowTest::currentOrderSerial() const
{
    const int row = m_window->currentOrderRow();
    const PendingOrders* list = m_window->orders();
    // The serial is column 0's display text, which the tests compare against zero-padded text such
    // as "00003".
    return row < 0 ? QString() : list->data(list->index(row, 0), Qt::DisplayRole).toString();
}

int MainWindowTest::customerId(const QString& name) const
{
    // This runs through QueryInt on the default connection, so it only works while the window's
    // engine is open. -1 is QueryInt's fallback for no row.
    return QueryInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev = ") + SqlQuoted(name), -1);
}

void MainWindowTest::type(QWidget* widget, const QString& text)
{
    // Each QChar becomes one Click with Key_unknown and the character as text, so accented letters
    // arrive as text with no key code.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
