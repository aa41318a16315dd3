/*
 * Lays out a report's column captions and data fields from one shared ReportColumn list, so each
 * caption sits directly above its field. Both functions take their rectangles from ColumnRect().
 */
#include "foundation/report/report_columns.h"

namespace {
QRectF ColumnRect(const ReportColumn& c, double right, double y, double height)
{
    // kRest stretches a column to the table's right edge: for example, x 150 with right 190 gives
    // a width of 40.
    return QRectF(c.x, y, c.width == ReportColumn::kRest ? right - c.x : c.width, height);
}
}  // namespace

void AddColumnCaptions(ReportBand& band, std::span<const ReportColumn> columns, double right, double y, double height,
                       const ReportFont& font)
{
    for (const ReportColumn& c : columns) {
        // A column without a label gets no caption, but its field may still be shown.
        if (c.label)
            band.addLabel(QString::fromLatin1(c.label), ColumnRect(c, right, y, height), QString::fromUtf8(c.caption))
                .setFont(font)
                .setAlignment(c.alignment);
    }
}

void AddColumnFields(ReportBand& band, std::span<const ReportColumn> columns, double right, double y, double height)
{
    for (const ReportColumn& c : columns) {
        if (!c.field)
            continue;
        ReportElement& e = band.addField(QString::fromLatin1(c.field), ColumnRect(c, right, y, height),
                                         QString::fromLatin1(c.column), c.format)
                               .setAlignment(c.alignment);
        // Without a font of its own, a field keeps the one the band gives it.
        if (c.font)
            e.setFont(*c.font);
    }
}
