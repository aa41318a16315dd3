#pragma once
#include <QString>

class QWidget;

// The start of a run up to the open connection, after the folder rule: the settings file
// with the database choice (a chosen folder without a database is offered for creation)
// and the connection. False when the start failed; any message has already been shown.
bool OpenStartDatabase(QWidget* parent);

// A chosen folder without a database: the default test folder gets the demo data at once,
// any other folder is offered for creation with a first administrator. False when no
// database came into being.
bool EnsureDatabase(const QString& folder, QWidget* parent);
