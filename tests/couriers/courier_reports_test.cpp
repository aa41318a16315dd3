/*
 * Checks the courier reports by laying them out and reading back the text, fonts and positions of
 * named items. The settlement case adds orders, settles the courier, builds the slip's definition
 * from the new settlement number, lays it out and also writes it as a PDF. The period case lays
 * out three reports over a one-day range, each fed by the rows its matching Open…Rows call
 * returns. Vertical order is checked by comparing item tops through Top.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "courier_fixture.h"
#include "couriers/courier_reports.h"
#include "couriers/courier_settlement.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_render.h"

namespace {

using CourierReportsTest = CourierFolderTest;

// Returns the top edge of the n-th laid-out item with the given name, or -1 when fewer than n+1
// such items exist, so position checks can compare rows of a repeated band by index.
double Top(const ReportDocument& doc, const char* name, int n = 0)
{
    const auto items = doc.items(QString::fromLatin1(name));
    return size_t(n) < items.size() ? items[size_t(n)]->rect.top() : -1;
}

// The slip of the example settlement: the courier's figures in the group header, the
// orders with their addresses, the totals, the stamp.
TEST_F(CourierReportsTest, SettlementSlipLaysOutTheFiguresOrdersAndTotals)
{
    // Gives customer 1 a street and house number so the slip's address column has a known value,
    // "Fő utca 12".
    ExecSql(QStringLiteral("UPDATE ugyfel SET cim='Fő utca', hazszam='12' WHERE ugyfel = 1;"));
    // Eleven orders of 5000 plus one handed-over order of 3400 give a turnover of 58 400 over 12
    // addresses.
    for (int i = 0; i < 11; ++i)
        addOrder(QStringLiteral("F03"), 5000);
    addOrder(QStringLiteral("F03"), 3400, State::HandedOver, 2);
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
    // Pay of 5000 daily fee, 3600 address money and 1000 call-out sums to the 9 600 wage cost; 58
    // 400 - 9 600 leaves the 48 800 to hand in, while the 2000 voucher figure is printed but not
    // subtracted.
    const SettlementOutcome outcome = SettleCourier(draft, {5000, 3600, 1000, 2000, 48800});
    ASSERT_TRUE(outcome.done);

    // The margin setting is set before the definition is built, and the page's left margin is
    // expected to follow it.
    Beall.Balmargo = 3;
    const ReportDefinition report = TqrFutarForg3(outcome.futarszamol);
    EXPECT_EQ(report.title, QStringLiteral("qrFutarForg3-%1").arg(outcome.futarszamol));
    EXPECT_EQ(report.page.width, 73);
    EXPECT_EQ(report.page.leftMargin, 3);
    EXPECT_EQ(report.page.rightMargin, 0);
    const ReportDocument doc = LayoutReport(report);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);

    EXPECT_EQ(doc.text("lbCim"), "Rendelések futárok szerint");
    EXPECT_EQ(doc.text("fdFutarNev"), "Bodnár Gergő");
    const struct {
        const char* field;
        const char* text;
    } figures[] = {{"fdForgalom", "58 400"}, {"fdCimek", "12"},   {"fdNapidij", "5 000"}, {"fdCimpenz", "3 600"},
                   {"fdKiszallas", "1 000"}, {"fdJegy", "2 000"}, {"fdBerkolt", "9 600"}, {"fdLeadando", "48 800"}};
    for (const auto& f : figures)
        EXPECT_EQ(doc.text(QString::fromLatin1(f.field)), f.text) << f.field;
    EXPECT_EQ(doc.items(QStringLiteral("fdLeadando")).front()->font.points, 9);
    EXPECT_TRUE(doc.items(QStringLiteral("fdLeadando")).front()->font.bold);
    EXPECT_TRUE(doc.items(QStringLiteral("lbLeadando")).front()->font.italic);
    // One price item per order: twelve rows, the first at 5 000 and the handed-over one last.
    EXPECT_EQ(doc.items(QStringLiteral("fdAr")).size(), 12u);
    EXPECT_EQ(doc.text("fdAr", 0), "5 000");
    EXPECT_EQ(doc.text("fdAr", 11), "3 400");
    EXPECT_EQ(doc.text("fdDatum", 0), "2024.03.14");
    EXPECT_EQ(doc.text("fdUgyfcim", 0), "Fő utca 12");
    EXPECT_EQ(doc.text("exOsszesen"), "Összesen: 12 tétel, 58 400 értékben");
    EXPECT_EQ(doc.text("exMindosszesen"), "Mindösszesen: 12 tétel, 58 400 értékben");
    EXPECT_EQ(doc.text("qrFooterId"), "qrFutarForg3");

    // Top-to-bottom order of the slip: title, courier name, figures, amount to hand in, the order
    // list's column titles, the orders, then subtotal, grand total and footer stamp.
    EXPECT_LT(Top(doc, "lbCim"), Top(doc, "fdFutarNev"));
    EXPECT_LT(Top(doc, "fdFutarNev"), Top(doc, "fdForgalom"));
    EXPECT_LT(Top(doc, "fdBerkolt"), Top(doc, "fdLeadando"));
    EXPECT_LT(Top(doc, "fdLeadando"), Top(doc, "lbErtek"));
    EXPECT_LT(Top(doc, "lbErtek"), Top(doc, "fdAr"));
    EXPECT_LT(Top(doc, "fdAr"), Top(doc, "fdUgyfcim"));
    EXPECT_LT(Top(doc, "fdUgyfcim", 11), Top(doc, "exOsszesen"));
    EXPECT_LT(Top(doc, "exOsszesen"), Top(doc, "exMindosszesen"));
    EXPECT_LT(Top(doc, "exMindosszesen"), Top(doc, "qrFooterStamp"));
    // The title may not sit left of the 3-unit margin; the small tolerance absorbs floating-point
    // rounding in the layout.
    EXPECT_GE(doc.items(QStringLiteral("lbCim")).front()->rect.left(), 3 - 1e-9);

    QTemporaryDir dir;
    QString error;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    // The same definition goes through the PDF writer; only the file's leading signature is
    // checked, not its contents.
    ASSERT_TRUE(WriteReportPdf(report, pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

// The period reports read the orders by their dispatch day, delivered ones only.
TEST_F(CourierReportsTest, PeriodReportsGroupTheDeliveredOrdersByCourier)
{
    // The cancelled order must drop out of the period figures, so F03 contributes only its 5000.
    addOrder(QStringLiteral("F03"), 5000);
    addOrder(QStringLiteral("F03"), 700, State::Cancelled);
    addOrder(QStringLiteral("F01"), 1000);
    // The new orders and the demo orders fall on the day before the fixture's today, so a one-day
    // range of that day covers them all.
    const QDate day = kToday.addDays(-1);
    // The demo's orders 1 (F01) and 2 (F02) were handed over that day too.
    const double total =
        FieldFloat(OrderField(1, QStringLiteral("ar"))) + FieldFloat(OrderField(2, QStringLiteral("ar"))) + 6000;
    // Formats an amount with the reports' money mask so the expected grand total matches however
    // large the demo prices are.
    const auto money = [](double v) { return FieldDisplayText(v, QStringLiteral("### ### ##0")); };

    const ReportDocument forg = LayoutReport(TqrFutarForg(day, day, OpenFutarForgRows(day, day)));
    ASSERT_TRUE(forg.ok());
    EXPECT_EQ(forg.text("lbIdoszak"), "2024.03.14 - 2024.03.14");
    // One courier group per courier with delivered orders that day; F03 sorts last, so index 2 is
    // its group.
    EXPECT_EQ(forg.items(QStringLiteral("fdFutarNev")).size(), 3u);  // F01, F02, F03
    EXPECT_EQ(forg.text("fdFutarNev", 2), "Bodnár Gergő");
    EXPECT_EQ(forg.text("exOsszesen", 2), "Összesen: 1 tétel, 5 000 értékben");
    // Four delivered orders in all: the two demo orders, F03's 5000 and F01's 1000.
    EXPECT_EQ(forg.text("exMindosszesen"), "Mindösszesen: 4 tétel, " + money(total) + " értékben");
    EXPECT_EQ(forg.text("qrFooterId"), "qrFutarForg");

    const ReportDocument ossz = LayoutReport(TqrFutarOssz(day, day, OpenFutarOsszRows(day, day)));
    ASSERT_TRUE(ossz.ok());
    EXPECT_EQ(ossz.text("fdFutar", 0), "F01");
    // F01 has two addresses that day, the demo order and the new 1000 one.
    EXPECT_EQ(ossz.text("fdRdb", 0), "2");
    EXPECT_EQ(ossz.text("fdFt", 2), "5 000");
    EXPECT_EQ(ossz.text("exOsszesen"), "Összesen: 4 cím, " + money(total) + " értékben.");

    const ReportDocument reszletes = LayoutReport(TqrFutarReszletes(day, day, OpenFutarReszletesRows(day, day)));
    ASSERT_TRUE(reszletes.ok());
    EXPECT_EQ(reszletes.text("fdFutar", 0), "F01");
    EXPECT_EQ(reszletes.text("fdDatum", 0), "2024.03.14");
    EXPECT_EQ(reszletes.text("fdUgyfelNev", 0), "Kovács János");
    // The detailed report stacks courier, date, customer and item vertically, and indents the date
    // to the right of the courier code.
    EXPECT_LT(Top(reszletes, "fdFutar"), Top(reszletes, "fdDatum"));
    EXPECT_LT(Top(reszletes, "fdDatum"), Top(reszletes, "fdUgyfelNev"));
    EXPECT_LT(Top(reszletes, "fdUgyfelNev"), Top(reszletes, "fdCikkszamNev"));
    EXPECT_GT(reszletes.items(QStringLiteral("fdDatum")).front()->rect.left(),
              reszletes.items(QStringLiteral("fdFutar")).front()->rect.left());
    EXPECT_EQ(reszletes.text("qrFooterId"), "qrFutarReszletes");
}

}  // namespace
