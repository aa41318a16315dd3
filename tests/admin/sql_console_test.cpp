/*
 * Drives the SQL console window through its keys and dialogs against a folder with demo data, then
 * checks the database through separate queries. ConsoleTextKind and ConsoleTableName sort the
 * editor text into a script, a query shown in DBGrid, or a TABLE: line that opens an editable
 * TableEditModel. ScriptedResponder answers the dialogs in the order they were queued and records
 * their kind, title and text, so each expected answer is queued before the key press that raises
 * it. Other tests cover Ctrl+O and Ctrl+S through the Win1250 codec, and replay WriteSqlDump
 * output through ConsoleScript into a fresh folder.
 */
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "admin/backup.h"
#include "admin/sql_console.h"
#include "admin/tfrm_sql.h"
#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "support/data_folder.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"
#include "support/test_environment.h"

#include "table_rows.h"

namespace {

// The prefix check ignores leading blanks and letter case, and the table name is trimmed and taken
// from the first line only. Any text with a DELETE or UPDATE is a Script, even when it also holds
// a SELECT.
TEST(ConsoleText, KindAndTableName)
{
    // The table is only checked for Table cases, so it is empty in the others.
    struct Case {
        const char* text;
        ConsoleKind kind;
        const char* table;
    };
    const Case cases[] = {
        {"TABLE:ugyfel", ConsoleKind::Table, "ugyfel"},
        {"  table: futar \nSELECT 1", ConsoleKind::Table, "futar"},
        {"select * from ugyfel", ConsoleKind::Select, ""},
        {"\n  Select ugyfel_nev FROM ugyfel;", ConsoleKind::Select, ""},
        {"DELETE FROM osszegzo;", ConsoleKind::Script, ""},
        {"UPDATE ugyfel SET torolve='N'; SELECT 1;", ConsoleKind::Script, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConsoleTextKind(QString::fromUtf8(c.text)), c.kind);
        if (c.kind == ConsoleKind::Table) {
            EXPECT_EQ(ConsoleTableName(QString::fromUtf8(c.text)), c.table);
        }
    }
}

// m_env is declared before m_folder, so the language builds the environment first and destroys it
// last, around the demo folder.
class SqlConsoleTest : public ::testing::Test {
protected:
    // Demo rows give the counts and MIN/MAX checks in the tests something to change.
    static NewFolderOptions Demo()
    {
        NewFolderOptions options;
        options.demoData = true;
        return options;
    }
    // Shows the window as the active one, so its keys work.
    static void ShowActive(Tfrm_Sql& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The editor takes focus because every shortcut below is sent to it.
        window.editor()->setFocus();
    }
    // Types the text and presses F5 in the editor.
    static void run(Tfrm_Sql& window, const QString& text)
    {
        // setText replaces the whole text, so nothing from an earlier run is carried over.
        window.editor()->setText(text);
        QTest::keyClick(window.editor(), Qt::Key_F5);
    }
    // -1 is the fallback passed to QueryInt, which no COUNT, MIN or MAX checked here can return.
    static int Count(const char* sql) { return QueryInt(QString::fromUtf8(sql), -1); }

