#pragma once
#include <QByteArray>
#include <QString>

// Writes an export through a temporary file in the target's folder (created when missing)
// and puts it in place only when every byte is on disk, so a failed export never leaves a
// half-written file under the name the user chose. False with the reason in *error.
bool SaveExportFile(const QString& path, const QByteArray& bytes, QString* error);

// True for the names the spreadsheet writer takes: ".xls" or ".xlsx" in any case.
bool IsSpreadsheetName(const QString& path);
