/*
 * Fetches the rows of the six period reports and lays out their text forms for the receipt
 * printer. RunPeriodReport sends five reports through RunPrintQuery. The daily summary instead
 * empties the table osszegzo, refills it and reads it back inside one transaction, copying the
 * rows into memory before the query closes. ComposePeriodReportText passes the rows to one builder
 * per report, which reads fields by name, pads them into fixed-width columns and totals the
 * figures it printed.
 */
#include "reports/period_reports.h"

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"
#include "printing/customer_receipt.h"

namespace {

// Number patterns for FormatFloat: kWhole has no grouping, the other two group thousands with
// spaces, and kThousandsDec also keeps two decimals.
const QString kWhole = QStringLiteral("########0");
const QString kThousands = QStringLiteral("### ### ##0");
const QString kThousandsDec = QStringLiteral("### ### ##0.00");

// Looks the column up by name on every call; a name the rows lack gives an invalid QVariant
// instead of failing, so a column renamed in the SQL is not reported here.
QVariant Value(const ReportSource& rows, int row, const char* field)
{
    const int c = rows.fieldIndex(QString::fromLatin1(field));
    return c < 0 ? QVariant() : rows.value(row, c);
}

// The text forms add these rounded values into their totals, so each total agrees with the figures
// printed above it.
double Whole(const QVariant& value)
{
    return RoundHalfEven(FieldFloat(value));
}

// Keeps the rows of an open query after it is gone.
std::shared_ptr<MemoryReportSource> Snapshot(const Query& qry)
{
    // The snapshot takes the query's own field names, so lookups by name work on it as on the
    // query; every cell is copied row by row with its columns in query order.
    auto rows = std::make_shared<MemoryReportSource>(qry.fieldNames());
    for (int r = 0; r < qry.rowCount(); ++r) {
        std::vector<QVariant> values;
        values.reserve(size_t(qry.columnCount()));
        for (int c = 0; c < qry.columnCount(); ++c)
            values.push_back(qry.value(r, c));
        rows->addRow(std::move(values));
    }
    return rows;
}

std::shared_ptr<const ReportSource> RunDailySummary(const QDate& from, const QDate& to)
{
    // The delete, both fills and the read all run inside this transaction, and it is committed
    // only after the rows are copied; a statement that throws leaves before the commit.
    Transaction transaction(EngineConnection(HelperConnection()));
    // Emptying first keeps rows from an earlier run out of this summary.
    ExecSql(QStringLiteral("DELETE FROM osszegzo;"));
    for (const QString& fill : DailySummaryFillSql()) {
        Query qry(HelperConnection());
        qry.setSql(fill);
        // The fill statements name their parameters :pd1 and :pd2, not :d1 and :d2 as the other
        // reports do.
        qry.bind(QStringLiteral("pd1"), from);
        qry.bind(QStringLiteral("pd2"), to);
        qry.exec();
    }
    Query qry(HelperConnection());
    qry.setSql(PeriodReportSql(PeriodReport::NapiOsszesen));
    qry.open();
    // The rows are copied before close because the returned source has to outlive the query.
    std::shared_ptr<const ReportSource> rows = Snapshot(qry);
    qry.close();
    transaction.commit();
    return rows;
}

// ---- Text forms ---------------------------------------------------------------------------

QStringList NapiText(const QDate& from, const QDate& to, const ReportSource& rows)
{
    // Rows come ordered by blokk then tipus; a heading opens each block and the previous block's
    // total is written when the next block starts, e.g. rows Futar, Futar, Teljes give heading,
    // two lines, total, heading, one line, and the last total after the loop.
    QStringList lines;
    PrintHeaderBlock(lines, QStringLiteral("Forgalom kimutatás"));
    lines << PeriodText(from, to) << QString();
    const auto total = [](double sum) {
        return QStringLiteral(" Összesen                :") + PadLeft(FormatFloat(QStringLiteral("#####0"), sum), 10) +
               QStringLiteral(".-");
    };
    QString block;
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString blokk = FieldText(Value(rows, r, "blokk"));
        // r == 0 forces the first heading whatever the first block is named.
        if (r == 0 || blokk != block) {
            if (r > 0)
                lines << QString() << total(sum);
            lines << QString() << QStringLiteral("*** ") + blokk;
            block = blokk;
            sum = 0;
        }
        const double ossz = Whole(Value(rows, r, "ossz"));
        lines << QStringLiteral("   ") + PadRight(Value(rows, r, "tipus"), 11) + PadLeft(FormatFloat(kWhole, ossz), 22) +
                     QStringLiteral(".-");
        sum += ossz;
    }
    // Closes the last block; with no rows at all only this total, of zero, is printed, with no
    // heading.
    lines << QString() << total(sum) << QString();
    lines << QString::fromLatin1(kVersionBanner) + QStringLiteral("  ") + MakerAddress() << QString();
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}