    TestEnvironment m_env;
    TempDataFolder m_folder{Demo(), QString::fromLatin1(kConnectionName)};
};

TEST_F(SqlConsoleTest, ScriptRunsEveryStatementEndedBySemicolon)
{
    Tfrm_Sql window;
    ShowActive(window);
    // A row is seeded so that the DELETE has something to remove.
    ExecSql("INSERT INTO osszegzo (blokk,tipus,crendel,ossz) VALUES ('Teljes','PIZZA',1,1);");
    // Every kuldve is set to NULL so that the second UPDATE has rows to change.
    ExecSql("UPDATE rendeles SET kuldve = NULL;");
    ScriptedResponder dialogs;
    // One OK is queued for the single message that follows a clean run.
    dialogs.ok();
    run(window, "DELETE FROM osszegzo;\nUPDATE rendeles SET kuldve='N' WHERE kuldve IS NULL;");
    EXPECT_EQ(dialogs.texts(), QStringList({"SQL futtatás kész."}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM osszegzo;"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rendeles WHERE kuldve IS NULL;"), 0);
    // After a script the grid shows no result, so the progress bar is hidden and export stays off.
    EXPECT_FALSE(Child<QProgressBar>(&window, "ProgressBar")->isVisible());
    EXPECT_FALSE(Child<QAction>(&window, "aExport")->isEnabled());

    // Without a final ";" the last statement is not run.
    dialogs.ok();
    // Both MIN and MAX being 77 means every row got 77 and the unterminated 88 statement never
    // ran.
    run(window, "UPDATE ugyfel SET mszam = 77;\nUPDATE ugyfel SET mszam = 88");
    EXPECT_EQ(dialogs.last().text, "SQL futtatás kész.");
    EXPECT_EQ(Count("SELECT MIN(mszam) FROM ugyfel;"), 77);
    EXPECT_EQ(Count("SELECT MAX(mszam) FROM ugyfel;"), 77);

    // A ";" inside a literal does not end the statement.
    dialogs.ok();
    // The doubled quote is an escaped apostrophe, so the stored text is a;b'c. If the splitter cut
    // at the inner ";", the statement would break and this value would not appear.
    run(window, "UPDATE ugyfel SET megjegyzes = 'a;b''c' WHERE ugyfel = 1;");
    EXPECT_EQ(QueryText("SELECT megjegyzes FROM ugyfel WHERE ugyfel = 1;", {}), "a;b'c");
}

TEST_F(SqlConsoleTest, ErrorInTheThirdStatementKeepsTheFirstTwo)
{
    Tfrm_Sql window;
    ShowActive(window);
    ScriptedResponder dialogs;
    dialogs.ok();
    // The third statement has a syntax error (SETT), so the run stops there and the fourth
    // statement never runs.
    run(window,
        "UPDATE ugyfel SET mszam = 5;\n"
        "INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES ('Konzol','I');\n"
        "UPDATE ugyfel SETT mszam = 6;\n"
        "UPDATE ugyfel SET mszam = 7;\n");
    // Only the error box appears, with no completion message after it.
    ASSERT_EQ(dialogs.kinds(), QStringList({"error"}));
    EXPECT_TRUE(dialogs.last().text.startsWith("SQL hiba:\r\n")) << dialogs.last().text.toStdString();
    EXPECT_GT(dialogs.last().text.size(), QString("SQL hiba:\r\n").size());  // the engine's message follows
    // A maximum of 5 shows that the first UPDATE stayed and the 7 was never applied.
    EXPECT_EQ(Count("SELECT MAX(mszam) FROM ugyfel;"), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kasszatip WHERE kasszatip_nev = 'Konzol';"), 1);
    // The bar stays visible at 2, the number of statements that finished before the failure.
    EXPECT_TRUE(Child<QProgressBar>(&window, "ProgressBar")->isVisible());
    EXPECT_EQ(Child<QProgressBar>(&window, "ProgressBar")->value(), 2);
}

TEST_F(SqlConsoleTest, SelectShowsRowsAndEnablesExportSelectionRunsAlone)
{
    Tfrm_Sql window;
    ShowActive(window);
    auto* grid = Child<QTableView>(&window, "DBGrid");
    auto* pages = Child<QTabWidget>(&window, "PageControl");
    auto* exportAction = Child<QAction>(&window, "aExport");

    // The text starts with select and has no ";", so its rows go to the grid.
    run(window, "select ugyfel, ugyfel_nev from ugyfel where ugyfel <= 2 order by ugyfel");
    ASSERT_NE(grid->model(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "ugyfel_nev");
    EXPECT_EQ(grid->columnWidth(1), 64);
    // A query switches the page control to the grid.
    EXPECT_EQ(pages->currentWidget(), grid);
    EXPECT_TRUE(exportAction->isEnabled());

    // Only the selected second line runs: the first would empty the customers.
    const int customers = Count("SELECT COUNT(*) FROM ugyfel;");
    const QString text = "DELETE FROM ugyfel;\nSELECT COUNT(*) FROM ugyfel";
    window.editor()->setText(text);
    window.editor()->setSelection(1, 0, 1, 27);
    // Ctrl+Return runs only the selection, while F5 runs the whole text.
    QTest::keyClick(window.editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ugyfel;"), customers);
    ASSERT_NE(grid->model(), nullptr);
    // The grid's first cell holds the count, which proves the selected SELECT ran.
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), QString::number(customers));

    // A failing query says so and shows nothing.
    ScriptedResponder dialogs;
    dialogs.ok();
    // The column does not exist, so the engine refuses the query. The grid model is then cleared
    // to null and export is turned off.
    run(window, "SELECT nincs FROM ugyfel");
    EXPECT_TRUE(dialogs.last().text.startsWith("SQL hiba:\r\n"));
    EXPECT_EQ(grid->model(), nullptr);
    EXPECT_FALSE(exportAction->isEnabled());
}

TEST_F(SqlConsoleTest, TableLineOpensTheTableForEditingThroughTheEngine)
{
    Tfrm_Sql window;
    ShowActive(window);
    auto* grid = Child<QTableView>(&window, "DBGrid");
    run(window, "TABLE:futar");
    ASSERT_NE(grid->model(), nullptr);
    // Export is only enabled for query results, not for an editable table.
    EXPECT_FALSE(Child<QAction>(&window, "aExport")->isEnabled());
    QAbstractItemModel* model = grid->model();
    const int rows = Count("SELECT COUNT(*) FROM futar;");
    ASSERT_EQ(model->rowCount(), rows);
    // Columns are found by their header text, so nothing depends on the table's column order.
    int nameColumn = -1, remarkColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == "futar_nev")
            nameColumn = c;
        if (model->headerData(c, Qt::Horizontal).toString() == "megjegyzes")
            remarkColumn = c;
    }
    ASSERT_GE(nameColumn, 0);
    // The key of row 0 lets the lambda read the same row back.
    const QString code = model->data(model->index(0, 0)).toString();
    // Reads through HelperConnection rather than the grid model, so the check sees what the engine
    // actually stored.
    const auto stored = [&](const char* column) {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT %1 FROM futar WHERE futar = :f").arg(QString::fromLatin1(column)));
        q.bind("f", code);
        q.open();
        return q.value(0, 0);
    };
    // A text longer than the column is cut to its width, as the engine stores it.
    EXPECT_TRUE(model->setData(model->index(0, nameColumn), QString("Hosszú Nevű Futár Aki Nem Fér El")));
    // The stored text is the first 25 characters of the typed one, which shows the column holds
    // 25.
    EXPECT_EQ(stored("futar_nev").toString(), "Hosszú Nevű Futár Aki Nem");
    // The grid shows the stored, cut value again, not what was typed.
    EXPECT_EQ(model->data(model->index(0, nameColumn)).toString(), "Hosszú Nevű Futár Aki Nem");
    // An empty text is NULL.
    EXPECT_TRUE(model->setData(model->index(0, remarkColumn), QString()));
    EXPECT_TRUE(stored("megjegyzes").isNull());

