#pragma once
#include <QString>

class Query;
class QWidget;

// Prints the rows the browser's query holds now (ComposeOrderListText), then puts the
// query back on its first row.
bool PrintOrderListText(const QString& periodCaption, Query& query, QWidget* parent = nullptr);
