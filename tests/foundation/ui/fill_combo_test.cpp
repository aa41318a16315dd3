/*
 * Checks that FillCombo replaces a combo box's items with the first column of every row a query
 * returns, optionally headed by a given first item. It also checks that NULLs, dates, floats and
 * booleans come out as the text the rest of the program shows. Each test opens an engine in a
 * temporary folder, creates and fills a table with ExecSql, fills combos from it, and then closes
 * the engine under the same name it opened it with.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/ui/widget_helpers.h"

#include <QTemporaryDir>

TEST(FillComboTest, FirstItemThenFirstColumnOfEveryRow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OpenEngine(dir.path(), "fill-combo", true);
    // The ExecSql and FillCombo calls below run while this object is in scope; it is destroyed
    // only at the end of the test, after CloseEngine.
    UseHelperConnection helpers("fill-combo");
    ExecSql("CREATE TABLE proba (sor INT, nev CHAR(10))");
    ExecSql("INSERT INTO proba (sor, nev) VALUES (1, 'Bableves')");
    // Row 2 has a NULL name and is expected back as an empty item, so a NULL keeps its place in
    // the list instead of being dropped.
    ExecSql("INSERT INTO proba (sor, nev) VALUES (2, NULL)");
    ExecSql("INSERT INTO proba (sor, nev) VALUES (3, 'Gulyás')");

    QComboBox pick;
    // This item must be gone afterwards: the count of 4 is the first item plus three rows, so
    // FillCombo clears the combo before filling it.
    pick.addItem("régi");
    // Worked: "(mind)" goes in at index 0, then the rows in sor order, and the current index lands
    // on the first item.
    FillCombo(&pick, "SELECT nev FROM proba ORDER BY sor", "(mind)");
    ASSERT_EQ(pick.count(), 4);
    EXPECT_EQ(pick.itemText(0), "(mind)");
    EXPECT_EQ(pick.itemText(1), "Bableves");
    EXPECT_EQ(pick.itemText(2), "");
    EXPECT_EQ(pick.itemText(3), "Gulyás");
    EXPECT_EQ(pick.currentIndex(), 0);

    // Without a first item only the rows; an editable combo gets no selection.
    QComboBox editable;
    editable.setEditable(true);
    // With no first item, the combo gets only the three rows.
    FillCombo(&editable, "SELECT nev FROM proba ORDER BY sor");
    EXPECT_EQ(editable.count(), 3);
    EXPECT_EQ(editable.itemText(0), "Bableves");
    // On an editable combo nothing is selected, so the edit text stays empty instead of showing
    // the first row.
    EXPECT_EQ(editable.currentIndex(), -1);
    EXPECT_EQ(editable.currentText(), "");
    CloseEngine("fill-combo");
}

TEST(FillComboTest, ValuesReadAsTheRestOfTheProgramShowsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OpenEngine(dir.path(), "fill-combo-kinds", true);
    UseHelperConnection helpers("fill-combo-kinds");
    ExecSql("CREATE TABLE proba (sor INT, nap DATE, ar FLOAT, kesz BOOLEAN)");
    ExecSql("INSERT INTO proba (sor, nap, ar, kesz) VALUES (1, '12/24/2024', 2350.5, 'T')");
    // Row 2 is NULL in every column, so each case expects an empty second item.
    ExecSql("INSERT INTO proba (sor, nap, ar, kesz) VALUES (2, NULL, NULL, NULL)");

    // Each case is a column and its item texts in sor order: a date in the year-first dotted form,
    // 2350.5 with a decimal comma, and 'T' as "True".
    const struct {
        const char* column;
        QStringList items;
    } cases[] = {
        {"nap", {"2024. 12. 24.", ""}},
        {"ar", {"2350,5", ""}},
        {"kesz", {"True", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        QComboBox pick;
        // The column name is spliced into the SQL with arg; only the fixed names from the cases
        // reach it.
        FillCombo(&pick, QString("SELECT %1 FROM proba ORDER BY sor").arg(c.column));
        QStringList items;
        for (int i = 0; i < pick.count(); ++i)
            items << pick.itemText(i);
        EXPECT_EQ(items, c.items);
    }
    CloseEngine("fill-combo-kinds");
}