    // A table that does not exist is told.
    ScriptedResponder dialogs;
    dialogs.ok();
    // For an unknown table the error names the table, and the grid is left with no model.
    run(window, "TABLE:nincsilyen");
    EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
    EXPECT_TRUE(dialogs.last().text.contains("nincsilyen"));
    EXPECT_EQ(grid->model(), nullptr);
}

TEST_F(SqlConsoleTest, TableGridAddsAndDeletesRowsThroughTheEngine)
{
    Tfrm_Sql window;
    ShowActive(window);
    auto* grid = Child<QTableView>(&window, "DBGrid");
    run(window, "TABLE:kasszatip");
    QAbstractItemModel* model = grid->model();
    ASSERT_NE(model, nullptr);
    const int rows = model->rowCount();
    ASSERT_EQ(rows, Count("SELECT COUNT(*) FROM kasszatip;"));
    // One above the current maximum is the key the engine is expected to give the new row.
    const int next = Count("SELECT MAX(kasszatip) FROM kasszatip;") + 1;
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);  // AUTOINC is the engine's

    // Insert: a new row at the end, typed into from its first editable column, written on
    // leaving it: the AUTOINC filled by the engine, the text cut, an empty column NULL.
    grid->setFocus();
    // Insert appends an unsaved row and opens an editor in its first editable column, which is
    // column 1 because column 0 is locked.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(model->rowCount(), rows + 1);
    // "*" in the vertical header marks a row not yet written.
    EXPECT_EQ(model->headerData(rows, Qt::Vertical).toString(), "*");
    EXPECT_EQ(grid->currentIndex(), model->index(rows, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());  // the cell's editor is open
    ASSERT_NE(editor, nullptr);
    editor->setText("Konzolból felvett, túl hosszú név");
    // Moving to another row leaves the new one, and that is when it is written.
    grid->setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kasszatip;"), rows + 1);
    // 25 characters are kept, matching the column, and the untouched bevet is stored as NULL.
    EXPECT_EQ(QueryText(QString("SELECT kasszatip_nev FROM kasszatip WHERE kasszatip = %1 AND bevet IS NULL;").arg(next), {}),
              "Konzolból felvett, túl ho");
    EXPECT_EQ(model->data(model->index(rows, 0)).toInt(), next);
    EXPECT_EQ(model->data(model->index(rows, 1)).toString(), "Konzolból felvett, túl ho");
    // Once written, the row's header changes from "*" to its 1-based number.
    EXPECT_EQ(model->headerData(rows, Qt::Vertical).toInt(), rows + 1);

    // Ctrl+Del asks first; "Nem" keeps the row, "Igen" deletes it from the table and the grid.
    ScriptedResponder dialogs;
    // The answers are used in order: the first Ctrl+Del gets the "no", the second gets the "yes".
    dialogs.no().yes();
    grid->setCurrentIndex(model->index(rows, 1));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // After the refusal the row is still in the table.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kasszatip;"), rows + 1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList({"Valóban töröljem a sort?", "Valóban töröljem a sort?"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kasszatip;"), rows);
    EXPECT_EQ(Count(qPrintable(QString("SELECT COUNT(*) FROM kasszatip WHERE kasszatip = %1;").arg(next))), 0);
    EXPECT_EQ(model->rowCount(), rows);
}

