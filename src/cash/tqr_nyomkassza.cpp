/*
 * Builds the cash history report. OpenCashHistoryRows runs CashBookSql for the period, and its
 * rows are passed into TqrNyomKassza, which keeps them as the report source. The definition has a
 * framed page header with the title, the period and captions. Each entry is printed on three
 * lines: date and type, the text, then income, expense and closing amount. A summary computes the
 * totals and the balance from the rows with report expressions.
 */
#include "cash/tqr_nyomkassza.h"

#include "cash/cash_book.h"
#include "foundation/core/helpers.h"
#include "printing/customer_receipt.h"

namespace {
const ReportFont kTitle{QStringLiteral("Arial"), 10, true};
const ReportFont kPeriod{QStringLiteral("Arial"), 7, true};
const ReportFont kCaption{QStringLiteral("Arial"), 7, false, true};
const ReportFont kText{QStringLiteral("Arial"), 7};
constexpr double kRow = 3.2;
}  // namespace

std::shared_ptr<const ReportSource> OpenCashHistoryRows(const QDate& d1, const QDate& d2)
{
    return RunPrintQuery(CashBookSql(), {{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}});
}

ReportDefinition TqrNyomKassza(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows)
{
    ReportDefinition r;
    r.title = QStringLiteral("Kasszatörténet");
    r.page = {75, 1000, 2, 2, 2, 2};
    r.font = kText;
    r.source = std::move(rows);
    const double w = r.contentWidth();
    // The third detail line splits the content width into three equal cells for income, expense
    // and closing amount. Each cell is one unit narrower than its third to leave a gap.
    const double third = w / 3;

    ReportBand& h = r.pageHeader;
    h.addFrame(QStringLiteral("frFejlec"), QRectF(0, 0, w, 14));
    h.addLabel(QStringLiteral("lbCim"), QRectF(1, 1, w - 2, 4.5), QStringLiteral("Kasszatörténet")).setFont(kTitle);
    h.addLabel(QStringLiteral("lbIdoszak"), QRectF(1, 5.5, w - 2, kRow), PeriodText(d1, d2)).setFont(kPeriod);
    h.addLabel(QStringLiteral("lbDatum"), QRectF(1, 9.5, 18, kRow), QStringLiteral("dátum")).setFont(kCaption);
    h.addLabel(QStringLiteral("lbTipus"), QRectF(20, 9.5, w - 21, kRow), QStringLiteral("kassza típus")).setFont(kCaption);
    h.height = 15;

    ReportBand& d = r.detail;
    d.addField(QStringLiteral("fdDatum"), QRectF(1, 0.5, 18, kRow), QStringLiteral("datum"), QStringLiteral("yyyy.mm.dd"));
    d.addField(QStringLiteral("fdTipus"), QRectF(20, 0.5, w - 21, kRow), QStringLiteral("kasszatip_nev"));
    d.addField(QStringLiteral("fdSzoveg"), QRectF(5, 0.5 + kRow, w - 6, kRow), QStringLiteral("szoveg"));
    // The third line starts below two rows: 0.5 + 2 × 3.2 = 6.9, so the band is 6.9 + 3.2 + 0.5 =
    // 10.6 high.
    const double third1 = 0.5 + 2 * kRow;
    d.addField(QStringLiteral("fdBevetel"), QRectF(0, third1, third - 1, kRow), QStringLiteral("bevetel"), kMoneyFormat)
        .alignRight();
    d.addField(QStringLiteral("fdKiadas"), QRectF(third, third1, third - 1, kRow), QStringLiteral("kiadas"), kMoneyFormat)
        .alignRight();
    d.addField(QStringLiteral("fdZaro"), QRectF(2 * third, third1, third - 1, kRow), QStringLiteral("zaro"), kMoneyFormat)
        .alignRight();
    d.height = third1 + kRow + 0.5;

    ReportBand& s = r.summary;
    s.addExpression(QStringLiteral("exOsszesen"), QRectF(0, 1, w, kRow + 1),
                    QStringLiteral("'Össz.bev: '+FORMATNUMERIC('### ### ##0',SUM(Qry.bevetel))+'  Össz.kiad: '+"
                                   "FORMATNUMERIC('### ### ##0',SUM(Qry.kiadas))"))
        .setFont(kPeriod)
        .alignRight()
        .setFramed();
    // The balance is income minus expense summed over the printed rows, not the stored closing
    // amount. It sits at 2 + 3.2 + 1 = 6.2, below the totals line (1 to 5.2).
    s.addExpression(QStringLiteral("exEgyenleg"), QRectF(0, 2 + kRow + 1, w, kRow + 1),
                    QStringLiteral("'Egyenleg: '+FORMATNUMERIC('### ### ##0',SUM(Qry.bevetel)-SUM(Qry.kiadas))"))
        .setFont(kPeriod)
        .alignRight()
        .setFramed();
    // 3 + 2 × 4.2 + 0.5 = 11.9, which clears the balance box ending at 6.2 + 4.2 = 10.4.
    s.height = 3 + 2 * (kRow + 1) + 0.5;
    AddReportFooter(r, QStringLiteral("qrNyomKassza"));
    return r;
}
