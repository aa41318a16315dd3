// Raw and graphical printouts against the test's own CUPS scheduler (cups_fixture.h).
#include "cups_fixture.h"

#include "foundation/report/report_definition.h"
#include "printing/print_text_window.h"
#include "printing/raw_text.h"
#include "printing/report_output_window.h"
#include "scripted_responder.h"
#include "support/modal_script.h"
#include "support/outside_readers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include "foundation/ui/report_preview.h"

namespace {

const QStringList kLines{
    QString::fromUtf8("Árvíztűrő tükörfúrógép"), QString::fromUtf8("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"),
    QString::fromUtf8("Íj, Úr, Őz\tÖt"),         QString(),
    QString::fromUtf8("Megj. :\r\nelső sor"),    QString::fromUtf8("Összesen:   1200.-Ft"),
};

}  // namespace

TEST_F(CupsTest, SpooledPrintoutReachesThePrinterByteForByte)
{
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, kQueue, kPrintSpooled, kCodePc437, kMakeStar, true, 2)}));
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true);
    ASSERT_TRUE(PrintTextLines(1, kLines));
    const std::vector<QByteArray> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], Golden("star_pc437_cutter.spooled.bin"));
    EXPECT_EQ(s_daemon->lastJobTitle(), "Sarok");
}

TEST_F(CupsTest, AQueueThatDoesNotExistIsReported)
{
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, "nincs_ilyen_sor", kPrintSpooled, kCodePc852, kMakeSamsung, true, 0)}));
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true).answer("error", true);
    EXPECT_FALSE(PrintTextLines(1, kLines));
    EXPECT_EQ(dialogs.kinds(), (QStringList{"textpreview", "error"}));
    EXPECT_TRUE(dialogs.last().text.startsWith("Hiba nyomtatás közben:\r\n")) << dialogs.last().text.toStdString();
    EXPECT_GT(dialogs.last().text.size(), QString("Hiba nyomtatás közben:\r\n").size());
    EXPECT_TRUE(newJobs(1, 1500).empty());
}

TEST_F(CupsTest, GraphicalWaysGoToTheNamedQueue)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(kQueue))
        << QPrinterInfo::availablePrinterNames().join(",").toStdString();

    // A text printout drawn with a font.
    ProfileRow graphic;
    graphic.nyomtato = 1;
    graphic.nyomtato_nev = kQueue.toUpper();  // installed names compare without regard to case
    graphic.nyomtipus = kPrintGraphic;
    graphic.betutipus = "Courier New";
    graphic.betumeret = 10;
    graphic.szeles = 40;
    graphic.extrasor = 1;
    ASSERT_TRUE(SaveProfileRows({graphic}));
    {
        ScriptedResponder dialogs;
        dialogs.answer("textpreview", true);
        ASSERT_TRUE(PrintTextLines(1, kLines));
    }
    std::vector<QByteArray> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].startsWith("%PDF")) << jobs[0].left(40).toStdString();
    EXPECT_EQ(s_daemon->lastJobTitle(), "Vidra program");

    // A report with "ElobbNyomkep" off goes to profile 1's queue without asking.
    ReportDefinition report = OneRowReport();
    Beall.ElobbNyomkep = false;
    {
        ScriptedResponder dialogs;
        OutputReport(report, ReportOutputKind::Asking);
        EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.kinds().join(",").toStdString();
    }
    Beall.ElobbNyomkep = true;
    jobs = newJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[1].startsWith("%PDF"));
    EXPECT_EQ(s_daemon->lastJobTitle(), "qrTeszt");

    // With it on, an asking report offers the choice: "Nyomtatás" prints on the queue,
    {
        ScriptedResponder dialogs;
        dialogs.answer("reportoutput", true, 1);
        OutputReport(report, ReportOutputKind::Asking);
        EXPECT_EQ(dialogs.kinds(), QStringList{"reportoutput"});
    }
    jobs = newJobs(3);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_TRUE(jobs[2].startsWith("%PDF"));

    // and the preview is directed to the same queue.
    ScriptedResponder dialogs;
    dialogs.answer("reportoutput", true, 0).answer("reportpreview", false);
    OutputReport(report, ReportOutputKind::Asking);
    EXPECT_EQ(dialogs.last().items.value(0), kQueue);
}

// Printing from the preview goes through the print dialog, whose own paper (Letter when it
// knows no better) must not win over the report's page: on the queue and into a PDF file
// the page is the report's 70 x 40 mm, and its words are found as they are written.
TEST_F(CupsTest, PrintFromThePreviewKeepsTheReportsPageAndItsWords)
{
    ReportDefinition report = OneRowReport();
    report.titleBand.height = 8;
    // The receipt's label type, whose font draws "fi" as one glyph when it may.
    report.titleBand.addLabel("lbFizetendo", {0, 0, 60, 6}, QStringLiteral("fizetendő: Őz & Társa; Bt"))
        .setFont({QStringLiteral("Tahoma"), 8, false, true});

    struct Case {
        const char* name;
        bool toFile;
    };
    for (const Case c : {Case{"to the queue", false}, Case{"print to file", true}}) {
        SCOPED_TRACE(c.name);
        const QString pdf = workPath(c.toFile ? "nyomkep.pdf" : "sor.pdf");
        ModalScript windows;
        windows.on("frm_Nyomkep", [](QWidget* preview) {
            for (QAction* a : preview->findChildren<QAction*>())
                if (a->text() == QStringLiteral("Print"))
                    a->trigger();
        });
        windows.on<QPrintDialog>([&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            if (c.toFile) {
                printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
                dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
            } else {
                printers->setCurrentIndex(printers->findText(kQueue));
            }
            dialog->accept();
        });
        EXPECT_TRUE(ShowReportPreview(report, kQueue, nullptr));
        EXPECT_EQ(windows.ran(), 2);
        if (!c.toFile) {
            const std::vector<QByteArray> jobs = newJobs(1);
            ASSERT_EQ(jobs.size(), 1u);
            WriteBytes(pdf, jobs[0]);
        }
        const QSizeF page = PdfPageSizeMm(pdf);
        EXPECT_NEAR(page.width(), 70, 0.5);
        EXPECT_NEAR(page.height(), 40, 0.5);
        EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("fizetendő: Őz & Társa; Bt"))) << PdfText(pdf).toStdString();
    }
}
