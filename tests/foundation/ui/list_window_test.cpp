/*
 * Exercises ListWindow through a minimal subclass that lists table "proba". The subclass declares
 * its columns with width shares and formats, takes search text bound as the :keres parameter, and
 * sorts when a title is clicked. The fixture creates the table with three rows before each test
 * and closes the engine after it. positionText reads "row count: current row", counted from 1, as
 * in "2: 1" after a search that leaves two rows. pick shows the window modally and returns a field
 * of the chosen row, or an invalid QVariant.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/list_window.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/window_base.h"
#include "support/find_child.h"
#include "support/hostile_text.h"
#include "support/modal_script.h"
#include "support/scripted_responder.h"
#include "ui_fixture.h"

namespace {

// Each ListColumn lists a field, a title, a share of the width, and optionally an alignment and a
// display format. A share of 0 leaves the column hidden, as the first test checks for "rejtett".
const std::vector<ListColumn>& Columns()
{
    static const std::vector<ListColumn> columns = {
        {"kod", "kód", 0.2},
        {"nev", "megnevezés", 0.5},
        {"rejtett", "rejtett", 0},
        {"nap", "Dátum", 0.15, Qt::AlignLeft, "yyyy.mm.dd"},
        {"ar", "ár", 0.15, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}

// Builds the SQL the window is expected to run. Only whether the typed text is empty matters; the
// text itself never appears. Worked: an empty text with "kod" gives "...WHERE (kod <> '')\nORDER
// BY kod;". sql() is compared to this string exactly, so line breaks and spaces must match.
QString SearchSql(const QString& typed, const QString& sortField)
{
    QString sql = QStringLiteral("SELECT kod, nev, rejtett, nap, ar FROM proba\nWHERE (kod <> '')");
    if (!typed.isEmpty())
        sql += QStringLiteral(" AND (UPPER(nev) LIKE :keres)");
    return sql + QStringLiteral("\nORDER BY ") + sortField + QLatin1Char(';');
}

// The smallest list a window of the program is: a search box, a caption, a picker.
class Tfrm_Proba : public ListWindow {
public:
    Tfrm_Proba() : ListWindow(QStringLiteral("frm_Proba"), QStringLiteral("grdProba"), nullptr)
    {
        setWindowTitle(QStringLiteral("Próba"));
        addPickerParts(QStringLiteral("edKeres"));
        // The arguments are the first SQL, the builder for later SQL, the mapping from typed text
        // to the :keres value, and the starting sort field. The mapping turns "sajt" into
        // "%SAJT%", matching the UPPER(nev) condition.
        useRows(Columns(), {SearchSql(QString(), QStringLiteral("kod")), SearchSql,
                            [](const QString& typed) { return QLatin1Char('%') + typed.toUpper() + QLatin1Char('%'); },
                            QStringLiteral("kod")});
        // 40 pixels of the grid's width are kept back before the shares are applied; the first
        // test computes the widths the same way.
        setWidthReserve(40);
        resize(600, 300);
        // The rows are loaded here, so the grid already has them before the window is shown.
        reopen();
    }
};

class ListWindowTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The engine name must match the one CloseEngine uses in TearDown.
        OpenEngine(m_dir.path(), "list-window", true);
        m_helpers = std::make_unique<UseHelperConnection>("list-window");
        ExecSql("CREATE TABLE proba (kod CHAR(10), nev CHAR(30), rejtett CHAR(5), nap DATE, ar FLOAT)");
        // Dates are written month first. The rows go in out of kod order, so the window's own
        // ORDER BY is what the tests see.
        ExecSql("INSERT INTO proba VALUES ('B2', 'Sajtos tál', 'x', '03/01/2024', 12500)");
        ExecSql("INSERT INTO proba VALUES ('A1', 'Bableves', 'y', '12/24/2024', 890)");
        // C3 has NULLs in three columns, for the empty-text and NULL-ordering checks.
        ExecSql("INSERT INTO proba VALUES ('C3', 'Rántott sajt', NULL, NULL, NULL)");
    }
    void TearDown() override
    {
        // The helper connection is released before its engine is closed.
        m_helpers.reset();
        CloseEngine("list-window");
        UiTest::TearDown();
    }
    static QStringList Column(const QTableView* grid, int column)
    {
        QStringList values;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            values << grid->model()->index(row, column).data().toString();
        return values;
    }
    // Counts the table's rows directly, independent of the window's query.
    static int Rows() { return QueryInt("SELECT COUNT(*) FROM proba;", -1); }

    QTemporaryDir m_dir;
    std::unique_ptr<UseHelperConnection> m_helpers;
};

TEST_F(ListWindowTest, ShowsTheDeclaredColumnsAsTheExportsReadThem)
{
    Tfrm_Proba window;
    auto* grid = Child<QTableView>(&window, "grdProba");
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 3);
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"kód", "megnevezés", "rejtett", "Dátum", "ár"}));
    EXPECT_EQ(Column(grid, 0), QStringList({"A1", "B2", "C3"}));
    EXPECT_EQ(Column(grid, 3), QStringList({"2024.12.24", "2024.03.01", ""}));
    // "### ### ##0" groups thousands with a space: 12500 shows as "12 500" and 890 as "890"; NULL
    // shows as empty.
    EXPECT_EQ(Column(grid, 4), QStringList({"890", "12 500", ""}));
    // The edit role keeps the raw number, not the formatted text.
    EXPECT_EQ(model->index(1, 4).data(Qt::EditRole), QVariant(12500.0));
    EXPECT_EQ(Qt::Alignment(model->index(0, 4).data(Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal, GridRole::Field).toString(), "nap");
    EXPECT_EQ(model->headerData(4, Qt::Horizontal, GridRole::Format).toString(), "### ### ##0");

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(grid->isColumnHidden(2));
    // Each visible column gets (grid width - 40) * share / 100 in integer pixels.
    const int room = grid->width() - 40;
    const int percent[] = {20, 50, 0, 15, 15};
    for (int c : {0, 1, 3, 4})
        EXPECT_EQ(grid->columnWidth(c), room * percent[c] / 100) << c;
    EXPECT_EQ(Child<QAction>(&window, "aKivalaszt")->text(), "Kiválasztás");
    EXPECT_EQ(Child<QLabel>(&window, "lblCim")->text(), "Próba");
}

TEST_F(ListWindowTest, TypedTextIsBoundAndFindsOnlyWhatItSays)
{
    ScriptedResponder noDialogs;  // an error box fails the test
    Tfrm_Proba window;
    auto* grid = Child<QTableView>(&window, "grdProba");
    auto* search = Child<QLineEdit>(&window, "edKeres");
    search->setText("sajt");
    // "sajt" matches "Sajtos tál" and "Rántott sajt" through UPPER and LIKE, so two rows remain
    // with the first one current.
    EXPECT_EQ(Column(grid, 0), QStringList({"B2", "C3"}));
    EXPECT_EQ(window.positionText(), "2: 1");
    for (const HostileText& h : HostileTexts()) {
        SCOPED_TRACE(h.what);
        emit search->textChanged(h.text);  // as pasted, line breaks and all
        EXPECT_EQ(grid->model()->rowCount(), 0);
        // Every hostile text yields the same SQL as any non-empty text, so the text reaches the
        // query only as a bound value.
        EXPECT_EQ(window.sql(), SearchSql(QStringLiteral("x"), QStringLiteral("kod")));
        EXPECT_EQ(window.positionText(), "0: 0");
    }
    // The table still has all three rows after every hostile text.
    EXPECT_EQ(Rows(), 3);
    search->clear();
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

TEST_F(ListWindowTest, ATitleClickSortsAndKeepsTheSearch)
{
    Tfrm_Proba window;
    auto* grid = Child<QTableView>(&window, "grdProba");
    Child<QLineEdit>(&window, "edKeres")->setText("a");
    EXPECT_EQ(Column(grid, 0), QStringList({"A1", "B2", "C3"}));
    // Clicking title 4 replaces the ORDER BY field with ar and keeps the :keres condition.
    emit grid->horizontalHeader()->sectionClicked(4);
    EXPECT_TRUE(window.sql().endsWith("\nORDER BY ar;"));
    EXPECT_TRUE(window.sql().contains(":keres"));
    EXPECT_EQ(Column(grid, 0), QStringList({"C3", "A1", "B2"}));  // NULL first
    // The grid's delegate is told the new sort column.
    auto* delegate = qobject_cast<SortColumnDelegate*>(grid->itemDelegate());
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->sortColumn(), 4);
    // A new text keeps the order.
    Child<QLineEdit>(&window, "edKeres")->setText("sajt");
    EXPECT_EQ(Column(grid, 0), QStringList({"C3", "B2"}));
    EXPECT_EQ(window.sortField(), "ar");
}

TEST_F(ListWindowTest, KeysMoveThePositionAndEnterPicksTheRow)
{
    Tfrm_Proba window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* grid = Child<QTableView>(&window, "grdProba");
    auto* search = Child<QLineEdit>(&window, "edKeres");
    // The window opens with focus in the search box and three rows, the first of them current.
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(window.positionText(), "3: 1");
    QTest::keyClick(search, Qt::Key_Down);  // into the grid
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(window.positionText(), "3: 2");
    QTest::keyClick(grid, Qt::Key_B);  // a letter starts a new search
    // The letter goes into the search box in lower case; the new filter leaves only Bableves, so
    // the position becomes "1: 1".
    EXPECT_EQ(search->text(), "b");
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(window.positionText(), "1: 1");
    // Return in the search box accepts the window, and chosenValue reads kod from the current row.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.chosenValue("kod"), QVariant("A1"));
}

TEST_F(ListWindowTest, PickReturnsTheChosenIdOrNothing)
{
    // A case gives a label, the step taken in the open window, and the value pick must return.
    struct Case {
        const char* what;
        std::function<void(Tfrm_Proba*)> step;
        QVariant id;
    };
    const Case cases[] = {
        {"second row chosen",
         [](Tfrm_Proba* w) {
             // Rows count from 0, so row 1 is B2 in kod order.
             w->setCurrentRow(1);
             w->action("aKivalaszt")->trigger();
         },
         "B2"},
        {"cancelled", [](Tfrm_Proba* w) { w->action("aMegsem")->trigger(); }, QVariant()},
        {"nothing listed",
         [](Tfrm_Proba* w) {
             // "nincs" matches no row, so choosing has nothing to take and the window stays open.
             Child<QLineEdit>(w, "edKeres")->setText("nincs");
             w->action("aKivalaszt")->trigger();  // stays open
             EXPECT_TRUE(w->isVisible());
             w->action("aMegsem")->trigger();
         },
         QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tfrm_Proba window;
        ModalScript windows;
        // The step runs on the window that pick shows; ran() must then be 1.
        windows.on("frm_Proba", [&](QWidget* w) { c.step(static_cast<Tfrm_Proba*>(w)); });
        EXPECT_EQ(window.pick("kod"), c.id);
        EXPECT_EQ(windows.ran(), 1);
    }
}

// A short list in a narrow window: none of its commands goes behind the tool bar's arrow.
TEST_F(ListWindowTest, ANarrowWindowOpensAsWideAsItsCommands)
{
    class Tfrm_Szukos : public ListWindow {
    public:
        Tfrm_Szukos() : ListWindow(QStringLiteral("frm_Szukos"), QStringLiteral("grdSzukos"), nullptr)
        {
            const std::pair<const char*, const char*> commands[] = {{"aUj", "Új sor"},
                                                                    {"aSzerkeszt", "Szerkeszt"},
                                                                    {"aTorol", "Sor törlése"},
                                                                    {"aElfogad", "Elfogad"},
                                                                    {"aBezar", "Bezár"}};
            // Five commands with no shortcut and empty actions; only their captions' widths
            // matter.
            for (const auto& [name, caption] : commands)
                addCommand(name, QString::fromUtf8(caption), QKeySequence(), [] {});
            // The window starts only ten average characters wide, too narrow for the five
            // captions.
            resize(AverageCharWidth(font()) * 10, 300);
        }
    };
    Tfrm_Szukos window;
    window.show();
    auto* bar = Child<QToolBar>(&window, "tbParancsok");
    for (QAction* action : bar->actions()) {
        SCOPED_TRACE(action->text().toStdString());
        // A visible widget for every action means no command is in the tool bar's overflow.
        ASSERT_TRUE(bar->widgetForAction(action));
        EXPECT_TRUE(bar->widgetForAction(action)->isVisible());
    }
}

}  // namespace
