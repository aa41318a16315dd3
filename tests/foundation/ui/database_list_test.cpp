/*
 * Tests the database list screens: ChooseDatabase, the chooser dialog Tfrm_AdatbazisValaszt, and
 * the list window Tfrm_Adatbazisok, which reads and rewrites the ConStr keys of the "Adatbazis"
 * settings section. Entries take the form "name;folder;", and the tests use the configuration
 * folder as an existing folder and its subfolder "nincs" as a missing one. ScriptedResponder
 * scripts the answers to message dialogs, and ModalScript drives modal editor windows.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "foundation/ui/database_list.h"
#include "foundation/ui/database_list_model.h"
#include "foundation/ui/tfrm_adatbazis.h"
#include "foundation/ui/tfrm_adatbazis_valaszt.h"
#include "foundation/ui/tfrm_adatbazisok.h"
#include "support/find_child.h"
#include "support/modal_script.h"
#include "support/scripted_responder.h"
#include "ui_fixture.h"

class DatabaseListTest : public UiTest {
protected:
    QString existing() const { return configDir(); }
    QString missing() const { return configDir() + "/nincs"; }

    QStringList listKeys()
    {
        // Settings are reloaded so that values written by a closed window are read back.
        Settings().reload();
        QStringList values;
        // Reads ConStr1 to ConStr25 and drops only trailing empties, so a gap inside the list
        // still shows as an empty string and fails the comparison.
        for (int i = 1; i <= 25; ++i)
            values << Settings().readString("Adatbazis", QString("ConStr%1").arg(i));
        while (!values.isEmpty() && values.last().isEmpty())
            values.removeLast();
        return values;
    }

    static void Trigger(QWidget* window, const char* action)
    {
        auto* a = window->findChild<QAction*>(action);
        // ASSERT_NE returns only from this helper, not from the test that called it.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
};

TEST_F(DatabaseListTest, OneEntryIsChosenWithoutAsking)
{
    ScriptedResponder dialogs;
    // A single entry gives index 0 without a dialog, even though its folder is missing.
    EXPECT_EQ(ChooseDatabase({"1. Teszt adatbázis"}, {"1. Teszt adatbázis;" + missing() + ";"}, "Morzsa"), 0);
    EXPECT_TRUE(dialogs.asked().empty());

    // The chooser is answered with index 1 the first time and cancelled the second, which gives
    // -1.
    dialogs.ok(1).cancel();
    const QStringList names{"a", "b"};
    const QStringList entries{"a;" + missing() + ";", "b;" + existing() + ";"};
    EXPECT_EQ(ChooseDatabase(names, entries, "Morzsa program adatbázis választás"), 1);
    EXPECT_EQ(dialogs.last().kind, "choosedatabase");
    EXPECT_EQ(dialogs.last().items, names);
    EXPECT_EQ(ChooseDatabase(names, entries, "Morzsa program adatbázis választás"), -1);
}

TEST_F(DatabaseListTest, OkRefusesAMissingFolderButDoubleClickDoesNot)
{
    const QStringList names{"1. Teszt adatbázis", "2. Éles adatbázis"};
    const QStringList entries{names[0] + ";" + missing() + ";", names[1] + ";" + existing() + ";"};
    ScriptedResponder dialogs;
    dialogs.ok();
    {
        Tfrm_AdatbazisValaszt dialog(names, entries, "Választás");
        dialog.show();
        EXPECT_EQ(Child<QListWidget>(&dialog, "lbAdatbazisok")->currentRow(), 0);
        // OK on the missing folder shows an error and leaves the dialog open.
        Child<QPushButton>(&dialog, "btnOK")->click();
        EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
        EXPECT_EQ(dialogs.last().text, "Nem létező adatbázis mappa");
        EXPECT_TRUE(dialog.isVisible());

        Child<QListWidget>(&dialog, "lbAdatbazisok")->setCurrentRow(1);
        QTest::keyClick(Child<QListWidget>(&dialog, "lbAdatbazisok"), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenIndex(), 1);
    }
    {
        Tfrm_AdatbazisValaszt dialog(names, entries, "Választás");
        dialog.show();
        QListWidget* list = Child<QListWidget>(&dialog, "lbAdatbazisok");
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        // A double-click accepts the row without the folder check that OK makes.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenIndex(), 0);
    }
    {
        Tfrm_AdatbazisValaszt dialog(names, entries, "Választás");
        dialog.show();
        Child<QPushButton>(&dialog, "btnMegsem")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.chosenIndex(), -1);
    }
    // Across all three dialogs only the one error was asked.
    EXPECT_EQ(dialogs.kinds().size(), 1);
}

TEST_F(DatabaseListTest, ClosingRewritesTheListInShownOrderWithoutGaps)
{
    // The keys have gaps and are out of order; the window shows them sorted by name ignoring case:
    // alfa, Bravo, Charlie.
    Settings().writeString("Adatbazis", "ConStr2", "Bravo;/b;");
    Settings().writeString("Adatbazis", "ConStr5", "alfa;/a;");
    Settings().writeString("Adatbazis", "ConStr9", "Charlie;/c;");
    ScriptedResponder dialogs;
    dialogs.no().yes();
    {
        Tfrm_Adatbazisok window;
        window.show();
        ASSERT_EQ(window.model()->rowCount(), 3);
        EXPECT_EQ(window.model()->entry(0).name, "alfa");  // sorted by name, case aside
        // Row 1 is "Bravo"; the first delete is answered "no", the second "yes".
        window.setCurrentRow(1);
        Trigger(&window, "aTorol");  // "no" keeps it
        EXPECT_EQ(window.model()->rowCount(), 3);
        Trigger(&window, "aTorol");
        EXPECT_EQ(window.model()->rowCount(), 2);
        // Even a rejected window rewrites the list, starting at ConStr1 in shown order.
        window.reject();
    }
    EXPECT_EQ(dialogs.last().text, "Valóban töröljem az adatbázist a listából?");
    EXPECT_EQ(dialogs.last().title, "Megerősítés");
    EXPECT_EQ(listKeys(), QStringList({"alfa;/a;", "Charlie;/c;"}));
}

TEST_F(DatabaseListTest, NewEntryThroughTheEditorFollowsTheChosenSortColumn)
{
    Settings().writeString("Adatbazis", "ConStr1", "Első;/z;");
    Settings().writeString("Adatbazis", "ConStr2", "Második;/m;");
    Tfrm_Adatbazisok window;
    window.show();
    ModalScript windows;
    auto fillEditor = [&windows](const QString& name, const QString& folder, bool ok) {
        windows.on("frm_Adatbazis", [=](QWidget* editor) {
            Child<QLineEdit>(editor, "edtNev")->setText(name);
            Child<QLineEdit>(editor, "edtUtvonal")->setText(folder);
            Child<QPushButton>(editor, ok ? "btnOK" : "btnMegsem")->click();
        });
    };
    // A cancelled editor adds no entry.
    fillEditor("Eldobott", "/x", false);
    Trigger(&window, "aUj");
    EXPECT_EQ(window.model()->rowCount(), 2);
    fillEditor("Harmadik", "/a", true);
    Trigger(&window, "aUj");
    ASSERT_EQ(window.model()->rowCount(), 3);
    // The new entry becomes the current row.
    EXPECT_EQ(window.model()->entry(window.currentRow()).name, "Harmadik");

    // As a click on "elérési útvonal".
    Child<QTableView>(&window, "grdAdatbazisok")->sortByColumn(1, Qt::AscendingOrder);
    // Accepting saves in the order of the sorted folder column: /a, /m, /z.
    window.accept();
    EXPECT_EQ(listKeys(), QStringList({"Harmadik;/a;", "Második;/m;", "Első;/z;"}));
}

TEST_F(DatabaseListTest, TestCommandTellsWhetherTheFolderExists)
{
    Settings().writeString("Adatbazis", "ConStr1", "a;" + existing() + ";");
    Settings().writeString("Adatbazis", "ConStr2", "b;" + missing() + ";");
    ScriptedResponder dialogs;
    dialogs.ok().ok();
    Tfrm_Adatbazisok window;
    window.show();
    window.setCurrentRow(0);
    Trigger(&window, "aTeszt");
    window.setCurrentRow(1);
    Trigger(&window, "aTeszt");
    EXPECT_EQ(dialogs.kinds(), QStringList({"info", "error"}));
    EXPECT_EQ(dialogs.texts(), QStringList({"Adatbázis mappa elérhető", "Nem létező adatbázis mappa"}));
    // Testing folders alone leaves the aBiztMentes action disabled.
    EXPECT_FALSE(window.findChild<QAction*>("aBiztMentes")->isEnabled());
}
