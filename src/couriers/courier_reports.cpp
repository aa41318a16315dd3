/*
 * Defines the courier report layouts and the queries that feed them. The three period reports
 * start from PeriodTable: a framed header with title, period and captions, plus a one-line detail.
 * Each then adds its groups and totals, and its rows come from the matching Open...Rows function
 * for the same period. The settlement slip TqrFutarForg3 uses the settlement's orders as its main
 * source and the settlement row as the lookup "QrySzamol", whose fields fill its group header. The
 * one-argument overload opens both sources itself.
 */
#include "couriers/courier_reports.h"

#include "cash/cash_book.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_columns.h"
#include "printing/customer_receipt.h"

namespace {
const ReportFont kTitle{QStringLiteral("Arial"), 10, true};
const ReportFont kBold8{QStringLiteral("Arial"), 8, true};
const ReportFont kBold7{QStringLiteral("Arial"), 7, true};
const ReportFont kItalic7{QStringLiteral("Arial"), 7, false, true};
const ReportFont kText7{QStringLiteral("Arial"), 7};
constexpr double kRow = 3.2;
const QString kDay = QStringLiteral("yyyy.mm.dd");
const QString kSettlement = QStringLiteral("QrySzamol");

// Builds report-expression text. For example, the lead "Összesen: " yields 'Összesen: '+COUNT+'
// tétel, '+FORMATNUMERIC(...SUM(Qry.ar))+' értékben'. The lead is spliced between single quotes,
// so it must not contain one.
QString TotalExpression(const QString& lead)
{
    return QLatin1Char('\'') + lead +
           QStringLiteral("'+COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.ar))+' értékben'");
}

// A report of the period on the 75 mm roll: the framed page header with the title, the
// period and the captions of the columns, and a detail line of the columns' fields.
ReportDefinition PeriodTable(const QString& title, const QDate& d1, const QDate& d2,
                             std::shared_ptr<const ReportSource> rows, std::span<const ReportColumn> columns)
{
    ReportDefinition r;
    r.title = title;
    r.page = {75, 1000, 2, 2, 2, 2};
    r.font = kText7;
    r.source = std::move(rows);
    const double w = r.contentWidth();
    ReportBand& h = r.pageHeader;
    h.addFrame(QStringLiteral("frFejlec"), QRectF(0, 0, w, 14));
    h.addLabel(QStringLiteral("lbCim"), QRectF(1, 1, w - 2, 4.5), title).setFont(kTitle);
    h.addLabel(QStringLiteral("lbIdoszak"), QRectF(1, 5.5, w - 2, kRow), PeriodText(d1, d2)).setFont(kBold7);
    // The captions start at 9.5, below the period line ending at 5.5 + 3.2 = 8.7 and inside the
    // 14-high frame.
    AddColumnCaptions(h, columns, w - 1, 9.5, kRow, kItalic7);
    h.height = 15;
    // The detail line sits at 0.3 with row height 3.2, so the band is 3.2 + 0.6 = 3.8 high.
    AddColumnFields(r.detail, columns, w - 1, 0.3, kRow);
    r.detail.height = kRow + 0.6;
    return r;
}

// A group per courier, headed by `column` in bold.
ReportGroup& CourierGroup(ReportDefinition& r, const QString& name, const QString& column)
{
    // The group is keyed on Qry.futar, so the rows must arrive ordered by courier first. The
    // period queries here order by futar first, and the settlement orders belong to one settlement
    // joined to one courier row.
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.futar"));
    g.header.addField(name, QRectF(0, 0.5, r.contentWidth(), 3.8), column).setFont(kBold8);
    g.header.height = 4.5;
    return g;
}

void FramedTotal(ReportBand& band, const QString& name, double width, const QString& expression)
{
    // The band's height is set for this single boxed line, 1 + 4.2 plus a margin.
    band.addExpression(name, QRectF(0, 1, width, kRow + 1), expression).setFont(kBold7).alignRight().setFramed();
    band.height = kRow + 2.5;
}

// The count and value of the orders per courier (when given) and over all.
void OrderTotals(ReportDefinition& r, ReportGroup* courier)
{
    const double w = r.contentWidth();
    // With no group given, only the grand total is added.
    if (courier)
        FramedTotal(courier->footer, QStringLiteral("exOsszesen"), w, TotalExpression(QStringLiteral("Összesen: ")));
    FramedTotal(r.summary, QStringLiteral("exMindosszesen"), w, TotalExpression(QStringLiteral("Mindösszesen: ")));
}
}  // namespace

