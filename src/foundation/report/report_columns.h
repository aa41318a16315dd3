#pragma once
#include <optional>
#include <span>

#include "foundation/report/report_definition.h"

// A report's columns, declared once: each a caption and the field of the data below it,
// at the same place and with the same alignment. The captions go into one band, the
// fields into another.
struct ReportColumn {
    // Up to the table's right edge.
    static constexpr double kRest = 0;

    const char* label;  // the caption's element name; nullptr: no caption
    const char* caption;  // UTF-8
    const char* field;  // the field's element name; nullptr: no field
    const char* column;  // the data column the field shows
    double x;  // millimetres from the band's left edge
    double width;  // millimetres, or kRest
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format = QString();  // the field's display format
    std::optional<ReportFont> font = std::nullopt;  // the field's font; the report's when unset
};

// The captions of the columns that have one, `height` tall at `y`; the table ends at `right`.
void AddColumnCaptions(ReportBand& band, std::span<const ReportColumn> columns, double right, double y, double height,
                       const ReportFont& font);
// The fields of the columns that have one, `height` tall at `y`; the table ends at `right`.
void AddColumnFields(ReportBand& band, std::span<const ReportColumn> columns, double right, double y, double height);
