/*
 * Tests the printer-profile editor Tfrm_NyomBeall: adding, deleting and moving rows, and when it
 * writes the file. It also tests the text preview, the profile picker, the rule that picks how a
 * report is output, and the output-choice dialog. Dialog answers are queued in order with
 * ScriptedResponder, and modal windows are driven by ModalScript callbacks. The fixture fixes the
 * installed printer list to two names, so the printer choice indices map to known names. Saved
 * files are checked through FileLines, which decodes them with FromWin1250 and keeps only the
 * profile rows.
 */
#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "foundation/core/codec.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_definition.h"
#include "printing/print_text_window.h"
#include "printing/printer_profile_model.h"
#include "printing/report_output_window.h"
#include "printing/tfrm_nyombeall.h"
#include "printing/tfrm_nyomtatastipusa.h"
#include "printing/tfrm_nyomtatkep.h"
#include "printing/tfrm_nyomtatovalaszt.h"
#include "printing_fixture.h"
#include "scripted_responder.h"
#include "support/find_child.h"
#include "support/modal_script.h"

namespace {

QStringList FileLines()
{
    QStringList lines = FromWin1250(PrintingTest::ReadBytes(ProfileFileName())).split("\r\n");
    // Splitting on CR LF leaves an empty last element after the final CR LF; if the file did not
    // end in CR LF, a real line would be dropped here.
    lines.removeLast();  // after the last CR LF
    return lines.mid(19);  // past the definition block and the header
}

}  // namespace

class PrintingWindowTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // Index 0 of the printer choice is therefore "Star_TSP" and index 1 is "Pult B", as the
        // cases below rely on.
        m_services->installedPrinters = [] { return QStringList{"Star_TSP", "Pult B"}; };
    }
    // Writes profiles with the given numbers and names, and with the same port, code page, make
    // and flags for each; the numbers may have gaps. A failed ASSERT here returns only from this
    // helper, not from the test.
    void saveNames(std::initializer_list<std::pair<int, const char*>> rows)
    {
        std::vector<ProfileRow> list;
        for (const auto& [number, name] : rows)
            list.push_back(RawProfile(number, name, kPrintPort, kCodePc852, kMakeStar, true, 0));
        ASSERT_TRUE(SaveProfileRows(list));
    }
    // Lists the rows in table order as "number name", so a move shows as names changing places
    // while the numbers stay in sequence.
    static QStringList Names(const Tfrm_NyomBeall& window)
    {
        QStringList names;
        for (const ProfileRow& row : window.table().rows())
            names << QStringLiteral("%1 %2").arg(row.number()).arg(row.nyomtato_nev);
        return names;
    }

    ScopedServices m_services;
};

