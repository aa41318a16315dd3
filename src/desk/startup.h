#pragma once
#include <QString>

class QWidget;

// The start of a run up to the open connection, after the folder rule: the settings file
// with the database choice (a chosen folder without a database is offered for creation)
// and the connection. False when the start failed; any message has already been shown.
bool OpenStartDatabase(QWidget* parent);

// True when the data folder is the default test folder of this installation.
bool IsDefaultTestFolder(const QString& folder);

// A chosen folder without a database: the default test folder gets the demo data at once,
// any other folder is offered for creation with a first administrator. False when no
// database came into being.
bool EnsureDatabase(const QString& folder, QWidget* parent);

// Printer profiles for the demo folder when the installation has none yet: the receipt
// and the kitchen printers write to the port FILE. False when nothing was written.
bool WriteDemoPrinterProfiles();
