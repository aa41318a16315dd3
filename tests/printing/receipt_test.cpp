/*
 * Checks the customer receipt in both its forms for the order that OrderPrintingTest provides.
 * ComposeCustomerReceiptText's lines are checked under Beall settings and under customer data
 * changed with ExecSql. PrintCustomerReceipt's text path is followed through a ScriptedResponder
 * to the port "FILE" or to a CUPS queue. TqrNyomBlokk's graphical report is laid out by
 * LayoutReport and rendered by WriteReportPdf or spooled. Small helpers pick lines out of the text
 * receipt and item texts out of a laid-out document.
 */
#include <QImage>

#include "cups_fixture.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_render.h"
#include "order_fixture.h"
#include "printing/customer_receipt.h"
#include "printing/customer_receipt_window.h"
#include "printing/tqr_nyomblokk.h"
#include "scripted_responder.h"

namespace {

// The lines between the "Futárnak kiadva" line's empty line and the empty line before the total.
QStringList ItemLines(const QStringList& lines)
{
    // -1 marks a marker that was not found; the check at the end returns an empty list if either
    // is missing.
    int from = -1;
    int to = -1;
    for (int i = 0; i < lines.size(); ++i) {
        // +2 skips the "Futárnak kiadva" line itself and the empty line below it.
        if (lines[i].startsWith("Futárnak kiadva: "))
            from = i + 2;
        // -1 points at the empty line above the total; because mid's end is exclusive, that line
        // is left out.
        if (lines[i].startsWith("  Összesen : "))
            to = i - 1;
    }
    // For an order without lines, "Futárnak kiadva" at 18 and the total at 21 give from = 20 and
    // to = 20, so the result is empty. to < from covers a total found above the start.
    return from < 0 || to < from ? QStringList() : lines.mid(from, to - from);
}

// Returns the first line that starts with prefix, or -1; later matches are never seen.
int IndexOf(const QStringList& lines, const QString& prefix)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}

// Collects the text of every laid-out item with this name, in the order items() returns them, one
// entry per detail row for fields repeated per line.
QStringList Texts(const ReportDocument& doc, const QString& name)
{
    QStringList texts;
    for (const ReportItem* item : doc.items(name))
        texts << item->text;
    return texts;
}

// Labels of a band in printing order.
QStringList Labels(const ReportDocument& doc, BandKind band)
{
    // Reads the first page only, and only text items whose names begin with "lb"; the receipts
    // tested here are single pages.
    QStringList labels;
    for (const ReportItem& item : doc.pages.at(0).items)
        if (item.band == band && item.kind == ReportItem::Kind::Text && item.name.startsWith("lb"))
            labels << item.text;
    return labels;
}

}  // namespace

using ReceiptTest = OrderPrintingTest;

// Each golden printer's profile replaces the previous one as number 1, and the port file is
// compared after each print, so every make and code page must reproduce its own golden receipt
// exactly.
TEST_F(ReceiptTest, TextReceiptReachesTheFilePortByteForByte)
{
    for (const GoldenPrinter& p : kGoldenPrinters) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, p.codePage, p.make, p.cutter, p.extra)}));
        ScriptedResponder dialogs;
        dialogs.answer("textpreview", true);
        PrintCustomerReceipt(kOrder, 1);
        const QByteArray golden = Golden(QString("receipt_%1.port.bin").arg(p.name));
        ASSERT_FALSE(golden.isEmpty());
        EXPECT_EQ(ReadBytes(workPath("FILE")), golden);
        EXPECT_EQ(dialogs.last().value.toMap().value("print").toBool(), true);
    }
}