TEST_F(SqlConsoleTest, TableGridRefusedWritesKeepTheGridAsTheTable)
{
    Tfrm_Sql window;
    ShowActive(window);
    auto* grid = Child<QTableView>(&window, "DBGrid");
    run(window, "TABLE:hetnapok");
    // The cast gives access to appendRow, postPending and hasPending, which the plain item model
    // lacks.
    auto* model = qobject_cast<TableEditModel*>(grid->model());
    ASSERT_NE(model, nullptr);
    const int rows = model->rowCount();
    const QString monday = model->data(model->index(0, 1)).toString();
    ScriptedResponder dialogs;

    // A text in the INT key: the engine's type check refuses it, the row stays new with
    // what was typed, the table has no such row.
    const int row = model->appendRow();
    // A text goes into the INT key column, and the engine's type check refuses it when the row is
    // posted.
    ASSERT_TRUE(model->setData(model->index(row, 0), QString("hétfő")));
    ASSERT_TRUE(model->setData(model->index(row, 1), QString("Nyolcadik")));
    dialogs.ok();
    // postPending returns false and raises one error box, which the queued OK answers.
    EXPECT_FALSE(model->postPending());
    ASSERT_EQ(dialogs.kinds(), QStringList({"error"}));
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_TRUE(model->hasPending());
    EXPECT_EQ(model->data(model->index(row, 1)).toString(), "Nyolcadik");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM hetnapok;"), rows);
    // An existing key: refused as well. Ctrl+Del then drops the new row without a question.
    ASSERT_TRUE(model->setData(model->index(row, 0), 1));
    dialogs.ok();
    EXPECT_FALSE(model->postPending());
    EXPECT_EQ(dialogs.kinds().size(), 2);
    grid->setFocus();
    grid->setCurrentIndex(model->index(row, 1));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(model->rowCount(), rows);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM hetnapok;"), rows);

    // A refused change of a cell leaves the cell as the table holds it.
    dialogs.ok();
    // A change to an existing row is written at once. When it is refused, setData returns false
    // and the cell reloads the stored key.
    EXPECT_FALSE(model->setData(model->index(1, 0), QString("kedd")));
    EXPECT_EQ(model->data(model->index(1, 0)).toInt(), Count("SELECT MIN(nap) FROM hetnapok WHERE nap > 1;"));
    // The refusal leaves other cells as they were.
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), monday);

    // A table without a primary key is shown read-only, and the window says why.
    ExecSql("CREATE TABLE jegyzet (szoveg CHAR(10));");
    ExecSql("INSERT INTO jegyzet (szoveg) VALUES ('egy');");
    run(window, "TABLE:jegyzet");
    ASSERT_NE(grid->model(), nullptr);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Child<QAction>(&window, "aSorUj")->isEnabled());
    EXPECT_FALSE(Child<QAction>(&window, "aSorTorol")->isEnabled());
    auto* status = Child<QLabel>(&window, "TableStatus");
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains("jegyzet"));
    // Opening a table that has a key hides the status label again.
    run(window, "TABLE:hetnapok");
    EXPECT_FALSE(status->isVisible());
}

