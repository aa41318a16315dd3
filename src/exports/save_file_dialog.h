#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The save dialog of the exports, started on `start` (a file, or a folder to open in). Filters as Qt writes them
// ("HTML dokumentum (*.htm *.html)"); a name typed without extension gets the first
// extension of the chosen filter, or `defaultSuffix` under "every file".
// Asks the installed DialogResponder first (kind "file", text the start file, items the
// filters; the answer's value is the chosen file). Empty when cancelled.
QString AskSaveFileName(const QString& start, const QStringList& filters, const QString& defaultSuffix,
                        QWidget* parent = nullptr);
