#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The maintenance program's two operations on a data folder: the version change brings the
// tables up to the program's structure (creating what is missing, adding columns, renaming
// and widening old ones, keeping every row) and then rebuilds the indexes; the maintenance
// only rebuilds the indexes and tidies the file. A folder of the old program's table files
// is converted into a new morzsa.db by the version change first.

// What an operation reports while it runs; the window shows it, tests record it.
class MaintenanceObserver {
public:
    virtual ~MaintenanceObserver() = default;
    virtual void status(const QString& text) = 0;  // the status line, shown at once
    virtual void progress(int value, int maximum) = 0;
    virtual void information(const QString& text) = 0;  // an "Üzenet" box; the run goes on
    virtual void error(const QString& text) = 0;  // a "Hiba" box; the run goes on
};

inline constexpr int kVersionChangeSteps = 64;
inline constexpr int kIndexRebuildSteps = 20;

struct MaintenanceOutcome {
    bool finished = false;
    QString error;  // why it stopped (a "Hiba" box); empty when it finished
    QString summary;  // what a conversion read and wrote, table by table
};

// The folder as typed, without trailing separators.
QString CleanFolder(const QString& typed);

// "Verzióváltás" and "Karbantartás" on a folder: the folder is checked and claimed for this
// program alone first; nothing changes when either fails.
MaintenanceOutcome RunVersionChange(const QString& folder, MaintenanceObserver& observer);
MaintenanceOutcome RunIndexRebuild(const QString& folder, MaintenanceObserver& observer);

// The steps themselves on an open connection.
MaintenanceOutcome VersionChange(const QSqlDatabase& db, MaintenanceObserver& observer);
MaintenanceOutcome RebuildIndexes(const QSqlDatabase& db, MaintenanceObserver& observer);

// The tables "Karbantartás" rebuilds, in its order.
QStringList IndexRebuildTables();

// Reads every table file of `oldFolder` into `db` (empty), each table as it was: its
// columns, its key, its rows and its auto-increment counter. Stops at the first table
// that cannot be read or written, naming it.
struct ConvertedTable {
    QString table;
    int read = 0;
    int written = 0;
    int cutMilliseconds = 0;  // times whose milliseconds a time column cannot hold
};
struct Conversion {
    QString error;  // empty when every table came over
    QList<ConvertedTable> tables;
    QString summary() const;
};
Conversion ConvertOldTables(const QString& oldFolder, const QSqlDatabase& db, MaintenanceObserver& observer);