TEST_F(ReceiptTest, LayoutFollowsNameLineItemCodeAndWidthSettings)
{
    // The expected widths show that CharCount is added to a base of 42: -2 gives 40 and 4 gives
    // 46. Centred and right-aligned lines move with it, while item lines keep their own width.
    const struct {
        const char* name;
        bool nevujsor;
        bool vanCikkszam;
        int charCount;
        QStringList firstItems;  // line 1, its extra, line 2
        const char* promotion;  // the last line: the minus sign fits the six places
        const char* shopName;  // centred in the width
        const char* total;
        const char* greeting;
        const char* banner;
    } cases[] = {
        {"name on its own line",
         true,
         false,
         0,
         {"1 Sonkás-gombás pizza 32 cm           ", "               2 x   2601.-  5202.-", "   extra sajt, csípős",
          "2 Pizzadoboz                          ", "               2 x    150.-   300.-"},
         "               1 x  -1061.- -1061.-",
         "              Morzsa Bisztró",
         "  Összesen :                    9547.-Ft",
         "      Köszönjük, hogy nálunk vásárolt",
         "Morzsa V17.0.1.503       www.morzsa.hu"},
        {"name on its own line with the item code",
         true,
         true,
         0,
         {"1 Sonkás-gombás pizza 32 cm           ", "   201         2 x   2601.-  5202.-", "   extra sajt, csípős",
          "2 Pizzadoboz                          ", "   901         2 x    150.-   300.-"},
         "   999         1 x  -1061.- -1061.-",
         "              Morzsa Bisztró",
         "  Összesen :                    9547.-Ft",
         "      Köszönjük, hogy nálunk vásárolt",
         "Morzsa V17.0.1.503       www.morzsa.hu"},
        {"one line per item ignores the item code",
         false,
         true,
         0,
         {"1 Sonkás-gombás pi  2  2601.-  5202.-", "   extra sajt, csípős", "2 Pizzadoboz        2   150.-   300.-"},
         "7 Akció 10%         1 -1061.- -1061.-",
         "              Morzsa Bisztró",
         "  Összesen :                    9547.-Ft",
         "      Köszönjük, hogy nálunk vásárolt",
         "Morzsa V17.0.1.503       www.morzsa.hu"},
        {"CharCount -2 narrows to 40",
         false,
         false,
         -2,
         {"1 Sonkás-gombás pi  2  2601.-  5202.-", "   extra sajt, csípős", "2 Pizzadoboz        2   150.-   300.-"},
         "7 Akció 10%         1 -1061.- -1061.-",
         "             Morzsa Bisztró",
         "  Összesen :                  9547.-Ft",
         "     Köszönjük, hogy nálunk vásárolt",
         "Morzsa V17.0.1.503     www.morzsa.hu"},
        {"CharCount 4 widens to 46",
         false,
         false,
         4,
         {"1 Sonkás-gombás pi  2  2601.-  5202.-", "   extra sajt, csípős", "2 Pizzadoboz        2   150.-   300.-"},
         "7 Akció 10%         1 -1061.- -1061.-",
         "                Morzsa Bisztró",
         "  Összesen :                        9547.-Ft",
         "        Köszönjük, hogy nálunk vásárolt",
         "Morzsa V17.0.1.503           www.morzsa.hu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Beall is not reset between cases, so each case sets all three fields it depends on.
        Beall.nevujsor = c.nevujsor;
        Beall.VanCikkszam = c.vanCikkszam;
        Beall.CharCount = c.charCount;
        const QStringList lines = ComposeCustomerReceiptText(*OpenReceiptQuery(kOrder));
        EXPECT_EQ(ItemLines(lines).mid(0, int(c.firstItems.size())), c.firstItems);
        // The last item line is the promotion; value() yields an empty string instead of failing
        // if ItemLines came back empty.
        EXPECT_EQ(ItemLines(lines).value(ItemLines(lines).size() - 1), c.promotion);
        EXPECT_EQ(lines.value(1), c.shopName);
        const int total = IndexOf(lines, "  Összesen : ");
        ASSERT_GT(total, 0);
        EXPECT_EQ(lines[total], c.total);
        EXPECT_EQ(lines.value(total + 3), c.greeting);
        EXPECT_EQ(lines.value(total + 6), c.banner);
        // In every case the list ends 13 lines after the total line.
        EXPECT_EQ(lines.size(), total + 14);
    }
}

TEST_F(ReceiptTest, DiscountLineOnlyForANonZeroDiscount)
{
    const struct {
        const char* value;
        const char* line;  // empty: no line
    } cases[] = {{"0", ""}, {"NULL", ""}, {"-5", "Kedv % : -5%"}, {"15", "Kedv % : 15%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ExecSql(QString("UPDATE ugyfel SET kedvezmeny=%1 WHERE ugyfel=7;").arg(c.value));
        const QStringList lines = ComposeCustomerReceiptText(*OpenReceiptQuery(kOrder));
        const int telefon = IndexOf(lines, "Telefon: ");
        ASSERT_GT(telefon, 0);
        // A discount line sits right after the telephone line; without one, that slot must be an
        // empty line.
        EXPECT_EQ(lines.value(telefon + 1), QString(c.line));
        // Also checks that no discount line appears anywhere else in the receipt.
        EXPECT_EQ(IndexOf(lines, "Kedv % : ") >= 0, QString(c.line).size() > 0);
    }
}

TEST_F(ReceiptTest, OrderWithoutLinesKeepsTheLabelsAndTotals)
{
    Beall.Udvozlet = "Köszönjük, hogy nálunk vásárolt, és várjuk vissza!";  // longer than 42: cut
    // Order 43 exists with a zero price but no lines, while order 99 does not exist at all; both
    // must give the same text.
    ExecSql("INSERT INTO rendeles (rendeles,ssz,datum,ugyfel,ar) VALUES (43,8,'03/15/2024',7,0);");
    for (int order : {43, 99}) {
        SCOPED_TRACE(order);
        // Empty fields still print their labels. The total keeps its 23 spaces before ".-Ft" with
        // no amount, and the greeting is cut to its first 42 characters, ending at "várjuk".
        QStringList expected{"",
                             "              Morzsa Bisztró",
                             "      1066 Budapest, Teréz körút 24.",
                             "               06-1-555-0100",
                             "",
                             "Ssz: /",
                             "",
                             "Vevő   : ",
                             "Cím    :  , ",
                             QString(12, ' '),
                             "Csengő : ",
                             "Cég    : ",
                             "Telefon: ",
                             "",
                             "Futár : ",
                             "Megj. : ",
                             "Beérkezett     :  ",
                             "Kért szállítás :  ",
                             "Futárnak kiadva:  ",
                             "",
                             "",
                             "  Összesen : " + QString(23, ' ') + ".-Ft",
                             "",
                             "",
                             "Köszönjük, hogy nálunk vásárolt, és várjuk",
                             "",
                             "2024.03.15 18:06:30",
                             "Morzsa V17.0.1.503       www.morzsa.hu"};
        // Seven empty lines end the receipt, after the banner.
        for (int i = 0; i < 7; ++i)
            expected << "";
        EXPECT_EQ(ComposeCustomerReceiptText(*OpenReceiptQuery(order)), expected);
    }
}

TEST_F(ReceiptTest, CopiesAndTheGraphicalSwitch)
{
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, kCodePc852, kMakeStar, true, 0)}));
    // Three copies mean three previews, each answered on its own.
    Beall.NyomtatPld = 3;
    {
        // Text: one preview per copy, each with its own "Nyomtat"; the profile named is used.
        ScriptedResponder dialogs;
        // The middle answer closes that copy only; the third preview is still shown.
        dialogs.answer("textpreview", true).answer("textpreview", false).answer("textpreview", true);
        PrintCustomerReceipt(kOrder, 2);
        EXPECT_EQ(dialogs.kinds(), QStringList({"textpreview", "textpreview", "textpreview"}));
        for (const DialogRequest& r : dialogs.asked())
            EXPECT_FALSE(r.value.toMap().value("print").toBool());  // profile 2 does not exist
        // The first and third copies show identical lines, so no copy depends on an earlier
        // preview's answer.
        EXPECT_EQ(dialogs.asked()[0].items, dialogs.asked()[2].items);
    }
    {
        ScriptedResponder dialogs;
        dialogs.answer("textpreview", true).answer("textpreview", true).answer("textpreview", true);
        PrintCustomerReceipt(kOrder, 1);
        // With profile 1 present, all three previews appear and the last one is printable, so FILE
        // receives data.
        EXPECT_EQ(dialogs.kinds().size(), 3);
        EXPECT_TRUE(dialogs.last().value.toMap().value("print").toBool());
        EXPECT_FALSE(ReadBytes(workPath("FILE")).isEmpty());
    }
    // Graphical: profile 1 names no installed printer, so the receipt is previewed on the
    // default printer, whichever profile the caller named.
    Beall.Grafikus = true;
    for (int profile : {1, 3}) {
        ScriptedResponder dialogs;
        // The graphical receipt gets one preview, closed without printing; the dialog's value
        // reports the page count.
        dialogs.answer("reportpreview", false);
        PrintCustomerReceipt(kOrder, profile);
        EXPECT_EQ(dialogs.kinds(), QStringList{"reportpreview"});
        EXPECT_EQ(dialogs.last().title, "R00042");
        EXPECT_EQ(dialogs.last().value.toInt(), 1);  // pages
    }
}

