#pragma once

class QWidget;

// The graphical stock reports, each through the output rule as an asking report.

// "Pillanatnyi készletek" (qrKlt).
void PrintStockList(QWidget* parent = nullptr);
// "Alapanyagok számított fogyása": the period (one month back to today), then
// "Számított alapanyag fogyás" (qrAlapanyagFogy).
void PrintConsumptionReport(QWidget* parent = nullptr);
// "Bekerülés számítás" (qrBekerules).
void PrintCostReport(QWidget* parent = nullptr);
