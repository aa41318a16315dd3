#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// The check of a data folder (morzsa-sql --check): the engine's check of the file, and the
// rows that point at a row that is not there.

// One kind of row whose reference finds nothing, e.g. order lines whose order is gone.
struct DanglingRows {
    QString reference;  // "rendeles_sor.rendeles -> rendeles"
    QString what;  // what such a row is, in the operator's words
    int count = 0;
    QStringList samples;  // the keys of the first few such rows
    // False for what the program itself leaves behind (an item, a category, a unit or a
    // cash entry type is deleted for good while older rows still name it).
    bool fault = true;
};

struct FolderCheck {
    QString file;  // the database file checked
    QStringList integrity;  // the engine's findings; empty when the file is sound
    std::vector<DanglingRows> dangling;  // kinds with at least one row
    QStringList notChecked;  // references whose table or column the file lacks
    QStringList failed;  // references whose check stopped on an error, with it

    int faultKinds() const;
    bool sound() const { return integrity.isEmpty() && faultKinds() == 0; }
    // 0 sound, 1 problems found, 2 not everything could be checked and nothing was found.
    int verdict() const { return !sound() ? 1 : failed.isEmpty() ? 0 : 2; }
};

// Runs the checks on an open data folder; throws SqlError when the file's check cannot run.
FolderCheck CheckDataFolder(const QSqlDatabase& db);
// The report, ending in the verdict line "Eredmény: ...".
QString FolderCheckReport(const FolderCheck& check);
