#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "foundation/core/services.h"
#include "lifecycle_fixture.h"
#include "orders/order_window_commands.h"
#include "orders/tfrm_rendel.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "support/find_child.h"
#include "support/modal_script.h"

namespace {

// The picker's search field and list, the line editor's fields.
QLineEdit* Search(QWidget* picker)
{
    return Child<QLineEdit>(picker, "edKereso");
}
QTableView* Items(QWidget* picker)
{
    return Child<QTableView>(picker, "grdTetelek");
}
QLineEdit* Quantity(QWidget* editor)
{
    return Child<QLineEdit>(editor, "edMennyiseg");
}
QComboBox* Extra(QWidget* editor)
{
    return Child<QComboBox>(editor, "cbExtra");
}

// The picker: type part of the name, down into the list, Enter.
void PickByTyping(QWidget* picker, const char* typed)
{
    QTest::keyClicks(Search(picker), typed);
    QTest::keyClick(Search(picker), Qt::Key_Down);
    QTest::keyClick(Items(picker), Qt::Key_Return);
}

// The line editor: the quantity typed over the proposed one, Ctrl+Enter.
void EnterQuantity(QWidget* editor, const char* quantity)
{
    Quantity(editor)->selectAll();
    QTest::keyClicks(Quantity(editor), quantity);
    QTest::keyClick(Quantity(editor), Qt::Key_Return, Qt::ControlModifier);
}

// A key held down: the presses the keyboard repeats while it is down.
void Repeat(QWidget* widget, Qt::Key key)
{
    QTest::simulateEvent(widget, false, key, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(widget, true, key, Qt::NoModifier, QString(), true);
}

// Answers every preview with "print" and keeps, per printout, its lines and the bytes the
// port FILE held when the next printout began (each printout replaces the file).
class PrintCapture : public ScriptedResponder {
public:
    struct Printout {
        QStringList lines;
        QByteArray bytes;
    };
    explicit PrintCapture(QString file) : m_file(std::move(file)) { setFailOnUnused(false); }
    using ScriptedResponder::answer;
    DialogAnswer answer(const DialogRequest& request) override
    {
        if (request.kind != QLatin1String("textpreview"))
            return ScriptedResponder::answer(request);
        takeFile();
        m_printouts.push_back({request.items, {}});
        return {true, {}};
    }
    std::vector<Printout> printouts()
    {
        takeFile();
        return m_printouts;
    }

private:
    void takeFile()
    {
        QFile file(m_file);
        if (!m_printouts.empty() && m_printouts.back().bytes.isEmpty() && file.open(QIODevice::ReadOnly))
            m_printouts.back().bytes = file.readAll();
    }
    QString m_file;
    std::vector<Printout> m_printouts;
};

class OrderRoadTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        ASSERT_TRUE(m_work.isValid());
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_work.path()));
        // The receipt printer and the pizza oven's printer, both on the port FILE.
        ASSERT_TRUE(SaveProfileRows({Port(1, kCodePc852, kMakeStar, true), Port(2, kCodePc850, kMakeElzab, false)}));
        m_services->openOrderForm = nullptr;
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousDir);
        LifecycleTest::TearDown();
    }

    static ProfileRow Port(int number, int codePage, int make, bool cutter)
    {
        ProfileRow row;
        row.nyomtato = number;
        row.nyomtato_nev = QStringLiteral("FILE");
        row.nyomtipus = kPrintPort;
        row.kodlapkonv = codePage;
        row.marka = make;
        row.cutter = cutter;
        row.extrasor = 1;
        row.szeles = 42;
        SetDisplayNames(row);
        return row;
    }
    static TNyomtato Profile(int number)
    {
        TNyomtato profile;
        EXPECT_TRUE(LoadPrinterProfile(number, &profile));
        return profile;
    }

    QTemporaryDir m_work;
    QString m_previousDir;

    ScopedServices m_services;
};