TEST_F(PrintingWindowTest, NewProfilesAskTheirTypesQuestionsAndAreWrittenOnClose)
{
    // One scripted answer, together with the dialog title expected for it.
    struct Step {
        const char* kind;
        bool accepted;
        QVariant value;
        const char* title;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* line;  // the row as written, empty when cancelled
    };
    const Case cases[] = {
        {"graphical",
         {{"choice", true, 0, "Nyomtatás típusa"},
          {"choice", true, 1, "Nyomtató választás"},
          {"font", true, "DejaVu Sans,12", "Betűtípus"},
          {"number", true, 48.4, "Szélesség"},
          {"number", true, 2.5, "Extra sorok"}},
         "\"1\",\"Pult B\",\"0\",\"-1\",\"DejaVu Sans\",\"12\",\"48\",\"2\",\"-1\",,"
         "\"Windows nyomtatás (grafikus)\",,,"},
        {"spooled",
         {{"choice", true, 1, "Nyomtatás típusa"},
          {"choice", true, 0, "Nyomtató választás"},
          {"choice", true, 3, "Kódlap"},
          {"choice", true, 0, "Nyomtató gyártmány"},
          {"number", true, 42.0, "Szélesség"},
          {"number", true, 5.0, "Extra sorok"},
          {"yesno", true, {}, "Vágóegység"}},
         "\"2\",\"Star_TSP\",\"1\",\"3\",,,\"42\",\"5\",\"0\",\"True\",\"Windows nyomtatás (szöveges)\","
         "\"PC437\",\"Star\","},
        {"cancelled at the make",
         {{"choice", true, 1, "Nyomtatás típusa"},
          {"choice", true, 1, "Nyomtató választás"},
          {"choice", true, 0, "Kódlap"},
          {"choice", false, {}, "Nyomtató gyártmány"}},
         ""},
        {"cancelled at the font",
         {{"choice", true, 0, "Nyomtatás típusa"},
          {"choice", true, 0, "Nyomtató választás"},
          {"font", false, {}, "Betűtípus"}},
         ""},
        {"port",
         {{"choice", true, 2, "Nyomtatás típusa"},
          {"choice", true, 9, "Port választás"},
          {"choice", true, 2, "Kódlap"},
          {"choice", true, 1, "Nyomtató gyártmány"},
          {"number", true, 40.0, "Szélesség"},
          {"number", true, 0.0, "Extra sorok"},
          {"yesno", false, {}, "Vágóegység"}},
         "\"3\",\"FILE\",\"2\",\"2\",,,\"40\",\"0\",\"1\",\"False\",\"Direkt nyomtatás (Port)\",\"PC852\","
         "\"Samsung\","},
        {"cancelled at the extra lines",
         {{"choice", true, 2, "Nyomtatás típusa"},
          {"choice", true, 0, "Port választás"},
          {"choice", true, 0, "Kódlap"},
          {"choice", true, 0, "Nyomtató gyártmány"},
          {"number", true, 40.0, "Szélesség"},
          {"number", false, {}, "Extra sorok"}},
         ""},
    };

    QStringList written;
    {
        Tfrm_NyomBeall window;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ScriptedResponder dialogs;
            QStringList titles;
            for (const Step& s : c.steps) {
                dialogs.answer(s.kind, s.accepted, s.value);
                titles << QString::fromUtf8(s.title);
            }
            // The same window is reused for every case, so the rows accumulate.
            window.aUjExecute();
            QStringList asked;
            for (const DialogRequest& r : dialogs.asked())
                asked << r.title;
            EXPECT_EQ(asked, titles);
            for (const DialogRequest& r : dialogs.asked()) {
                if (r.title == "Szélesség") {
                    EXPECT_EQ(r.text, "Add meg a papír szélességét karakterben!");
                    // The starting values offered are the same for every type: a width of 40 and 5
                    // extra lines.
                    EXPECT_EQ(r.value.toDouble(), 40);
                } else if (r.title == "Extra sorok") {
                    EXPECT_EQ(r.text, "Hány sort emeljen a nyomtató a nyomtatás után?");
                    EXPECT_EQ(r.value.toDouble(), 5);
                } else if (r.title == "Vágóegység") {
                    EXPECT_EQ(r.text, "A nyomtató rendelkezik vágóegységgel?");
                } else if (r.title == "Nyomtató választás") {
                    EXPECT_EQ(r.items, (QStringList{"Star_TSP", "Pult B"}));
                } else if (r.title == "Port választás") {
                    EXPECT_EQ(r.items.join(","), "LPT1,LPT2,LPT3,COM1,COM2,COM3,COM4,COM5,COM6,FILE");
                }
            }
            // An empty expected line marks a cancelled case, which adds no row.
            if (*c.line)
                written << QString::fromUtf8(c.line);
            EXPECT_EQ(window.table().rowCount(), written.size());
            // After each case the last row is current, including after a cancel, which leaves the
            // previous last row selected.
            EXPECT_EQ(window.currentRow(), window.table().rowCount() - 1);
        }
        EXPECT_FALSE(QFile::exists(ProfileFileName()));  // only closing writes
        // Even a rejected window writes its changes once it is closed, as the check after the
        // scope shows.
        window.reject();
    }
    EXPECT_EQ(FileLines(), written);
}

