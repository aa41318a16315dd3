#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The Windows-style ini file of the program: Windows-1250 text, CR LF lines, sections and
// keys matched without regard to case, booleans written 1/0, unknown keys kept as they are.
// Every write goes to disk at once. A missing, empty, binary or truncated file reads as
// empty; no read ever fails.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    QDate readDate(const QString& section, const QString& key, const QDate& def = QDate()) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    QStringList readSection(const QString& section) const;  // key names

    // Return false when the file could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool writeDate(const QString& section, const QString& key, const QDate& value);
    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

    // Batch several writes into one flush.
    void beginUpdate();
    bool endUpdate();
    bool flush();

    void reload();

private:
    // raw: a comment or other line that is not key=value, written back as it stood.
    struct Entry { QString key; QString value; bool raw = false; };
    struct Section { QString name; std::vector<Entry> entries; };
    QString m_fileName;
    std::vector<Section> m_sections;
    int m_batch = 0;
    bool m_dirty = false;

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    bool changed();
};
