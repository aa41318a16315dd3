/*
 * Drives the order form Tfrm_Rendel through its actions and keys, with ScriptedResponder answering
 * each dialog the form raises in the scripted order and recording what was asked. Inside "Új
 * tétel" the item picker and the line editor alternate until a pass adds nothing, and printing
 * shows up as text previews whose edge value names the printer profile. After each step the tests
 * read the database back through the fixture: a new order not closed with Lezár leaves no rows, an
 * open form holds its order against every desk, and line edits keep the header total equal to the
 * lines.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include "entry_fixture.h"
#include "foundation/core/services.h"
#include "orders/order_lifecycle.h"
#include "orders/order_lock.h"
#include "orders/tfrm_rendel.h"
#include "printing/printer_profile.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"

namespace {

// Dialog names that the responder matches its scripted answers against.
constexpr const char* kPicker = "frm_CikkszamValaszt";
constexpr const char* kEditor = "frm_Tetel";

// Pending demo order 3 is Nagy Éva's (10 %): 202 with its box 901, and 401. Printer
// profiles 1 to 4 are the fixture's FILE printers, widths 41 to 44.
class OrderFormTest : public EntryFixture {
protected:
    // Passed as the first argument of open(), with -1 as the customer, to edit this stored order.
    static constexpr int kEvasOrder = 3;

    void SetUp() override
    {
        EntryFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(SaveFilePrinters());
        // Cleared so that aTortenet shows nothing unless a test installs its own hook.
        m_services->showCustomerHistory = nullptr;
    }

    // Hook table the form calls out through; tests replace showCustomerHistory on it.
    ScopedServices m_services;

    // The profile each text printout was previewed for, and what it said.
    static QList<int> PrintedProfiles(const ScriptedResponder& dialogs, QStringList* texts = nullptr)
    {
        QList<int> profiles;
        for (const DialogRequest& r : dialogs.asked())
            if (r.kind == "textpreview") {
                // Profiles 1 to 4 have widths 41 to 44, so the edge minus 40 gives the profile: an
                // edge of 43 is profile 3.
                profiles << r.value.toMap().value("edge").toInt() - 40;
                if (texts)
                    *texts << r.text;
            }
        return profiles;
    }
    static void ShowActive(QWidget& window)
    {
        // Key clicks and focus checks reach the form only once it is visible and active; the
        // assert stops the test if activation never arrives.
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(OrderFormTest, NewOrderTakesLinesThenLezarAddsThePromotionAndPrints)
{
    // Promotion from 4000 at 10 % on item 999; with nw2 off and nw3, nw4 on, the receipts are
    // expected on profiles 1, 3 and 4.
    ExecSql(
        "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv) "
        "VALUES ('999','Akció','Akció',0,-1,'N','N');");
    Beall.vanakcio = true;
    Beall.ertektol = 4000;
    Beall.kedvcikkszam = "999";
    Beall.akcszaz = 10;
    Beall.nw2 = false;
    Beall.nw3 = true;
    Beall.nw4 = true;

    Tfrm_Rendel form;
    // A customer with -1 as the order starts a new order, which already takes the day's next
    // serial, 4, shown padded to five digits.
    ASSERT_TRUE(form.open(-1, 2));
    EXPECT_TRUE(form.isNewOrder());
    EXPECT_EQ(form.windowTitle(), "Rendelés");
    EXPECT_EQ(Child<QLabel>(&form, "lblSsz")->text(), "00004");
    EXPECT_EQ(form.countText(), "0 tétel");
    EXPECT_EQ(form.totalText(), "Összesen 0");
    EXPECT_EQ(Child<QDateEdit>(&form, "dtKiadni")->date(), kDay);
    EXPECT_EQ(Child<QTimeEdit>(&form, "tmKiadni")->time(), QTime(12, 0));

    {
        ScriptedResponder dialogs;
        // Answers are used in order: pick 201, accept quantity two with an extra, pick 101, then
        // cancel the editor.
        dialogs.answer(kPicker, true, "201")
            .answer(kEditor, true, LineAnswer(2, "extra sajt"))
            .answer(kPicker, true, "101")
            .answer(kEditor, false);  // a pass that adds nothing ends "Új tétel"
        form.action("aUj")->trigger();
        const auto& asked = dialogs.asked();
        ASSERT_EQ(asked.size(), 4u);
        EXPECT_EQ(asked[0].value.toString(), "");
        EXPECT_EQ(asked[1].value.toMap().value("ar").toInt(), 2241);  // discounted, shown only
        EXPECT_EQ(asked[1].value.toMap().value("db").toInt(), 1);
        EXPECT_EQ(asked[2].value.toString(), "901");  // the box comes next in the picker
    }
    EXPECT_EQ(LineTexts(form.orderId()), QStringList({"1 201 2241x2 extra sajt", "2 901 150x2"}));
    EXPECT_EQ(form.countText(), "2 tétel");
    EXPECT_EQ(form.totalText(), "Összesen 4782");
    // The label groups thousands with a space.
    EXPECT_EQ(Child<QLabel>(&form, "lblAr")->text(), "4 782");
    // The last added line, the box at row 1, stays selected.
    EXPECT_EQ(form.selectedRow(), 1);
    EXPECT_EQ(form.preselection(), "101");  // the editor was cancelled: the picked code stays

    Child<QDateEdit>(&form, "dtKiadni")->setDate(kDay.addDays(1));
    Child<QTimeEdit>(&form, "tmKiadni")->setTime(QTime(9, 30));
    Child<QLineEdit>(&form, "edMegjegyzes")->setText("Kapucsengő nem jó");
    ScriptedResponder printing;
    // Four previews are scripted, each answered false.
    for (int i = 0; i < 4; ++i)
        printing.answer("textpreview", false);
    // Lezár stores the delivery fields, adds the promotion line and prints; the checks below see
    // all three.
    form.action("aNyomtat")->trigger();

    EXPECT_TRUE(form.confirmed());
    QStringList texts;
    // Receipts on 1, 3 and 4; the pizza's kitchen ticket on 2, the box has none.
    EXPECT_EQ(PrintedProfiles(printing, &texts), QList<int>({1, 3, 4, 2}));
    EXPECT_TRUE(texts[0].contains("Vevő   : Nagy Éva"));
    EXPECT_TRUE(texts[0].contains("Akció"));  // the promotion is on the receipt
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_TRUE(texts[3].startsWith("*** Konyha példánya"));
    EXPECT_EQ(LineTexts(form.orderId()).last(), "3 999 -478x1");  // 478.2
    const std::optional<OrderHeader> h = LoadOrderHeader(form.orderId());
    ASSERT_TRUE(h);
    // 4782 − 478 = 4304.
    EXPECT_EQ(h->ar, 4782 - 478);
    EXPECT_EQ(h->dat_kiadni, kDay.addDays(1));
    EXPECT_EQ(h->ido_kiadni, QTime(9, 30));
    EXPECT_EQ(h->megjegyzes, "Kapucsengő nem jó");
}

TEST_F(OrderFormTest, ANewOrderClosedOtherwiseLeavesNoTrace)
{
    const int lines = Count("SELECT COUNT(*) FROM rendeles_sor;");
    // Three ways out of a new order, each run on its own form and order.
    const struct {
        const char* way;
        std::function<void(Tfrm_Rendel&)> close;
    } ways[] = {
        {"Mégsem", [](Tfrm_Rendel& f) { f.action("aMegsem")->trigger(); }},
        {"Esc", [](Tfrm_Rendel& f) { QTest::keyClick(Child<QTableView>(&f, "grdSorok"), Qt::Key_Escape); }},
        {"close box", [](Tfrm_Rendel& f) { f.close(); }},
    };
    int previous = 0;
    for (const auto& w : ways) {
        ScriptedResponder dialogs;  // nothing is printed
        // Pick 201, take one, cancel the next pick: the pizza and its box make two lines.
        dialogs.answer(kPicker, true, "201").answer(kEditor, true, LineAnswer(1)).answer(kPicker, false);
        Tfrm_Rendel form;
        ASSERT_TRUE(form.open(-1, 1));
        ShowActive(form);
        form.action("aUj")->trigger();
        ASSERT_EQ(LineTexts(form.orderId()).size(), 2);
        w.close(form);
        EXPECT_FALSE(form.isVisible()) << w.way;
        EXPECT_FALSE(form.confirmed());
        // Any of the three ways removes the header and every line the form added.
        EXPECT_FALSE(LoadOrderHeader(form.orderId())) << w.way;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM rendeles_sor;"), lines) << w.way;
        // Only its number is used up.
        EXPECT_GT(form.orderId(), previous);
        previous = form.orderId();
    }
    // The removed orders take their serials with them, so the day's highest serial is still the
    // demo's 3.
    EXPECT_EQ(Count("SELECT MAX(ssz) FROM rendeles WHERE datum=" + SqlDate(kDay) + ";"), 3);
}

TEST_F(OrderFormTest, AnOpenFormHoldsItsOrderAgainstEveryDeskUntilItCloses)
{
    {
        Tfrm_Rendel form;
        // Opening an existing order takes its hold for as long as the form is open.
        ASSERT_TRUE(form.open(kEvasOrder, -1));
        // Hand-over, another courier, cancelling: refused, nothing written.
        for (const StepResult& step : {HandOverOrder(kEvasOrder, "F01", false), CancelOrder(kEvasOrder, false)}) {
            EXPECT_EQ(step.outcome, StepOutcome::Refused);
            // The refusal names this desk as the holder, since the form is open here.
            EXPECT_EQ(step.refusal, OrderText::HeldBy(ThisDesk()));
        }
        const std::optional<OrderFlags> flags = ReadOrderFlags(kEvasOrder);
        ASSERT_TRUE(flags);
        EXPECT_FALSE(flags->kiadva);
        EXPECT_FALSE(flags->storno);

        // A second form on the same order does not open; its release is declined.
        ScriptedResponder dialogs;
        // The second form asks once whether to release the hold; answering no makes open() return
        // false.
        dialogs.no();
        Tfrm_Rendel second;
        EXPECT_FALSE(second.open(kEvasOrder, -1));
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts().at(0).startsWith(OrderText::HeldBy(ThisDesk())));

        // A new order is held from the moment it exists.
        Tfrm_Rendel fresh;
        ASSERT_TRUE(fresh.open(-1, 1));
        EXPECT_TRUE(OrderHeldByForm(fresh.orderId()));
        EXPECT_TRUE(HandOverOrder(fresh.orderId(), "F01", false).held);
        // reject() closes the new order's form and drops its hold.
        fresh.reject();
        EXPECT_FALSE(OrderHeldByForm(fresh.orderId()));

        form.reject();
        EXPECT_FALSE(OrderHeldByForm(kEvasOrder));
        // With both forms closed, the hand-over now goes through.
        EXPECT_EQ(HandOverOrder(kEvasOrder, "F01", false).outcome, StepOutcome::Done);
    }
}

TEST_F(OrderFormTest, AChangedOrderKeepsItsLinesAndOffersTheOwnCustomersExtra)
{
    // Nagy Éva's earlier soup with an extra, and a greater one of another customer.
    const int earlier = CreateOrder(2);
    AddItemLine(earlier, *LookupItem("101"), 1305, 1, "forrón");
    const int other = CreateOrder(1);
    AddItemLine(other, *LookupItem("101"), 1450, 1, "zzz");
    // The order's total before the form adds a line.
    const double total = HeaderTotal(kEvasOrder);

    Tfrm_Rendel form;
    // With -1 as the customer, the form takes the customer from the stored header.
    ASSERT_TRUE(form.open(kEvasOrder, -1));
    EXPECT_FALSE(form.isNewOrder());
    EXPECT_EQ(form.header().ugyfel, 2);
    EXPECT_EQ(form.countText(), "3 tétel");
    {
        ScriptedResponder dialogs;
        dialogs.answer(kPicker, true, "101").answer(kEditor, true, LineAnswer(1, "forrón")).answer(kPicker, false);
        form.action("aUj")->trigger();
        // The editor is offered customer 2's own latest extra, not the other customer's "zzz", and
        // 1450 less 10 %, that is 1305.
        const QVariantMap shown = dialogs.asked()[1].value.toMap();
        EXPECT_EQ(shown.value("ugyfel").toInt(), 2);
        EXPECT_EQ(shown.value("legutobb").toString(), "forrón");
        EXPECT_EQ(shown.value("ar").toInt(), 1305);
    }
    ScriptedResponder nothingPrinted;
    // On an existing order Mégsem keeps what was added; the line stays and the total grows by
    // 1305.
    form.action("aMegsem")->trigger();
    EXPECT_EQ(LineTexts(kEvasOrder).size(), 4);
    EXPECT_EQ(LineTexts(kEvasOrder).last(), "4 101 1305x1 forrón");
    EXPECT_EQ(HeaderTotal(kEvasOrder), total + 1305);

    // An order handed to a courier meanwhile is not opened.
    ExecSql(QString("UPDATE rendeles SET kiadva='I', futar='F01' WHERE rendeles=%1;").arg(kEvasOrder));
    ScriptedResponder refused;
    // The refusal is a single message, acknowledged with OK.
    refused.ok();
    Tfrm_Rendel late;
    EXPECT_FALSE(late.open(kEvasOrder, -1));
    EXPECT_EQ(refused.texts(), QStringList({"Ez a tétel már ki lett adva."}));
}

TEST_F(OrderFormTest, SorTorleseAsksAndRenumbers)
{
    Tfrm_Rendel form;
    ASSERT_TRUE(form.open(-1, 1));
    {
        ScriptedResponder none;  // no line: nothing asked
        form.action("aTorol")->trigger();
        for (const char* name : {"aSzerkeszt1", "aSzerkeszt2", "aSzerkeszt3"})
            form.action(name)->trigger();
    }
    {
        ScriptedResponder dialogs;
        for (const char* code : {"101", "502", "401"})
            dialogs.answer(kPicker, true, code).answer(kEditor, true, LineAnswer(1));
        dialogs.answer(kPicker, false);
        form.action("aUj")->trigger();
    }
    // Row 1 is the 502 line.
    form.selectLine(1);
    // "No" deletes nothing but puts the total right again.
    ExecSql(QString("UPDATE rendeles SET ar=1 WHERE rendeles=%1;").arg(form.orderId()));
    {
        ScriptedResponder dialogs;
        dialogs.no();
        form.action("aTorol")->trigger();
        EXPECT_EQ(dialogs.last().text, "Valóban töröljem a sort?");
        EXPECT_EQ(dialogs.last().title, "Megerősítés");
    }
    EXPECT_EQ(LineTexts(form.orderId()).size(), 3);
    // 1450 + 390 + 1290 = 3130 replaces the planted 1.
    EXPECT_EQ(HeaderTotal(form.orderId()), 1450 + 390 + 1290);
    {
        ScriptedResponder dialogs;
        dialogs.yes();
        // Yes deletes row 1, the 502 line; 401 moves up to number 2 and stays selected at row 1.
        form.action("aTorol")->trigger();
    }
    EXPECT_EQ(LineTexts(form.orderId()), QStringList({"1 101 1450x1", "2 401 1290x1"}));
    EXPECT_EQ(form.selectedRow(), 1);
    EXPECT_EQ(form.countText(), "2 tétel");
    EXPECT_EQ(form.totalText(), "Összesen 2740");
}

TEST_F(OrderFormTest, LineEditsStoreWhatIsEnteredAndRefuseWhatCannotBeStored)
{
    Tfrm_Rendel form;
    ASSERT_TRUE(form.open(-1, 1));
    {
        ScriptedResponder dialogs;
        dialogs.answer(kPicker, true, "502").answer(kEditor, true, LineAnswer(1)).answer(kPicker, false);
        form.action("aUj")->trigger();
    }
    const QString sixty = QString("hidegen, szívószállal, citrommal, jéggel, pohárral").leftJustified(60, '.');
    // The cases run in order on the same single line, so each starts from the previous result: the
    // refused 1e12 and the cancelled 7 both leave the quantity 2 that 2.5 produced.
    const struct {
        const char* action;
        const char* kind;
        bool ok;
        QVariant value;
        const char* line;  // the line afterwards
        // The message expected when the entered number cannot be stored; the responder then
        // acknowledges it as well.
        const char* error;
    } cases[] = {
        {"aSzerkeszt1", "number", true, 0.0, "1 502 390x0", nullptr},
        {"aSzerkeszt1", "number", true, -3.0, "1 502 390x-3", nullptr},
        {"aSzerkeszt1", "number", true, 2.5, "1 502 390x2", nullptr},
        {"aSzerkeszt1", "number", true, 1e12, "1 502 390x2", "Érvénytelen érték megadás"},
        {"aSzerkeszt1", "number", false, 7.0, "1 502 390x2", nullptr},
        {"aSzerkeszt3", "number", true, 0.0, "1 502 0x2", nullptr},
        {"aSzerkeszt3", "number", true, -150.0, "1 502 -150x2", nullptr},
        {"aSzerkeszt3", "number", true, -3e9, "1 502 -150x2", "Érvénytelen érték megadás"},
        {"aSzerkeszt2", "text", true, sixty, "", nullptr},
        {"aSzerkeszt2", "text", false, "mégsem", "", nullptr},
    };
    for (const auto& c : cases) {
        const OrderLine before = form.lines().front();
        ScriptedResponder dialogs;
        dialogs.answer(c.kind, c.ok, c.value);
        if (c.error)
            dialogs.answer("error", true);
        form.action(c.action)->trigger();
        const DialogRequest& asked = dialogs.asked().front();
        // Each dialog opens with the line's current value under its own title and prompt.
        if (QString(c.action) == "aSzerkeszt1") {
            EXPECT_EQ(asked.title, "Mennyiség");
            EXPECT_EQ(asked.text, "Add meg a mennyiséget!");
            EXPECT_EQ(asked.value.toDouble(), before.db);
        } else if (QString(c.action) == "aSzerkeszt3") {
            EXPECT_EQ(asked.title, "Ár");
            EXPECT_EQ(asked.text, "Add meg az egységárat!");
            EXPECT_EQ(asked.value.toDouble(), before.ar);
        } else {
            EXPECT_EQ(asked.title, "Extra");
            EXPECT_EQ(asked.text, "Add meg az extrát!");
            EXPECT_EQ(asked.value.toString(), before.extra);
        }
        if (c.error) {
            EXPECT_EQ(dialogs.last().text, c.error);
        }
        // An empty expected line skips the text check, which the extra cases use.
        if (*c.line) {
            EXPECT_EQ(LineTexts(form.orderId()).front(), c.line) << c.action << " " << c.value.toString().toStdString();
        }
        const OrderLine after = form.lines().front();
        // After every edit, accepted, refused or cancelled, the stored and the shown total equal
        // price × quantity of the only line.
        EXPECT_EQ(HeaderTotal(form.orderId()), double(after.ar) * after.db);
        EXPECT_EQ(form.totalText(), QString("Összesen %1").arg(after.ar * after.db));
    }
    // The sixty-character extra was cut to fifty, and the cancelled text edit left it as it was.
    EXPECT_EQ(form.lines().front().extra, sixty.left(50));
}

TEST_F(OrderFormTest, ACustomerBlockedMeanwhileIsNotPrintedButCanBeCancelled)
{
    Tfrm_Rendel form;
    ASSERT_TRUE(form.open(-1, 1));
    {
        ScriptedResponder dialogs;
        dialogs.answer(kPicker, true, "101").answer(kEditor, true, LineAnswer(1)).answer(kPicker, false);
        form.action("aUj")->trigger();
    }
    // The block is set behind the open form, after the line was taken.
    ExecSql("UPDATE ugyfel SET tiltott=1 WHERE ugyfel=1;");
    {
        ScriptedResponder dialogs;
        dialogs.answer("error", true);
        // Lezár on a blocked customer shows only this error.
        form.action("aNyomtat")->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList({"Tiltott ügyfél, rendelés nem kiadható"}));
    }
    EXPECT_FALSE(form.confirmed());
    // The order stays unconfirmed, and Mégsem then removes it like any new order.
    EXPECT_TRUE(LoadOrderHeader(form.orderId()));
    ScriptedResponder none;
    form.action("aMegsem")->trigger();
    EXPECT_FALSE(LoadOrderHeader(form.orderId()));
}

TEST_F(OrderFormTest, TortenetNeedsTheRightToLookBack)
{
    std::vector<std::pair<int, QString>> shown;
    // Records each call instead of opening a window.
    m_services->showCustomerHistory = [&](int ugyfel, const QString& name, QWidget*) { shown.emplace_back(ugyfel, name); };
    Tfrm_Rendel form;
    ASSERT_TRUE(form.open(kEvasOrder, -1));
    // The right is checked when the action fires, so changing it after open() takes effect.
    Beall.forgvisszanez = false;
    {
        ScriptedResponder dialogs;
        dialogs.answer("error", true);
        form.action("aTortenet")->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList({"Nincs jogosultság a művelethez."}));
    }
    EXPECT_TRUE(shown.empty());
    Beall.forgvisszanez = true;
    form.action("aTortenet")->trigger();
    ASSERT_EQ(shown.size(), 1u);
    // The hook receives the order's customer id and name.
    EXPECT_EQ(shown[0], std::make_pair(2, QString("Nagy Éva")));
    ScriptedResponder none;
    form.action("aMegsem")->trigger();
}

TEST_F(OrderFormTest, KeysOfTheForm)
{
    Tfrm_Rendel form;
    ASSERT_TRUE(form.open(-1, 1));
    ShowActive(form);
    EXPECT_GE(form.minimumWidth(), 671);
    const struct {
        const char* action;
        QKeySequence key;
    } keys[] = {{"aUj", Qt::Key_Insert},     {"aTorol", Qt::CTRL | Qt::Key_Delete},
                {"aSzerkeszt1", Qt::Key_F2}, {"aSzerkeszt2", Qt::Key_F3},
                {"aSzerkeszt3", Qt::Key_F4}, {"aTortenet", Qt::Key_F6},
                {"aNyomtat", Qt::Key_F7},    {"aMegsem", Qt::Key_Escape}};
    for (const auto& k : keys)
        EXPECT_EQ(form.action(k.action)->shortcut(), k.key) << k.action;

    // Enter on the grid of an order without lines starts "Új tétel"; afterwards the focus
    // waits on "Lezár".
    {
        ScriptedResponder dialogs;
        dialogs.answer(kPicker, true, "101").answer(kEditor, true, LineAnswer(1)).answer(kPicker, false);
        Child<QTableView>(&form, "grdSorok")->setFocus();
        // Return on an empty grid runs "Új tétel"; pending() of 0 means all three scripted answers
        // were used.
        QTest::keyClick(Child<QTableView>(&form, "grdSorok"), Qt::Key_Return);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_TRUE(Child<QPushButton>(&form, "btnLezar")->hasFocus());
    {
        ScriptedResponder none;  // with a line, Enter on the grid asks nothing
        Child<QTableView>(&form, "grdSorok")->setFocus();
        // With a line present, Return on the grid neither asks anything nor closes the form.
        QTest::keyClick(Child<QTableView>(&form, "grdSorok"), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
    }
    {
        ScriptedResponder dialogs;
        dialogs.answer("number", true, 3.0);
        // F2 on the grid edits the quantity of the selected line.
        QTest::keyClick(Child<QTableView>(&form, "grdSorok"), Qt::Key_F2);
    }
    EXPECT_EQ(LineTexts(form.orderId()), QStringList({"1 101 1450x3"}));
    ScriptedResponder none;
    // Escape closes the new order and removes it from the database.
    QTest::keyClick(Child<QTableView>(&form, "grdSorok"), Qt::Key_Escape);
    EXPECT_FALSE(LoadOrderHeader(form.orderId()));
}

}  // namespace
