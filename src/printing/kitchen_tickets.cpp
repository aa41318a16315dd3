/*
 * Builds kitchen tickets: it counts and selects the order lines routed to each printer profile,
 * composes the text ticket from those rows and readies the graphical report for a profile. Rows
 * come from RunPrintQuery as a ReportSource. Header fields (order number, dates, note) are read
 * from row 0 and item fields from every row. WrapNote breaks a long order note for the text
 * ticket, and IsTimedOrder decides the graphical ticket's timed-order mark from the first row.
 */
#include "printing/kitchen_tickets.h"

#include <limits>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_source.h"
#include "printing/customer_receipt.h"
#include "printing/tqr_konyhablokk.h"

namespace {

const QString kDbFormat = QStringLiteral("### ### ##0");
const QString kSszFormat = QStringLiteral("00000");

// An unknown field name gives an invalid QVariant instead of failing, so a column the query lacks
// prints as empty.
QVariant Value(const ReportSource& rows, int row, const QString& field)
{
    const int c = rows.fieldIndex(field);
    return c < 0 ? QVariant() : rows.value(row, c);
}

QString Display(const ReportSource& rows, int row, const QString& field, const QString& format = QString())
{
    return FieldDisplayText(Value(rows, row, field), format);
}

}  // namespace

// Counts the order's lines whose article has its nyomtato column equal to p; both numbers are
// integers put into the SQL with arg.
int KitchenRoutingCount(int rendeles, int p)
{
    return QueryInt(QStringLiteral("SELECT COUNT(*) FROM rendeles_sor INNER JOIN cikkszam ON "
                                   "(rendeles_sor.cikkszam=cikkszam.cikkszam) WHERE (rendeles_sor.rendeles=%1) "
                                   "AND (cikkszam.nyomtato=%2);")
                        .arg(rendeles)
                        .arg(p),
                    0);
}

// One count query per profile, from the first to the last kitchen profile in ascending order, so
// the result is already sorted.
std::vector<int> KitchenTicketProfiles(int rendeles)
{
    std::vector<int> profiles;
    for (int p = kFirstKitchenProfile; p <= kLastKitchenProfile; ++p)
        if (KitchenRoutingCount(rendeles, p) > 0)
            profiles.push_back(p);
    return profiles;
}

// kSszFormat pads the order number to five digits: order 42 on profile 3 gives "RK00042-3".
QString KitchenTicketJobName(int rendeles, int p)
{
    return QStringLiteral("RK") + FormatFloat(kSszFormat, rendeles) + QLatin1Char('-') + QString::number(p);
}

// The GROUP BY includes rendeles_sor.sor, so each order line keeps its own row and SUM only merges
// rows that agree on every grouped column. The named parameters are bound by
// OpenKitchenTicketQuery.
QString KitchenTicketSql()
{
    return QStringLiteral(
        "SELECT rendeles.rendeles, rendeles.datum, rendeles.dat_kiadni, rendeles.ido, rendeles.ido_kiadni, "
        "rendeles_sor.sor, cikkszam.cikkszam, rendeles_sor.cikkszam_nev, cikkszam.tipus, rendeles_sor.extra, "
        "rendeles.megjegyzes, rendeles.ssz, SUM(rendeles_sor.db) AS db FROM rendeles INNER JOIN rendeles_sor ON "
        "(rendeles.rendeles=rendeles_sor.rendeles) INNER JOIN cikkszam ON (rendeles_sor.cikkszam=cikkszam.cikkszam) "
        "WHERE (rendeles.rendeles=:prendeles) AND (cikkszam.nyomtato=:pnyomtato) GROUP BY "
        "rendeles.rendeles,rendeles.datum,rendeles.dat_kiadni,rendeles.ido, rendeles.ido_kiadni,rendeles_sor.sor,"
        "cikkszam.cikkszam,rendeles_sor.cikkszam_nev, cikkszam.tipus,rendeles_sor.extra,rendeles.megjegyzes,"
        "rendeles.ssz ORDER BY rendeles_sor.sor;");
}

std::shared_ptr<const ReportSource> OpenKitchenTicketQuery(int rendeles, int p)
{
    return RunPrintQuery(KitchenTicketSql(), {{QStringLiteral("prendeles"), rendeles}, {QStringLiteral("pnyomtato"), p}});
}

// Days are compared as Julian day numbers and times as milliseconds since midnight. An invalid
// date becomes the smallest qint64 and an invalid time -1, so they come before any real value.
// Example: taken 10:00, delivery 11:30 on the same day gives 36000000 < 41400000, so true. The
// same day with the delivery time missing gives 36000000 < -1, so false.
bool IsTimedOrder(const QDate& datum, const QTime& ido, const QDate& datKiadni, const QTime& idoKiadni)
{
    const auto day = [](const QDate& d) { return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min(); };
    const auto moment = [](const QTime& t) { return t.isValid() ? t.msecsSinceStartOfDay() : -1; };
    return day(datum) < day(datKiadni) || (day(datum) == day(datKiadni) && moment(ido) < moment(idoKiadni));
}

bool IsTimedOrder(const ReportSource& rows)
{
    // An empty row set is never timed, so the mark is not set for it.
    if (rows.rowCount() == 0)
        return false;
    return IsTimedOrder(FieldDate(Value(rows, 0, QStringLiteral("datum"))), FieldTime(Value(rows, 0, QStringLiteral("ido"))),
                        FieldDate(Value(rows, 0, QStringLiteral("dat_kiadni"))),
                        FieldTime(Value(rows, 0, QStringLiteral("ido_kiadni"))));
}