TEST_F(ReceiptTest, GraphicalReceiptLaysOutEveryBoxAndLine)
{
    ReportDefinition report = TqrNyomBlokk(kOrder);
    EXPECT_EQ(report.title, "R00042");
    ReportDocument doc = LayoutReport(report);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);
    // 69.1 mm wide on a 1000 mm tall page, and the whole receipt fits on that one page.
    EXPECT_EQ(doc.pageSize, QSizeF(69.1, 1000));

    // No Logo.bmp exists in the fixture's folders, so no logo image is laid out.
    EXPECT_TRUE(doc.items("imLogo").empty());
    // Labels come in printing order; "kedv.%" is present because the fixture customer has a
    // discount of 10.
    EXPECT_EQ(Labels(doc, BandKind::Title),
              QStringList({"sorszám", "kedv.%", "megrendelő adatok", "vevő", "cím", "csengő", "cég", "telefon",
                           "kiszállítás", "futár", "megjegyzés", "beérkezett", "kért kiszállítás", "futárnak kiadva"}));
    const struct {
        const char* name;
        const char* text;
    } title[] = {
        {"fdTulajdonos", "Morzsa Bisztró"},
        {"fdIrszvaroscim", "1066 Budapest, Teréz körút 24."},
        {"fdTulajTelefon", "06-1-555-0100"},
        {"fdSorszamstr", "7/2024. 03. 15."},
        {"fdKedvezmeny", "10"},
        {"fdUgyfelNev", "Nagy Éva"},
        {"fdCimstr", "1056 Budapest, 05"},
        {"fdCimstr2", "Váci utca 47. 2/5"},
        {"fdCsengonev", "Nagy É."},
        {"fdCegnev", "Éva Kft."},
        {"fdTelefon", "06-20-555-1234"},
        {"fdFutar", "F01"},
        {"fdMegjegyzes", "Kapucsengő nem jó, telefonáljanak előtte"},
        {"fdDatum", "2024. 03. 15."},
        {"fdIdo", "18:05:00"},
        {"fdDatKiadni", "2024. 03. 15."},
        {"fdIdoKiadni", "19:30:00"},
        {"fdDatKiadva", "2024. 03. 15."},
        {"fdIdoKiadva", "19:10:00"},
        {"fdAr", "9547"},
        {"lbUdvozlet", "Köszönjük, hogy nálunk vásárolt"},
        {"stNyomtatva", "2024. 03. 15. 18:06:30"},
        {"lbBanner", "Morzsa V17.0.1.503"},
        {"lbWeb", "www.morzsa.hu"},
    };
    // Each title field must appear exactly once, with this text.
    for (const auto& t : title)
        EXPECT_EQ(Texts(doc, t.name), QStringList{t.text}) << t.name;
    EXPECT_TRUE(doc.items("fdUgyfelNev").front()->font.bold);

    // One band per line in line order; the extra only where there is one, and the band
    // 64 pixels high then, 44 otherwise; no item code unless asked for.
    EXPECT_EQ(Texts(doc, "fdSor"), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(Texts(doc, "fdCikkszamNev"),
              QStringList({"Sonkás-gombás pizza 32 cm", "Pizzadoboz", "Gulyásleves", "Somlói galuska", "Hideg meggyleves",
                           "Ásványvíz 0,5 l", "Akció 10%"}));
    EXPECT_EQ(Texts(doc, "fdEarstr"),
              QStringList({"2601 X 2", "150 X 2", "1305 X 1", "1161 X 1", "1125 X 2", "390 X 1", "-1061 X 1"}));
    EXPECT_EQ(Texts(doc, "fdOsszar"), QStringList({"5202", "300", "1305", "1161", "2250", "390", "-1061"}));
    EXPECT_EQ(Texts(doc, "fdExtra"), QStringList({"extra sajt, csípős", "csípős paprika külön"}));
    // The second extra belongs to row index 2, the third line. With the first extra on row 0, this
    // gives gaps of 64, 44 and 64 pixels below rows 0, 1 and 2.
    EXPECT_EQ(doc.items("fdExtra")[1]->row, 2);
    EXPECT_TRUE(doc.items("fdCikkszam").empty());
    const auto rows = doc.items("fdSor");
    EXPECT_NEAR(rows[1]->rect.top() - rows[0]->rect.top(), PixelsToMm(64), 1e-9);
    EXPECT_NEAR(rows[2]->rect.top() - rows[1]->rect.top(), PixelsToMm(44), 1e-9);
    EXPECT_NEAR(rows[3]->rect.top() - rows[2]->rect.top(), PixelsToMm(64), 1e-9);
    // The total follows the last line.
    EXPECT_GT(doc.items("fdAr").front()->rect.top(), rows[6]->rect.top() + PixelsToMm(44) - 1e-9);

    // Item codes on, no discount, a left margin: the labels and places follow.
    Beall.VanCikkszam = true;
    // Balmargo moves the shop frame's left edge to 5 mm, while its right edge stays at the page
    // width of 69.1.
    Beall.Balmargo = 5;
    // A zero discount removes both the field and its label.
    ExecSql("UPDATE ugyfel SET kedvezmeny=0 WHERE ugyfel=7;");
    doc = LayoutReport(TqrNyomBlokk(kOrder));
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    EXPECT_EQ(Texts(doc, "fdCikkszam"), QStringList({"201", "901", "101", "401", "103", "502", "999"}));
    EXPECT_TRUE(doc.items("fdKedvezmeny").empty());
    EXPECT_FALSE(Labels(doc, BandKind::Title).contains("kedv.%"));
    const ReportItem* shopFrame = doc.items("frTulaj").front();
    EXPECT_NEAR(shopFrame->rect.left(), 5, 1e-9);
    EXPECT_NEAR(shopFrame->rect.right(), 69.1, 1e-9);
}

