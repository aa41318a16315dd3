/*
 * Tests the output paths of a report: delimited text export, choosing a printer name, mapping
 * report fonts to installed families, painting to a PDF printer, and the preview, which either
 * goes through an installed DialogResponder or opens a modal QPrintPreviewDialog. SmallReport
 * builds a numbered report with a page header whose page size makes the page counts predictable.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/report/report_export.h"
#include "foundation/report/report_render.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/report_preview.h"
#include "foundation/ui/report_printer.h"
#include "support/modal_script.h"

namespace {

std::shared_ptr<MemoryReportSource> Rows()
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"kassza", "datum", "bevetel", "szoveg"});
    rows->addRow({qlonglong(7), QDate(2024, 3, 1), 1234.5, QString::fromUtf8("Nyitó; első")});
    // The second row's nulls must come out as empty fields.
    rows->addRow({qlonglong(8), QVariant(), 0.0, QVariant()});
    return rows;
}

ReportDefinition SmallReport(int rows)
{
    auto source = std::make_shared<MemoryReportSource>(QStringList{"n"});
    for (int i = 0; i < rows; ++i)
        source->addRow({qlonglong(i)});
    ReportDefinition r;
    // The title is what the preview request carries as its title.
    r.title = "R00042";
    // On this 70 x 40 mm page, 11 rows take three pages.
    r.page = {70, 40, 0, 2, 0, 2};
    r.source = source;
    r.pageHeader.height = 5;
    r.pageHeader.addLabel("ph", {0, 0, 40, 5}, "fej");
    r.detail.height = 6;
    r.detail.addField("n", {0, 0, 40, 6}, "n");
    return r;
}

TEST(ReportExport, WritesRowsAsDelimitedWindows1250Text)
{
    struct Case {
        QChar delimiter;
        QChar quote;
        bool header;
        QByteArray expected;
    };
    // Every line ends with the delimiter and CRLF; numbers use a decimal comma, dates print as
    // "2024. 03. 01.", and text is written as Windows-1250 bytes. With header off, the first line
    // is an empty CRLF.
    const Case cases[] = {
        {';', QChar(), true, "kassza;datum;bevetel;szoveg;\r\n7;2024. 03. 01.;1234,5;Nyit\xf3; els\xf5;\r\n8;;0;;\r\n"},
        {'\t', '"', true,
         "\"kassza\"\t\"datum\"\t\"bevetel\"\t\"szoveg\"\t\r\n"
         "\"7\"\t\"2024. 03. 01.\"\t\"1234,5\"\t\"Nyit\xf3; els\xf5\"\t\r\n\"8\"\t\"\"\t\"0\"\t\"\"\t\r\n"},
        {'|', QChar(), false, "\r\n7|2024. 03. 01.|1234,5|Nyit\xf3; els\xf5|\r\n8||0||\r\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("export.csv");
        QString error;
        // Every case writes the same path, and the file read back holds only that case's output.
        ASSERT_TRUE(ExportDelimited(*Rows(), path, c.delimiter, c.quote, &error, c.header)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.expected) << "delimiter " << c.delimiter.toLatin1();
    }
    QString error;
    // A path in a folder that does not exist must fail with a message.
    EXPECT_FALSE(ExportDelimited(*Rows(), dir.filePath("nincs/ilyen/mappa.csv"), ';', QChar(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportPrinting, ChoosesTheNamedPrinterOrTheDefault)
{
    const QStringList installed{"Star_TSP100", "HP_LaserJet"};
    struct Case {
        const char* wanted;
        const char* chosen;
    };
    // Names match ignoring case; an unknown or empty name falls back to the default passed third,
    // and with nothing installed and no default the result is empty.
    const Case cases[] = {{"hp_laserjet", "HP_LaserJet"},
                          {"Star_TSP100", "Star_TSP100"},
                          {"Epson", "HP_LaserJet"},
                          {"", "HP_LaserJet"}};
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePrinterName(c.wanted, installed, "HP_LaserJet"), c.chosen) << c.wanted;
    EXPECT_EQ(ChoosePrinterName("Epson", {}, QString()), QString());
}

TEST(ReportPrinting, ReportFontsResolveToInstalledFamilies)
{
    const std::pair<const char*, const char*> cases[] = {{"Arial", "Liberation Sans"},
                                                         {"Courier New", "Liberation Mono"},
                                                         {"Tahoma", "DejaVu Sans"}};
    for (const auto& [asked, installed] : cases)
        EXPECT_EQ(QFontInfo(ToQFont({asked, 7})).family(), installed) << asked;
}

TEST(ReportPrinting, PrinterPathPaintsEveryPageOnTheReportsPaper)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("print.pdf"));
    const ReportDefinition report = SmallReport(11);
    // The printer takes the report's paper size before RenderReport paints, which the MediaBox
    // check below depends on.
    ApplyReportPage(report, printer);
    QString error;
    ASSERT_TRUE(RenderReport(report, printer, &error)) << error.toStdString();
    QFile file(dir.filePath("print.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromLatin1(file.readAll());
    // One page object per laid-out page: 11 rows give 3.
    EXPECT_EQ(pdf.count(QRegularExpression("/Type /Page\\b")), 3);
    // 70 x 40 mm is 198.4 x 113.4 points.
    const QRegularExpressionMatch box = QRegularExpression("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]").match(pdf);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 198.4, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 113.4, 0.5);
}

// Records every request and answers with a default DialogAnswer, so no window opens.
class Recorder : public DialogResponder {
public:
    DialogAnswer answer(const DialogRequest& request) override
    {
        asked.push_back(request);
        return {};
    }
    std::vector<DialogRequest> asked;
};

TEST(ReportPreview, AsksTheResponderWithTitleAndPagesOrShowsTheFault)
{
    Recorder recorder;
    // Installing the recorder routes the preview and error dialogs to it; it is removed again so
    // later tests open real windows.
    DialogResponder::install(&recorder);
    // Page 40 mm, margins 2: the 5 mm header and five 6 mm rows a page; 11 rows, 3 pages.
    EXPECT_TRUE(ShowReportPreview(SmallReport(11)));
    ReportDefinition broken = SmallReport(1);
    broken.summary.addExpression("ex", {0, 0, 10, 4}, "COUNT +");
    // "COUNT +" cannot be parsed, so the preview reports the fault through an "error" request and
    // returns false.
    EXPECT_FALSE(ShowReportPreview(broken));
    DialogResponder::install(nullptr);

    ASSERT_EQ(recorder.asked.size(), 2u);
    EXPECT_EQ(recorder.asked[0].kind, "reportpreview");
    EXPECT_EQ(recorder.asked[0].title, "R00042");
    // The preview request carries the page count in value.
    EXPECT_EQ(recorder.asked[0].value.toInt(), 3);
    EXPECT_EQ(recorder.asked[1].kind, "error");
    EXPECT_TRUE(recorder.asked[1].text.contains("\"ex\" elem"));
}

TEST(ReportPreview, ShowsEveryPageModally)
{
    int pages = -1;
    bool modal = false;
    ModalScript windows;
    // ModalScript runs this handler once the modal dialog is open, while its event loop runs.
    windows.on<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        modal = dialog->isModal();
        // The pages are laid out once the preview is up.
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        // Waits up to 500 times 10 ms for the preview to lay out its pages.
        for (int tries = 0; view && view->pageCount() == 0 && tries < 500; ++tries)
            QTest::qWait(10);
        pages = view ? view->pageCount() : -1;
    });
    EXPECT_TRUE(ShowReportPreview(SmallReport(11)));
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(pages, 3);
}

TEST(ReportPreview, OpensAtThePageWidth)
{
    // A receipt: 69 mm wide on a 1000 mm roll page. Fitting the whole page into view
    // showed it as a thin strip.
    ReportDefinition receipt = SmallReport(3);
    receipt.page = {69, 1000, 0, 2, 0, 2};
    // Starting at FitInView means the check below fails unless the preview switched to FitToWidth.
    QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::FitInView;
    double zoom = 0;
    int viewWidth = 0;
    int dpi = 0;
    ModalScript windows;
    windows.on<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        for (int tries = 0; view && view->pageCount() == 0 && tries < 500; ++tries)
            QTest::qWait(10);
        if (!view)
            return;
        mode = view->zoomMode();
        zoom = view->zoomFactor();
        viewWidth = view->width();
        dpi = view->logicalDpiX();
    });
    EXPECT_TRUE(ShowReportPreview(receipt));
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_EQ(mode, QPrintPreviewWidget::FitToWidth);
    // 69 mm at the view's resolution, zoomed: fitting the whole page gave a twentieth of
    // the view; at the width it is about half (the rest is the view's margin round pages).
    const double pageWidthOnScreen = 69 / 25.4 * dpi * zoom;
    // Fitting by width must make the page take more than 40 percent of the view's width.
    EXPECT_GT(pageWidthOnScreen, viewWidth * 0.4);
}

}  // namespace
