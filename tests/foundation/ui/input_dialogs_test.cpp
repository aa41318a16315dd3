/*
 * Drives the number, choice, period and date input dialogs, and the InputNumber, InputChoice,
 * InputPeriod and InputDate calls that wrap them. The dialogs are either built directly and fed
 * keys with QTest, or reached through the wrappers. When reached through a wrapper, a ModalScript
 * runs a handler on the real window found by its object name, or a ScriptedResponder answers in
 * place of the window and records each request's kind, title, text and items. Answers are scripted
 * before the call that asks for them and are used in order. The tests share UiTest, so each one
 * starts with an empty settings folder.
 */
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/tfrm_datumbe.h"
#include "foundation/ui/tfrm_idoszak.h"
#include "foundation/ui/tfrm_inp.h"
#include "foundation/ui/tfrm_radio.h"
#include "support/find_child.h"
#include "support/modal_script.h"
#include "support/scripted_responder.h"
#include "ui_fixture.h"

namespace {
// Types text the way a keyboard would, accented characters included.
void Type(QWidget* widget, const QString& text)
{
    // Each character goes out as its own key event with Key_unknown and the character as text, so
    // characters with no Qt key constant, such as é, still arrive as typed text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
}  // namespace

using InputDialogsTest = UiTest;

TEST_F(InputDialogsTest, NumberDialogTakesOnlyNumbersWrittenWithTheDecimalComma)
{
    // A case gives the typed text, whether Enter accepts it, and the value expected when it does.
    struct Case {
        const char* typed;
        bool accepted;
        double value;
    } cases[] = {
        {"-3", true, -3}, {"2,5", true, 2.5},  {"", false, 0},
        {"-", false, 0},  {"1,2,3", false, 0}, {"2.5", true, 25},  // the point cannot be typed at all
    };
    // The rejected entries are an empty edit, a lone minus and two commas. Each must keep the
    // dialog open with the start value 7 and raise exactly one error box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedResponder dialogs;
        // A rejected entry raises one error box, so exactly one OK is scripted for it. Accepted
        // entries script nothing, and that branch checks that nothing was asked.
        if (!c.accepted)
            dialogs.ok();
        // 7 is the start value; value() must still return it after a rejected entry.
        Tfrm_Inp dialog("Mennyiség", "Add meg a mennyiséget!", 7);
        dialog.show();
        // The edit opens holding the start value's text, so it is cleared before typing.
        Child<QLineEdit>(&dialog, "edtErtek")->clear();
        QTest::keyClicks(Child<QLineEdit>(&dialog, "edtErtek"), c.typed);
        QTest::keyClick(Child<QLineEdit>(&dialog, "edtErtek"), Qt::Key_Return);
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_DOUBLE_EQ(dialog.value(), c.value);
            EXPECT_TRUE(dialogs.asked().empty());
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_DOUBLE_EQ(dialog.value(), 7);
            EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
            EXPECT_EQ(dialogs.last().text, "Nem megfelelő érték.");
        }
    }
}

TEST_F(InputDialogsTest, NumberDialogSwallowsOtherCharactersAndBackspace)
{
    Tfrm_Inp dialog("Ár", "Add meg az árat!", 2.5);
    // The start value is written with a decimal comma. NumberText drops a zero fraction and does
    // not group thousands: 1234567.25 becomes "1234567,25".
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtErtek")->text(), "2,5");
    EXPECT_EQ(Tfrm_Inp::NumberText(2), "2");
    EXPECT_EQ(Tfrm_Inp::NumberText(1234567.25), "1234567,25");
    dialog.show();
    Child<QLineEdit>(&dialog, "edtErtek")->clear();
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edtErtek"), "1a2 b");
    Type(Child<QLineEdit>(&dialog, "edtErtek"), "é");
    QTest::keyClick(Child<QLineEdit>(&dialog, "edtErtek"), Qt::Key_Backspace);
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edtErtek"), ",5-");
    // Worked: "1a2 b" leaves "12", and "é" is swallowed. Backspace is swallowed too, so the "2"
    // stays. ",5-" is then appended, giving "12,5-"; the minus is let through while typing.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtErtek")->text(), "12,5-");
    // Delete still works.
    Child<QLineEdit>(&dialog, "edtErtek")->setCursorPosition(0);
    // Delete at position 0 removes the "1", unlike the Backspace above.
    QTest::keyClick(Child<QLineEdit>(&dialog, "edtErtek"), Qt::Key_Delete);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtErtek")->text(), "2,5-");
}