// One line per customer in the query's order, highest sum first: name in 15, street and house
// number in 18, the rounded sum in 7, 40 characters in all; emeletajto is read by the query but
// not printed here.
QStringList UgyfelForgText(const QDate& from, const QDate& to, const ReportSource& rows)
{
    QStringList lines;
    PrintHeaderBlock(lines, QStringLiteral("Ügyfelek rendelései időszakra"));
    lines << QStringLiteral("    ") + PeriodText(from, to) << QString();
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double ossz = Whole(Value(rows, r, "ossz"));
        lines << PadRight(Value(rows, r, "ugyfel_nev"), 15) +
                     PadRight(FieldText(Value(rows, r, "cim")) + QLatin1Char(' ') + FieldText(Value(rows, r, "hazszam")), 18) +
                     PadLeft(FormatFloat(kWhole, ossz), 7);
        sum += ossz;
    }
    // 'Összesen' takes 8 characters and the total is padded to 32, so it ends at column 40 under
    // the sums.
    lines << QString() << QStringLiteral("Összesen") + PadLeft(FormatFloat(kWhole, sum), 32) << QString();
    PrintFooterBlock(lines);
    return lines;
}

// These figures are not rounded by Whole: ertek goes through kThousands and atlag through
// kThousandsDec straight from the field, in widths 16, 7, 8 and 7.
QStringList Top50Text(const QDate& from, const QDate& to, const ReportSource& rows)
{
    QStringList lines;
    PrintHeaderBlock(lines, QStringLiteral("Ügyfél TOP50"));
    lines << PeriodText(from, to) << QString() << QStringLiteral("ügyfél           r.szám   érték  átlag") << QString();
    for (int r = 0; r < rows.rowCount(); ++r)
        lines << PadRight(Value(rows, r, "ugyfel_nev"), 16) + PadLeft(FieldDisplayText(Value(rows, r, "rendelesszam")), 7) +
                     PadLeft(FormatFloat(kThousands, FieldFloat(Value(rows, r, "ertek"))), 8) +
                     PadLeft(FormatFloat(kThousandsDec, FieldFloat(Value(rows, r, "atlag"))), 7);
    lines << QString() << BannerLine() << QString();
    PrintFooterBlock(lines);
    return lines;
}

// Rows come ordered by dispatch day then type; a day heading is written whenever dat_kiadva
// changes, but days get no subtotal, only the grand total at the end.
QStringList RendKatText(const QDate& from, const QDate& to, const ReportSource& rows)
{
    QStringList lines;
    PrintHeaderBlock(lines, QStringLiteral("Rendelések kategóriánként"));
    lines << QStringLiteral("    ") + PeriodText(from, to) << QString();
    QVariant day;
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant datum = Value(rows, r, "dat_kiadva");
        if (r == 0 || datum != day) {
            lines << QStringLiteral("   ") + ShortDateText(FieldDate(datum)) + QStringLiteral("   ~~~~~~~~~~");
            day = datum;
        }
        const double ossz = Whole(Value(rows, r, "ossz"));
        lines << PadRight(Value(rows, r, "tipus"), 15) + PadLeft(FormatFloat(kWhole, ossz), 7);
        sum += ossz;
    }
    // 8 characters of 'Összesen' plus 14 of padding end at column 22, as the detail lines' 15 plus
    // 7 do.
    lines << QString() << QStringLiteral("Összesen") + PadLeft(FormatFloat(kWhole, sum), 14) << QString();
    PrintFooterBlock(lines);
    return lines;
}

