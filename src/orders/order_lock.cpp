#include "orders/order_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"

namespace {

QString LockPath(int rendeles)
{
    const QString folder = EngineFolder(EngineConnection(HelperConnection()));
    return QDir(folder).filePath(QStringLiteral("zarolas/rendeles_%1.lck").arg(rendeles));
}

std::unique_ptr<QLockFile> TryLock(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_unique<QLockFile>(path);
    // A form may stay open for hours: only a holder that is no longer running lets go.
    file->setStaleLockTime(0);
    if (!file->tryLock(0))
        return nullptr;
    return file;
}

}  // namespace

OrderLock::OrderLock() = default;

OrderLock::~OrderLock() = default;

bool OrderLock::take(int rendeles)
{
    release();
    m_file = TryLock(LockPath(rendeles));
    return held();
}

void OrderLock::release()
{
    m_file.reset();  // unlocks and removes the file
}

bool OrderHeldByForm(int rendeles)
{
    const QString path = LockPath(rendeles);
    if (!QFileInfo::exists(path))
        return false;
    // A file left by a holder that has ended is cleared by taking it once.
    return TryLock(path) == nullptr;
}
