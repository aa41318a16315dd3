#pragma once
#include <memory>

#include "foundation/report/report_definition.h"

// The graphical customer receipt on a 69.1 mm roll: optional logo, shop, order, customer
// and delivery boxes, one band per order line, the total and the greeting.

// The shop row with its calculated address line `irszvaroscim`, as the lookup "TblTulaj".
std::shared_ptr<const ReportSource> OpenShopQuery();

// `rows` are the receipt query's rows (OpenReceiptQuery), `shop` the shop row. Reads
// "Balmargo", "VanCikkszam", "Udvozlet" and the picture Logo.bmp of the program folder.
ReportDefinition TqrNyomBlokk(int rendeles, std::shared_ptr<const ReportSource> rows,
                              std::shared_ptr<const ReportSource> shop);
// The same over the order's rows as the database holds them now.
ReportDefinition TqrNyomBlokk(int rendeles);

// Bands in pixels of the roll's 96 dpi, as the layout was drawn.
inline constexpr double PixelsToMm(double px)
{
    return px * 25.4 / 96.0;
}