QStringList HetNapText(const QDate& from, const QDate& to, const ReportSource& rows)
{
    QStringList lines;
    PrintHeaderBlock(lines, QStringLiteral("Megoszlás a hét napjaira"));
    lines << PeriodText(from, to) << QString() << QStringLiteral("nap           r.szám   érték") << QString();
    for (int r = 0; r < rows.rowCount(); ++r)
        lines << PadRight(Value(rows, r, "nap_nev"), 16) + PadLeft(FieldDisplayText(Value(rows, r, "rendeldb")), 6) +
                     PadLeft(FormatFloat(kThousands, FieldFloat(Value(rows, r, "osszar"))), 8);
    lines << QString() << BannerLine() << QString();
    PrintFooterBlock(lines);
    return lines;
}

}  // namespace

// Both ends are included, so 56 days back gives 57 days: eight of each weekday and a ninth of
// today's.
ReportPeriod DefaultPeriod(PeriodReport report, const QDate& today)
{
    switch (report) {
    case PeriodReport::NapiOsszesen:
        return {today, today};
    case PeriodReport::Top50:
        return {today.addMonths(-12), today};
    case PeriodReport::HetNap:
        return {today.addDays(-56), today};
    default:
        return {today.addMonths(-1), today};
    }
}

// Must agree with ComposePeriodReportText, which returns an empty list for the report by item.
bool HasTextForm(PeriodReport report)
{
    return report != PeriodReport::RendCikk;
}

// The first statement totals item quantity and value per item type under block 'Teljes'; its LEFT
// OUTER JOIN keeps lines whose item is missing from cikkszam, under a NULL tipus. The second
// counts orders and sums their price per courier under 'Futar'. Both take only orders with
// storno='N' and kiadva='I' dispatched in the period.
QStringList DailySummaryFillSql()
{
    return {
        QStringLiteral(
            "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Teljes' AS blokk, cikkszam.tipus AS tipus,  "
            "SUM(rendeles_sor.db) AS crendel,SUM(rendeles_sor.db * rendeles_sor.ar) AS ossz FROM rendeles INNER JOIN "
            "rendeles_sor ON (rendeles.rendeles=rendeles_sor.rendeles)  LEFT OUTER JOIN cikkszam ON "
            "(rendeles_sor.cikkszam=cikkszam.cikkszam) WHERE (rendeles.dat_kiadva BETWEEN :pd1 AND :pd2) AND "
            "(rendeles.storno='N') AND (rendeles.kiadva = 'I') GROUP BY cikkszam.tipus;"),
        QStringLiteral("INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Futar' AS blokk,rendeles.futar tipus,  "
                       "COUNT(rendeles.rendeles) crendel,  SUM(rendeles.ar) ossz FROM rendeles WHERE "
                       "(rendeles.dat_kiadva BETWEEN :pd1 AND :pd2) AND (rendeles.storno='N') AND (rendeles.kiadva = "
                       "'I') GROUP BY rendeles.futar;"),
    };
}