TEST_F(PrintingWindowTest, DeleteRenumbersWhateverTheAnswer)
{
    saveNames({{1, "a"}, {2, "b"}, {3, "c"}});
    {
        Tfrm_NyomBeall window;
        window.setCurrentRow(1);
        // The status shows the row count, then the current row counted from 1: three rows with
        // index 1 give "3: 2".
        EXPECT_EQ(window.statusText()->text(), "3: 2");
        ScriptedResponder dialogs;
        dialogs.yes();
        window.aTorolExecute();
        EXPECT_EQ(dialogs.last().text, "Valóban töröljem a nyomtatót?");
        EXPECT_EQ(dialogs.last().title, "Megerősítés");
        // After deleting "b", the rows are renumbered consecutively, so "c" becomes number 2 and
        // the selection returns to the first row.
        EXPECT_EQ(Names(window), (QStringList{"1 a", "2 c"}));
        EXPECT_EQ(window.currentRow(), 0);
        EXPECT_EQ(window.statusText()->text(), "2: 1");
        window.accept();
    }
    EXPECT_EQ(ReadProfileFile(ReadBytes(ProfileFileName())).size(), 2u);

    // "No" still closes the gaps of a hand-edited list.
    saveNames({{1, "a"}, {4, "d"}, {9, "i"}});
    Tfrm_NyomBeall window;
    window.setCurrentRow(2);
    ScriptedResponder dialogs;
    // Refusing the delete keeps every row, yet the numbers 1, 4 and 9 are still closed up to 1, 2
    // and 3, and the first row becomes current.
    dialogs.no();
    window.aTorolExecute();
    EXPECT_EQ(Names(window), (QStringList{"1 a", "2 d", "3 i"}));
    EXPECT_EQ(window.currentRow(), 0);
}

TEST_F(PrintingWindowTest, UpAndDownMoveTheCurrentProfile)
{
    saveNames({{1, "a"}, {2, "b"}, {3, "c"}});
    {
        Tfrm_NyomBeall window;
        window.show();
        // The window must be shown and active for the key clicks to reach the grid.
        QApplication::setActiveWindow(&window);
        window.setCurrentRow(2);
        // F7 moves the current row up one place: "c" goes from index 2 to 1, takes number 2, and
        // stays current.
        QTest::keyClick(Child<QTableView>(&window, "grdNyomtatok"), Qt::Key_F7);
        EXPECT_EQ(Names(window), (QStringList{"1 a", "2 c", "3 b"}));
        EXPECT_EQ(window.currentRow(), 1);
        EXPECT_EQ(window.statusText()->text(), "3: 2");
        window.aFeljebbExecute();
        EXPECT_EQ(Names(window), (QStringList{"1 c", "2 a", "3 b"}));
        EXPECT_EQ(window.currentRow(), 0);
        window.aFeljebbExecute();  // first: nothing
        EXPECT_EQ(Names(window), (QStringList{"1 c", "2 a", "3 b"}));
        // F8 moves the current row down one place, undoing the last move up.
        QTest::keyClick(Child<QTableView>(&window, "grdNyomtatok"), Qt::Key_F8);
        EXPECT_EQ(Names(window), (QStringList{"1 a", "2 c", "3 b"}));
        window.setCurrentRow(2);
        window.aLejjebbExecute();  // last: nothing
        EXPECT_EQ(Names(window), (QStringList{"1 a", "2 c", "3 b"}));
        window.close();
    }
    // The closed window wrote the rows in their new order, renumbered by position.
    EXPECT_EQ(FileLines().value(0).left(10), "\"1\",\"a\",\"2");
    EXPECT_EQ(FileLines().value(1).left(10), "\"2\",\"c\",\"2");

    ScriptedResponder dialogs;
    dialogs.answer("error", true);
    // Without this setting, EditPrinterProfiles shows an error instead of opening the editor.
    Beall.sa = false;
    EditPrinterProfiles();
    EXPECT_EQ(dialogs.last().text, "Nincs jogosultság a művelethez.");
}

