/*
 * Tests for the item picker window, the line editor window and the free functions behind them: the
 * SQL they build, the sort column read from settings, exact-code lookup, narrowing and positioning
 * while typing, keyboard moves, a stale row after a deletion, and the windowless PickItem and
 * EditLine answered by ScriptedResponder. ItemPickerTest adds three items to the demo price list,
 * and LineEditorTest adds orders whose lines carry extras. Type and ShowActive send text key by
 * key and make a window active, so that the focus checks hold.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "entry_fixture.h"
#include "foundation/ui/widget_helpers.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "orders/tfrm_tetel.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"

namespace {

// Each character goes out as its own key click carrying only text, so accented letters reach the
// widget the same way as plain ones.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// hasFocus only reports true in an active window, so every test that checks focus shows its window
// through this first.
void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Besides the demo price list: two more cheeses and one that is not orderable.
class ItemPickerTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // 603 has aktiv 'N': the cases below expect it never listed, yet still found by
        // LookupItem.
        AddItem("601", "Sajtos tál", 2200, "I");
        AddItem("602", "Rántott sajt", 2590, "I");
        AddItem("603", "Sajtkrém", 990, "N");
    }
    // Values go through SqlQuoted; every added item gets printer 1 and vankedv 'I'.
    static void AddItem(const QString& code, const QString& name, int price, const QString& active)
    {
        ExecSql(QString("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv) "
                        "VALUES (%1,%2,'Egyéb',%3,1,'I',%4);")
                    .arg(SqlQuoted(code), SqlQuoted(name))
                    .arg(price)
                    .arg(SqlQuoted(active)));
    }
    // Codes of the rows now listed, in grid order.
    static QStringList Codes(const Tfrm_CikkszamValaszt& picker)
    {
        QStringList codes;
        for (int row = 0; row < picker.rowCount(); ++row)
            codes << picker.item(row)->cikkszam;
        return codes;
    }
    // Empty text when no current row yields an item.
    static QString CurrentCode(const Tfrm_CikkszamValaszt& picker)
    {
        const std::optional<ItemRecord> item = picker.item(picker.currentRow());
        return item ? item->cikkszam : QString();
    }
};

TEST_F(ItemPickerTest, StatementsKeepTheirLinesAndOnlyKnownSortColumns)
{
    // The exact text, line breaks included, is pinned.
    EXPECT_EQ(ItemPickerInitialSql("cikkszam_nev"),
              "SELECT\n cikkszam,cikkszam_nev,tipus,ar,vankedv\nFROM cikkszam\nWHERE (aktiv='I')\nORDER BY "
              "cikkszam_nev;");
    // The search text never appears in the statement; it is bound as :keres.
    EXPECT_EQ(ItemPickerSql("pörkölt'", "ar"),
              "SELECT cikkszam,cikkszam_nev,tipus,ar,vankedv FROM cikkszam\nWHERE (aktiv='I')\n AND (\n"
              "(UPPER(cikkszam) LIKE :keres) OR\n(UPPER(cikkszam_nev) LIKE :keres))\nORDER BY ar;");
    // The pattern is upper-cased, accents included, wrapped in % and keeps the quote, since it is
    // bound and not pasted.
    EXPECT_EQ(ItemSearchPattern("pörkölt'"), "%PÖRKÖLT'%");
    // The sort column comes from the settings file: nothing but a grid column reaches SQL.
    const struct {
        const char* setting;
        const char* column;
    } cases[] = {{"cikkszam_nev", "cikkszam_nev"},         {"TIPUS", "tipus"},     {"ar", "ar"}, {"", "cikkszam"},
                 {"ar; DELETE FROM cikkszam", "cikkszam"}, {"vankedv", "cikkszam"}};
    // The setting is matched without regard to case ("TIPUS" gives tipus); empty text, anything
    // with extra text, and vankedv (selected but not a sort column) all fall back to cikkszam.
    for (const auto& c : cases)
        EXPECT_EQ(ItemSortColumn(c.setting), c.column) << c.setting;

    // With the unsafe setting the window still opens, sorts by the fallback and lists every row.
    Beall.Sorrend = "ar; DELETE FROM cikkszam";
    Tfrm_CikkszamValaszt picker;
    ASSERT_TRUE(picker.open());
    EXPECT_EQ(picker.sortColumn(), "cikkszam");
    EXPECT_EQ(picker.rowCount(), 17);
}

// LookupItem ignores aktiv, so 603 is found; 700, inserted without price or vankedv, reads as 0
// and false; a prefix, empty text or text built as SQL finds nothing.
TEST_F(ItemPickerTest, LookupFindsAnyItemByItsExactCode)
{
    ExecSql("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus) VALUES ('700','Ár nélkül','Egyéb');");
    const struct {
        const char* code;
        bool found;
        int ar;
        bool vankedv;
    } cases[] = {{"603", true, 990, true},  // not orderable
                 {"901", true, 150, false}, {"700", true, 0, false},
                 {"60", false, 0, false},   {"603' OR '1'='1", false, 0, false},
                 {"", false, 0, false}};
    for (const auto& c : cases) {
        const std::optional<ItemRecord> item = LookupItem(c.code);
        ASSERT_EQ(item.has_value(), c.found) << c.code;
        if (item) {
            EXPECT_EQ(item->cikkszam, c.code);
            EXPECT_EQ(item->ar, c.ar);
            EXPECT_EQ(item->vankedv, c.vankedv);
        }
    }
    EXPECT_EQ(LookupItem("901")->cikkszam_nev, "Pizzadoboz");
    EXPECT_EQ(LookupItem("901")->tipus, "Göngyöleg");
}

TEST_F(ItemPickerTest, TypingNarrowsAndPositionsOnTheSortColumn)
{
    // Items whose names carry the typed number, so that a price search lists several.
    AddItem("1199", "Menü 1200 kicsi", 900, "I");
    AddItem("1200", "Menü 1200", 1200, "I");
    AddItem("1201", "Menü 1200 nagy", 1500, "I");
    AddItem("12A0", "Tétel 12a0", 120, "I");
    AddItem("12A1", "Tétel 12a0 kicsi", 100, "I");
    // The list narrows to items whose code or name contains the typed text, in sort order; the
    // current row is the first whose sort column starts with it, or the first row when none does.
    const struct {
        const char* sort;
        const char* typed;
        QStringList listed;
        const char* current;
    } cases[] = {
        {"cikkszam_nev", "sajt", {"203", "602", "601"}, "601"},  // the first name starting with it
        {"cikkszam", "sajt", {"203", "601", "602"}, "203"},  // no code starts with it: first row
        {"cikkszam_nev", "SaJt", {"203", "602", "601"}, "601"},
        {"cikkszam_nev", "újh", {"102"}, "102"},  // capitals of accented letters
        {"cikkszam", "30", {"301", "302", "303"}, "301"},
        {"ar", "1200", {"1199", "1200", "1201"}, "1200"},  // the price equal to the number
        {"ar", "12a0", {"12A1", "12A0"}, "12A0"},  // ParseNumber("12a0") is 120
        {"tipus", "sajtkrém", {}, ""},  // not orderable
    };
    for (const auto& c : cases) {
        Beall.Sorrend = c.sort;
        Tfrm_CikkszamValaszt picker;
        ASSERT_TRUE(picker.open());
        Child<QLineEdit>(&picker, "edKereso")->setText(c.typed);
        EXPECT_EQ(Codes(picker), c.listed) << c.sort << " " << c.typed;
        EXPECT_EQ(CurrentCode(picker), c.current) << c.sort << " " << c.typed;
        // The status gives the count and the 1-based position of the current row; an empty list
        // shows only the count.
        EXPECT_EQ(picker.statusText(), c.listed.isEmpty() ? QString("Tételek száma: 0")
                                                          : RecordPosText(c.listed.size(), c.listed.indexOf(c.current) + 1));
    }
}

TEST_F(ItemPickerTest, OpensOnThePreselectionWithItsPositionInTheStatusBar)
{
    const struct {
        const char* preselect;
        const char* current;
        const char* status;
    } cases[] = {{"401", "401", "17: 10"}, {"", "101", "17: 1"}, {"603", "101", "17: 1"}, {"NINCS", "101", "17: 1"}};
    for (const auto& c : cases) {
        Tfrm_CikkszamValaszt picker;
        ASSERT_TRUE(picker.open(c.preselect));
        EXPECT_EQ(CurrentCode(picker), c.current) << c.preselect;
        EXPECT_EQ(picker.statusText(), c.status) << c.preselect;
    }
}

TEST_F(ItemPickerTest, ATitleClickSortsKeepsTheSearchAndIsRemembered)
{
    Tfrm_CikkszamValaszt picker;
    ASSERT_TRUE(picker.open());
    ShowActive(picker);
    Child<QLineEdit>(&picker, "edKereso")->setText("sajt");
    QHeaderView* header = Child<QTableView>(&picker, "grdTetelek")->horizontalHeader();
    // The click lands 4 pixels into header section 3, the ar column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(3) + 4, 4));

    EXPECT_EQ(picker.sortColumn(), "ar");
    // The new order is stored in Beall.Sorrend, which is what makes the next picker open sorted
    // the same way.
    EXPECT_EQ(Beall.Sorrend, "ar");
    EXPECT_TRUE(picker.sql().endsWith("\nORDER BY ar;"));
    // The "sajt" filter survives the re-sort; 203 is now last as the dearest of the three.
    EXPECT_EQ(Codes(picker), QStringList({"601", "602", "203"}));
    // Focus goes back to the search field, so typing can go on after the click.
    EXPECT_TRUE(Child<QLineEdit>(&picker, "edKereso")->hasFocus());
    auto* delegate = qobject_cast<SortColumnDelegate*>(Child<QTableView>(&picker, "grdTetelek")->itemDelegate());
    ASSERT_TRUE(delegate);
    // The grid's delegate is told the sort column's index too.
    EXPECT_EQ(delegate->sortColumn(), 3);

    // The next picker of the run opens in that order.
    Tfrm_CikkszamValaszt next;
    ASSERT_TRUE(next.open());
    EXPECT_EQ(next.sortColumn(), "ar");
    EXPECT_EQ(CurrentCode(next), "902");  // the cheapest, 120
}

TEST_F(ItemPickerTest, KeysMoveBetweenSearchAndGridAndChoose)
{
    Tfrm_CikkszamValaszt picker;
    ASSERT_TRUE(picker.open());
    ShowActive(picker);
    Child<QLineEdit>(&picker, "edKereso")->setText("leves");
    ASSERT_TRUE(Child<QLineEdit>(&picker, "edKereso")->hasFocus());
    // Down in the search field hands focus to the grid and leaves the text as it was.
    QTest::keyClick(Child<QLineEdit>(&picker, "edKereso"), Qt::Key_Down);
    EXPECT_TRUE(Child<QTableView>(&picker, "grdTetelek")->hasFocus());
    EXPECT_EQ(Child<QLineEdit>(&picker, "edKereso")->text(), "leves");

    // A letter or digit typed into the grid starts a new search with that character alone.
    const struct {
        QString typed;
        QString search;
    } keys[] = {{"K", "k"}, {"4", "4"}, {"Ő", "ő"}, {"á", "á"}};
    // Each character replaces the whole search with its lower-case form, sends focus back to the
    // field and puts the cursor after it.
    for (const auto& k : keys) {
        Child<QTableView>(&picker, "grdTetelek")->setFocus();
        Type(Child<QTableView>(&picker, "grdTetelek"), k.typed);
        EXPECT_EQ(Child<QLineEdit>(&picker, "edKereso")->text(), k.search);
        EXPECT_TRUE(Child<QLineEdit>(&picker, "edKereso")->hasFocus());
        EXPECT_EQ(Child<QLineEdit>(&picker, "edKereso")->cursorPosition(), 1);
    }
    Child<QTableView>(&picker, "grdTetelek")->setFocus();
    // "%" is neither a letter nor a digit, so the search keeps the previous "á".
    Type(Child<QTableView>(&picker, "grdTetelek"), "%");
    EXPECT_EQ(Child<QLineEdit>(&picker, "edKereso")->text(), "á");

    Child<QLineEdit>(&picker, "edKereso")->setText("somlói");
    // Return in the search field chooses the current row, here the only match, 401.
    QTest::keyClick(Child<QLineEdit>(&picker, "edKereso"), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_TRUE(picker.chosen());
    EXPECT_EQ(picker.chosen()->cikkszam, "401");
    EXPECT_EQ(picker.chosen()->ar, 1290);
    EXPECT_TRUE(picker.chosen()->vankedv);

    Tfrm_CikkszamValaszt empty;
    ASSERT_TRUE(empty.open());
    ShowActive(empty);
    Child<QLineEdit>(&empty, "edKereso")->setText("nincs ilyen");
    QTest::keyClick(Child<QLineEdit>(&empty, "edKereso"), Qt::Key_Return);  // nothing to choose: stays
    EXPECT_TRUE(empty.isVisible());
    // Escape rejects, and chosen() stays empty.
    QTest::keyClick(Child<QLineEdit>(&empty, "edKereso"), Qt::Key_Escape);
    EXPECT_FALSE(empty.isVisible());
    EXPECT_EQ(empty.result(), QDialog::Rejected);
    EXPECT_FALSE(empty.chosen());
}

TEST_F(ItemPickerTest, AnItemDeletedMeanwhileIsNotChosen)
{
    Tfrm_CikkszamValaszt picker;
    ASSERT_TRUE(picker.open("401"));
    ShowActive(picker);
    // Both changes happen behind the open picker, after its rows were loaded.
    ExecSql("UPDATE cikkszam SET ar=1390 WHERE cikkszam='402';");
    ExecSql("DELETE FROM cikkszam WHERE cikkszam='401';");
    // Choosing checks the row against the table again: the deleted 401 is refused, the window
    // stays, and the list reloads without it, 16 rows.
    Child<QAction>(&picker, "aKivalaszt")->trigger();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.chosen());
    EXPECT_EQ(picker.rowCount(), 16);
    EXPECT_FALSE(Codes(picker).contains("401"));

    // The price is taken as it stands now.
    Child<QLineEdit>(&picker, "edKereso")->setText("402");
    Child<QAction>(&picker, "aKivalaszt")->trigger();
    ASSERT_TRUE(picker.chosen());
    EXPECT_EQ(picker.chosen()->ar, 1390);
}

// The responder answers the three pickers in order: a cancel, then 201, then an unknown code.
TEST_F(ItemPickerTest, PickItemWithoutWindowAndItsCancel)
{
    ScriptedResponder dialogs;
    dialogs.answer("frm_CikkszamValaszt", false)
        .answer("frm_CikkszamValaszt", true, "201")
        .answer("frm_CikkszamValaszt", true, "NINCS");
    ItemRecord item{"x", "y", "z", 77, true};
    // A cancel clears the texts and vankedv but leaves ar at 77.
    EXPECT_FALSE(PickItem("901", &item));
    EXPECT_EQ(item, (ItemRecord{"", "", "", 77, false}));
    // The preselection reaches the dialog as its value.
    EXPECT_EQ(dialogs.last().value.toString(), "901");
    EXPECT_TRUE(PickItem("", &item));
    EXPECT_EQ(item, (ItemRecord{"201", "Margherita pizza 32 cm", "Pizza", 2490, true}));
    // A code that no longer looks up to an item counts as a failure.
    EXPECT_FALSE(PickItem("", &item));
}

// ---- line editor ------------------------------------------------------------------------

class LineEditorTest : public ItemPickerTest {
protected:
    // Customer 2 gets two extras of item 201 at the discounted 2241, and customer 1 gets "zzz".
    void SetUp() override
    {
        ItemPickerTest::SetUp();
        // Extras of item 201: two of Nagy Éva's, one of Kovács János's.
        const int eva = CreateOrder(2);
        AddItemLine(eva, *LookupItem("201"), 2241, 1, "extra sajt");
        AddItemLine(eva, *LookupItem("201"), 2241, 1, "csípős");
        const int janos = CreateOrder(1);
        AddItemLine(janos, *LookupItem("201"), 2490, 1, "zzz");
    }
};

TEST_F(LineEditorTest, OffersEveryExtraOfTheItemAndTheCustomersGreatest)
{
    Tfrm_Tetel editor;
    ASSERT_TRUE(editor.open(2, "201", 1, 2241, "Margherita pizza 32 cm"));
    EXPECT_EQ(editor.windowTitle(), "Tétel megadás");
    EXPECT_EQ(Child<QLabel>(&editor, "lblTetel")->text(), "  Margherita pizza 32 cm");
    EXPECT_EQ(Child<QLineEdit>(&editor, "edMennyiseg")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(&editor, "edAr")->text(), "2 241");
    EXPECT_TRUE(Child<QLineEdit>(&editor, "edAr")->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>(&editor, "edAr")->focusPolicy(), Qt::NoFocus);
    QStringList extras;
    for (int i = 0; i < Child<QComboBox>(&editor, "cbExtra")->count(); ++i)
        extras << Child<QComboBox>(&editor, "cbExtra")->itemText(i);
    // The combo starts with an empty entry, then each extra of item 201 from any customer, sorted.
    EXPECT_EQ(extras, QStringList({"", "csípős", "extra sajt", "zzz"}));  // the demo's line has none
    EXPECT_EQ(Child<QComboBox>(&editor, "cbExtra")->currentText(), "");
    // The previous extra is customer 2's greatest in text order: "extra sajt" sorts after
    // "csípős".
    EXPECT_EQ(editor.previousExtra(), "extra sajt");

    ShowActive(editor);
    EXPECT_TRUE(Child<QLineEdit>(&editor, "edMennyiseg")->hasFocus());
    EXPECT_EQ(Child<QLineEdit>(&editor, "edMennyiseg")->selectedText(), "1");
    EXPECT_TRUE(Child<QPushButton>(&editor, "btnLegutobb")->isVisible());
    EXPECT_EQ(Child<QPushButton>(&editor, "btnLegutobb")->text(), "extra sajt");
    // The button copies its text into the combo.
    QTest::mouseClick(Child<QPushButton>(&editor, "btnLegutobb"), Qt::LeftButton);
    EXPECT_EQ(Child<QComboBox>(&editor, "cbExtra")->currentText(), "extra sajt");

    // A customer who never ordered the item gets no button.
    Tfrm_Tetel other;
    // Customer 5 has no line of item 201, and the quantity field takes the 3 given to open.
    ASSERT_TRUE(other.open(5, "201", 3, 2490, "Margherita pizza 32 cm"));
    ShowActive(other);
    EXPECT_FALSE(Child<QPushButton>(&other, "btnLegutobb")->isVisible());
    EXPECT_EQ(Child<QLineEdit>(&other, "edMennyiseg")->text(), "3");
}

TEST_F(LineEditorTest, QuantityMustBeAWholeNumber)
{
    const struct {
        const char* typed;
        bool accepted;
        int quantity;
    } cases[] = {{"2", true, 2},
                 {"0", true, 0},
                 {"-3", true, -3},
                 {"+4", true, 4},
                 {"", false, 0},
                 {"abc", false, 0},
                 {"1,5", false, 0},
                 {"2 ", false, 0},
                 {"-", false, 0},
                 {"99999999999", false, 0},
                 {"2147483647", true, 2147483647}};
    for (const auto& c : cases) {
        ScriptedResponder dialogs;
        if (!c.accepted)
            dialogs.ok();
        Tfrm_Tetel editor;
        ASSERT_TRUE(editor.open(2, "201", 1, 2241, "Margherita pizza 32 cm"));
        ShowActive(editor);
        Child<QLineEdit>(&editor, "edMennyiseg")->setText(c.typed);
        Child<QComboBox>(&editor, "cbExtra")->setEditText("hagyma nélkül");
        Child<QComboBox>(&editor, "cbExtra")->setFocus();
        // Ctrl+Return accepts even with focus in the combo.
        QTest::keyClick(Child<QComboBox>(&editor, "cbExtra"), Qt::Key_Return, Qt::ControlModifier);
        if (c.accepted) {
            EXPECT_EQ(editor.result(), QDialog::Accepted) << c.typed;
            EXPECT_EQ(editor.quantity(), c.quantity);
            EXPECT_EQ(editor.extra(), "hagyma nélkül");
            EXPECT_TRUE(dialogs.asked().empty());
        } else {
            EXPECT_TRUE(editor.isVisible()) << c.typed;
            EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
            EXPECT_EQ(dialogs.last().text, "Érvénytelen érték megadás");
            EXPECT_TRUE(Child<QLineEdit>(&editor, "edMennyiseg")->hasFocus());
            // After the error the field is focused with all of its text selected.
            EXPECT_EQ(Child<QLineEdit>(&editor, "edMennyiseg")->selectedText(), QString(c.typed));
        }
    }
}

TEST_F(LineEditorTest, EditLineWithoutWindow)
{
    ScriptedResponder dialogs;
    // The first answer sets db 2 and the extra; the second is a cancel.
    dialogs.answer("frm_Tetel", true, LineAnswer(2, "csípős")).answer("frm_Tetel", false);
    int db = 1;
    QString extra;
    EXPECT_TRUE(EditLine(2, "201", &db, 2241, "Margherita pizza 32 cm", &extra));
    EXPECT_EQ(db, 2);
    EXPECT_EQ(extra, "csípős");
    // The request carries the item name, the extras list and, in its value map, the previous extra
    // and the price.
    const DialogRequest& asked = dialogs.asked().front();
    EXPECT_EQ(asked.text, "Margherita pizza 32 cm");
    EXPECT_EQ(asked.items, QStringList({"", "csípős", "extra sajt", "zzz"}));
    EXPECT_EQ(asked.value.toMap().value("legutobb").toString(), "extra sajt");
    EXPECT_EQ(asked.value.toMap().value("ar").toInt(), 2241);
    // A cancel leaves db and extra as the last accepted edit set them.
    EXPECT_FALSE(EditLine(1, "101", &db, 1450, "Gulyásleves", &extra));
    EXPECT_EQ(db, 2);
    EXPECT_EQ(extra, "csípős");
}

}  // namespace
