/*
 * Takes and drops the lock that keeps running desks and the maintenance program apart on a data
 * folder, and recognises folders that still hold the old program's table files. FolderClaim::take
 * opens the folder's use file and sets a non-blocking whole-file lock on that descriptor: a read
 * lock for Shared and a write lock for Exclusive. The descriptor kept in m_fd is the claim, so
 * closing it in release or in the destructor ends the claim. DeskFolderClaim hands out the single
 * claim object the desk keeps for its open folder.
 */
#include "foundation/core/folder_use.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/engine/database.h"

FolderClaim::~FolderClaim()
{
    release();
}

bool FolderClaim::take(const QString& folder, Kind kind, QString* reason)
{
    // Any earlier claim is dropped first, so a second take replaces the first instead of stacking
    // locks.
    release();
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFolderUseFile));
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A read lock needs only a read-only descriptor, so a shared claim can still lock a use file
    // that exists but cannot be written.
    if (fd < 0 && kind == Shared)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A shared claim goes on without a lock here: take returns true while held() stays false.
        if (kind == Shared)
            return true;
        if (reason)
            *reason = QStringLiteral("Az adatbázis mappája nem írható:\r\n%1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Locks of the open file itself, not of the process: two claims of one process meet
    // like claims of two desks.
    struct flock lock {};
    // l_start and l_len stay zero from the value-initialisation, which covers the whole file.
    // F_OFD_SETLK fails at once rather than waiting when another descriptor holds a conflicting
    // lock.
    lock.l_type = kind == Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        if (reason)
            *reason = kind == Exclusive ? FolderUseText::InUse(QDir::toNativeSeparators(folder))
                                        : FolderUseText::UnderMaintenance(QDir::toNativeSeparators(folder));
        return false;
    }
    m_fd = fd;
    return true;
}

void FolderClaim::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FolderClaim& DeskFolderClaim()
{
    static FolderClaim claim;
    return claim;
}

QStringList OldTableFiles(const QString& folder)
{
    QStringList out;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (QFileInfo(name).suffix().compare(QLatin1String("DB"), Qt::CaseInsensitive) == 0 &&
            name.compare(QString::fromLatin1(kDatabaseFileName), Qt::CaseInsensitive) != 0)
            out << name;
    return out;
}

bool IsOldTableFolder(const QString& folder)
{
    return !QFileInfo::exists(DatabaseFile(folder)) && !OldTableFiles(folder).isEmpty();
}

QString OldFolderText(const QString& folder)
{
    return QStringLiteral(
               "A mappában a régi program táblái vannak, Morzsa adatbázis nincs benne:\r\n%1\r\n"
               "Először alakítsa át a karbantartó programmal (Morzsa_Upd, Verzióváltás).")
        .arg(QDir::toNativeSeparators(folder));
}
