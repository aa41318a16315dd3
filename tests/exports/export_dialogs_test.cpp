/*
 * Tests for the HTML and delimited-text export dialogs. ExportTest gives each test a temporary
 * folder, a fixed clock, and services that record opened files and started programs instead of
 * launching them. The tests drive a dialog by clicking its child widgets, found by object name. A
 * ScriptedResponder answers and records its message and file boxes. The written files are compared
 * byte for byte with golden files or with Windows-1250 text.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>

#include "export_fixture.h"
#include "exports/tfrm_grid2html.h"
#include "exports/tfrm_hatarolt.h"
#include "foundation/core/codec.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"

namespace {

// Builds count rows with sor running from 1 to count and nev "Vevő i", long enough for an export
// to be stopped part way.
std::shared_ptr<MemoryReportSource> ManyRows(int count)
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"sor", "nev"});
    for (int i = 1; i <= count; ++i)
        rows->addRow({qlonglong(i), QString("Vevő %1").arg(i)});
    return rows;
}

}  // namespace

// ---- HTML export dialog -------------------------------------------------------------------

TEST_F(ExportTest, HtmlDialogProposesAFileUnderTheHtmlFolder)
{
    Beall.HtmlUt = path("Html") + "/";
    // From this title, letters such as á become '_' and spaces, ':' and '/' become '-'. This gives
    // "fut_r-elsz_mol_s--3-2024.htm" in the HtmlUt folder.
    EXPECT_EQ(Tfrm_Grid2Html::ProposedFile("Futár elszámolás: 3/2024"), path("Html/fut_r-elsz_mol_s--3-2024.htm"));
    Beall.HtmlUt.clear();
    // With HtmlUt empty, the proposed file goes into the configuration folder.
    EXPECT_EQ(Tfrm_Grid2Html::ProposedFile("Árlista"), ConfigFolder() + "/_rlista.htm");
}

TEST_F(ExportTest, HtmlDialogOkWritesOpensAndRemembersTheFolder)
{
    Beall.HtmlUt = path("Html");
    {
        Tfrm_Grid2Html dialog(FixtureGrid(), "Futár elszámolás", "2024.03.01 - 2024.03.31", "jegy;ar");
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "HTML export");
        EXPECT_TRUE(Child<QCheckBox>(&dialog, "chkMegnyit")->isChecked());
        // The export subfolder does not exist yet, so OK must create it before writing.
        Child<QLineEdit>(&dialog, "edtFile")->setText(path("export/elszamolas.htm"));
        Child<QPushButton>(&dialog, "btnOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadBytes(path("export/elszamolas.htm")), Golden("grid_export.htm"));
    // The chosen file's folder, with a trailing '/', replaces the remembered folder.
    EXPECT_EQ(Beall.HtmlUt, path("export") + "/");
    EXPECT_EQ(opened, QStringList{path("export/elszamolas.htm")});

    // Mégsem writes nothing and keeps the folder.
    Tfrm_Grid2Html dialog(FixtureGrid(), "Második");
    dialog.show();
    Child<QPushButton>(&dialog, "btnMegsem")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(path("export/masodik.htm")));
    EXPECT_EQ(Beall.HtmlUt, path("export") + "/");
}

TEST_F(ExportTest, HtmlDialogMailWritesWithoutOpeningAndStaysOpen)
{
    Beall.HtmlUt = path("Html");
    Tfrm_Grid2Html dialog(FixtureGrid(), "Futár elszámolás", "2024.03.01 - 2024.03.31", "jegy;ar");
    dialog.show();
    // Email writes to the proposed file under HtmlUt, unticks opening, and starts the mail program
    // with the file attached.
    Child<QPushButton>(&dialog, "btnEmail")->click();
    const QString file = path("Html/fut_r-elsz_mol_s.htm");
    EXPECT_EQ(ReadBytes(file), Golden("grid_export.htm"));
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "chkMegnyit")->isChecked());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0],
              QStringList({"xdg-email", "--utf8", "--subject", "Html küldés", "--body", "Html küldés", "--attach", file}));
}

TEST_F(ExportTest, HtmlDialogShowsTheErrorAndStaysOpenWhenTheFileCannotBeWritten)
{
    // A plain file used as a folder makes any path below it unwritable.
    QFile plain(path("sima.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    Beall.HtmlUt = path("Html") + "/";
    ScriptedResponder dialogs;
    // Two error boxes are scripted: one for OK and one for Email.
    dialogs.ok().ok();
    Tfrm_Grid2Html dialog(FixtureGrid(), "Lista");
    dialog.show();
    Child<QLineEdit>(&dialog, "edtFile")->setText(path("sima.txt/lista.htm"));
    Child<QPushButton>(&dialog, "btnOK")->click();
    Child<QPushButton>(&dialog, "btnEmail")->click();
    EXPECT_EQ(dialogs.kinds(), QStringList({"error", "error"}));
    EXPECT_TRUE(dialogs.last().text.startsWith("Hiba: "));
    EXPECT_TRUE(dialog.isVisible());
    // A failed write does not change the remembered folder.
    EXPECT_EQ(Beall.HtmlUt, path("Html") + "/");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(started.isEmpty());  // no mail without a file
}

// ---- delimited export dialog --------------------------------------------------------------

TEST_F(ExportTest, DelimitedDialogDefaultsAndFieldChecks)
{
    Tfrm_Hatarolt dialog(FixtureGrid());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Határolt szöveg export");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtFilenev")->text(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/File001.csv");
    // All five columns start checked, including the one bound to no field.
    EXPECT_EQ(dialog.checkedFields(), std::vector<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(Child<QListWidget>(&dialog, "lstMezok")->item(3)->text(), "Összeg");
    EXPECT_EQ(dialog.delimiterGroup()->checkedButton()->text(), "Pontosvessző (;)");
    EXPECT_EQ(dialog.qualifierGroup()->checkedButton()->text(), "Semmi");
    const DelimitedOptions o = dialog.options();
    EXPECT_EQ(o.delimiter, QChar(';'));
    // With "Semmi" chosen, no qualifier character is set.
    EXPECT_TRUE(o.qualifier.isNull());
    EXPECT_FALSE(o.multiLine || o.fieldNames || !o.header || Child<QCheckBox>(&dialog, "chkMegnyit")->isChecked());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "btnMegallit")->isEnabled());

    dialog.findChild<QPushButton*>("btnEgyikSem")->click();
    EXPECT_TRUE(dialog.checkedFields().empty());
    dialog.findChild<QPushButton*>("btnOsszes")->click();
    EXPECT_EQ(dialog.checkedFields().size(), 5u);

    // A file name passed to the constructor replaces the default File001.csv.
    Tfrm_Hatarolt given(FixtureGrid(), path("adott.txt"));
    EXPECT_EQ(Child<QLineEdit>(&given, "edtFilenev")->text(), path("adott.txt"));
}

TEST_F(ExportTest, DelimitedDialogWritesTheChosenLayout)
{
    ScriptedResponder dialogs;
    // The empty name brings up a file box, answered with valasztott.csv, and then an info box when
    // the export is done.
    dialogs.answer("file", true, path("valasztott.csv")).ok();
    Tfrm_Hatarolt dialog(FixtureGrid());
    dialog.show();
    Child<QLineEdit>(&dialog, "edtFilenev")->clear();  // an empty name asks for one
    // This layout writes tab delimiters and '"' qualifiers. The expected bytes show that field
    // names head the file, each line ends with a delimiter and CRLF, a NULL value becomes "", and
    // 1234.5 is written as 1234,5.
    dialog.delimiterGroup()->button(1)->click();
    dialog.qualifierGroup()->button(0)->click();
    Child<QCheckBox>(&dialog, "chkMezonevek")->setChecked(true);
    Child<QListWidget>(&dialog, "lstMezok")->item(1)->setCheckState(Qt::Unchecked);
    Child<QListWidget>(&dialog, "lstMezok")->item(4)->setCheckState(Qt::Unchecked);
    Child<QPushButton>(&dialog, "btnExport")->click();

    EXPECT_EQ(dialogs.kinds(), QStringList({"file", "info"}));
    EXPECT_EQ(dialogs.last().text, path("valasztott.csv") + " file kész.");
    EXPECT_EQ(ReadBytes(path("valasztott.csv")),
              ToWin1250("\"nev\"\t\"jegy\"\t\"ar\"\t\r\n\"Kovács Béla\"\t\"7\"\t\"1234,5\"\t\r\n"
                        "\"Őri Ödön\"\t\"12\"\t\"100000\"\t\r\n\"Szabó; Fia\"\t\"\"\t\"0\"\t\r\n"));
    EXPECT_TRUE(dialog.isVisible());  // not asked to open: stays for another export
    // The progress bar ends at the number of records written, 3.
    EXPECT_EQ(Child<QProgressBar>(&dialog, "ProgressBar1")->value(), 3);
}

TEST_F(ExportTest, DelimitedDialogStopsPartWayAndKeepsWhatWasWritten)
{
    struct Case {
        const char* button;
        bool closes;
    };
    for (const Case& c : {Case{"btnMegallit", false}, Case{"btnBezar", true}}) {
        ScriptedResponder dialogs;
        dialogs.ok();
        // 200 rows, so three records are far from the end when the stop arrives.
        Tfrm_Hatarolt dialog(GridData(ManyRows(200)), path(QString(c.button) + ".csv"));
        dialog.show();
        QPushButton* button = dialog.findChild<QPushButton*>(c.button);
        // The press arrives as a queued event, so only the export's own event processing
        // between records can deliver it.
        auto* progress = Child<QProgressBar>(&dialog, "ProgressBar1");
        // Queues the click when the bar reaches 3, so the export's own event processing delivers
        // it after the third record.
        QObject::connect(progress, &QProgressBar::valueChanged, button, [button](int value) {
            if (value == 3)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        });
        Child<QPushButton>(&dialog, "btnExport")->click();

        const QList<QByteArray> lines = ReadBytes(path(QString(c.button) + ".csv")).split('\n');
        // Splitting on '\n' gives 5 parts: the heading, three records, and the empty part after
        // the final CRLF.
        EXPECT_EQ(lines.size(), 5) << c.button;  // heading, three records, nothing after the last CRLF
        // The third record uses the default layout: ';' delimiter, no qualifier, and a trailing
        // delimiter.
        EXPECT_EQ(lines.value(3), ToWin1250("3;Vevő 3;\r")) << c.button;
        EXPECT_EQ(dialogs.kinds(), QStringList{"info"}) << c.button;
        EXPECT_FALSE(Child<QPushButton>(&dialog, "btnMegallit")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(&dialog, "btnExport")->isEnabled());
        // After a stop the dialog stays open, while btnBezar stops the export and also closes the
        // window.
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.button;
    }
}

TEST_F(ExportTest, DelimitedDialogWritesAWorksheetForSpreadsheetNames)
{
    // The upper-case .XLS extension still selects a worksheet.
    Tfrm_Hatarolt dialog(FixtureGrid(), path("lista.XLS"));
    dialog.show();
    Child<QCheckBox>(&dialog, "chkMegnyit")->setChecked(true);
    Child<QListWidget>(&dialog, "lstMezok")->item(4)->setCheckState(Qt::Unchecked);
    Child<QPushButton>(&dialog, "btnExport")->click();  // no message: the worksheet opens and the window closes
    // The file starts with the ZIP local-file signature, as an xlsx workbook does.
    EXPECT_TRUE(ReadBytes(path("lista.XLS")).startsWith("PK\x03\x04"));
    EXPECT_EQ(opened, QStringList{path("lista.XLS")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Child<QProgressBar>(&dialog, "ProgressBar1")->value(), 3);
}

TEST_F(ExportTest, DelimitedDialogReportsAnUnwritableTarget)
{
    QFile plain(path("sima.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A csv name and an xlsx name under the plain file. Both must fail with one error box, leave
    // the dialog open and open nothing.
    for (const char* name : {"sima.txt/lista.csv", "sima.txt/lista.xlsx"}) {
        ScriptedResponder dialogs;
        dialogs.ok();
        Tfrm_Hatarolt dialog(FixtureGrid(), path(name));
        dialog.show();
        Child<QCheckBox>(&dialog, "chkMegnyit")->setChecked(true);
        Child<QPushButton>(&dialog, "btnExport")->click();
        EXPECT_EQ(dialogs.kinds(), QStringList{"error"}) << name;
        EXPECT_TRUE(dialogs.last().text.startsWith("Hiba: ")) << name;
        EXPECT_TRUE(dialog.isVisible()) << name;
        EXPECT_TRUE(opened.isEmpty()) << name;
    }
    // The blocking file stays empty after both attempts.
    EXPECT_EQ(ReadBytes(path("sima.txt")), QByteArray());
}