TEST_F(PrintingWindowTest, FileIsRewrittenOnlyAfterAChange)
{
    // A hand-edited file with a line the editor cannot read (the type is not a number).
    QByteArray bytes = Golden("Nyomtato.csv");
    // Lands just after the CR LF that precedes profile 2's line, so the inserted text becomes its
    // own line between profiles 1 and 2.
    const qsizetype second = bytes.indexOf("\r\n\"2\",") + 2;
    bytes.insert(second, "\"4\",\"Bar\",\"hatos\",,,,\"40\",,,,,,,\r\n");
    int skipped = 0;
    // The non-numeric type makes the reader skip that line and count it, leaving three readable
    // profiles.
    ASSERT_EQ(ReadProfileFile(bytes, &skipped).size(), 3u);
    ASSERT_EQ(skipped, 1);
    WriteBytes(ProfileFileName(), bytes);

    {
        Tfrm_NyomBeall window;
        window.reject();
    }
    // Opening and rejecting without a change leaves the bytes as they were, including the line the
    // editor skipped.
    EXPECT_EQ(ReadBytes(ProfileFileName()), bytes);
    {
        // Moves that cancel out and a refused delete leave the list as it was.
        Tfrm_NyomBeall window;
        window.setCurrentRow(1);
        window.aFeljebbExecute();
        window.aLejjebbExecute();
        ScriptedResponder dialogs;
        dialogs.no();
        // The golden file's numbers are already consecutive, so a refused delete renumbers nothing
        // and the accept finds no change to write.
        window.aTorolExecute();
        window.accept();
    }
    EXPECT_EQ(ReadBytes(ProfileFileName()), bytes);
    {
        Tfrm_NyomBeall window;
        window.setCurrentRow(1);
        window.aFeljebbExecute();
        // A single move is a real change, so even rejecting the window rewrites the file.
        window.reject();
    }
    // A change writes what the editor shows, without the unreadable line.
    QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 3);
    // The moved row is now first and renumbered 1; the row that was first is now second.
    EXPECT_TRUE(lines[0].startsWith("\"1\",\"Pult\","));
    EXPECT_TRUE(lines[1].startsWith("\"2\",\"LPT1\","));
}

// A file that is there but cannot be read is shown, never written over: the list the editor
// could make of it would stand in place of the profiles it holds.
TEST_F(PrintingWindowTest, AnUnreadableFileIsShownButNotWrittenOver)
{
    const QByteArray golden = Golden("Nyomtato.csv");
    // Unlike the first file's head, this keeps the CR LF before profile 1's line, so the appended
    // lines replace every profile line.
    const QByteArray head = golden.left(golden.indexOf("\r\n\"1\",") + 2);
    const QByteArray binary = Garbage();
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"binary", binary},
        {"cut inside the definition block", golden.left(200)},
        {"none of the profiles' lines can be read", head + "\"1\",\"FILE,\"2\"\r\n\"2\",\"FILE\",\"nem szám\",\r\n"},
    };
    // Object names of the actions that would change the list; each must be disabled while the file
    // is unreadable.
    const char* changes[] = {"aUj", "aTorol", "aFeljebb", "aLejjebb"};
    // Grants the permission, so the editor opens and only the unreadable file causes the error.
    Beall.sa = true;
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        WriteBytes(ProfileFileName(), file.bytes);
        {
            ScriptedResponder dialogs;
            dialogs.answer("error", true);
            ModalScript windows;
            windows.on<Tfrm_NyomBeall>([&](Tfrm_NyomBeall* window) {
                for (const char* name : changes)
                    EXPECT_FALSE(window->findChild<QAction*>(name)->isEnabled()) << name;
                // Accepting would write a changed list, so this also checks that nothing is
                // written on close.
                window->accept();
            });
            EditPrinterProfiles();
            EXPECT_EQ(dialogs.kinds(), QStringList{"error"});
            const QString text = dialogs.texts().value(0);
            EXPECT_TRUE(text.startsWith("A nyomtatók beállítása nem olvasható")) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(ProfileFileName()))) << text.toStdString();
        }
        {
            // Nor do the commands themselves change the list when they are reached.
            Tfrm_NyomBeall window;
            ScriptedResponder dialogs;
            // The disabled commands may ask none of these questions, so unused answers must not
            // fail the test. The answers are those that added a port profile in the earlier test.
            dialogs.setFailOnUnused(false);
            dialogs.answer("choice", true, 2).answer("choice", true, 9).answer("choice", true, 2);
            dialogs.answer("choice", true, 1).answer("number", true, 40.0).answer("number", true, 0.0).no();
            // Calling the command methods directly goes past the disabled actions.
            window.aUjExecute();
            window.setCurrentRow(0);
            window.aLejjebbExecute();
            window.accept();
        }
        // After both windows closed, the file still holds exactly what was written, bit for bit.
        EXPECT_EQ(ReadBytes(ProfileFileName()), file.bytes);
    }
}

