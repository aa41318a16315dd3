#pragma once
#include <QSqlDatabase>

// Fills an empty schema with a small, believable restaurant: the shop, customers,
// couriers, a price list with recipes, raw materials, cash entry types and a few orders
// of today and the last days, so that a newcomer can take an order at once.
void FillDemoData(const QSqlDatabase& db);
