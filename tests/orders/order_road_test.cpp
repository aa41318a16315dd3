#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "lifecycle_fixture.h"
#include "orders/order_commands.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "couriers/tfrm_futarvalaszt.h"
#include "orders/tfrm_rendel.h"
#include "orders/tfrm_tetel.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "foundation/core/services.h"

namespace {

// Runs `act` on the modal window named `name` once it is the active modal window and has
// the keyboard. Each step is scheduled before the step that opens its window, because
// opening blocks. A step that failed leaves no window open to block the test.
void WhenModal(const QString& name, std::function<void(QWidget*)> act, int tries = 300)
{
    QTimer::singleShot(10, [=] {
        QPointer<QWidget> window = QApplication::activeModalWidget();
        if (window && window->objectName() == name) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name.toStdString();
            act(window);
            if (::testing::Test::HasFatalFailure() && window && window->isVisible())
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    dialog->reject();
        } else if (tries > 0)
            WhenModal(name, act, tries - 1);
        else
            ADD_FAILURE() << "window " << name.toStdString() << " never came";
    });
}

template <class Window>
Window* As(QWidget* w)
{
    auto* window = qobject_cast<Window*>(w);
    EXPECT_TRUE(window);
    return window;
}

// The picker: type part of the name, down into the list, Enter.
void PickByTyping(QWidget* w, const char* typed)
{
    auto* picker = As<Tfrm_CikkszamValaszt>(w);
    QTest::keyClicks(picker->searchEdit(), typed);
    QTest::keyClick(picker->searchEdit(), Qt::Key_Down);
    QTest::keyClick(picker->grid(), Qt::Key_Return);
}

// The line editor: the quantity typed over the proposed one, Ctrl+Enter.
void EnterQuantity(QWidget* w, const char* quantity)
{
    auto* editor = As<Tfrm_Tetel>(w);
    editor->quantityEdit()->selectAll();
    QTest::keyClicks(editor->quantityEdit(), quantity);
    QTest::keyClick(editor->quantityEdit(), Qt::Key_Return, Qt::ControlModifier);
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
    WhenModal("frm_Rendel", [&](QWidget* w) {
        auto* form = As<Tfrm_Rendel>(w);
        WhenModal("frm_CikkszamValaszt", [](QWidget* p1) {
            WhenModal("frm_Tetel", [](QWidget* e1) {
                WhenModal("frm_CikkszamValaszt", [](QWidget* p2) {
                    WhenModal("frm_Tetel", [](QWidget* e2) {
                        WhenModal("frm_CikkszamValaszt",
                                  [](QWidget* p3) { QTest::keyClick(As<Tfrm_CikkszamValaszt>(p3)->grid(), Qt::Key_Escape); });
                        EnterQuantity(e2, "2");
                    });
                    PickByTyping(p2, "margh");
                });
                EnterQuantity(e1, "1");
            });
            PickByTyping(p1, "gul");
        });
        form->action("aUj")->trigger();
        DialogResponder::install(&printing);
        form->action("aNyomtat")->trigger();
    });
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
    WhenModal("frm_FutarValaszt", [](QWidget* w) {
        auto* couriers = As<Tfrm_FutarValaszt>(w);
        QTest::keyClicks(couriers->searchEdit(), "feh");
        QTest::keyClick(couriers->searchEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(HandOverCommand(order, nullptr).reloadOrders);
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
    const std::vector<std::pair<int, double>> taken = {
        {kLiszt, 0.5}, {kMozzarella, 0.3}, {kParadicsom, 0.2}, {kPizzadoboz, 2}};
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

    WhenModal("frm_CikkszamValaszt", [](QWidget* p1) {
        WhenModal("frm_Tetel", [](QWidget* e1) {
            WhenModal("frm_CikkszamValaszt", [](QWidget* p2) {
                WhenModal("frm_Tetel", [](QWidget* e2) {
                    WhenModal("frm_CikkszamValaszt", [](QWidget* p3) {
                        QTest::keyClick(As<Tfrm_CikkszamValaszt>(p3)->searchEdit(), Qt::Key_Escape);
                    });
                    auto* editor = As<Tfrm_Tetel>(e2);
                    QTest::keyClick(editor->quantityEdit(), Qt::Key_Return);
                    QTest::keyClicks(editor->extraCombo(), "sok tejszin");
                    QTest::keyClick(editor->extraCombo(), Qt::Key_Return);
                    // The customer's previous extra is a stop on the way, not a press of OK.
                    ASSERT_TRUE(editor->previousButton()->hasFocus());
                    QTest::keyClick(editor->previousButton(), Qt::Key_Return);
                    ASSERT_TRUE(editor->isVisible());
                    ASSERT_TRUE(editor->okButton()->hasFocus());
                    QTest::keyClick(editor->okButton(), Qt::Key_Return);
                });
                QTest::keyClicks(As<Tfrm_CikkszamValaszt>(p2)->searchEdit(), "som");
                QTest::keyClick(As<Tfrm_CikkszamValaszt>(p2)->searchEdit(), Qt::Key_Return);
            });
            auto* editor = As<Tfrm_Tetel>(e1);
            // The picker's Enter, held a little long, repeats here: it must not move on.
            Repeat(editor->quantityEdit(), Qt::Key_Return);
            Repeat(editor->quantityEdit(), Qt::Key_Return);
            QTest::keyRelease(editor->quantityEdit(), Qt::Key_Return);
            ASSERT_TRUE(editor->quantityEdit()->hasFocus());
            ASSERT_EQ(editor->quantityEdit()->selectedText(), "1");
            QTest::keyClicks(editor->quantityEdit(), "2");
            QTest::keyClick(editor->quantityEdit(), Qt::Key_Return);
            ASSERT_TRUE(editor->extraCombo()->hasFocus());  // "Ár" is no stop
            QTest::keyClick(editor->extraCombo(), Qt::Key_Return);
            ASSERT_TRUE(editor->okButton()->hasFocus());
            QTest::keyClick(editor->okButton(), Qt::Key_Return);
        });
        QTest::keyClicks(As<Tfrm_CikkszamValaszt>(p1)->searchEdit(), "gul");
        QTest::keyPress(As<Tfrm_CikkszamValaszt>(p1)->searchEdit(), Qt::Key_Return);
    });
    QTest::keyClick(form.grid(), Qt::Key_Insert);
    QStringList lines;
    for (const OrderLine& l : LoadOrderLines(form.orderId()))
        lines << QStringLiteral("%1 %2 %3x%4 %5").arg(l.sor).arg(l.cikkszam).arg(l.ar).arg(l.db).arg(l.extra);
    EXPECT_EQ(lines, QStringList({"1 101 1450x2 ", "2 401 1290x1 sok tejszin"}));
    EXPECT_EQ(form.countText(), "2 tétel");
    EXPECT_EQ(form.focusWidget(), form.closeButton());

    // The keyboard is back in the order form, so its shortcuts work: F7 closes and prints.
    // Handed back by the window system a moment later, however busy the machine.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.closeButton()->hasFocus());
    DialogResponder::install(&printing);
    QTest::keyClick(form.closeButton(), Qt::Key_F7);
    EXPECT_TRUE(form.confirmed());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(printing.printouts().empty());
}

}  // namespace