TEST_F(ReceiptTest, LogoBandOnlyWithLogoBmp)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // Points the program folder at an empty temporary directory, so no Logo.bmp is found at first.
    InitFolders(program.path());
    const double top = 2;
    // Without a logo, the shop frame starts 2 mm down the page.
    EXPECT_NEAR(LayoutReport(TqrNyomBlokk(kOrder)).items("frTulaj").front()->rect.top(), top, 1e-9);

    // The logo is saved after the first layout and is picked up by the next TqrNyomBlokk call, so
    // the file is looked for each time the report is built.
    QImage logo(180, 48, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    ASSERT_TRUE(logo.save(program.path() + "/Logo.bmp", "BMP"));
    const ReportDocument doc = LayoutReport(TqrNyomBlokk(kOrder));
    ASSERT_TRUE(doc.ok());
    ASSERT_EQ(doc.items("imLogo").size(), 1u);
    const ReportItem* image = doc.items("imLogo").front();
    EXPECT_EQ(image->image.size(), QSize(180, 48));
    // The image is stretched to the page width but keeps its 48-pixel height, and the shop frame
    // moves down by that height.
    EXPECT_NEAR(image->rect.width(), 69.1, 1e-9);
    EXPECT_NEAR(image->rect.height(), PixelsToMm(48), 1e-9);
    EXPECT_NEAR(doc.items("frTulaj").front()->rect.top(), top + PixelsToMm(48), 1e-9);
}

