#pragma once
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

// For its lifetime the file cannot be read by this process: it loses its permissions and,
// since root reads everything, a process run as root acts as "nobody" meanwhile. Its folder
// is opened to everyone, so that a program that went on after the failed read could still
// replace the file: what a test then sees is the program's own restraint.
class ReadRightTaken {
public:
    explicit ReadRightTaken(const QString& file)
        : m_file(QFile::encodeName(file)),
          m_folder(QFile::encodeName(QFileInfo(file).absolutePath()))
    {
        ::chmod(m_folder.constData(), 0777);
        ::chmod(m_file.constData(), 0);
        m_wasRoot = ::geteuid() == 0 && ::seteuid(kNobody) == 0;
    }
    ~ReadRightTaken()
    {
        if (m_wasRoot && ::seteuid(0) != 0)
            std::abort();  // the rest of the tests would run as the wrong user
        ::chmod(m_file.constData(), 0644);
        ::chmod(m_folder.constData(), 0700);
    }
    ReadRightTaken(const ReadRightTaken&) = delete;
    ReadRightTaken& operator=(const ReadRightTaken&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QByteArray m_file;
    QByteArray m_folder;
    bool m_wasRoot = false;
};
