#pragma once
#include <QDate>
#include <memory>

#include "foundation/report/report_definition.h"

// The cash book printout "Kasszatörténet" (TqrNyomKassza) as a report definition. It
// belongs to the cash book window; it lives here until that window takes it over.
inline constexpr const char* kCashBookReportSql =
    "SELECT kassza.*, kasszatip.kasszatip_nev FROM kassza INNER JOIN kasszatip ON "
    "(kassza.kasszatip=kasszatip.kasszatip) WHERE kassza.datum BETWEEN :d1 AND :d2 ORDER BY kassza.kassza;";

ReportDefinition BuildCashBookReport(std::shared_ptr<const ReportSource> rows, const QDate& from, const QDate& to);
