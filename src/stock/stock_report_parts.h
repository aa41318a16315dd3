#pragma once
#include "foundation/report/report_definition.h"

// The fonts and the width the stock printouts share (70 mm, Arial).
namespace StockReport {
inline const ReportFont Bold10{QStringLiteral("Arial"), 10, true};
inline const ReportFont Plain8{QStringLiteral("Arial"), 8};
inline const ReportFont Bold8u{QStringLiteral("Arial"), 8, true, false, true};
inline const ReportFont Italic7{QStringLiteral("Arial"), 7, false, true};
inline const ReportFont Plain8u{QStringLiteral("Arial"), 8, false, false, true};
inline constexpr double Width = 70;
}  // namespace StockReport
