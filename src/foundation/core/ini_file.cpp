#include "foundation/core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include "foundation/core/codec.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value is one line of the file: a line break typed into a setting would otherwise
// start a new key or section when the file is read again.
QString oneLine(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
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
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    // A text file never holds a NUL byte; anything that does is not ours to read.
    if (data.contains('\0'))
        return;

    const QString text = data.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(data.mid(3))
                                                        : FromWin1250(data);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(lineBreak);

    Section* current = nullptr;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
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
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0 || t.startsWith(QLatin1Char(';')) || current->name.isEmpty()) {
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

bool IniFile::flush()
{
    if (m_fileName.isEmpty())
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
    // Written beside the old file and renamed over it, so that a failed write leaves
    // the old settings whole.
    QSaveFile out(m_fileName);
    // Unbuffered: a short write (disk full, size limit) shows in write()'s result; through
    // the buffer Qt would commit the cut file as if it were whole.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = ToWin1250(text);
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
