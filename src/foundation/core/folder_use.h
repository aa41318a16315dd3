#pragma once
#include <QString>
#include <QStringList>

// Who uses a data folder. Every running Morzsa holds a shared claim on the folder's use
// file (kFolderUseFile) for as long as it has the folder open; the maintenance program
// needs the folder to itself and takes the claim alone. The claims are the operating
// system's file locks (the same kind the database engine locks its file with, so they reach
// every workstation the engine's own locks reach) and go with the process that held them:
// a desk that crashed holds nothing.

inline constexpr const char* kFolderUseFile = "morzsa.db-hasznalat";

class FolderClaim {
public:
    enum Kind { Shared, Exclusive };

    FolderClaim() = default;
    ~FolderClaim();  // releases
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // False with the reason when the folder is held the other way (or the use file cannot
    // be made: a shared claim then goes on without one, since such a folder cannot be
    // changed by the maintenance program either).
    bool take(const QString& folder, Kind kind, QString* reason = nullptr);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The claim of this Morzsa on its open data folder.
FolderClaim& DeskFolderClaim();

namespace FolderUseText {
inline QString InUse(const QString& folder)
{
    return QStringLiteral(
               "Az adatbázist egy futó Morzsa program használja (ezen vagy egy másik számítógépen):\r\n%1\r\n"
               "Zárja be a Morzsa programot minden számítógépen, majd próbálja újra.")
        .arg(folder);
}
inline QString UnderMaintenance(const QString& folder)
{
    return QStringLiteral(
               "Az adatbázison éppen a karbantartó program (Morzsa_Upd) dolgozik:\r\n%1\r\n"
               "Várja meg, amíg befejezi, majd indítsa újra a programot.")
        .arg(folder);
}
}  // namespace FolderUseText

// An old data folder: the old program's table files (*.DB) and no morzsa.db. The main
// program does not open one; the maintenance program converts it.
bool IsOldTableFolder(const QString& folder);
// The *.DB files of the folder, sorted, as file names.
QStringList OldTableFiles(const QString& folder);
QString OldFolderText(const QString& folder);