TEST_F(OrderRoadTest, OneOrderFromTheCallToTheCourier)
{
    const Stats statsBefore = CustomerStats(kKovacs);
    const auto stocksBefore = Stocks();
    PrintCapture printing(m_work.path() + QStringLiteral("/FILE"));
    DialogResponder::install(nullptr);  // the windows themselves until "Lezár"

    // "Új rendelés" for Kovács János: Gulyásleves, then two Margheritas (their box follows
    // by itself), Esc in the picker ends the items, "Lezár" prints.
    ModalScript windows;
    windows
        .on("frm_Rendel",
            [&](QWidget* form) {
                Child<QAction>(form, "aUj")->trigger();
                DialogResponder::install(&printing);
                Child<QAction>(form, "aNyomtat")->trigger();
            })
        .on("frm_CikkszamValaszt", [](QWidget* picker) { PickByTyping(picker, "gul"); })
        .on("frm_Tetel", [](QWidget* editor) { EnterQuantity(editor, "1"); })
        .on("frm_CikkszamValaszt", [](QWidget* picker) { PickByTyping(picker, "margh"); })
        .on("frm_Tetel", [](QWidget* editor) { EnterQuantity(editor, "2"); })
        .on("frm_CikkszamValaszt", [](QWidget* picker) { QTest::keyClick(Items(picker), Qt::Key_Escape); });
    const OrderCommandResult created = NewOrderCommand(kKovacs, nullptr);
    const int order = created.currentOrder;
    ASSERT_GT(order, 5);  // after the demo's orders
    EXPECT_TRUE(created.reloadOrders);

    Query lines(HelperConnection());
    lines.setSql("SELECT cikkszam,db,ar FROM rendeles_sor WHERE rendeles=" + SqlInt(order) + " ORDER BY sor;");
    lines.open();
    QStringList stored;
    for (bool r = lines.first(); r; r = lines.next())
        stored << FieldText(lines.value(0)) + ' ' + FieldText(lines.value(1)) + 'x' + FieldText(lines.value(2));
    EXPECT_EQ(stored, QStringList({"101 1x1450", "201 2x2490", "901 2x150"}));
    const double total = 1450 + 2 * 2490 + 2 * 150;
    EXPECT_DOUBLE_EQ(FieldFloat(OrderField(order, "ar")), total);

    // The receipt on profile 1, then a kitchen ticket for the soup (profile 1) and one for
    // the pizzas (profile 2); the box goes to no kitchen. Each as the port received it.
    const auto printouts = printing.printouts();
    ASSERT_EQ(printouts.size(), 3u);
    const int profiles[] = {1, 1, 2};
    for (size_t i = 0; i < printouts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printouts[i].bytes, PortData(Profile(profiles[i]), printouts[i].lines));
    }
    const QString receipt = printouts[0].lines.join('\n');
    EXPECT_TRUE(receipt.contains(QStringLiteral("Kovács János")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("Gulyásleves")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("Margherita")));
    EXPECT_TRUE(printouts[1].lines.join('\n').contains(QStringLiteral("Gulyásleves")));
    EXPECT_FALSE(printouts[1].lines.join('\n').contains(QStringLiteral("Margherita")));
    EXPECT_TRUE(printouts[2].lines.join('\n').contains(QStringLiteral("Margherita")));
    EXPECT_FALSE(printouts[2].lines.join('\n').contains(QStringLiteral("Gulyásleves")));
    // Entry neither counts the order nor takes stock.
    EXPECT_EQ(CustomerStats(kKovacs), statsBefore);
    EXPECT_EQ(Stocks(), stocksBefore);

    // "Futárnak kiad": Fehér Dániel chosen by typing in the courier window.
    DialogResponder::install(nullptr);
    Clock::Set(QDateTime(kToday, QTime(12, 20)));
    windows.on("frm_FutarValaszt", [](QWidget* couriers) {
        QTest::keyClicks(Child<QLineEdit>(couriers, "edKeres"), "feh");
        QTest::keyClick(Child<QLineEdit>(couriers, "edKeres"), Qt::Key_Return);
    });
    EXPECT_TRUE(HandOverCommand(order, nullptr).reloadOrders);
    EXPECT_EQ(windows.pending(), 0);
    DialogResponder::install(&printing);

    const OrderFlags flags = Flags(order);
    EXPECT_TRUE(flags.kiadva);
    EXPECT_EQ(flags.futar, "F02");
    EXPECT_EQ(OrderField(order, "ido_kiadva").toTime(), QTime(12, 20));
    const Stats stats = CustomerStats(kKovacs);
    EXPECT_EQ(stats.mszam.toInt(), statsBefore.mszam.toInt() + 1);
    EXPECT_DOUBLE_EQ(stats.mertek.toDouble(), statsBefore.mertek.toDouble() + total);
    EXPECT_EQ(stats.urendel.toDate(), kToday);
    // Two Margheritas: flour 2 x 0.25, mozzarella 2 x 0.15, sauce 2 x 0.1; two boxes.
    const std::vector<std::pair<int, double>> taken = {{kLiszt, 0.5}, {kMozzarella, 0.3}, {kParadicsom, 0.2}, {kPizzadoboz, 2}};
    const auto stocks = Stocks();
    for (size_t i = 0; i < stocks.size(); ++i) {
        double expected = stocksBefore[i].second;
        for (const auto& [gyujto, qty] : taken)
            if (gyujto == stocks[i].first)
                expected -= qty;
        EXPECT_NEAR(stocks[i].second, expected, 1e-9) << "gyujto " << stocks[i].first;
    }
}

