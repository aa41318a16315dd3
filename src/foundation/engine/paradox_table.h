#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// The old program's table files: a `name.DB` with its primary index `name.PX` and its memo
// file `name.MB` beside it. Read through pxlib, values converted exactly; written only for
// tests and for a sibling program's table.
//
// Values travel as QVariant: Alpha and the memo kinds as QString (from the table's code
// page), Date as QDate, Time as QTime (milliseconds kept), Timestamp as QDateTime (local,
// milliseconds kept), Short, Long and AutoInc as int, Number and Currency as double, Logical
// as bool, BCD as the decimal text, Blob, Graphic, OLE and Bytes as QByteArray. An empty
// field is a null QVariant (the format has no empty text apart from null).

namespace Paradox {

enum class FieldType {
    Alpha,
    Date,
    Short,
    Long,
    Currency,
    Number,
    Logical,
    Memo,
    Blob,
    FormattedMemo,
    Ole,
    Graphic,
    Time,
    Timestamp,
    AutoInc,
    Bcd,
    Bytes,
};

struct Field {
    QString name;
    FieldType type = FieldType::Alpha;
    // Bytes the field takes in a record: the width of Alpha and Bytes; for the memo and blob
    // kinds the part kept in the record plus the 10 bytes that point into the .MB file;
    // 0 lets the writer take the type's fixed size.
    int length = 0;
};

QString TypeName(FieldType type);  // "Alpha", "Date", ...

// The code page an alpha field of the table is written in: the header's, where it names
// one; Windows-1250 for a header without one (the Hungarian language driver).
int EffectiveCodePage(int headerCodePage);

// Reads a table record by record. Reading never writes to the files.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Opens `path` (the .DB file) and, when the table has memo or blob fields, the .MB
    // beside it (found without regard to the case of its extension). False with error().
    bool Open(const QString& path);
    QString error() const { return m_error; }

    const QList<Field>& fields() const { return m_fields; }
    int recordCount() const { return m_recordCount; }
    int keyFieldCount() const { return m_keyFields; }
    int codePage() const { return m_codePage; }  // as the header gives it, 0 for none
    int nextAutoInc() const { return m_autoInc; }  // the header's counter

    // The next record in file order into `values`; false at the end or on damage (then
    // error() is set).
    bool Next(QVariantList& values);
    // Where the record Next() gave last starts in the .DB file, and where a field starts
    // in a record.
    qint64 lastRecordPos() const { return m_lastRecordPos; }
    int fieldOffset(int field) const { return m_offsets.value(field); }

private:
    bool LoadBlock(int number);
    QVariant Decode(int index, const char* data);
    QVariant ReadBlob(const char* data, int length, bool text, QString* error);
    bool Fail(const QString& error);

    struct State;
    std::unique_ptr<State> m_state;
    QList<Field> m_fields;
    QList<int> m_offsets;
    int m_recordCount = 0;
    int m_keyFields = 0;
    int m_codePage = 0;
    int m_autoInc = 0;
    qint64 m_lastRecordPos = -1;
    QString m_error;
};

// Reads a whole table; for small tables and tests.
struct TableData {
    QList<Field> fields;
    QList<QVariantList> rows;
    int keyFields = 0;
    int codePage = 0;
    QString error;  // empty when read
};
TableData ReadTable(const QString& path);

// Writes a new table (overwriting), with its .MB when a field needs one and its .PX when
// keyFields > 0 (the first keyFields fields are the key; rows are written in the given
// order, so give them sorted by the key). Texts go into `codePage`. Returns an empty
// string or the reason it failed (a text the code page cannot hold, a text longer than
// its field, a value of the wrong kind).
QString WriteTable(const QString& path, const QList<Field>& fields, const QList<QVariantList>& rows, int keyFields = 0,
                   int codePage = 1250);

// Changes one field of one record (record numbers count from 0 in file order) where it
// lies, and nothing else in the files. Refused, with the reason, when that is not safe:
// a key field, a field a secondary index file beside the table may cover, a memo or blob
// field, an encrypted table, a text that does not fit, a record that is not there.
struct UpdateResult {
    bool done = false;
    QString reason;  // why it was refused or failed
};
UpdateResult UpdateField(const QString& path, int record, const QString& fieldName, const QVariant& value);

}  // namespace Paradox
