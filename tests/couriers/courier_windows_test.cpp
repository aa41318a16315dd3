/*
 * Drives the courier windows as an operator would: typing into named line edits, moving focus,
 * clicking buttons and triggering actions. Message boxes and pickers are answered in advance by
 * ScriptedResponder, and modal editors opened by a window are filled in by the callbacks
 * registered with ModalScript, which count how often they ran. Each case then checks the window's
 * rows and grid together with what reached the database through the fixture's Count, QueryInt and
 * CashRows helpers. The cases cover the settlement editor, the settlement window, the courier
 * register and the turnover browser.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "courier_fixture.h"
#include "couriers/courier_register.h"
#include "couriers/courier_settlement.h"
#include "couriers/tfrm_futarelszamol.h"
#include "couriers/tfrm_futarforg.h"
#include "couriers/tfrm_futarok.h"
#include "couriers/tfrm_futarszamol.h"
#include "foundation/ui/list_rows_model.h"
#include "support/find_child.h"
#include "support/modal_script.h"
#include "support/scripted_responder.h"

namespace {

using CourierWindowsTest = CourierFolderTest;

// Finds a line edit by object name inside the window; the name must match the widget's objectName.
QLineEdit* Edit(QWidget* window, const char* name)
{
    return Child<QLineEdit>(window, QString::fromLatin1(name));
}

// Focuses the field before setting its text, so that moving the focus elsewhere later fires the
// field's leave handling; setText alone emits no focus-out.
void Type(QWidget* window, const char* name, const char* text)
{
    QLineEdit* edit = Edit(window, name);
    edit->setFocus();
    edit->setText(QString::fromUtf8(text));
}

// The pay typed field by field; leaving a field, the hand-typed leadando among them, puts the
// computed amount in its place. Letters are refused at OK with nothing written, and a second
// OK settles nothing more.
TEST_F(CourierWindowsTest, SettlementEditorComputesLeadandoOnLeavingAFieldAndSettlesOnce)
{
    // Eleven orders of 5000 and one of 3400: turnover 58 400 on 12 addresses, the same figures as
    // the slip report.
    for (int i = 0; i < 11; ++i)
        addOrder(QStringLiteral("F03"), 5000);
    addOrder(QStringLiteral("F03"), 3400);
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QStringLiteral("Bodnár Gergő"));
    Tfrm_FutarElszamol editor(draft);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(Edit(&editor, "edForgalom")->text(), "58 400");
    EXPECT_EQ(Edit(&editor, "edCimek")->text(), "12");
    // The settlement date shown is the fixture's current day.
    EXPECT_EQ(Edit(&editor, "edDatum")->text(), "2024.03.15");
    EXPECT_TRUE(Edit(&editor, "edForgalom")->isReadOnly());
    // With no pay entered yet the amount to hand in equals the whole turnover.
    EXPECT_EQ(Edit(&editor, "edLeadando")->text(), "58 400");

    // Typing into the fee field only recomputes when focus leaves a field: after the fee and
    // address money are typed, only the fee has been left, so 58 400 - 5 000 = 53 400.
    Type(&editor, "edNapidij", "5000");
    Type(&editor, "edCimpenz", "3 600");
    EXPECT_EQ(Edit(&editor, "edLeadando")->text(), "53 400");
    // Leaving the address-money and call-out fields brings in 3 600 and 1 000: 53 400 - 4 600 = 48
    // 800.
    Type(&editor, "edKiszallas", "1000");
    Type(&editor, "edJegy", "2000");  // vouchers change nothing
    EXPECT_EQ(Edit(&editor, "edLeadando")->text(), "48 800");
    // A hand-typed amount to hand in is overwritten with the computed 48 800 as soon as focus
    // leaves it.
    Type(&editor, "edLeadando", "50000");
    Edit(&editor, "edNapidij")->setFocus();
    EXPECT_EQ(Edit(&editor, "edLeadando")->text(), "48 800");

    {
        // A scoped responder acknowledges the one error message and stops answering when the block
        // ends.
        ScriptedResponder dialogs;
        dialogs.ok();
        // A letter in an amount makes OK fail with a message; the dialog stays open, no settlement
        // row exists and the cash book still holds only its single row.
        Type(&editor, "edCimpenz", "3a00");
        Child<QPushButton>(&editor, "btnOK")->click();
        EXPECT_EQ(dialogs.texts(), QStringList({"Nem megfelelő érték."}));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(Count(QStringLiteral("futarszamol")), 0);
        EXPECT_EQ(CashRows().size(), 1u);
    }
    Type(&editor, "edCimpenz", "3600");
    Edit(&editor, "edNapidij")->setFocus();
    // The second click must not settle again: exactly one settlement row is expected afterwards.
    Child<QPushButton>(&editor, "btnOK")->click();
    Child<QPushButton>(&editor, "btnOK")->click();
    EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    ASSERT_TRUE(editor.outcome().done);
    EXPECT_EQ(Count(QStringLiteral("futarszamol")), 1);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT leadando FROM futarszamol;"), -1), 48800);
    // The settlement adds two cash rows, and the last row's closing balance is checked.
    EXPECT_EQ(CashRows().size(), 3u);
    EXPECT_EQ(CashRows().back().zaro, 68800);
}

TEST_F(CourierWindowsTest, PayAboveTheTurnoverShowsANegativeLeadandoAndIsSaved)
{
    // Pay of 5 000 against a 3 000 turnover gives 3 000 - 5 000 = -2 000, which is shown with its
    // sign and saved as is.
    addOrder(QStringLiteral("F03"), 3000);
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
    Tfrm_FutarElszamol editor(draft);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    Type(&editor, "edNapidij", "5000");
    Edit(&editor, "edJegy")->setFocus();
    EXPECT_EQ(Edit(&editor, "edLeadando")->text(), "-2 000");
    Child<QPushButton>(&editor, "btnOK")->click();
    EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT leadando FROM futarszamol;"), 0), -2000);
}

// "Elszámoltatás": the courier from the picker, the pay in the editor, the slip to the
// preview, the new row in the grid. A cancelled picker does nothing.
TEST_F(CourierWindowsTest, SettlementWindowSettlesTheChosenCourierAndPreviewsTheSlip)
{
    addOrder(QStringLiteral("F03"), 5000);
    addOrder(QStringLiteral("F03"), 2500);
    // The window starts with no settlements for the day.
    Tfrm_FutarSzamol window;
    EXPECT_EQ(Child<QLabel>(&window, "lblDatum")->text(), "2024.03.15");
    EXPECT_EQ(window.rows()->rowCount(), 0);
    {
        ScriptedResponder dialogs;
        // A cancelled courier picker must leave the database untouched.
        dialogs.answer(QStringLiteral("frm_FutarValaszt"), false);
        window.action(QStringLiteral("aElszamol"))->trigger();
        EXPECT_EQ(Count(QStringLiteral("futarszamol")), 0);
    }
    ScriptedResponder dialogs;
    // Second run: the picker returns F03 and the slip preview is dismissed; the two answers are
    // consumed in this order.
    dialogs.answer(QStringLiteral("frm_FutarValaszt"), true, QStringLiteral("F03")).answer(QStringLiteral("reportpreview"), false);
    ModalScript windows;
    // Runs when the settlement editor opens modally: it shows the courier's name and turnover 5
    // 000 + 2 500 = 7 500, takes a 2 000 fee and confirms.
    windows.on(QStringLiteral("frm_FutarElszamol"), [](QWidget* editor) {
        EXPECT_EQ(Edit(editor, "edFutarNev")->text(), "Bodnár Gergő");
        EXPECT_EQ(Edit(editor, "edForgalom")->text(), "7 500");
        Type(editor, "edNapidij", "2000");
        Child<QPushButton>(editor, "btnOK")->click();
    });
    window.action(QStringLiteral("aElszamol"))->trigger();
    EXPECT_EQ(windows.ran(), 1);
    // The picker and then the preview were shown, and the preview carries the slip of settlement
    // number 1.
    EXPECT_EQ(dialogs.kinds(), QStringList({"frm_FutarValaszt", "reportpreview"}));
    EXPECT_EQ(dialogs.last().title, "qrFutarForg3-1");
    ASSERT_EQ(window.rows()->rowCount(), 1);
    // The new settlement becomes the current row; column 8 holds the amount handed in, 7 500 - 2
    // 000 = 5 500.
    EXPECT_EQ(window.currentRow(), 0);
    const QAbstractItemModel* model = window.grid()->model();
    EXPECT_EQ(model->index(0, 1).data().toString(), "Bodnár Gergő");
    EXPECT_EQ(model->index(0, 3).data().toString(), "7 500");
    EXPECT_EQ(model->index(0, 8).data().toString(), "5 500");
    // The action stays enabled after a settlement, so the next courier can be settled.
    EXPECT_TRUE(window.action(QStringLiteral("aElszamol"))->isEnabled());
}

// A new courier whose code a deleted one had is refused in the editor, which stays open;
// deleting asks first and the row leaves the list; the "futár?" column is a picture.
TEST_F(CourierWindowsTest, RegisterRefusesAReusedCodeAndDeletesAfterConfirmation)
{
    // The deleted F02 is left out of the list but keeps its code, which the new-courier editor
    // must refuse.
    DeleteCourier(QStringLiteral("F02"));
    Tfrm_Futarok window;
    EXPECT_EQ(window.windowTitle(), "Futárok, alkalmazottak adatai");
    ASSERT_EQ(window.rows()->rowCount(), 3);  // F01, F03, K01
    const QAbstractItemModel* model = window.grid()->model();
    // The "futár?" column has no text; couriers and cashiers are told apart by different icons.
    EXPECT_EQ(model->index(0, 4).data().toString(), "");
    const QIcon courier = model->index(0, 4).data(Qt::DecorationRole).value<QIcon>();
    const QIcon cashier = model->index(2, 4).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(courier.isNull());
    EXPECT_NE(courier.cacheKey(), cashier.cacheKey());

    // Typing in the search box moves the current row to the first match; a string with no match
    // leaves the current row where it was.
    window.searchEdit()->setText(QStringLiteral("k"));
    EXPECT_EQ(window.currentCode(), "K01");
    window.searchEdit()->setText(QStringLiteral("x"));
    EXPECT_EQ(window.currentCode(), "K01");  // a failed search stays put

    ScriptedResponder dialogs;
    dialogs.ok();
    ModalScript windows;
    // The editor starts with the role "Futár". The reused code F02 is refused with a message while
    // the editor stays open with focus on the code field; F05 is then accepted.
    windows.on(QStringLiteral("frm_Futar"), [](QWidget* editor) {
        EXPECT_EQ(Edit(editor, "edBeosztas")->text(), "Futár");
        Type(editor, "edFutar", "F02");
        Type(editor, "edFutarNev", "Második");
        Child<QPushButton>(editor, "btnOK")->click();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(Edit(editor, "edFutar")->hasFocus());
        Type(editor, "edFutar", "F05");
        Child<QPushButton>(editor, "btnOK")->click();
    });
    window.action(QStringLiteral("aUj"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList({"Ez a futár kód már létezik."}));
    // After saving, the list moves to the new courier.
    EXPECT_EQ(window.currentCode(), "F05");
    EXPECT_EQ(ReadCourier(QStringLiteral("F05"))->futar_nev, "Második");

    ScriptedResponder confirm;
    // The first delete is declined and the row count stays 4; the second is confirmed and the row
    // leaves the list.
    confirm.no().yes();
    window.action(QStringLiteral("aTorol"))->trigger();
    EXPECT_EQ(window.rows()->rowCount(), 4);
    window.action(QStringLiteral("aTorol"))->trigger();
    EXPECT_EQ(confirm.texts(), QStringList({"Valóban töröljem a sort?", "Valóban töröljem a sort?"}));
    EXPECT_EQ(window.rows()->rowCount(), 3);
    // The deleted courier can still be read back by its code.
    EXPECT_EQ(FieldText(ReadCourier(QStringLiteral("F05"))->futar), "F05");  // kept, flagged
}

// The browser lists the settlements of the period by the day they were made and the
// delivered orders of the current one; a title click sorts by that column, then by number.
TEST_F(CourierWindowsTest, TurnoverBrowserFollowsTheCurrentSettlement)
{
    addOrder(QStringLiteral("F03"), 5000);
    // This 700 order is settled with F03 and only cancelled afterwards, so the browser must leave
    // it out of the settlement's order list.
    const int cancelled = addOrder(QStringLiteral("F03"), 700);
    SettlementDraft first = DraftSettlement(QStringLiteral("F03"), QString());
    // Hands in the whole turnover with no pay, so only the settlement rows matter.
    ASSERT_TRUE(SettleCourier(first, {0, 0, 0, 0, first.forgalom}).done);
    ExecSql(QStringLiteral("UPDATE rendeles SET storno='I' WHERE rendeles = ") + SqlInt(cancelled) + QStringLiteral(";"));
    SettlementDraft second = DraftSettlement(QStringLiteral("F01"), QString());
    ASSERT_TRUE(SettleCourier(second, {0, 0, 0, 0, second.forgalom}).done);

    Tfrm_FutarForg window(kToday, kToday);
    // Both settlements made today are listed; the first column shows the settlement number
    // zero-padded to five digits.
    ASSERT_EQ(window.rows()->rowCount(), 2);
    EXPECT_EQ(window.grid()->model()->index(0, 0).data().toString(), "00001");
    EXPECT_EQ(window.orders()->rowCount(), 1);  // the cancelled order is not listed
    EXPECT_EQ(window.positionText(), "2: 1");
    // Moving to the second settlement reloads the order list with F01's single order, demo order
    // 1.
    window.setCurrentRow(1);
    EXPECT_EQ(window.orders()->rowCount(), 1);
    EXPECT_EQ(FieldInt(window.orders()->value(0, QStringLiteral("rendeles"))), 1);

    // A click on a column title re-sorts by that column and then by settlement number; the order
    // grid does the same with its own query.
    window.grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(window.sql().contains(QStringLiteral("ORDER BY futar_nev,futarszamol;")));
    EXPECT_EQ(FieldText(window.rows()->value(0, QStringLiteral("futar_nev"))), "Bodnár Gergő");
    window.ordersGrid()->horizontalHeader()->sectionClicked(3);
    EXPECT_TRUE(window.ordersSql().contains(QStringLiteral("ORDER BY ar,futarszamol;")));

    // A period with no settlements leaves both grids empty.
    Tfrm_FutarForg empty(kToday.addDays(1), kToday.addDays(1));
    EXPECT_EQ(empty.rows()->rowCount(), 0);
    EXPECT_EQ(empty.orders()->rowCount(), 0);
}

}  // namespace