TEST_F(ReceiptTest, GraphicalReceiptOfAnEmptyOrderPrintsItsFramesAndRendersAsPdf)
{
    // Order 99 has no row, so its data fields come out empty while the shop's own fields and the
    // customer frame remain.
    const ReportDocument empty = LayoutReport(TqrNyomBlokk(99));
    ASSERT_TRUE(empty.ok()) << empty.error.toStdString();
    EXPECT_EQ(empty.items("frMegrendelo").size(), 1u);
    EXPECT_EQ(empty.text("fdUgyfelNev"), "");
    EXPECT_EQ(empty.text("fdTulajdonos"), "Morzsa Bisztró");
    EXPECT_TRUE(empty.items("fdSor").empty());
    EXPECT_EQ(empty.text("fdAr"), "");

    // Both a full order and the missing one must render to a file that starts with the PDF
    // signature.
    for (int order : {kOrder, 99}) {
        const QString path = workPath(QString("R%1.pdf").arg(order));
        QString error;
        ASSERT_TRUE(WriteReportPdf(TqrNyomBlokk(order), path, &error)) << error.toStdString();
        EXPECT_TRUE(ReadBytes(path).startsWith("%PDF"));
    }
}

// The receipt on a real CUPS queue, raw and graphical.
class ReceiptCupsTest : public CupsTest {
protected:
    // Order data is created only when the CUPS fixture did not skip the test, so a skipped test
    // builds no order.
    void SetUp() override
    {
        CupsTest::SetUp();
        if (!IsSkipped())
            m_order.emplace();
    }
    void TearDown() override
    {
        // The order is released before the base tear-down runs, the reverse of the order in SetUp.
        m_order.reset();
        CupsTest::TearDown();
    }
    std::optional<FixtureOrder> m_order;
};