std::shared_ptr<const ReportSource> OpenSettlementOrders(int futarszamol)
{
    return RunPrintQuery(QStringLiteral(
                             "SELECT futarszamol.futarszamol, rendeles.rendeles, rendeles.ssz rendel, rendeles.dat_kiadva "
                             "datum, ugyfel.ugyfel_nev, futar.futar, futar.futar_nev, rendeles.ar, ugyfel.cim + ' ' + "
                             "ugyfel.hazszam ugyfcim FROM futarszamol INNER JOIN futar ON (futarszamol.futar = futar.futar) "
                             "INNER JOIN rendeles ON (futarszamol.futarszamol = rendeles.futarszamol) INNER JOIN ugyfel ON "
                             "(rendeles.ugyfel = ugyfel.ugyfel) WHERE futarszamol.futarszamol = :pfutarszamol ORDER BY "
                             "1,2,3;"),
                         {{QStringLiteral("pfutarszamol"), futarszamol}});
}

std::shared_ptr<const ReportSource> OpenSettlementRow(int futarszamol)
{
    // All columns of the one settlement row are read; the number is passed as a parameter.
    const std::shared_ptr<const ReportSource> table =
        RunPrintQuery(QStringLiteral("SELECT * FROM futarszamol WHERE (futarszamol = :pfutarszamol);"),
                      {{QStringLiteral("pfutarszamol"), futarszamol}});
    // The copy keeps every original column in order and appends berkolt. berkolt is napidij +
    // cimpenz + kiszallas, and a missing column counts as 0: napidij 5000 and cimpenz 2000 with no
    // kiszallas column give 7000.
    QStringList fields = table->fieldNames();
    fields << QStringLiteral("berkolt");
    auto row = std::make_shared<MemoryReportSource>(fields);
    const auto value = [&](int r, const char* field) {
        const int c = table->fieldIndex(QString::fromLatin1(field));
        return c < 0 ? 0.0 : FieldFloat(table->value(r, c));
    };
    for (int r = 0; r < table->rowCount(); ++r) {
        std::vector<QVariant> values;
        for (int c = 0; c < table->fieldNames().size(); ++c)
            values.push_back(table->value(r, c));
        values.push_back(value(r, "napidij") + value(r, "cimpenz") + value(r, "kiszallas"));
        row->addRow(std::move(values));
    }
    return row;
}

ReportDefinition TqrFutarForg3(int futarszamol, std::shared_ptr<const ReportSource> orders,
                               std::shared_ptr<const ReportSource> settlement)
{
    ReportDefinition r;
    r.title = QStringLiteral("qrFutarForg3-") + QString::number(futarszamol);
    r.page = {73, 1000, double(Beall.Balmargo), 2, 0, 2};
    r.font = kText7;
    r.source = std::move(orders);
    // The slip's header fields read this lookup through the "QrySzamol." prefix, while the detail
    // reads the orders.
    r.lookups.emplace_back(kSettlement, std::move(settlement));
    const double w = r.contentWidth();

    ReportBand& h = r.pageHeader;
    h.addLabel(QStringLiteral("lbCim"), QRectF(0, 0, w, 6), QStringLiteral("Rendelések futárok szerint"))
        .setFont(kTitle)
        .alignCenter()
        .setFramed();
    h.height = 7;

    // The group header starts as the bold courier name, 4.5 high. The settlement lines below
    // extend it, and gh.height is recomputed after them.
    ReportGroup& g = CourierGroup(r, QStringLiteral("fdFutarNev"), QStringLiteral("futar_nev"));
    ReportBand& gh = g.header;
    const struct {
        const char* name;
        const char* caption;
        const char* column;
        double points;
        bool bold;
    } lines[] = {
        {"Forgalom", "forgalom", "forgalom", 7, true},     {"Cimek", "címek száma", "cimek", 7, false},
        {"Napidij", "napidíj", "napidij", 7, false},       {"Cimpenz", "címpénz", "cimpenz", 7, false},
        {"Kiszallas", "kiszállás", "kiszallas", 7, false}, {"Jegy", "jegy", "jegy", 7, false},
        {"Berkolt", "bérköltség", "berkolt", 7, true},     {"Leadando", "leadandó", "leadando", 9, true},
    };
    // The lines stack from 4.5. Seven 3.2-high lines and one 4-high line add 26.4, ending at 30.9.
    // After the extra 1 the captions sit at 31.9, so the header is 31.9 + 3.2 + 0.5 = 35.6 high.
    double y = 4.5;
    for (const auto& l : lines) {
        // Only the 9-point "leadandó" line gets a taller row of 4. Every 7-point line uses kRow.
        const double height = l.points > 7 ? 4 : kRow;
        gh.addLabel(QStringLiteral("lb") + QString::fromLatin1(l.name), QRectF(2, y, 30, height), QString::fromUtf8(l.caption))
            .setFont({QStringLiteral("Arial"), l.points, false, true});
        // Each value comes from the settlement lookup column of the same name, right-aligned in
        // money format from 32 to the content width less 1.
        gh.addField(QStringLiteral("fd") + QString::fromLatin1(l.name), QRectF(32, y, w - 33, height),
                    kSettlement + QLatin1Char('.') + QString::fromLatin1(l.column), kMoneyFormat)
            .setFont({QStringLiteral("Arial"), l.points, l.bold})
            .alignRight();
        y += height;
    }
    y += 1;
    const ReportColumn columns[] = {
        {"lbSsz", "ssz.", "fdRendel", "rendel", 0, 8},
        {"lbNev", "név", "fdUgyfelNev", "ugyfel_nev", 9, 32},
        {"lbDatum", "dátum", "fdDatum", "datum", 42, 15, Qt::AlignLeft, kDay},
        {"lbErtek", "érték", "fdAr", "ar", 57, ReportColumn::kRest, Qt::AlignRight, kMoneyFormat},
    };
    AddColumnCaptions(gh, columns, w, y, kRow, kItalic7);
    gh.height = y + kRow + 0.5;

    ReportBand& d = r.detail;
    AddColumnFields(d, columns, w, 0.3, kRow);
    // A second detail line shows the customer's address, indented to the name column. This makes
    // the band 0.6 + 2 × 3.2 = 7.0 high.
    d.addField(QStringLiteral("fdUgyfcim"), QRectF(9, 0.3 + kRow, w - 9, kRow), QStringLiteral("ugyfcim"));
    d.height = 0.6 + 2 * kRow;

    // Both the per-courier footer and the summary count the orders and sum ar.
    OrderTotals(r, &g);
    AddReportFooter(r, QStringLiteral("qrFutarForg3"));
    return r;
}

