/*
 * Builds the text of a customer receipt from the receipt query's rows. RunPrintQuery copies the
 * result of a bound statement into a MemoryReportSource. OpenReceiptQuery runs ReceiptSql for one
 * order, which gives one row per order line with the order and customer columns repeated on each.
 * ComposeCustomerReceiptText reads the header fields from row 0 and writes one block per row for
 * the lines. The layout fits ReceiptWidth, which grows with Beall.CharCount.
 */
#include "printing/customer_receipt.h"

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_source.h"

namespace {

// A value of the row, NULL when the row (or the column) is not there: an order without
// lines still gives a receipt, with empty values after its labels.
class RowValues {
public:
    RowValues(const ReportSource& rows, int row) : m_rows(rows), m_row(row) {}
    QVariant operator()(const QString& field) const
    {
        // A field name missing from the source gives a null QVariant instead of failing.
        const int c = m_rows.fieldIndex(field);
        return c < 0 ? QVariant() : m_rows.value(m_row, c);
    }
    QString text(const QString& field, const QString& format = QString()) const
    {
        return FieldDisplayText((*this)(field), format);
    }
    QString trimmed(const QString& field) const { return FieldText((*this)(field)).trimmed(); }

private:
    const ReportSource& m_rows;
    int m_row;
};

}  // namespace

std::shared_ptr<const ReportSource> RunPrintQuery(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    // Each row is copied value by value into memory and the query is then closed, so the returned
    // source keeps the query's field names and rows on its own.
    Query qry(HelperConnection());
    qry.setSql(sql);
    for (const auto& [name, value] : params)
        qry.bind(name, value);
    qry.open();
    auto rows = std::make_shared<MemoryReportSource>(qry.fieldNames());
    for (int r = 0; r < qry.rowCount(); ++r) {
        std::vector<QVariant> values;
        values.reserve(size_t(qry.columnCount()));
        for (int c = 0; c < qry.columnCount(); ++c)
            values.push_back(qry.value(r, c));
        rows->addRow(std::move(values));
    }
    qry.close();
    return rows;
}

QString ReceiptSql()
{
    // The line price is renamed ear, which leaves the name ar to rendeles.*, the column the total
    // line reads. osszar is the line value, for example 3 × 1200 = 3600. The rows come ordered by
    // line number.
    return QStringLiteral(
        "SELECT rendeles.*, ugyfel.ugyfel_nev, ugyfel.cimvaros, ugyfel.cim, ugyfel.kozterulet, ugyfel.hazszam, "
        "ugyfel.emeletajto, ugyfel.csengonev, ugyfel.telefon, ugyfel.kedvezmeny, ugyfel.kerulet, ugyfel.irsz, "
        "ugyfel.cegnev, rendeles_sor.sor, rendeles_sor.cikkszam, rendeles_sor.cikkszam_nev, rendeles_sor.tipus, "
        "rendeles_sor.extra, rendeles_sor.ar AS ear, rendeles_sor.db, rendeles_sor.ar*rendeles_sor.db AS osszar "
        "FROM rendeles INNER JOIN rendeles_sor ON (rendeles.rendeles = rendeles_sor.rendeles) "
        "INNER JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE rendeles.rendeles = :prendeles "
        "ORDER BY rendeles.rendeles, rendeles_sor.sor;");
}

std::shared_ptr<const ReportSource> OpenReceiptQuery(int rendeles)
{
    return RunPrintQuery(ReceiptSql(), {{QStringLiteral("prendeles"), rendeles}});
}

int ReceiptWidth()
{
    // The width is 42 characters plus the configured extra. For example, a CharCount of 6 gives
    // 48.
    return 42 + Beall.CharCount;
}

void AddShopHeader(QStringList& lines)
{
    // The header is a blank line, the owner's name, address and phone each centred on the receipt
    // width, and another blank line.
    const int w = ReceiptWidth();
    lines << QString() << CenterText(Beall.TulajNev, w) << CenterText(Beall.TulajCim, w) << CenterText(Beall.TulajTelefon, w)
          << QString();
}

