/*
 * Drives the cash windows through their actions. A ModalScript answers the modal windows, and a
 * ScriptedResponder answers message and preview dialogs. Tfrm_Kassza lists one period's entries.
 * Its new-income and new-expense actions open the type list Tfrm_KasszaTipusok in picking mode and
 * then the entry editor frm_KasszaTetel, each handled by the handler registered under that
 * window's name. Tfrm_KasszaTipusok opened on its own is the type register, whose edit and delete
 * actions depend on the administrator flag Beall.sa. Handlers and dialog answers are set up before
 * the action that opens the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "cash/tfrm_kassza.h"
#include "cash/tfrm_kasszatipusok.h"
#include "cash_fixture.h"
#include "foundation/ui/list_rows_model.h"
#include "support/find_child.h"
#include "support/modal_script.h"
#include "support/scripted_responder.h"

namespace {

class CashWindowsTest : public CashFolderTest {
protected:
    void SetUp() override
    {
        CashFolderTest::SetUp();
        // Every test starts with the administrator right on; the register test turns it off
        // part-way through.
        Beall.sa = true;
    }
};

// Reads the type names of a list window's rows in the order the rows hold them.
QStringList Names(ListWindow* list)
{
    QStringList names;
    for (int r = 0; r < list->rows()->rowCount(); ++r)
        names << FieldText(list->rows()->value(r, QStringLiteral("kasszatip_nev")));
    return names;
}

// Picks the type by name in the picking list and types the amount into the entry editor.
void NewEntry(ModalScript& windows, const QString& type, const char* amountField, const char* amount, const char* closedField)
{
    windows.on(QStringLiteral("frm_KasszaTipusok"), [type](QWidget* w) {
        auto* list = static_cast<Tfrm_KasszaTipusok*>(w);
        // Typing the first three letters narrows the list; the chosen row must then be the wanted
        // type before it is accepted.
        list->searchEdit()->setText(type.left(3));
        EXPECT_EQ(FieldText(list->chosenValue(QStringLiteral("kasszatip_nev"))), type);
        list->action(QStringLiteral("aElfogad"))->trigger();
    });
    // Captures by value because the handler runs later, when the editor opens after NewEntry has
    // returned.
    windows.on(QStringLiteral("frm_KasszaTetel"), [=](QWidget* editor) {
        EXPECT_EQ(Child<QLineEdit>(editor, QStringLiteral("edTipus"))->text(), type);
        // The amount field of the other kind must be disabled, so one entry never carries both an
        // income and an expense.
        EXPECT_FALSE(Child<QLineEdit>(editor, QString::fromLatin1(closedField))->isEnabled());
        Child<QLineEdit>(editor, QString::fromLatin1(amountField))->setText(QString::fromLatin1(amount));
        Child<QLineEdit>(editor, QStringLiteral("edSzoveg"))->setText(QStringLiteral("Kézi tétel"));
        Child<QPushButton>(editor, QStringLiteral("btnOK"))->click();
    });
}

// New income and expense through the type list in picking mode: each lists only its own
// kind, the entry gets today's date and the balance rule's closing amount, an expense is
// pink except in the first column, and cancelling the type list adds nothing.
TEST_F(CashWindowsTest, NewIncomeAndExpenseThroughTheTypeList)
{
    Tfrm_Kassza window(kToday, kToday);
    EXPECT_EQ(Child<QLabel>(&window, QStringLiteral("lblIdoszak"))->text(), "2024.03.15 - 2024.03.15");
    EXPECT_EQ(window.rows()->rowCount(), 0);  // the opening entry is two days old
    EXPECT_EQ(window.positionText(), "0: 0");
    {
        ModalScript windows;
        // Here the picker is cancelled: only income types are offered, and closing the list adds
        // no entry and opens no editor.
        windows.on(QStringLiteral("frm_KasszaTipusok"), [](QWidget* w) {
            auto* list = static_cast<Tfrm_KasszaTipusok*>(w);
            EXPECT_EQ(Names(list), QStringList({"Bevétel forgalomból", "Egyéb bevétel"}));
            ModalScript::Close(w);
        });
        window.action(QStringLiteral("aUjBev"))->trigger();
        // ran() counts the handlers that ran: one when only the picker opened, two when the editor
        // opened as well.
        EXPECT_EQ(windows.ran(), 1);
        EXPECT_EQ(CashRows().size(), 1u);
    }
    {
        ModalScript windows;
        // An income of 10 000 on top of the opening 20 000 closes at 30 000.
        NewEntry(windows, QStringLiteral("Egyéb bevétel"), "edBevetel", "10000", "edKiadas");
        window.action(QStringLiteral("aUjBev"))->trigger();
        EXPECT_EQ(windows.ran(), 2);
    }
    {
        ModalScript windows;
        // An amount typed with a space is accepted: 30 000 - 2 500 = 27 500.
        NewEntry(windows, QStringLiteral("Anyagbeszerzés"), "edKiadas", "2 500", "edBevetel");
        window.action(QStringLiteral("aUjKiadas"))->trigger();
        EXPECT_EQ(windows.ran(), 2);
    }
    ASSERT_EQ(window.rows()->rowCount(), 2);
    // The newest entry becomes the current row.
    EXPECT_EQ(window.currentRow(), 1);
    const QAbstractItemModel* model = window.grid()->model();
    EXPECT_EQ(model->index(0, 2).data().toString(), "Egyéb bevétel");
    EXPECT_EQ(model->index(0, 5).data().toString(), "30 000");
    EXPECT_EQ(model->index(1, 4).data().toString(), "2 500");
    EXPECT_EQ(model->index(1, 5).data().toString(), "27 500");
    EXPECT_EQ(model->index(1, 6).data().toString(), "Kézi tétel");
    // Only expense rows are tinted, and not in the first column; the income row has no background
    // at all.
    EXPECT_FALSE(model->index(0, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 235, 236));
    EXPECT_NE(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 235, 236));
    EXPECT_EQ(CashRows().back().datum, kToday);
}

TEST_F(CashWindowsTest, EntryEditorRefusesLettersAndNegativeAmounts)
{
    Tfrm_Kassza window(kToday, kToday);
    ScriptedResponder dialogs;
    // Two OK answers, one for each refused amount.
    dialogs.ok().ok();
    ModalScript windows;
    windows.on(QStringLiteral("frm_KasszaTipusok"),
               [](QWidget* w) { static_cast<ListWindow*>(w)->action(QStringLiteral("aElfogad"))->trigger(); });
    windows.on(QStringLiteral("frm_KasszaTetel"), [](QWidget* editor) {
        for (const char* bad : {"12a", "-500"}) {
            Child<QLineEdit>(editor, QStringLiteral("edBevetel"))->setText(QString::fromLatin1(bad));
            Child<QPushButton>(editor, QStringLiteral("btnOK"))->click();
            // A refused amount keeps the editor open, and both the letter and the minus sign get
            // the same message.
            EXPECT_TRUE(editor->isVisible()) << bad;
        }
        ModalScript::Close(editor);
    });
    window.action(QStringLiteral("aUjBev"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList({"Nem megfelelő érték.", "Nem megfelelő érték."}));
    // Closing the editor after the refusals adds no entry.
    EXPECT_EQ(CashRows().size(), 1u);
}

// From the main window: both kinds together and no "Elfogad"; the type editor and deletion
// ask for the administrator right again.
TEST_F(CashWindowsTest, TypeListFromTheMainWindowShowsEveryTypeAndChecksTheRight)
{
    // Opened with the expense type current and not for picking: both kinds are listed, with no
    // accept action.
    Tfrm_KasszaTipusok list(kAnyag, false, QString());
    EXPECT_EQ(Names(&list), QStringList({"Anyagbeszerzés", "Bérköltség", "Bevétel forgalomból", "Egyéb bevétel"}));
    EXPECT_EQ(list.action(QStringLiteral("aElfogad")), nullptr);
    EXPECT_EQ(list.currentType(), kAnyag);

    ModalScript windows;
    windows.on(QStringLiteral("frm_KasszaTip"), [](QWidget* editor) {
        Child<QLineEdit>(editor, QStringLiteral("edKasszatipNev"))->setText(QStringLiteral("Borravaló"));
        Child<QPushButton>(editor, QStringLiteral("btnOK"))->click();
    });
    // A new type saved with only a name is an expense (bevet N) and becomes the chosen row.
    list.action(QStringLiteral("aUj"))->trigger();
    EXPECT_EQ(FieldText(list.chosenValue(QStringLiteral("kasszatip_nev"))), "Borravaló");
    EXPECT_EQ(FieldText(list.chosenValue(QStringLiteral("bevet"))), "N");

    // With the right withdrawn, edit and delete each show the same refusal, answered by the two
    // OKs. The list still has its five types.
    Beall.sa = false;
    ScriptedResponder dialogs;
    dialogs.ok().ok();
    list.action(QStringLiteral("aSzerkeszt"))->trigger();
    list.action(QStringLiteral("aTorol"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList({"Nincs jogosultság a művelethez.", "Nincs jogosultság a művelethez."}));
    EXPECT_EQ(Names(&list).size(), 5);
}

TEST_F(CashWindowsTest, PrintGoesToTheAskingOutputWithThePeriodsRows)
{
    // A week-long period includes the opening entry, so one row goes to print.
    Tfrm_Kassza window(kToday.addDays(-7), kToday);
    ASSERT_EQ(window.rows()->rowCount(), 1);
    ScriptedResponder dialogs;
    // The preview dialog is answered false; the check below needs exactly one reportpreview
    // dialog, titled with the report's name and carrying the value 1.
    dialogs.answer(QStringLiteral("reportpreview"), false);
    window.action(QStringLiteral("aNyomtat"))->trigger();
    EXPECT_EQ(dialogs.kinds(), QStringList({"reportpreview"}));
    EXPECT_EQ(dialogs.last().title, "Kasszatörténet");
    EXPECT_EQ(dialogs.last().value.toInt(), 1);
}

}  // namespace