TEST_F(PrintingWindowTest, PreviewPrintsOnlyWithAProfile)
{
    const QStringList lines{QString::fromUtf8("Első sor"), "", QString::fromUtf8("Megj. :\r\nszó")};
    // Profile 1 sends text to the FILE target with a paper width of 32 characters, which becomes
    // the preview's edge column.
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, kCodeWin1250, kMakeElzab, false, 0, 32)}));
    ModalScript windows;
    windows.on<Tfrm_NyomtatKep>([&](Tfrm_NyomtatKep* window) {
        EXPECT_EQ(window->windowTitle(), "Blokknyomtatás");
        EXPECT_EQ(window->edgeColumn(), 32);
        auto* text = Child<QsciScintilla>(window, "edtSzoveg");
        // The lines are joined with LF, and the CR LF inside the third line is shown as LF as
        // well.
        EXPECT_EQ(text->text(), QString::fromUtf8("Első sor\n\nMegj. :\nszó"));
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(Child<QPushButton>(window, "btnNyomtat")->isVisible());
        ASSERT_EQ(window->focusWidget(), Child<QPushButton>(window, "btnNyomtat"));
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);  // Enter prints
    });
    EXPECT_TRUE(PrintTextLines(1, lines));
    // In the file, each line ends in CR LF, and the CR LF inside the third line passes through as
    // a line break.
    EXPECT_EQ(ReadBytes(workPath("FILE")), QByteArray("\r\nEls\xf5 sor\r\n\r\nMegj. :\r\nsz\xf3\r\n.\r\n\r\n"));

    QFile::remove(workPath("FILE"));
    // Profile 2 does not exist, so the print button is hidden, the edge column falls back to 40,
    // and focus starts on the close button.
    windows.on<Tfrm_NyomtatKep>([&](Tfrm_NyomtatKep* window) {
        EXPECT_FALSE(Child<QPushButton>(window, "btnNyomtat")->isVisible());
        EXPECT_EQ(window->edgeColumn(), 40);
        EXPECT_EQ(window->focusWidget(), Child<QPushButton>(window, "btnBezar"));
        // Guarded so that a missing focus widget fails the check above instead of crashing the key
        // click.
        if (window->focusWidget())
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    });
    EXPECT_FALSE(PrintTextLines(2, lines));
    // Closing a preview that cannot print returns false and writes nothing.
    EXPECT_FALSE(QFile::exists(workPath("FILE")));
}

