/*
 * Builds the graphical layout of each period report as a ReportDefinition 70 units wide. Begin
 * makes the framed title and period header. Table places optional column captions and the detail
 * fields, and Group adds a bold header keyed on a source expression. UnderLine and TotalBox close
 * the detail, group footer or summary bands. PeriodReportDefinition picks the builder, then
 * attaches the rows and the common footer named by PeriodReportIdentifier.
 */
#include "reports/tqr_period_reports.h"

#include <algorithm>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_columns.h"

namespace {

// The bands are drawn for a receipt roll.
constexpr double kWidth = 70;
// Height of one detail line; a field at y = kRow sits on the second line, so two-line details
// (UgyfelForg, Top50) are 8 high before the rule.
constexpr double kRow = 4;

const QString kThousands = QStringLiteral("### ### ##0");
const QString kThousandsDec = QStringLiteral("### ### ##0.00");

const ReportFont kText{QStringLiteral("Arial"), 8};
const ReportFont kBold{QStringLiteral("Arial"), 8, true};
const ReportFont kTitleFont{QStringLiteral("Arial"), 10, true};
const ReportFont kColumnTitle{QStringLiteral("Arial"), 6, false, true};

// Builds an expression string for the report engine, e.g. prefix 'Összesen' and column 'ossz' give
// 'Összesen: ' followed by the formatted sum of Qry.ossz; the source is referred to as Qry, as in
// the group keys.
QString SumText(const QString& prefix, const QString& column)
{
    return QStringLiteral("'%1: '+ FORMATNUMERIC('### ### ##0',SUM(Qry.%2))").arg(prefix, column);
}

// Like SumText, with the count of items before the sum.
QString CountSumText(const QString& prefix, const QString& column)
{
    return QStringLiteral("'%1: '+ COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.%2))+' értékben'").arg(prefix, column);
}

// Title, the period, the paper's own size with the given margins.
ReportDefinition Begin(const QString& title, const QDate& from, const QDate& to, const ReportPageSetup& page)
{
    // The 11-high frame in a 12-high band leaves one unit of space below the frame.
    ReportDefinition r;
    r.title = title;
    r.page = page;
    r.font = kText;
    ReportBand& h = r.pageHeader;
    h.addFrame(QStringLiteral("frFejlec"), QRectF(0, 0, kWidth, 11));
    h.addLabel(QStringLiteral("lbCim"), QRectF(1, 0.8, kWidth - 2, 5), title).setFont(kTitleFont).alignCenter();
    h.addLabel(QStringLiteral("lbIdoszak"), QRectF(1, 6, kWidth - 2, kRow), PeriodText(from, to)).alignCenter();
    h.height = 12;
    return r;
}

// The columns: their titles in small italics in the column header (when they have any),
// their fields in the detail band at `y`.
void Table(ReportDefinition& r, std::span<const ReportColumn> columns, double y = 0)
{
    // The caption row is added only when at least one column has a label; NyomNapi, RendKat and
    // RendCikk have none, so they get no column header.
    if (std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.label != nullptr; })) {
        AddColumnCaptions(r.columnHeader, columns, kWidth, 0, 3, kColumnTitle);
        r.columnHeader.height = 3.5;
    }
    AddColumnFields(r.detail, columns, kWidth, y, kRow);
}

ReportElement& Field(ReportBand& band, const char* name, double x, double y, double width, const char* column)
{
    return band.addField(QString::fromLatin1(name), QRectF(x, y, width, kRow), QString::fromLatin1(column));
}

// A group on `key`, headed by the field `column` in bold over the whole width.
ReportGroup& Group(ReportDefinition& r, const QString& key, const char* name, const char* column,
                   const QString& format = QString())
{
    // The header field sits at y = 1 and is kRow high, ending at 5; the band's 5.5 leaves half a
    // unit below.
    ReportGroup& g = r.addGroup(key);
    Field(g.header, name, 0, 1, kWidth, column).setFormat(format).setFont(kBold);
    g.header.height = 5.5;
    return g;
}

// A thin line under the detail row.
void UnderLine(ReportBand& band, double y)
{
    // The band ends 0.4 below the line, e.g. y = 2 * kRow = 8 gives a height of 8.4.
    band.addLine(QStringLiteral("lnSor"), QPointF(0, y), QPointF(kWidth, y)).penWidth = 0.1;
    band.height = y + 0.4;
}

