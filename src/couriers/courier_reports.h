#pragma once
#include <QDate>
#include <memory>

#include "foundation/report/report_definition.h"

// The couriers' printouts: the settlement slip (TqrFutarForg3) and the three reports of a
// period computed from the delivered orders (TqrFutarForg, TqrFutarOssz, TqrFutarReszletes).

// The settled orders of a settlement (:pfutarszamol) with the courier and the customer.
std::shared_ptr<const ReportSource> OpenSettlementOrders(int futarszamol);
// The settlement row with its calculated `berkolt`.
std::shared_ptr<const ReportSource> OpenSettlementRow(int futarszamol);

// The slip on a 73 mm roll; the settlement's figures come from the lookup "QrySzamol".
ReportDefinition TqrFutarForg3(int futarszamol, std::shared_ptr<const ReportSource> orders,
                               std::shared_ptr<const ReportSource> settlement);
ReportDefinition TqrFutarForg3(int futarszamol);

// The rows of each period report (dispatch day between d1 and d2, delivered orders only).
std::shared_ptr<const ReportSource> OpenFutarForgRows(const QDate& d1, const QDate& d2);
std::shared_ptr<const ReportSource> OpenFutarOsszRows(const QDate& d1, const QDate& d2);
std::shared_ptr<const ReportSource> OpenFutarReszletesRows(const QDate& d1, const QDate& d2);

// "Rendelések futárok szerint": the orders grouped by courier.
ReportDefinition TqrFutarForg(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows);
// "Futárok forgalma összesen": one line per courier.
ReportDefinition TqrFutarOssz(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows);
// "Rendelések futáronként (részletes)": the items by courier, day and order.
ReportDefinition TqrFutarReszletes(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows);
