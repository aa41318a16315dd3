#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "customers/customer_history.h"
#include "foundation/report/report_source.h"
#include "printing/printer_profile.h"

class Query;
class QWidget;

// Text listings of what a browsing window shows, for the receipt printer (profile 1).

// The order browsers' rows (`datum`, `rendel`, `ugyfel_nev`, `futar`, `sumar`) under the
// period caption, a heading per delivery day, and the total.
QStringList ComposeOrderListText(const QString& periodCaption, const ReportSource& rows);
// Prints the rows the browser's query holds now, then puts the query back on its first row.
bool PrintOrderListText(const QString& periodCaption, Query& query, QWidget* parent = nullptr);

// A customer's history rows (`datum`, `cikkszam_nev`, `db`, `ar`) under the name, and the total.
QStringList ComposeCustomerHistoryText(const QString& name, const ReportSource& rows);
bool PrintCustomerHistoryText(const QString& name, const ReportSource& rows, QWidget* parent = nullptr);

// The history window's lines as the listing reads them.
inline std::shared_ptr<MemoryReportSource> CustomerHistoryRows(const CustomerHistory& history)
{
    auto rows = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("datum"), QStringLiteral("cikkszam_nev"), QStringLiteral("db"), QStringLiteral("ar")});
    for (const HistoryLine& line : history.lines)
        rows->addRow({line.datum.isValid() ? QVariant(line.datum) : QVariant(), line.cikkszam_nev,
                      qlonglong(line.db), line.ar});
    return rows;
}

// Hands the printing routines to the windows that print through a hook (the history
// window's "Nyomtat") and gives the shared list blocks profile 1's width. Called once at
// program start. Inline, so that the printing library links nothing of the desk: only the
// program, which links both, refers to the hook.
inline void InstallPrintingHooks()
{
    InstallPrinterProfileHooks();
    PrintCustomerHistoryHook = [](const QString& name, const CustomerHistory& history, QWidget* parent) {
        PrintCustomerHistoryText(name, *CustomerHistoryRows(history), parent);
    };
}
