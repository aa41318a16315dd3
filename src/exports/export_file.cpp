#include "exports/export_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool SaveExportFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(info.absolutePath());
        return false;
    }
    QSaveFile file(info.absoluteFilePath());
    // flush() before commit(): a short write on flush (disk full) does not stop commit()
    // from putting the truncated file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool IsSpreadsheetName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}