// The operator's keys alone: Ins, the item typed and Enter, the quantity typed over the
// selected one, Enter through the line editor to OK and on OK, Esc in the picker, F7.
TEST_F(OrderRoadTest, AnOrderTakenByKeysAlone)
{
    // Kovács János once asked for Somlói galuska without nuts: the editor offers it.
    addOrder(kKovacs, {{"401", 1, 1290}});
    exec(QStringLiteral("UPDATE rendeles_sor SET extra='dió nélkül' WHERE cikkszam='401';"));
    PrintCapture printing(m_work.path() + QStringLiteral("/FILE"));
    DialogResponder::install(nullptr);
    Tfrm_Rendel form;
    ASSERT_TRUE(form.open(-1, kKovacs));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    ModalScript windows;
    windows
        .on("frm_CikkszamValaszt",
            [](QWidget* picker) {
                QTest::keyClicks(Search(picker), "gul");
                QTest::keyPress(Search(picker), Qt::Key_Return);
            })
        .on("frm_Tetel",
            [](QWidget* editor) {
                // The picker's Enter, held a little long, repeats here: it must not move on.
                Repeat(Quantity(editor), Qt::Key_Return);
                Repeat(Quantity(editor), Qt::Key_Return);
                QTest::keyRelease(Quantity(editor), Qt::Key_Return);
                ASSERT_TRUE(Quantity(editor)->hasFocus());
                ASSERT_EQ(Quantity(editor)->selectedText(), "1");
                QTest::keyClicks(Quantity(editor), "2");
                QTest::keyClick(Quantity(editor), Qt::Key_Return);
                ASSERT_TRUE(Extra(editor)->hasFocus());  // "Ár" is no stop
                QTest::keyClick(Extra(editor), Qt::Key_Return);
                ASSERT_TRUE(Child<QPushButton>(editor, "btnOK")->hasFocus());
                QTest::keyClick(Child<QPushButton>(editor, "btnOK"), Qt::Key_Return);
            })
        .on("frm_CikkszamValaszt",
            [](QWidget* picker) {
                QTest::keyClicks(Search(picker), "som");
                QTest::keyClick(Search(picker), Qt::Key_Return);
            })
        .on("frm_Tetel",
            [](QWidget* editor) {
                QTest::keyClick(Quantity(editor), Qt::Key_Return);
                QTest::keyClicks(Extra(editor), "sok tejszin");
                QTest::keyClick(Extra(editor), Qt::Key_Return);
                // The customer's previous extra is a stop on the way, not a press of OK.
                QPushButton* previous = Child<QPushButton>(editor, "btnLegutobb");
                ASSERT_TRUE(previous->hasFocus());
                QTest::keyClick(previous, Qt::Key_Return);
                ASSERT_TRUE(editor->isVisible());
                ASSERT_TRUE(Child<QPushButton>(editor, "btnOK")->hasFocus());
                QTest::keyClick(Child<QPushButton>(editor, "btnOK"), Qt::Key_Return);
            })
        .on("frm_CikkszamValaszt", [](QWidget* picker) { QTest::keyClick(Search(picker), Qt::Key_Escape); });
    QTest::keyClick(Child<QTableView>(&form, "grdSorok"), Qt::Key_Insert);
    EXPECT_EQ(windows.pending(), 0);
    QStringList lines;
    for (const OrderLine& l : LoadOrderLines(form.orderId()))
        lines << QStringLiteral("%1 %2 %3x%4 %5").arg(l.sor).arg(l.cikkszam).arg(l.ar).arg(l.db).arg(l.extra);
    EXPECT_EQ(lines, QStringList({"1 101 1450x2 ", "2 401 1290x1 sok tejszin"}));
    QPushButton* close = Child<QPushButton>(&form, "btnLezar");
    EXPECT_EQ(Child<QLabel>(&form, "lblTetelszam")->text(), "2 tétel");
    EXPECT_EQ(form.focusWidget(), close);

    // The keyboard is back in the order form, so its shortcuts work: F7 closes and prints.
    // Handed back by the window system a moment later, however busy the machine.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(close->hasFocus());
    DialogResponder::install(&printing);
    QTest::keyClick(close, Qt::Key_F7);
    EXPECT_TRUE(form.confirmed());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(printing.printouts().empty());
}

}  // namespace
