/*
 * Builds the report layout of the kitchen ticket. The title band holds the zero-padded order
 * number with its date, then the arrival and requested-delivery times. A group header starts each
 * run of equal item type, and a two-row detail band shows name, quantity and extras. The summary
 * holds the print stamp, banner, maker address and note. The calculate callback fills the one
 * calculated column, sorszamstr, from ssz and datum of each row. Every x position and width is
 * measured against w, the content width inside the margins.
 */
#include "printing/tqr_konyhablokk.h"

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_layout.h"

namespace {
const ReportFont kSmall{QStringLiteral("Courier New"), 6};
constexpr double kRow = 3.6;  // one line of the 8 point type
}  // namespace

ReportDefinition TqrKonyhaBlokk()
{
    ReportDefinition r;
    r.page = {69.1, 1000, double(Beall.Balmargo), 2, 0, 2};
    r.font = ReportFont{QStringLiteral("Tahoma"), 8};
    // For example, the field at x 14 with width w - 15 ends 1 mm before the right edge.
    const double w = r.contentWidth();

    r.calculatedFields = {QStringLiteral("sorszamstr")};
    r.calculate = [](ReportRow& row) {
        // The number is formatted with "00000", so ssz 42 prints as "00042/" followed by the date
        // text.
        row.setValue(QStringLiteral("sorszamstr"),
                     FieldDisplayText(row.value(QStringLiteral("ssz")), QStringLiteral("00000")) + QLatin1Char('/') +
                         FieldDisplayText(row.value(QStringLiteral("datum"))));
    };

    // The timed-order mark sits at the right under the number: the roll is too narrow
    // for both on one line.
    ReportBand& t = r.titleBand;
    t.addFrame(QStringLiteral("frSorszam"), QRectF(0, 0, w, 10.6));
    t.addLabel(QStringLiteral("lbSorszam"), QRectF(1, 1, 13, kRow), QStringLiteral("sorszám"));
    t.addField(QStringLiteral("fdSorszamstr"), QRectF(14, 1, w - 15, kRow), QStringLiteral("sorszamstr"))
        .setFont({QStringLiteral("Tahoma"), 8, true});
    // The mark is right-aligned in the last 40 mm, one line below the number that starts at y 1.
    // The printing code reaches it through kTimedOrderLabel.
    t.addLabel(kTimedOrderLabel, QRectF(w - 41, 5, 40, 5), QStringLiteral("IDŐRENDELÉS"))
        .setFont({QStringLiteral("Arial"), 11, true})
        .alignRight()
        .setVisible(false);
    // The times frame starts at 11.4 mm, just under the 10.6 mm number frame that begins at 0.
    const double y = 11.4;
    // 1.2 + 2 * 3.6 = 8.4 mm: two rows with 0.6 mm above and below.
    t.addFrame(QStringLiteral("frIdopontok"), QRectF(0, y, w, 1.2 + 2 * kRow));
    const double dateX = 24;
    const double timeX = 46;
    t.addLabel(QStringLiteral("lbBeerkezett"), QRectF(1, y + 0.6, dateX - 1, kRow), QStringLiteral("beérkezett"));
    t.addField(QStringLiteral("fdDatum"), QRectF(dateX, y + 0.6, timeX - dateX, kRow), QStringLiteral("datum"));
    t.addField(QStringLiteral("fdIdo"), QRectF(timeX, y + 0.6, w - timeX - 1, kRow), QStringLiteral("ido"));
    t.addLabel(QStringLiteral("lbKert"), QRectF(1, y + 0.6 + kRow, dateX - 1, kRow), QStringLiteral("kért kiszállítás"));
    t.addField(QStringLiteral("fdDatKiadni"), QRectF(dateX, y + 0.6 + kRow, timeX - dateX, kRow),
               QStringLiteral("dat_kiadni"));
    t.addField(QStringLiteral("fdIdoKiadni"), QRectF(timeX, y + 0.6 + kRow, w - timeX - 1, kRow),
               QStringLiteral("ido_kiadni"));
    // 11.4 + 8.4 + 1 = 20.8 mm, which leaves 1 mm of air under the times frame.
    t.height = y + 1.2 + 2 * kRow + 1;

    // A new group whenever the type differs from the row before: rows are in line order,
    // so one type can head several groups.
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.tipus"));
    // 5.2 mm leaves room for the 4.0 mm type field placed at y 1.
    g.header.height = 5.2;
    g.header.addField(QStringLiteral("fdTipus"), QRectF(0, 1, w, kRow + 0.4), QStringLiteral("tipus"))
        .setFont({QStringLiteral("Tahoma"), 8, true});

    ReportBand& d = r.detail;
    // Two rows: the name and quantity on the first, the extras on the second.
    d.height = 2 * kRow + 0.4;
    // The name stops at w - 16, where the 15 mm quantity column begins; that column ends 1 mm
    // inside the right edge.
    d.addField(QStringLiteral("fdCikkszamNev"), QRectF(1, 0.2, w - 17, kRow), QStringLiteral("cikkszam_nev"));
    d.addField(QStringLiteral("fdDb"), QRectF(w - 16, 0.2, 15, kRow), QStringLiteral("db"), QStringLiteral("### ### ##0"))
        .alignRight();
    d.addField(QStringLiteral("fdExtra"), QRectF(1, 0.2 + kRow, w - 2, kRow), QStringLiteral("extra")).setWrap();

    ReportBand& s = r.summary;
    s.addStamp(QStringLiteral("stNyomtatva"), QRectF(0, 1, w, 2.7)).setFont(kSmall);
    // The banner text is left empty here; kBannerLabel lets the printing fill it in.
    s.addLabel(kBannerLabel, QRectF(0, 3.7, w / 2, 2.7), QString()).setFont(kSmall);
    s.addLabel(QStringLiteral("lbWeb"), QRectF(w / 2, 3.7, w / 2, 2.7), MakerAddress()).setFont(kSmall).alignRight();
    s.addField(QStringLiteral("fdMegjegyzes"), QRectF(0, 6.8, w, kRow), QStringLiteral("megjegyzes")).setWrap();
    // The note starts at 6.8 mm, so the band is 6.8 + 3.6 + 0.4 = 10.8 mm.
    s.height = 6.8 + kRow + 0.4;
    return r;
}
