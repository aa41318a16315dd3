#pragma once
#include <QString>

#include <optional>

// The decisions of a start up to the open connection, after the folder rule. None of them
// asks or shows anything: each returns what the start does next, and the window side
// (startup_window.h) asks the question or shows the message.

// How a start step ended. Ask: go on only when the operator says yes to `message`.
enum class StartOutcome { Go, Ask, Stop };
struct StartStep {
    StartOutcome outcome = StartOutcome::Go;
    QString message;  // the question, or why the start stops (empty: nothing to show)
};

// The settings file as it was read: unreadable stops the start; lines that could not be
// read are named with what is left of the database list and the start goes on only when
// the operator agrees (with no entry left it stops, and the file is not overwritten).
StartStep CheckSettingsFile();

// On a first start the default test folder exists, so that choosing it creates it.
void PrepareFirstStart();

// True when the data folder is the default test folder of this installation.
bool IsDefaultTestFolder(const QString& folder);

// True when the folder holds a database.
bool HasDatabase(const QString& folder);

// The question before a database is created in a folder the operator chose.
QString CreateDatabaseQuestion(const QString& folder);

// The first administrator of a new data folder, as typed.
struct FirstAdministrator {
    QString name;
    QString password;
    QString again;  // the password typed a second time
};

// Creates the database of a folder: the default test folder with the demo data (and demo
// printer profiles), any other with the given administrator (Stop without message for an
// empty name, with a message when the two passwords differ or the creation failed).
StartStep CreateDatabase(const QString& folder, const std::optional<FirstAdministrator>& admin);

// Opens the chosen data folder; a file that is no database of ours stops with its name.
StartStep OpenChosenDatabase();

// Printer profiles for the demo folder when the installation has none yet: the receipt
// and the kitchen printers write to the port FILE. False when nothing was written.
bool WriteDemoPrinterProfiles();