TEST_F(ReceiptCupsTest, RawReceiptReachesThePrinterByteForByte)
{
    const GoldenPrinter& star = kGoldenPrinters[0];
    // A spooled profile named after the test queue, so the job goes through CUPS rather than a
    // port file.
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, kQueue, kPrintSpooled, star.codePage, star.make, star.cutter, star.extra)}));
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true);
    PrintCustomerReceipt(FixtureOrder::kOrder, 1);
    const std::vector<QByteArray> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    // The job's bytes must equal the spooled golden file exactly.
    EXPECT_EQ(jobs[0], Golden("receipt_star_pc437_cutter.spooled.bin"));
    EXPECT_EQ(s_daemon->lastJobTitle(), "Sarok");
}

TEST_F(ReceiptCupsTest, GraphicalReceiptGoesStraightToProfileOnesQueue)
{
    ProfileRow graphic;
    graphic.nyomtato = 1;
    graphic.nyomtato_nev = kQueue;
    // The graphical profile sets only a number, queue, type and font; its other fields keep their
    // defaults.
    graphic.nyomtipus = kPrintGraphic;
    graphic.betutipus = "Arial";
    graphic.betumeret = 10;
    ASSERT_TRUE(SaveProfileRows({graphic}));
    Beall.Grafikus = true;
    Beall.NyomtatPld = 2;
    ScriptedResponder dialogs;  // no preview, no question
    // Profile 4 is named but only profile 1 exists. The test expects no preview or question, and a
    // single PDF job on profile 1's queue even though two copies are set.
    PrintCustomerReceipt(FixtureOrder::kOrder, 4);
    EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.kinds().join(",").toStdString();
    const std::vector<QByteArray> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].startsWith("%PDF")) << jobs[0].left(40).toStdString();
    EXPECT_EQ(s_daemon->lastJobTitle(), "R00042");
}