TEST_F(InputDialogsTest, InputNumberShowsTheRealDialogAndCancelKeepsTheValue)
{
    double value = 3;
    // The handler registered under "frm_Inp" acts on the dialog that InputNumber opens; ran()
    // counts the handlers that have run.
    ModalScript windows;
    windows.on("frm_Inp", [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Kedvezmény");
        QLineEdit* edit = Child<QLineEdit>(dialog, "edtErtek");
        // Selecting everything first makes the typing replace the start value's text instead of
        // appending to it.
        edit->selectAll();
        QTest::keyClicks(edit, "12,75");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(InputNumber("Kedvezmény", "Add meg a kedvezményt!", &value));
    EXPECT_DOUBLE_EQ(value, 12.75);

    // The second run types 9 and then presses Escape, so InputNumber returns false and value keeps
    // the 12.75 from the first run.
    windows.on("frm_Inp", [](QWidget* dialog) {
        QTest::keyClicks(Child<QLineEdit>(dialog, "edtErtek"), "9");
        QTest::keyClick(Child<QLineEdit>(dialog, "edtErtek"), Qt::Key_Escape);
    });
    EXPECT_FALSE(InputNumber("Kedvezmény", "Add meg a kedvezményt!", &value));
    EXPECT_DOUBLE_EQ(value, 12.75);
    EXPECT_EQ(windows.ran(), 2);
}

TEST_F(InputDialogsTest, ChoiceItemsSkipEmptyPiecesWithinTheFirstTwenty)
{
    // Empty pieces are dropped: "Star,,Samsung" gives two items.
    EXPECT_EQ(Tfrm_Radio::SplitItems("Star,,Samsung"), QStringList({"Star", "Samsung"}));
    QStringList pieces;
    // Worked: there are 25 pieces, with p3 empty. Only the first twenty pieces are read, and one
    // of them is empty, so 19 items remain, ending at "p20".
    for (int i = 1; i <= 25; ++i)
        pieces << (i == 3 ? QString() : QString("p%1").arg(i));
    const QStringList items = Tfrm_Radio::SplitItems(pieces.join(','));
    EXPECT_EQ(items.size(), 19);
    EXPECT_EQ(items.last(), "p20");
}

TEST_F(InputDialogsTest, ChoiceDialogReturnsTheIndexAmongNonEmptyPieces)
{
    // The first argument is the starting index; 0 checks the first button.
    Tfrm_Radio dialog(0, Tfrm_Radio::SplitItems("Star,,Samsung"), "Nyomtató gyártmány");
    EXPECT_EQ(dialog.windowTitle(), "Nyomtató gyártmány");
    EXPECT_EQ(Child<QGroupBox>(&dialog, "rgValaszt")->title(), "Nyomtató gyártmány");
    ASSERT_EQ(dialog.buttons().size(), 2);
    EXPECT_TRUE(dialog.buttons()[0]->isChecked());
    dialog.show();
    // The click lands near the left edge, half way down, so it hits the radio button itself;
    // Return then accepts.
    QTest::mouseClick(dialog.buttons()[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, dialog.buttons()[1]->height() / 2));
    QTest::keyClick(dialog.buttons()[1], Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The index counts non-empty pieces only: "Samsung" is the third raw piece but index 1.
    EXPECT_EQ(dialog.selectedIndex(), 1);
    EXPECT_EQ(dialog.selectedText(), "Samsung");

    // A start outside the list selects nothing; OK then gives -1.
    Tfrm_Radio none(5, {"LPT1", "LPT2"}, "Port választás");
    none.show();
    Child<QPushButton>(&none, "btnOK")->click();
    EXPECT_EQ(none.selectedIndex(), -1);
}

TEST_F(InputDialogsTest, ShortChoiceListsMakeTheDialog32PixelsLower)
{
    Tfrm_Radio three(0, {"a", "b", "c"}, "Kódlap");
    Tfrm_Radio four(0, {"a", "b", "c", "d"}, "Kódlap");
    // Four items must be exactly 32 pixels taller than three in the size hint.
    EXPECT_EQ(four.sizeHint().height() - three.sizeHint().height(), 32);
}

TEST_F(InputDialogsTest, InputChoiceAsksTheResponderWithTheSplitItems)
{
    ScriptedResponder dialogs;
    // The answers are used in order: the first InputChoice gets OK with index 1, and the second
    // gets Cancel.
    dialogs.ok(1).cancel();
    QString text = "régi";
    // Worked: index 1 among the split items "Star" and "Samsung" returns 1 and writes "Samsung"
    // into text.
    EXPECT_EQ(InputChoice(0, "Star,,Samsung", "Nyomtató gyártmány", &text), 1);
    EXPECT_EQ(text, "Samsung");
    EXPECT_EQ(dialogs.last().kind, "choice");
    EXPECT_EQ(dialogs.last().items, QStringList({"Star", "Samsung"}));
    // Cancel returns -1 and leaves text as the previous call set it.
    EXPECT_EQ(InputChoice(0, "Star,Samsung", "Nyomtató gyártmány", &text), -1);
    EXPECT_EQ(text, "Samsung");
}

TEST_F(InputDialogsTest, PeriodButtonsFillBothPickersFromToday)
{
    // The enumerators index the buttons array in the loop, so their order must match the order of
    // those names.
    enum Button { Week, Month, LastMonth, Year };
    struct Case {
        QDate today;
        Button button;
        QDate from, to;
    } cases[] = {
        // Sunday: the Monday six days earlier.
        {QDate(2024, 1, 7), Week, QDate(2024, 1, 1), QDate(2024, 1, 7)},
        // 1 January 2021 is a Friday: the week starts in the previous year.
        {QDate(2021, 1, 1), Week, QDate(2020, 12, 28), QDate(2021, 1, 3)},
        {QDate(2024, 2, 15), Month, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2024, 3, 31), LastMonth, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2024, 1, 10), LastMonth, QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {QDate(2023, 6, 30), Year, QDate(2023, 1, 1), QDate(2023, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " button " + std::to_string(c.button));
        // Today is fixed at noon through Clock, so the expected dates do not depend on the real
        // date.
        Clock::Set(QDateTime(c.today, QTime(12, 0)));
        // The starting dates lie in 2000, so a passing case shows that the button overwrote both
        // pickers.
        Tfrm_Idoszak dialog(QDate(2000, 1, 1), QDate(2000, 1, 2));
        dialog.show();
        const char* buttons[] = {"btnEzAHet", "btnEzAHonap", "btnMultHonap", "btnIden"};
        QTest::mouseClick(Child<QPushButton>(&dialog, buttons[c.button]), Qt::LeftButton);
        EXPECT_EQ(dialog.from(), c.from);
        EXPECT_EQ(dialog.to(), c.to);
    }
}

TEST_F(InputDialogsTest, PeriodEnterWalksFieldsCtrlEnterAcceptsWithoutChecking)
{
    // The from-date is after the to-date on purpose.
    Tfrm_Idoszak dialog(QDate(2024, 5, 10), QDate(2024, 5, 1));
    EXPECT_EQ(dialog.windowTitle(), "Időszak megadása");
    dialog.show();
    // The window is made active so focus moves and keys are handled as in real use.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Child<QDateEdit>(&dialog, "dtpTol")->setFocus();
    // Enter on the from-picker moves focus to the to-picker instead of closing the dialog.
    QTest::keyClick(Child<QDateEdit>(&dialog, "dtpTol"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Child<QDateEdit>(&dialog, "dtpIg")->hasFocus());
    // Ctrl+Enter accepts at once, without checking the order of the two dates.
    QTest::keyClick(Child<QDateEdit>(&dialog, "dtpIg"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A from-date after the to-date comes back as it is.
    EXPECT_EQ(dialog.from(), QDate(2024, 5, 10));
    EXPECT_EQ(dialog.to(), QDate(2024, 5, 1));

    // Enter alone walks past the interval buttons, pressing none of them, to OK.
    Tfrm_Idoszak again(QDate(2024, 5, 1), QDate(2024, 5, 10));
    again.show();
    QApplication::setActiveWindow(&again);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    Child<QDateEdit>(&again, "dtpIg")->setFocus();
    // At most eight presses, stopping as soon as the dialog closes; the bound keeps the loop
    // finite if Enter never reaches OK.
    for (int i = 0; i < 8 && again.isVisible(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.from(), QDate(2024, 5, 1));
    EXPECT_EQ(again.to(), QDate(2024, 5, 10));
}

TEST_F(InputDialogsTest, DateAndPeriodCaptionsAndResponder)
{
    EXPECT_EQ(Tfrm_Datumbe(QDate(2024, 1, 31)).windowTitle(), "Dátum megadása");
    EXPECT_EQ(Tfrm_Datumbe(QDate(2024, 1, 31), "Szállítás napja").windowTitle(), "Szállítás napja");

    ScriptedResponder dialogs;
    // The period request gets OK with a two-date list (from, to), the first date request gets
    // Cancel, and the second gets OK with a date.
    dialogs.ok(QVariantList{QDate(2024, 2, 1), QDate(2024, 2, 29)}).cancel().ok(QDate(2024, 3, 15));
    QDate from(2024, 1, 1), to(2024, 1, 31);
    EXPECT_TRUE(InputPeriod(&from, &to));
    EXPECT_EQ(dialogs.last().title, "Időszak megadása");
    EXPECT_EQ(from, QDate(2024, 2, 1));
    EXPECT_EQ(to, QDate(2024, 2, 29));
    QDate date(2024, 1, 31);
    // A cancelled date request leaves the date unchanged.
    EXPECT_FALSE(InputDate(&date));
    EXPECT_EQ(date, QDate(2024, 1, 31));
    EXPECT_TRUE(InputDate(&date, "Szállítás napja"));
    EXPECT_EQ(date, QDate(2024, 3, 15));
    // Kinds are recorded in call order.
    EXPECT_EQ(dialogs.kinds(), QStringList({"period", "date", "date"}));
}
