#include "foundation/core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

#include "foundation/core/codec.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// No text line of a settings file holds a control character (a tab aside): such a byte is
// damage, a NUL most often, left by a write that was cut off.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u < 0xA0);
}

// A value is one line of the file: a line break typed into a setting would otherwise
// start a new key or section when the file is read again, and any other control
// character would make the line read as damaged.
QString oneLine(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : v)
        if (isControl(c))
            c = QLatin1Char(' ');
    return v;
}

// A left-out line as the operator is shown it: control characters as "?", not too long.
QString shown(const QString& line)
{
    QString out = line;
    for (QChar& c : out)
        if (isControl(c))
            c = QLatin1Char('?');
    out = out.trimmed();
    constexpr int kShown = 60;
    return out.size() > kShown ? out.left(kShown) + QStringLiteral("...") : out;
}

}  // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName)
{
    reload();
}

void IniFile::reload()
{
    m_sections.clear();
    m_dirty = false;
    m_readState = ReadState::Missing;
    m_readError.clear();
    m_dropped.clear();
    m_backedUp = false;
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readState = ReadState::Failed;
        m_readError = file.errorString();
        return;
    }
    const qint64 size = file.size();
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || data.size() < size) {
        m_readState = ReadState::Failed;
        m_readError = file.error() != QFileDevice::NoError
                          ? file.errorString()
                          : QStringLiteral("csak %1 bájt olvasható a %2 bájtból").arg(data.size()).arg(size);
        return;
    }
    m_readState = ReadState::Read;
    parse(data);
}

void IniFile::parse(const QByteArray& data)
{
    const bool utf8 = data.startsWith("\xEF\xBB\xBF");
    const QByteArray body = utf8 ? data.mid(3) : data;

    Section* current = nullptr;
    bool lost = false;  // under a damaged section name: the section of the line is unknown
    int number = 0;
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = start;
        while (end < body.size() && body[end] != '\r' && body[end] != '\n')
            ++end;
        const QByteArray bytes = body.mid(start, end - start);
        start = end + (end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n' ? 2 : 1);
        ++number;

        bool damaged = false;
        QString line;
        if (utf8) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            line = decoder(bytes);
            damaged = decoder.hasError();
        } else {
            line = FromWin1250(bytes);
        }
        damaged = damaged || std::any_of(line.begin(), line.end(), isControl);
        const QString t = line.trimmed();
        if (!damaged && t.isEmpty())
            continue;
        const bool header = t.startsWith(QLatin1Char('['));
        const bool comment = t.startsWith(QLatin1Char(';'));
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // "[]" names no section: its lines would join the one before when written back.
        if (header &&
            (damaged || !t.contains(QLatin1Char(']')) || t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed().isEmpty())) {
            lost = true;
            damaged = true;
        }
        // Text that is neither a setting nor a comment is noise or a line cut short; before
        // the first section anything is kept as it stood.
        if (current && !header && !comment && eq <= 0)
            damaged = true;
        if (damaged || (lost && !comment && !header)) {
            m_dropped << QStringLiteral("%1. sor: %2").arg(number).arg(shown(line));
            continue;
        }
        if (header) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            const QString name = t.mid(1, close - 1).trimmed();
            lost = false;
            current = findSection(name);
            if (!current) {
                m_sections.push_back(Section{name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        if (!current) {
            // Lines before the first section: kept in a nameless section written first.
            m_sections.push_back(Section{QString(), {}});
            current = &m_sections.back();
        }
        if (eq <= 0 || comment || current->name.isEmpty()) {
            current->entries.push_back(Entry{t, QString(), true});
            continue;
        }
        const QString key = t.left(eq).trimmed();
        const bool duplicate = std::any_of(current->entries.begin(), current->entries.end(),
                                           [&](const Entry& e) { return !e.raw && sameName(e.key, key); });
        if (!duplicate)  // the first one counts, as with the Windows profile functions
            current->entries.push_back(Entry{key, t.mid(eq + 1).trimmed(), false});
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries)
            if (!e.raw && sameName(e.key, key))
                return e.value;
    }
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString& section, const QString& key, const QDate& def) const
{
    // Written as yyyy-mm-dd; the Hungarian forms "2024.01.31", "2024. 01. 31." are read too.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{4})\D{1,2}(\d{1,2})\D{1,2}(\d{1,2})\.?\s*$)"));
    const auto m = re.match(readString(section, key));
    if (!m.hasMatch())
        return def;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d : def;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries)
            if (!e.raw && sameName(e.key, key))
                return true;
    }
    return false;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries)
            if (!e.raw)
                keys << e.key;
    }
    return keys;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString v = oneLine(value);
    Section* s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    for (Entry& e : s->entries) {
        if (!e.raw && sameName(e.key, key)) {
            if (e.value == v && !m_dirty)
                return true;  // already on disk
            e.value = v;
            return changed();
        }
    }
    s->entries.push_back(Entry{key, v, false});
    return changed();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeDate(const QString& section, const QString& key, const QDate& value)
{
    return writeString(section, key, value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return true;
    const auto before = s->entries.size();
    std::erase_if(s->entries, [&](const Entry& e) { return !e.raw && sameName(e.key, key); });
    return s->entries.size() == before ? true : changed();
}

bool IniFile::eraseSection(const QString& section)
{
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) { return !s.name.isEmpty() && sameName(s.name, section); });
    return m_sections.size() == before ? true : changed();
}

void IniFile::beginUpdate()
{
    ++m_batch;
}

bool IniFile::endUpdate()
{
    if (m_batch > 0)
        --m_batch;
    if (m_batch == 0 && m_dirty)
        return flush();
    return !m_dirty;
}

bool IniFile::changed()
{
    m_dirty = true;
    return m_batch > 0 ? true : flush();
}

bool IniFile::keepBackup()
{
    if (!m_backupOnWrite || m_backedUp)
        return true;
    QFile old(m_fileName);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
        QSaveFile copy(m_fileName + QStringLiteral(".bak"));
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || copy.write(bytes) != bytes.size()) {
            copy.cancelWriting();
            copy.commit();
            return false;
        }
        if (!copy.commit())
            return false;
    }
    m_backedUp = true;
    return true;
}

bool IniFile::flush()
{
    // Settings that could not be read are not ours to replace.
    if (m_fileName.isEmpty() || m_readState == ReadState::Failed)
        return false;
    QString text;
    bool first = true;
    for (const Section& s : m_sections) {
        if (s.name.isEmpty() && s.entries.empty())
            continue;
        if (!first)
            text += QLatin1String("\r\n");
        first = false;
        if (!s.name.isEmpty())
            text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry& e : s.entries)
            text += (e.raw ? e.key : e.key + QLatin1Char('=') + e.value) + QLatin1String("\r\n");
    }

    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    if (!keepBackup())
        return false;
    // Written beside the old file and renamed over it, so that a failed write leaves
    // the old settings whole.
    QSaveFile out(m_fileName);
    // Unbuffered: a short write (disk full, size limit) shows in write()'s result; through
    // the buffer Qt would commit the cut file as if it were whole.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray bytes = ToWin1250(text);
    // A file that begins with these bytes is read back as UTF-8: an empty first line keeps
    // text that happens to start so in Windows-1250.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\r\n");
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        out.commit();
        return false;
    }
    if (!out.commit())
        return false;
    m_dirty = false;
    return true;
}
