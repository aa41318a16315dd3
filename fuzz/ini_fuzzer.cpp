// Any bytes as the settings file: reading never fails or crashes, and a value written and
// read again from the file is the one written, while every key read before keeps its value
// (in a Windows-1250 file; one in UTF-8 is written back in Windows-1250, which has fewer
// characters).
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/ini_file.h"
#include "fuzz_support.h"

namespace {

QString FileName()
{
    // Every write is synced to disk: in memory when the system has a folder there.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/morzsa-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/morzsa-fuzz-XXXXXX"));
    FUZZ_CHECK(dir.isValid());
    return dir.filePath(QStringLiteral("Morzsa.ini"));
}

struct Key {
    QString section;
    QString key;
};

// Section and key names as the text holds them (with some noise; a name the file does not
// know simply reads as missing), and the ones the program reads.
std::vector<Key> KeysOf(const QByteArray& bytes)
{
    std::vector<Key> keys{{QStringLiteral("AlapErtek"), QStringLiteral("UjTorolJelszo")},
                          {QStringLiteral("Nyomtatas"), QStringLiteral("Grafikus")},
                          {QStringLiteral("Screen"), QStringLiteral("Left")}};
    QString section;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& raw : QString::fromLatin1(bytes).split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1).section(QLatin1Char(']'), 0, 0).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && keys.size() < 64)
            keys.push_back({section, line.left(eq).trimmed()});
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = FileName();
    {
        QFile f(name);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    const std::vector<Key> keys = KeysOf(bytes);

    IniFile ini(name);
    QStringList before;
    for (const Key& k : keys) {
        before << ini.readString(k.section, k.key, QStringLiteral("<none>"));
        ini.readInteger(k.section, k.key, 0);
        ini.readBool(k.section, k.key, false);
        ini.readDate(k.section, k.key);
        ini.valueExists(k.section, k.key);
        ini.sectionExists(k.section);
        ini.readSection(k.section);
    }

    // A key of its own, so that no value read above changes.
    const QString section = QStringLiteral("FuzzSzakasz");
    const QString key = QStringLiteral("FuzzKulcs");
    const bool ours = std::none_of(keys.begin(), keys.end(),
                                   [&](const Key& k) { return k.section.compare(section, Qt::CaseInsensitive) == 0; }) &&
                      !ini.sectionExists(section);
    if (!ours)
        return 0;
    const QString value = QStringLiteral("érték %1").arg(qulonglong(size));
    FUZZ_CHECK(ini.writeString(section, key, value));
    FUZZ_CHECK(ini.writeDate(section, QStringLiteral("Nap"), QDate(2024, 1, 31)));

    IniFile again(name);
    FUZZ_CHECK(again.readString(section, key) == value);
    FUZZ_CHECK(again.readDate(section, QStringLiteral("Nap")) == QDate(2024, 1, 31));
    const bool win1250 = !bytes.startsWith("\xEF\xBB\xBF");
    for (size_t i = 0; i < keys.size() && win1250; ++i)
        FUZZ_CHECK(again.readString(keys[i].section, keys[i].key, QStringLiteral("<none>")) == before[qsizetype(i)]);

    FUZZ_CHECK(again.eraseSection(section));
    IniFile erased(name);
    FUZZ_CHECK(!erased.sectionExists(section));
    return 0;
}
