#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The Windows-style ini file of the program: Windows-1250 text, CR LF lines, sections and
// keys matched without regard to case, booleans written 1/0, unknown keys kept as they are.
// Every write goes to disk at once.
//
// A damaged line (a NUL or other control byte, bytes that do not decode, a section name
// without its "]", text that is neither a setting nor a comment) is left out, and so is
// every line under a damaged section name; the other lines are read. What was left out is
// not written back. A file that exists but cannot be read is never written: every write
// then fails, so that nothing takes the place of settings that were never seen.
class IniFile {
public:
    enum class ReadState { Missing, Read, Failed };

    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }

    ReadState readState() const { return m_readState; }
    bool readFailed() const { return m_readState == ReadState::Failed; }
    QString readError() const { return m_readError; }  // why the read failed
    // The lines the last read left out, as "12. sor: text" (control bytes shown as "?").
    QStringList droppedLines() const { return m_dropped; }
    // The first write after each read first keeps the file as it was in fileName + ".bak";
    // when that copy cannot be made the write fails and the file stays.
    void setBackupOnWrite(bool on) { m_backupOnWrite = on; }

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
    // raw: a comment or a line before the first section, written back as it stood.
    struct Entry {
        QString key;
        QString value;
        bool raw = false;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    QString m_fileName;
    std::vector<Section> m_sections;
    int m_batch = 0;
    bool m_dirty = false;
    ReadState m_readState = ReadState::Missing;
    QString m_readError;
    QStringList m_dropped;
    bool m_backupOnWrite = false;
    bool m_backedUp = false;

    void parse(const QByteArray& data);
    bool keepBackup();

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    bool changed();
};
