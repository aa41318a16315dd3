/*
 * Builds the cash book's report definition on a narrow 75 × 1000 mm page. A page header holds a
 * frame, the title, the period and column captions. The detail band lays out each entry on three
 * lines: date and type, wrapping text, then income, spending and closing balance right-aligned. A
 * summary band shows framed totals and the balance through report expressions, and AddReportFooter
 * appends the common footer. The rows come only from the given source; from and to are only
 * printed in the header and filter nothing.
 */
#include "cash_book_report.h"

#include "foundation/core/format.h"

ReportDefinition BuildCashBookReport(std::shared_ptr<const ReportSource> rows, const QDate& from, const QDate& to)
{
    ReportDefinition r;
    r.title = QString::fromUtf8("Kasszatörténet");
    r.page = {75, 1000, 2, 2, 2, 2};
    r.source = std::move(rows);
    // The content width is 71 mm here, and the bands start 2 mm in, so the test finds the right
    // edge at 73 mm.
    const double w = r.contentWidth();  // 71 mm
    const ReportFont bold10{QStringLiteral("Arial"), 10, true};
    const ReportFont bold7{QStringLiteral("Arial"), 7, true};
    const ReportFont italic7{QStringLiteral("Arial"), 7, false, true};
    const ReportFont plain7{QStringLiteral("Arial"), 7};
    // Digits group by thousands with spaces, and the final 0 makes zero print as "0": 10000 prints
    // as "10 000".
    const QString money = QStringLiteral("### ### ##0");

    ReportBand& head = r.pageHeader;
    head.height = 13;
    // The frame is half a millimetre shorter than its 13 mm band, so it does not touch the band
    // below.
    head.addFrame(QStringLiteral("shKeret"), QRectF(0, 0, w, 12.5));
    head.addLabel(QStringLiteral("lbCim"), QRectF(1, 0.5, w - 2, 4.5), QString::fromUtf8("Kasszatörténet")).setFont(bold10);
    // The mask prints each day as yyyy.mm.dd, e.g. "2024.03.01 - 2024.03.31" for March 2024.
    head.addLabel(QStringLiteral("lbIdoszak"), QRectF(1, 5, w - 2, 3.2),
                  FormatDateMask(QStringLiteral("yyyy.mm.dd"), from) + QStringLiteral(" - ") +
                      FormatDateMask(QStringLiteral("yyyy.mm.dd"), to))
        .setFont(bold7);
    head.addLabel(QStringLiteral("lbDatum"), QRectF(1, 8.8, 18, 3.2), QString::fromUtf8("dátum")).setFont(italic7);
    head.addLabel(QStringLiteral("lbTipus"), QRectF(20, 8.8, 40, 3.2), QString::fromUtf8("kassza típus")).setFont(italic7);

    ReportBand& d = r.detail;
    d.height = 10;
    d.addField(QStringLiteral("fdDatum"), QRectF(1, 0.2, 18, 3.2), QStringLiteral("datum"), QStringLiteral("yyyy.mm.dd"))
        .setFont(plain7);
    d.addField(QStringLiteral("fdTipus"), QRectF(20, 0.2, w - 20, 3.2), QStringLiteral("kasszatip_nev")).setFont(plain7);
    // The text line wraps, and the test expects the amounts and the following entries to move down
    // by the extra lines.
    d.addField(QStringLiteral("fdSzoveg"), QRectF(5, 3.4, w - 5, 3.2), QStringLiteral("szoveg")).setFont(plain7).setWrap();
    // (71 − 11) / 3 = 20 mm, so the three amount columns start at 11, 31 and 51 mm and the last
    // ends at 71 mm.
    const double col = (w - 11) / 3;
    d.addField(QStringLiteral("fdBevetel"), QRectF(11, 6.6, col, 3.2), QStringLiteral("bevetel"), money)
        .setFont(plain7)
        .alignRight();
    d.addField(QStringLiteral("fdKiadas"), QRectF(11 + col, 6.6, col, 3.2), QStringLiteral("kiadas"), money)
        .setFont(plain7)
        .alignRight();
    d.addField(QStringLiteral("fdZaro"), QRectF(11 + 2 * col, 6.6, col, 3.2), QStringLiteral("zaro"), money)
        .setFont(plain7)
        .alignRight();

    ReportBand& s = r.summary;
    s.height = 9;
    // In the expression language, + joins text and SUM adds a field of the query over all rows;
    // the test's rows give 10000 + 20000 = 30000 income.
    s.addExpression(QStringLiteral("exOsszesen"), QRectF(0, 0.5, w, 3.8),
                    QString::fromUtf8("'Össz.bev: ' + FORMATNUMERIC('### ### ##0',SUM(Qry.bevetel)) + "
                                      "'  Össz.kiad: ' + FORMATNUMERIC('### ### ##0',SUM(Qry.kiadas))"))
        .setFont(plain7)
        .alignRight()
        .setFramed();
    // The balance is total income less total spending, e.g. 30000 − 12000 = 18000.
    s.addExpression(QStringLiteral("exEgyenleg"), QRectF(0, 4.8, w, 3.8),
                    QStringLiteral("'Egyenleg: ' + FORMATNUMERIC('### ### ##0',SUM(Qry.bevetel)-SUM(Qry.kiadas))"))
        .setFont(plain7)
        .alignRight()
        .setFramed();
    // The test expects the footer to show this identifier in 5-point type.
    AddReportFooter(r, QStringLiteral("qrNyomKassza"), 5);
    return r;
}