ReportDefinition TqrFutarForg3(int futarszamol)
{
    // Both sources are opened for the same settlement number before the layout is built.
    return TqrFutarForg3(futarszamol, OpenSettlementOrders(futarszamol), OpenSettlementRow(futarszamol));
}

std::shared_ptr<const ReportSource> OpenFutarForgRows(const QDate& d1, const QDate& d2)
{
    // The left joins keep orders without a courier or customer. Only issued, not cancelled orders
    // with a dat_kiadva in the period, both ends included, are listed, sorted by courier, date and
    // order.
    return RunPrintQuery(QStringLiteral(
                             "SELECT rendeles.rendeles, rendeles.ssz AS rendel, rendeles.dat_kiadva AS datum, "
                             "ugyfel.ugyfel_nev, rendeles.futar, futar.futar_nev, rendeles.ar, rendeles.futelszamol FROM "
                             "rendeles LEFT OUTER JOIN futar ON (rendeles.futar = futar.futar) LEFT OUTER JOIN ugyfel ON "
                             "(rendeles.ugyfel = ugyfel.ugyfel) WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND "
                             "(rendeles.storno='N') AND (rendeles.kiadva='I') ORDER BY rendeles.futar, rendeles.dat_kiadva, "
                             "rendeles.rendeles;"),
                         {{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}});
}

std::shared_ptr<const ReportSource> OpenFutarOsszRows(const QDate& d1, const QDate& d2)
{
    // One row per courier with the summed price (ft) and the order count (rdb). Only the code is
    // selected, so the report shows codes, not names.
    return RunPrintQuery(QStringLiteral(
                             "SELECT rendeles.futar, SUM(rendeles.ar) AS ft, COUNT(rendeles.rendeles) AS rdb FROM rendeles "
                             "WHERE (rendeles.dat_kiadva BETWEEN :pd1 AND :pd2) AND (rendeles.storno='N') AND "
                             "(rendeles.kiadva='I') GROUP BY rendeles.futar ORDER BY rendeles.futar;"),
                         {{QStringLiteral("pd1"), d1}, {QStringLiteral("pd2"), d2}});
}