QStringList ComposeCustomerReceiptText(const ReportSource& rows)
{
    const int w = ReceiptWidth();
    // The header fields are read from row 0 only, because every row repeats the same order and
    // customer columns.
    const RowValues head(rows, 0);
    QStringList lines;
    AddShopHeader(lines);

    lines << QStringLiteral("Ssz: ") + head.text(QStringLiteral("ssz"), QStringLiteral("0000")) + QLatin1Char('/') +
                 head.text(QStringLiteral("datum"), QStringLiteral("yyyy.mm.dd"))
          << QString();
    lines << QStringLiteral("Vevő   : ") + FieldText(head(QStringLiteral("ugyfel_nev")));
    // Fields are trimmed so padded columns leave no gaps. The second address line is indented 9
    // spaces, the length of "Vevő   : ", so it lines up under the first.
    lines << QStringLiteral("Cím    : ") + head.trimmed(QStringLiteral("irsz")) + QLatin1Char(' ') +
                 head.trimmed(QStringLiteral("cimvaros")) + QStringLiteral(", ") + head.trimmed(QStringLiteral("kerulet"));
    lines << QString(9, QLatin1Char(' ')) + head.trimmed(QStringLiteral("cim")) + QLatin1Char(' ') +
                 head.trimmed(QStringLiteral("kozterulet")) + QLatin1Char(' ') + head.trimmed(QStringLiteral("hazszam")) +
                 QLatin1Char(' ') + head.trimmed(QStringLiteral("emeletajto"));
    lines << QStringLiteral("Csengő : ") + FieldText(head(QStringLiteral("csengonev")));
    lines << QStringLiteral("Cég    : ") + FieldText(head(QStringLiteral("cegnev")));
    lines << QStringLiteral("Telefon: ") + FieldText(head(QStringLiteral("telefon")));
    // The discount line appears only when the customer's discount is nonzero.
    if (FieldInt(head(QStringLiteral("kedvezmeny"))) != 0)
        lines << QStringLiteral("Kedv % : ") + head.text(QStringLiteral("kedvezmeny")) + QLatin1Char('%');
    lines << QString();
    lines << QStringLiteral("Futár : ") + FieldText(head(QStringLiteral("futar")));
    lines << QStringLiteral("Megj. : ") + FieldText(head(QStringLiteral("megjegyzes")));
    lines << QStringLiteral("Beérkezett     : ") + head.text(QStringLiteral("datum"), QStringLiteral("yyyy.mm.dd")) +
                 QLatin1Char(' ') + head.text(QStringLiteral("ido"), QStringLiteral("hh:mm"));
    // The requested delivery date and time are printed without the masks used for the received and
    // handed-over times.
    lines << QStringLiteral("Kért szállítás : ") + head.text(QStringLiteral("dat_kiadni")) + QLatin1Char(' ') +
                 head.text(QStringLiteral("ido_kiadni"));
    lines << QStringLiteral("Futárnak kiadva: ") + head.text(QStringLiteral("dat_kiadva"), QStringLiteral("yyyy.mm.dd")) +
                 QLatin1Char(' ') + head.text(QStringLiteral("ido_kiadva"), QStringLiteral("hh:mm"))
          << QString();

    for (int r = 0; r < rows.rowCount(); ++r) {
        const RowValues row(rows, r);
        // The unit price and the line value are each padded to 6 and followed by ".-", so 1200 and
        // 3600 become "  1200.-  3600.-".
        const QString prices = PadLeft(row.text(QStringLiteral("ear")), 6) + QStringLiteral(".-") +
                               PadLeft(row.text(QStringLiteral("osszar")), 6) + QStringLiteral(".-");
        const QString start = row.text(QStringLiteral("sor")) + QLatin1Char(' ');
        const QString db = row.text(QStringLiteral("db"));
        // With nevujsor, the name takes its own line, padded to 36. The quantity line then uses 3
        // spaces, a 7-wide code and a 6-wide quantity, or, without codes, a quantity padded to 16,
        // so " x " falls in the same column either way.
        if (Beall.nevujsor) {
            lines << start + PadRight(row(QStringLiteral("cikkszam_nev")), 36);
            if (Beall.VanCikkszam)
                lines << QStringLiteral("   ") + PadRight(row(QStringLiteral("cikkszam")), 7) + PadLeft(db, 6) +
                             QStringLiteral(" x ") + prices;
            else
                lines << PadLeft(db, 16) + QStringLiteral(" x ") + prices;
        } else {
            // The single-line layout fits the name into 16 columns and the quantity into 3, in
            // front of the prices.
            lines << start + PadRight(row(QStringLiteral("cikkszam_nev")), 16) + PadLeft(db, 3) + prices;
        }
        const QString extra = FieldText(row(QStringLiteral("extra")));
        // The extra gets its own indented line only when it is not empty.
        if (!extra.isEmpty())
            lines << QStringLiteral("   ") + extra;
    }

    // The total is padded to CharCount + 27 after the 13-character label. For example, with a
    // CharCount of 0 the line is 40 characters on a 42-wide receipt.
    lines << QString()
          << QStringLiteral("  Összesen : ") +
                 PadLeft(head.text(QStringLiteral("ar")) + QStringLiteral(".-Ft"), Beall.CharCount + 27);
    lines << QString() << QString() << CenterText(Beall.Udvozlet, w) << QString();
    // The print time comes from Clock::Now, not from the order.
    lines << FormatDateTimeMask(QStringLiteral("yyyy.mm.dd hh:mm:ss"), Clock::Now());
    lines << BannerLine();
    for (int i = 0; i < 7; ++i)
        lines << QString();
    return lines;
}