// The ORDER BY clauses matter to the text forms, which start a block or day heading only when the
// grouped column changes between rows; ORDER BY 3 ranks customers by ertek, ORDER BY 1 sorts by
// hetnapja.
QString PeriodReportSql(PeriodReport report)
{
    switch (report) {
    case PeriodReport::NapiOsszesen:
        return QStringLiteral("SELECT * FROM osszegzo ORDER BY blokk,tipus;");
    case PeriodReport::UgyfelForg:
        return QStringLiteral(
            "SELECT ugyfel.ugyfel_nev, ugyfel.cim, ugyfel.hazszam, ugyfel.emeletajto, COUNT(*)/1 AS renddb, "
            "SUM(rendeles.ar) AS ossz FROM rendeles JOIN ugyfel ON (rendeles.ugyfel=ugyfel.ugyfel) WHERE "
            "(rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND (rendeles.storno='N') AND (rendeles.kiadva='I') GROUP BY "
            "ugyfel_nev, cim, hazszam, emeletajto ORDER BY ossz DESC;");
    case PeriodReport::Top50:
        return QStringLiteral(
            "SELECT ugyfel.ugyfel_nev, COUNT(rendeles.rendeles) AS rendelesszam, SUM(rendeles.ar) AS ertek, "
            "AVG(rendeles.ar) AS atlag FROM rendeles INNER JOIN ugyfel ON (rendeles.ugyfel=ugyfel.ugyfel) WHERE "
            "rendeles.dat_kiadva BETWEEN :d1 AND :d2 GROUP BY ugyfel.ugyfel_nev ORDER BY 3 DESC;");
    case PeriodReport::RendKat:
        return QStringLiteral(
            "SELECT rendeles.dat_kiadva, cikkszam.tipus, SUM(rendeles_sor.db) AS osszdb, "
            "SUM(rendeles_sor.ar*rendeles_sor.db) AS ossz FROM rendeles JOIN rendeles_sor ON "
            "(rendeles.rendeles=rendeles_sor.rendeles) JOIN cikkszam ON (rendeles_sor.cikkszam=cikkszam.cikkszam) "
            "WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND (rendeles.storno='N') AND (rendeles.kiadva='I') "
            "GROUP BY rendeles.dat_kiadva,cikkszam.tipus ORDER BY rendeles.dat_kiadva,cikkszam.tipus;");
    case PeriodReport::RendCikk:
        return QStringLiteral(
            "SELECT rendeles_sor.tipus, rendeles_sor.cikkszam, rendeles_sor.cikkszam_nev, SUM(rendeles_sor.db) AS "
            "osszdb, SUM(rendeles_sor.ar * rendeles_sor.db) AS osszar FROM rendeles_sor INNER JOIN rendeles ON "
            "(rendeles_sor.rendeles = rendeles.rendeles) WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND "
            "(rendeles.storno='N') AND (rendeles.kiadva='I') GROUP BY rendeles_sor.tipus, rendeles_sor.cikkszam, "
            "rendeles_sor.cikkszam_nev ORDER BY rendeles_sor.tipus, rendeles_sor.cikkszam;");
    case PeriodReport::HetNap:
        return QStringLiteral(
            "SELECT rendeles.hetnapja, hetnapok.nap_nev, COUNT(*) rendeldb, SUM(rendeles.ar) AS osszar FROM "
            "rendeles INNER JOIN hetnapok ON (rendeles.hetnapja=hetnapok.nap) WHERE rendeles.datum BETWEEN :d1 AND "
            ":d2 GROUP BY rendeles.hetnapja,hetnapok.nap_nev ORDER BY 1;");
    }
    return QString();
}

// The daily summary binds :pd1 and :pd2 itself on the helper connection; every other report goes
// through RunPrintQuery with :d1 and :d2.
std::shared_ptr<const ReportSource> RunPeriodReport(PeriodReport report, const QDate& from, const QDate& to)
{
    if (report == PeriodReport::NapiOsszesen)
        return RunDailySummary(from, to);
    return RunPrintQuery(PeriodReportSql(report), {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}});
}

QStringList ComposePeriodReportText(PeriodReport report, const QDate& from, const QDate& to, const ReportSource& rows)
{
    switch (report) {
    case PeriodReport::NapiOsszesen:
        return NapiText(from, to, rows);
    case PeriodReport::UgyfelForg:
        return UgyfelForgText(from, to, rows);
    case PeriodReport::Top50:
        return Top50Text(from, to, rows);
    case PeriodReport::RendKat:
        return RendKatText(from, to, rows);
    case PeriodReport::HetNap:
        return HetNapText(from, to, rows);
    case PeriodReport::RendCikk:
        break;
    }
    return {};
}
