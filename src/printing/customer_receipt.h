#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class ReportSource;

// The customer receipt: the paper that travels with the order. Text on the receipt
// printer, or the graphical TqrNyomBlokk when "Grafikus" is on.

// Runs a statement on the helpers' connection and keeps its rows, so that a report can
// go on reading them after the statement is gone.
std::shared_ptr<const ReportSource> RunPrintQuery(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);

// One row per order line; header and customer columns repeat on every row.
QString ReceiptSql();
std::shared_ptr<const ReportSource> OpenReceiptQuery(int rendeles);

// The width of text receipts and listings: 42 + "CharCount".
int ReceiptWidth();

// An empty line, the shop's name, address line and phone centred in the receipt width,
// an empty line.
void AddShopHeader(QStringList& lines);

// The text receipt of the rows, line by line (nothing printed). Reads the settings
// "CharCount", `nevujsor`, "VanCikkszam", "Udvozlet", the shop lines, and the clock.
QStringList ComposeCustomerReceiptText(const ReportSource& rows);
