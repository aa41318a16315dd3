#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "customers/customer_history.h"
#include "foundation/report/report_source.h"

// The history listing for the receipt printer (profile 1).

// A customer's history rows (`datum`, `cikkszam_nev`, `db`, `ar`) under the name, and the total.
QStringList ComposeCustomerHistoryText(const QString& name, const ReportSource& rows);

// The history window's lines as the window shows them and the listing reads them
// (`datum`, `cikkszam_nev`, `db`, `ar`, `extra`).
std::shared_ptr<MemoryReportSource> CustomerHistoryRows(const CustomerHistory& history);