std::shared_ptr<const ReportSource> OpenFutarReszletesRows(const QDate& d1, const QDate& d2)
{
    // One row per order line, where ar is price × quantity. Through the left join, an order
    // without lines still gives one row with empty line columns. The sort by courier, date, order
    // and line feeds the nested groups.
    return RunPrintQuery(QStringLiteral(
                             "SELECT futar.futar, futar.futar_nev, rendeles.dat_kiadva AS datum, rendeles.ssz AS rendel, "
                             "rendeles_sor.sor, ugyfel.ugyfel_nev, rendeles_sor.cikkszam, rendeles_sor.cikkszam_nev, "
                             "rendeles_sor.ar * rendeles_sor.db AS ar, rendeles_sor.db FROM rendeles LEFT OUTER JOIN "
                             "rendeles_sor ON (rendeles.rendeles = rendeles_sor.rendeles) LEFT OUTER JOIN futar ON "
                             "(rendeles.futar = futar.futar) LEFT OUTER JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) "
                             "WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND (rendeles.storno = 'N') AND "
                             "(rendeles.kiadva='I') ORDER BY 1,3,4,5;"),
                         {{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}});
}

ReportDefinition TqrFutarForg(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows)
{
    const ReportColumn columns[] = {
        {"lbUgyfel", "ügyfél", "fdUgyfelNev", "ugyfel_nev", 1, 36},
        {"lbDatum", "dátum", "fdDatum", "datum", 38, 16, Qt::AlignLeft, kDay},
        {"lbErtek", "érték", "fdAr", "ar", 54, ReportColumn::kRest, Qt::AlignRight, kMoneyFormat},
    };
    // Grouped by courier name, with per-courier and overall order totals.
    ReportDefinition r = PeriodTable(QStringLiteral("Rendelések futárok szerint"), d1, d2, std::move(rows), columns);
    ReportGroup& g = CourierGroup(r, QStringLiteral("fdFutarNev"), QStringLiteral("futar_nev"));
    OrderTotals(r, &g);
    AddReportFooter(r, QStringLiteral("qrFutarForg"));
    return r;
}

ReportDefinition TqrFutarOssz(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows)
{
    const ReportColumn columns[] = {
        {"lbFutar", "Futár", "fdFutar", "futar", 1, 20},
        {"lbCimek", "Címek száma", "fdRdb", "rdb", 22, 20, Qt::AlignRight, kMoneyFormat},
        {"lbOsszertek", "Összérték", "fdFt", "ft", 43, ReportColumn::kRest, Qt::AlignRight, kMoneyFormat},
    };
    ReportDefinition r = PeriodTable(QStringLiteral("Futárok forgalma összesen"), d1, d2, std::move(rows), columns);
    // The address count is printed as summed, without number formatting; only the value is
    // formatted.
    FramedTotal(r.summary, QStringLiteral("exOsszesen"), r.contentWidth(),
                QStringLiteral("'Összesen: '+SUM(Qry.rdb)+' cím, '+FORMATNUMERIC('### ### ##0',SUM(Qry.ft))+' "
                               "értékben.'"));
    AddReportFooter(r, QStringLiteral("qrFutarOssz"));
    return r;
}

ReportDefinition TqrFutarReszletes(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows)
{
    const ReportColumn columns[] = {
        {"lbTermek", "termék", "fdCikkszamNev", "cikkszam_nev", 1, 36},
        {"lbMennyiseg", "mennyiség", "fdDb", "db", 38, 14, Qt::AlignRight, kMoneyFormat},
        {"lbErtek", "érték", "fdAr", "ar", 53, ReportColumn::kRest, Qt::AlignRight, kMoneyFormat},
    };
    ReportDefinition r = PeriodTable(QStringLiteral("Rendelések futáronként (részletes)"), d1, d2, std::move(rows), columns);
    const double w = r.contentWidth();
    // Groups are added as courier, then day, then order, matching the query's sort on columns 1, 3
    // and 4.
    CourierGroup(r, QStringLiteral("fdFutar"), QStringLiteral("futar"));
    ReportGroup& day = r.addGroup(QStringLiteral("Qry.datum"));
    day.header.addField(QStringLiteral("fdDatum"), QRectF(4, 0.3, w - 4, kRow), QStringLiteral("datum"), kDay).setFont(kBold7);
    day.header.height = kRow + 0.6;
    ReportGroup& order = r.addGroup(QStringLiteral("Qry.rendel"));
    // Each order is headed by its customer's name, right-aligned.
    order.header.addField(QStringLiteral("fdUgyfelNev"), QRectF(0, 0.3, w - 1, kRow), QStringLiteral("ugyfel_nev"))
        .setFont(kBold7)
        .alignRight();
    order.header.height = kRow + 0.6;
    // Only the grand total; no per-courier footer is made.
    OrderTotals(r, nullptr);
    AddReportFooter(r, QStringLiteral("qrFutarReszletes"));
    return r;
}
