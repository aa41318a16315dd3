#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The database choice at start: `entries` are the raw list values ("name;folder;"),
// `names` their first fields. One entry is chosen without asking; otherwise the dialog
// returns the chosen index, or -1 when cancelled. Asks the responder as "choosedatabase".
int ChooseDatabase(const QStringList& names, const QStringList& entries, const QString& title, QWidget* parent = nullptr);

// How "Bizt.mentés" archives the folder of the chosen row; the window is the owner of its
// dialogs. Without one the command stays disabled.
using ArchiveFolderFn = std::function<void(const QString& folder, QWidget* window)>;

// The window "Adatbázisok" over the database list of the settings file; the list is
// written back, in the order shown, when the window closes.
void EditDatabaseList(QWidget* parent = nullptr, const ArchiveFolderFn& archive = {});

// True when the text names an existing folder (an empty text never does).
bool DatabaseFolderExists(const QString& folder);