TEST_F(PrintingWindowTest, PickerReturnsTheChosenProfile)
{
    saveNames({{1, "a"}, {2, "b"}, {3, "c"}});
    ModalScript windows;
    windows.on<Tfrm_NyomtatoValaszt>([](Tfrm_NyomtatoValaszt* window) {
        window->resize(540, 300);
        QTableView* grid = Child<QTableView>(window, "grdNyomtatok");
        // The columns share the grid width less 40 in the ratio 20:40:40; a grid 500 wide gives
        // 460, split into 92, 184 and 184.
        const int usable = grid->width() - 40;
        EXPECT_EQ(grid->columnWidth(0), qRound(usable * 0.2));
        EXPECT_EQ(grid->columnWidth(1), qRound(usable * 0.4));
        EXPECT_EQ(grid->columnWidth(2), qRound(usable * 0.4));
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "nyomt.típusa");
        EXPECT_EQ(window->statusText()->text(), "3: 1");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        EXPECT_EQ(window->statusText()->text(), "3: 2");
        // Enter accepts the current row, so the picker returns profile 2's number and hands back
        // its name.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QString name;
    EXPECT_EQ(ChoosePrinterProfile(&name), 2);
    EXPECT_EQ(name, "b");

    windows.on("frm_NyomtatoValaszt",
               [](QWidget* window) { QTest::keyClick(Child<QTableView>(window, "grdNyomtatok"), Qt::Key_Escape); });
    EXPECT_EQ(ChoosePrinterProfile(&name), -1);

    ScriptedResponder dialogs;
    // The responder can answer the picker by its object name; the value is the profile number, and
    // the offered items read "number: name".
    dialogs.answer("frm_NyomtatoValaszt", true, 3);
    EXPECT_EQ(ChoosePrinterProfile(&name), 3);
    EXPECT_EQ(name, "c");
    EXPECT_EQ(dialogs.last().items, (QStringList{"1: a", "2: b", "3: c"}));
}

TEST_F(PrintingWindowTest, ReportOutputRule)
{
    ReportDefinition report = OneRowReport();
    const QString exportPath = workPath("lista.csv");

    struct Answer {
        const char* kind;
        bool accepted;
        QVariant value;
    };
    struct Case {
        const char* name;
        const char* printer;  // profile 1's printer; nullptr: no file
        ReportOutputKind kind;
        std::vector<Answer> answers;
        QStringList asked;
        QString previewPrinter;  // the printer the preview was directed to
    };
    // Without a usable profile printer, the preview goes to the system default printer.
    const QString fallback = QPrinterInfo::defaultPrinterName();
    const Case cases[] = {
        {"no profile file", nullptr, ReportOutputKind::Asking, {{"reportpreview", false, {}}}, {"reportpreview"}, fallback},
        {"printer not installed", "Nincs_ilyen", ReportOutputKind::Asking, {{"reportpreview", false, {}}}, {"reportpreview"}, fallback},
        {"empty printer name", "", ReportOutputKind::Asking, {{"reportpreview", false, {}}}, {"reportpreview"}, fallback},
        {"previewing report",
         "star_tsp",
         ReportOutputKind::Previewing,
         {{"reportpreview", false, {}}},
         {"reportpreview"},
         QString()},
        {"asking: preview",
         "Star_TSP",
         ReportOutputKind::Asking,
         {{"reportoutput", true, 0}, {"reportpreview", false, {}}},
         {"reportoutput", "reportpreview"},
         QString()},
        {"asking: cancelled", "Star_TSP", ReportOutputKind::Asking, {{"reportoutput", false, {}}}, {"reportoutput"}, QString()},
        {"asking: export",
         "Star_TSP",
         ReportOutputKind::Asking,
         {{"reportoutput", true, 2}, {"file", true, exportPath}, {"info", true, {}}},
         {"reportoutput", "file", "info"},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ProfileFileName());
        if (c.printer) {
            // A graphical profile 1 whose printer name is the case's value; the other fields are
            // fixed.
            ProfileRow one = RawProfile(1, c.printer, kPrintGraphic, -1, -1, false, 0);
            ASSERT_TRUE(SaveProfileRows({one}));
        }
        ScriptedResponder dialogs;
        for (const Answer& a : c.answers)
            dialogs.answer(a.kind, a.accepted, a.value);
        OutputReport(report, c.kind);
        EXPECT_EQ(dialogs.kinds(), c.asked);
        // A null preview printer marks the cases where the preview's target is not checked.
        if (c.asked.last() == "reportpreview" && !c.previewPrinter.isNull()) {
            EXPECT_EQ(dialogs.last().items.value(0), c.previewPrinter);
        }
        if (c.asked.first() == "reportoutput") {
            EXPECT_EQ(dialogs.asked()[0].items, (QStringList{"Nyomtatási kép", "Nyomtatás", "Excelbe (CSV)"}));
        }
    }
    // Only the export case writes the CSV: fields end in a semicolon and lines in CR LF.
    EXPECT_EQ(ReadBytes(exportPath), QByteArray("n;\r\n1;\r\n"));
}

TEST_F(PrintingWindowTest, OutputChoiceDialog)
{
    {
        Tfrm_NyomtatasTipusa dialog;
        EXPECT_EQ(dialog.selectedIndex(), 0);
        EXPECT_EQ(Child<QLabel>(&dialog, "imgTipus")->property("choice").toInt(), 0);
        const QPixmap first = Child<QLabel>(&dialog, "imgTipus")->pixmap();
        // The label's image follows the chosen radio button, which its choice property and a
        // changed pixmap cache key both show.
        dialog.findChildren<QRadioButton*>().at(2)->click();
        EXPECT_EQ(dialog.selectedIndex(), 2);
        EXPECT_EQ(Child<QLabel>(&dialog, "imgTipus")->property("choice").toInt(), 2);
        EXPECT_NE(Child<QLabel>(&dialog, "imgTipus")->pixmap().cacheKey(), first.cacheKey());
    }
    ModalScript windows;
    windows.on("frm_NyomtatasTipusa", [](QWidget* dialog) {
        dialog->findChildren<QRadioButton*>().at(1)->click();
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    // OK returns the index of the clicked radio button, while the cancel button returns -1.
    EXPECT_EQ(AskReportOutput(), 1);
    windows.on("frm_NyomtatasTipusa", [](QWidget* dialog) { Child<QPushButton>(dialog, "btnMegsem")->click(); });
    EXPECT_EQ(AskReportOutput(), -1);
}