TEST_F(SqlConsoleTest, ScriptFilesAreReadAndWrittenInTheProgramsCodePage)
{
    const QString file = m_env.path("be.sql");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds Win1250 bytes with a CRLF line end, as the program writes its scripts.
        f.write(ToWin1250("UPDATE hetnapok SET nap_nev = 'Hétfő' WHERE nap = 1;\r\n"));
    }
    Tfrm_Sql window;
    ShowActive(window);
    ScriptedResponder dialogs;
    // The file dialog is answered as accepted with this path, and its proposed value is recorded.
    dialogs.answer("file", true, file);
    QTest::keyClick(window.editor(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.last().title, "SQL megnyitás");
    // The open dialog starts in the SQL folder under the program folder.
    EXPECT_EQ(dialogs.last().value.toString(), ProgramFolder() + "/SQL");
    // The accented letters come through, so the bytes were decoded as Win1250.
    EXPECT_TRUE(window.editor()->text().contains("'Hétfő'"));
    EXPECT_EQ(window.fileName(), file);

    const QString saved = m_env.path("ki.sql");
    dialogs.answer("file", true, saved);
    QTest::keyClick(window.editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.last().title, "SQL mentése");
    EXPECT_EQ(dialogs.last().value.toString(), file);  // the current name is proposed
    QFile in(file), out(saved);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
    // The output matches the input byte for byte, so saving encodes back to Win1250 and keeps the
    // CRLF line end.
    EXPECT_EQ(out.readAll(), in.readAll());
    EXPECT_EQ(window.fileName(), saved);

    // A typed name in a folder that does not exist, or a file that is not there: told, and
    // the editor and the current name stay.
    const QString text = window.editor()->text();
    // Each failing attempt is queued as a file answer followed by an OK for the error box.
    dialogs.answer("file", true, m_env.path("nincs/ilyen.sql")).ok();
    QTest::keyClick(window.editor(), Qt::Key_S, Qt::ControlModifier);
    dialogs.answer("file", true, m_env.path("nincs.sql")).ok();
    QTest::keyClick(window.editor(), Qt::Key_O, Qt::ControlModifier);
    // mid(2) skips the two file dialogs from the successful open and save.
    EXPECT_EQ(dialogs.kinds().mid(2), QStringList({"file", "error", "file", "error"}));
    EXPECT_FALSE(QFile::exists(m_env.path("nincs/ilyen.sql")));
    EXPECT_EQ(window.fileName(), saved);
    EXPECT_EQ(window.editor()->text(), text);
}

TEST_F(SqlConsoleTest, DumpRunInTheConsoleOnAnEmptyFolderGivesEqualRows)
{
    // The literals hold ";", a doubled apostrophe and accented letters, so the dump has to quote
    // and encode them so that the console splits the statements correctly.
    ExecSql("UPDATE ugyfel SET megjegyzes = 'pontosvessző; aposztróf '' és ŐŰőű' WHERE ugyfel = 1;");
    ExecSql("UPDATE ugyfel SET ugyfel_nev = 'Árvíztűrő; Tükörfúrógép' WHERE ugyfel = 2;");
    // Text that looks like comments inside a literal must not be dropped when the script is split.
    ExecSql(
        "UPDATE rendeles SET megjegyzes = '-- nem megjegyzés; /* ez sem */' WHERE rendeles IN "
        "(SELECT MIN(rendeles) FROM rendeles);");
    const QString dump = m_env.path("dump.sql");
    WriteSqlDump(EngineConnection(), dump);
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The dump is decoded from Win1250, as the console reads a script file.
    const QString script = FromWin1250(file.readAll());

    const QString fresh = m_env.path("uj");
    {
        const QSqlDatabase target = OpenEngine(fresh, "restore", true);
        // ConsoleScript runs the statements with no window, on the fresh folder's connection.
        ConsoleScript run(target, script);
        ASSERT_TRUE(run.runAll()) << run.error().toStdString();
        const QStringList tables = Catalog::Tables(EngineConnection());
        EXPECT_EQ(Catalog::Tables(target), tables);
        for (const QString& table : tables) {
            SCOPED_TRACE(table.toStdString());
            const QStringList before = TableRows(EngineConnection(), table);
            // TableRows includes each value's type name, so a number restored as text would also
            // differ here.
            EXPECT_EQ(TableRows(target, table), before);
        }
        EXPECT_FALSE(TableRows(target, "ugyfel").filter("Árvíztűrő; Tükörfúrógép").isEmpty());
        EXPECT_EQ(Catalog::IntegrityCheck(target), "ok");
    }
    // The block ends first, so the target handle is released before its named connection is
    // closed.
    CloseEngine("restore");
}

}  // namespace
