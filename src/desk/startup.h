#pragma once
#include <QString>

class QWidget;

// The start of a run up to an open connection and the settings in force: folders,
// settings file, database choice (with the offer to create a missing database), the
// connection, the shop identity, the settings row and the login. False when the start
// failed; any message has already been shown.
bool RunStartup(const QStringList& arguments, QWidget* parent);

// Asks for name and password and puts the user's rights into force.
bool Login(QWidget* parent);

// True when the data folder is the default test folder of this installation.
bool IsDefaultTestFolder(const QString& folder);

// A chosen folder without a database: the default test folder gets the demo data at once,
// any other folder is offered for creation with a first administrator. False when no
// database came into being.
bool EnsureDatabase(const QString& folder, QWidget* parent);