void TotalBox(ReportBand& band, const char* name, const QString& expression)
{
    // The 60-wide box starts at kWidth - 60 = 10, so it ends flush with the right edge at 70.
    band.addExpression(QString::fromLatin1(name), QRectF(kWidth - 60, 0.8, 60, 5), expression)
        .setFont(kBold)
        .setFramed()
        .alignRight();
    band.height = 6.6;
}

ReportDefinition NyomNapi(const QDate& from, const QDate& to)
{
    // NyomNapi, UgyfelForg and RendKat take the third page value from Beall.Balmargo; the other
    // reports use 2.
    ReportDefinition r = Begin(QStringLiteral("Forgalom kimutatás"), from, to, {0, 0, double(Beall.Balmargo), 2, 2, 2});
    ReportGroup& g = Group(r, QStringLiteral("Qry.blokk"), "fdBlokk", "blokk");
    // Columns run on from each other: 1 to 31, 31 to 46, and the value from 46 with width
    // ReportColumn::kRest.
    const ReportColumn columns[] = {
        {nullptr, nullptr, "fdTipus", "tipus", 1, 30},
        {nullptr, nullptr, "fdCrendel", "crendel", 31, 15, Qt::AlignRight, kThousands},
        {nullptr, nullptr, "fdOssz", "ossz", 46, ReportColumn::kRest, Qt::AlignRight, kThousands},
    };
    Table(r, columns);
    UnderLine(r.detail, kRow);
    // The total sits in the group footer, so it is printed once per blokk.
    TotalBox(g.footer, "exBlokkOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    return r;
}

ReportDefinition UgyfelForg(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Ügyfelek rendelései"), from, to, {0, 0, double(Beall.Balmargo), 2, 0, 2});
    // cimstr is computed per row from cim, hazszam and emeletajto joined by spaces, and is printed
    // on the detail's second line across the full width.
    r.calculatedFields = {QStringLiteral("cimstr")};
    r.calculate = [](ReportRow& row) {
        row.setValue(QStringLiteral("cimstr"), FieldText(row.value(QStringLiteral("cim"))) + QLatin1Char(' ') +
                                                   FieldText(row.value(QStringLiteral("hazszam"))) + QLatin1Char(' ') +
                                                   FieldText(row.value(QStringLiteral("emeletajto"))));
    };
    const ReportColumn columns[] = {
        {"lbUgyfel", "ügyfél", "fdUgyfelNev", "ugyfel_nev", 0, 34, Qt::AlignLeft, QString(), kBold},
        {"lbRendelesszam", "rendelésszám", "fdRenddb", "renddb", 34, 16, Qt::AlignRight},
        {"lbOsszertek", "összérték", "fdOssz", "ossz", 50, ReportColumn::kRest, Qt::AlignRight, kThousands},
    };
    Table(r, columns);
    Field(r.detail, "fdCimstr", 0, kRow, kWidth, "cimstr");
    UnderLine(r.detail, 2 * kRow);
    TotalBox(r.summary, "exOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    return r;
}

ReportDefinition Top50(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Ügyfél TOP50"), from, to, {0, 0, 2, 2, 2, 2});
    // The name takes the whole first line, the figures stand below it.
    Field(r.detail, "fdUgyfelNev", 0, 0, kWidth, "ugyfel_nev").setFont(kBold);
    // The first column has a caption but no field, so it only reserves 0 to 22 under the name; the
    // table is placed at y = kRow.
    const ReportColumn columns[] = {
        {"lbUgyfel", "ügyfél", nullptr, nullptr, 0, 22},
        {"lbRszam", "r.szám", "fdRendelesszam", "rendelesszam", 22, 12, Qt::AlignRight},
        {"lbAtlag", "átlag", "fdAtlag", "atlag", 34, 18, Qt::AlignRight, kThousandsDec},
        {"lbErtek", "érték", "fdErtek", "ertek", 52, ReportColumn::kRest, Qt::AlignRight, kThousands},
    };
    Table(r, columns, kRow);
    UnderLine(r.detail, 2 * kRow);
    TotalBox(r.summary, "exOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("ertek")));
    return r;
}

ReportDefinition RendKat(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Rendelések kategóriánként"), from, to, {0, 0, double(Beall.Balmargo), 0, 0, 2});
    // Groups by dispatch day; each day's footer counts and sums its rows, and the summary does the
    // same over the whole period.
    ReportGroup& g = Group(r, QStringLiteral("Qry.dat_kiadva"), "fdDatKiadva", "dat_kiadva", QStringLiteral("yyyy.mm.dd"));
    const ReportColumn columns[] = {
        {nullptr, nullptr, "fdTipus", "tipus", 1, 30},
        {nullptr, nullptr, "fdOsszdb", "osszdb", 31, 14, Qt::AlignRight, kThousands},
        {nullptr, nullptr, "fdOssz", "ossz", 45, ReportColumn::kRest, Qt::AlignRight, kThousandsDec},
    };
    Table(r, columns);
    UnderLine(r.detail, kRow);
    TotalBox(g.footer, "exNapOsszesen", CountSumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    TotalBox(r.summary, "exOsszesen", CountSumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    return r;
}

ReportDefinition RendCikk(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Tételek rendelései időszakra"), from, to, {0, 0, 2, 2, 2, 2});
    // Grouped by item type, the query's first sort key, with a per-type total and a grand total
    // labelled Mindösszesen.
    ReportGroup& g = Group(r, QStringLiteral("Qry.tipus"), "fdTipus", "tipus");
    const ReportColumn columns[] = {
        {nullptr, nullptr, "fdCikkszamNev", "cikkszam_nev", 1, 40},
        {nullptr, nullptr, "fdOsszdb", "osszdb", 41, 10, Qt::AlignRight, kThousands},
        {nullptr, nullptr, "fdOsszar", "osszar", 51, ReportColumn::kRest, Qt::AlignRight, kThousands},
    };
    Table(r, columns);
    UnderLine(r.detail, kRow);
    TotalBox(g.footer, "exTipusOsszesen", CountSumText(QStringLiteral("Összesen"), QStringLiteral("osszar")));
    TotalBox(r.summary, "exOsszesen", CountSumText(QStringLiteral("Mindösszesen"), QStringLiteral("osszar")));
    return r;
}

ReportDefinition HetNap(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Forgalom megoszlás naponként"), from, to, {0, 0, 2, 2, 2, 2});
    const ReportColumn columns[] = {
        {"lbNap", "Nap", "fdNapNev", "nap_nev", 0, 30},
        {"lbRendelesszam", "rendelésszám", "fdRendeldb", "rendeldb", 30, 18, Qt::AlignRight},
        {"lbErtek", "érték", "fdOsszar", "osszar", 48, ReportColumn::kRest, Qt::AlignRight, kThousands},
    };
    Table(r, columns);
    UnderLine(r.detail, kRow);
    TotalBox(r.summary, "exOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("osszar")));
    return r;
}

}  // namespace

// The identifier passed to AddReportFooter; an empty string only for a value outside the enum.
QString PeriodReportIdentifier(PeriodReport report)
{
    switch (report) {
    case PeriodReport::NapiOsszesen:
        return QStringLiteral("qrNyomNapi");
    case PeriodReport::UgyfelForg:
        return QStringLiteral("qrUgyfelForg");
    case PeriodReport::Top50:
        return QStringLiteral("qrTop50");
    case PeriodReport::RendKat:
        return QStringLiteral("qrRendKat");
    case PeriodReport::RendCikk:
        return QStringLiteral("qrRendCikk");
    case PeriodReport::HetNap:
        return QStringLiteral("qrHetNap");
    }
    return QString();
}

ReportDefinition PeriodReportDefinition(PeriodReport report, const QDate& from, const QDate& to,
                                        std::shared_ptr<const ReportSource> rows)
{
    ReportDefinition r;
    switch (report) {
    case PeriodReport::NapiOsszesen:
        r = NyomNapi(from, to);
        break;
    case PeriodReport::UgyfelForg:
        r = UgyfelForg(from, to);
        break;
    case PeriodReport::Top50:
        r = Top50(from, to);
        break;
    case PeriodReport::RendKat:
        r = RendKat(from, to);
        break;
    case PeriodReport::RendCikk:
        r = RendCikk(from, to);
        break;
    case PeriodReport::HetNap:
        r = HetNap(from, to);
        break;
    }
    // The builders set everything but the source, so the rows are attached here by moving the
    // shared pointer in.
    r.source = std::move(rows);
    AddReportFooter(r, PeriodReportIdentifier(report));
    return r;
}