QStringList WrapNote(const QString& note, int width)
{
    const auto isBreak = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('-'); };
    const auto isQuote = [](QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); };
    const int n = int(note.size());
    QStringList lines;
    int start = 0;
    // A line never starts inside quotes: every break is taken outside them.
    while (n - start > width) {
        int within = -1;  // last break that keeps the line within the width
        int beyond = -1;  // else the first one after it: a long word stays whole
        QChar quote;
        // The scan stops at the first break past the width when no fitting break exists, or at the
        // break statement once a fitting one is known.
        for (int i = start; i < n && beyond < 0; ++i) {
            const QChar c = note[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (isQuote(c) && note.indexOf(c, i + 1) >= 0) {
                // A quote that never closes is only a character ("12'es"), or it would
                // keep the rest of the note from wrapping.
                quote = c;
            } else if (isBreak(c) && i > start) {
                // The line runs from start to i inclusive, so its length is i - start + 1. With
                // width 40 and start 0, a space at index 39 makes a 40-character line that fits;
                // one at 40 does not.
                if (i - start + 1 <= width)
                    within = i;
                else if (within < 0)
                    beyond = i;
                else
                    break;
            }
        }
        const int cut = within >= 0 ? within : beyond;
        // No usable break outside quotes after start: the whole rest becomes the last line.
        if (cut < 0)
            break;
        lines << note.mid(start, cut - start + 1);
        start = cut + 1;
        // Drops further spaces, tabs and hyphens so that the next line does not begin with them.
        while (start < n && isBreak(note[start]))
            ++start;
    }
    if (start < n)
        lines << note.mid(start);
    return lines;
}

QStringList ComposeKitchenTicketText(const ReportSource& rows)
{
    QStringList lines;
    lines << QStringLiteral("*** Konyha példánya");
    lines << QStringLiteral("Ssz: ") + Display(rows, 0, QStringLiteral("ssz"), kSszFormat) + QLatin1Char('/') +
                 Display(rows, 0, QStringLiteral("datum"));
    lines << QString();
    const QString note = FieldText(Value(rows, 0, QStringLiteral("megjegyzes")));
    if (!note.isEmpty()) {
        // A note of up to 40 characters stays on the label line. A longer note goes under the
        // label, with its wrapped lines joined by CR LF into a single list entry.
        if (note.size() <= 40)
            lines << QStringLiteral("Megj. : ") + note;
        else
            lines << QStringLiteral("Megj. :") << WrapNote(note, 40).join(QStringLiteral("\r\n"));
    }
    lines << QStringLiteral("Rendelés ideje : ") + Display(rows, 0, QStringLiteral("datum")) + QLatin1Char(' ') +
                 Display(rows, 0, QStringLiteral("ido"));
    lines << QStringLiteral("Nyomtatás ideje: ") + FormatDateTimeMask(QStringLiteral("yyyy.mm.dd. hh:nn:ss"), Clock::Now());
    lines << QStringLiteral("Kért szállítás : ") + Display(rows, 0, QStringLiteral("dat_kiadni")) + QLatin1Char(' ') +
                 Display(rows, 0, QStringLiteral("ido_kiadni"));

    // Starts empty, so a first row whose tipus displays empty gets no heading. Rows come in line
    // order, not by type, so a type that comes back after another one gets a second heading.
    QString type;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString rowType = Display(rows, r, QStringLiteral("tipus"));
        if (rowType != type) {
            lines << QString() << QString() << QStringLiteral("*** ") + rowType << QString();
            type = rowType;
        }
        const QVariant name = Value(rows, r, QStringLiteral("cikkszam_nev"));
        const QString extra = FieldText(Value(rows, r, QStringLiteral("extra")));
        const QString db = Display(rows, r, QStringLiteral("db"), kDbFormat);
        // With nevujsor the name, the extra and the quantity each take their own line, 36 columns
        // wide. Otherwise the name (16) and the quantity (15) share a 31-column line and the extra
        // follows it.
        if (Beall.nevujsor) {
            lines << PadRight(name, 36);
            if (!extra.isEmpty())
                lines << QStringLiteral("  ") + extra;
            lines << PadLeft(db, 36);
        } else {
            lines << PadRight(name, 16) + PadLeft(db, 15);
            if (!extra.isEmpty())
                lines << QStringLiteral("  ") + extra;
        }
    }
    // Seven empty feed lines after the last item.
    for (int i = 0; i < 7; ++i)
        lines << QString();
    return lines;
}

void SetKitchenTicket(ReportDefinition& report, int rendeles, int p, std::shared_ptr<const ReportSource> rows)
{
    report.title = KitchenTicketJobName(rendeles, p);
    // The label is only ever made visible, never hidden again, so a report reused across profiles
    // keeps it once an earlier ticket set it.
    if (rows && IsTimedOrder(*rows))
        report.element(kTimedOrderLabel)->setVisible(true);
    report.setCaption(kBannerLabel, QString::fromLatin1(kVersionBanner));
    // The rows are moved in last, after IsTimedOrder has read them through the same pointer.
    report.source = std::move(rows);
}
