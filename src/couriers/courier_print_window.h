#pragma once
#include <QDate>

class QWidget;

// The settlement slip (TqrFutarForg3) to the preview by the report output rule.
void PrintSettlementSlip(int futarszamol, QWidget* parent = nullptr);

// The period reports, each after the period (a month back to today proposed), asking how
// to output them.
void PrintFutarForg(QWidget* parent = nullptr);
void PrintFutarOssz(QWidget* parent = nullptr);
void PrintFutarReszletes(QWidget* parent = nullptr);
