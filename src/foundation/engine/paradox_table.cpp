/*
 * Reads, creates and patches Paradox tables. Reader takes only the header from pxlib, then walks
 * the data file's block chain itself with QFile, turning each record into a QVariantList and
 * fetching blob bytes from the .MB file beside it; ReadTable drives one Reader to the end.
 * WriteTable has pxlib build a new table from encoded records, with an .MB file for blobs and a
 * .PX primary index when there are key fields. UpdateField uses a Reader to find the byte position
 * of one record, then overwrites one field there with the same EncodeValue that WriteTable uses.
 * Text in both directions goes through one ICU Codec per code page, and failures come back as
 * message strings.
 */
#include "foundation/engine/paradox_table.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
// pxlib's header declares its C functions without a C++ guard.
extern "C" {
#include <paradox.h>
}
#include <unicode/ucnv.h>

namespace Paradox {

namespace {

// Paradox counts days from 1 January of year 1 as day 1; the Julian day of day 0.
constexpr qint64 kJulianDayZero = 1721425;
// 24 × 60 × 60 × 1000. Timestamps are stored as milliseconds, so this splits them into a day
// number and a time of day.
constexpr qint64 kMsecsPerDay = 86400000;
// The blob field's last 10 bytes hold this pointer. The bytes before it (the leader) can hold a
// short value or its first bytes. RecordLength gives a blob field with no length 10 more than
// this, and WriteTable rejects blob fields not longer than this.
constexpr int kBlobPointer = 10;  // offset, length and modification number at a blob field's end

// One row of the mapping between the engine's FieldType, pxlib's one-byte type code and the name
// shown to users.
struct TypeCode {
    FieldType type;
    char code;
    // A non-zero size overrides the field's own length in RecordLength. A zero size means the
    // field's declared length is used.
    int size;  // fixed record size, 0 when the field says
    const char* name;
};

// Each FieldType and each code appears once, so both lookups below find at most one match.
const TypeCode kTypes[] = {
    {FieldType::Alpha, pxfAlpha, 0, "Alpha"},
    {FieldType::Date, pxfDate, 4, "Date"},
    {FieldType::Short, pxfShort, 2, "Short"},
    {FieldType::Long, pxfLong, 4, "Long"},
    {FieldType::Currency, pxfCurrency, 8, "Currency"},
    {FieldType::Number, pxfNumber, 8, "Number"},
    {FieldType::Logical, pxfLogical, 1, "Logical"},
    {FieldType::Memo, pxfMemoBLOb, 0, "Memo"},
    {FieldType::Blob, pxfBLOb, 0, "Blob"},
    {FieldType::FormattedMemo, pxfFmtMemoBLOb, 0, "FormattedMemo"},
    {FieldType::Ole, pxfOLE, 0, "OLE"},
    {FieldType::Graphic, pxfGraphic, 0, "Graphic"},
    {FieldType::Time, pxfTime, 4, "Time"},
    {FieldType::Timestamp, pxfTimestamp, 8, "Timestamp"},
    {FieldType::AutoInc, pxfAutoInc, 4, "AutoInc"},
    {FieldType::Bcd, pxfBCD, 17, "BCD"},
    {FieldType::Bytes, pxfBytes, 0, "Bytes"},
};

// Linear search by FieldType. Returns null for a type not in the table, and TypeName then returns
// an empty string.
const TypeCode* ByType(FieldType type)
{
    for (const TypeCode& t : kTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

// Linear search by pxlib code. A null result makes Reader::Open reject the table as having an
// unknown field type.
const TypeCode* ByCode(char code)
{
    for (const TypeCode& t : kTypes)
        if (t.code == code)
            return &t;
    return nullptr;
}

// These five types keep their data behind a 10-byte pointer, possibly in the .MB file. They decide
// whether an .MB file is needed and whether a field can be changed in place.
bool IsBlob(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob || type == FieldType::FormattedMemo ||
           type == FieldType::Ole || type == FieldType::Graphic;
}

// Only these blob types hold code-page text. ReadBlob decodes them and EncodeValue encodes them;
// the other blob types pass raw bytes.
bool IsText(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::FormattedMemo;
}

// pxlib reports through a callback; warnings are not failures.
void CollectError(pxdoc_t*, int level, const char* message, void* data)
{
    // Errors are collected only when a target string was given. Doc always passes its own errors
    // member.
    if (level == PX_Warning || !data)
        return;
    QString& errors = *static_cast<QString*>(data);
    // Only the first error is kept, because later pxlib messages tend to follow from the first
    // one.
    if (errors.isEmpty())
        errors = QString::fromLocal8Bit(message);
}

// Owns one pxlib document and collects its errors. Copying is deleted because pxlib holds the
// address of errors as callback data, so the object must stay where it was built.
struct Doc {
    QString errors;
    pxdoc_t* doc = nullptr;
    // If PX_new3 fails, doc stays null. Callers check doc before using it.
    Doc() { doc = PX_new3(CollectError, nullptr, nullptr, nullptr, &errors); }
    ~Doc()
    {
        // The document is closed before it is deleted, so files pxlib opened are released when the
        // Doc leaves scope.
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
    }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
};

// A code page through ICU: the DOS pages by IBM's names, the Windows pages by theirs.
class Codec {
public:
    // A converter that fails to open leaves m_conv null. Callers must check valid() before Decode
    // or Encode, since both use m_conv without checking.
    explicit Codec(int codePage)
    {
        // For example, 1252 becomes "windows-1252" and 852 becomes "ibm-852". Numbers outside
        // 1250–1258 are all given the IBM prefix.
        const QByteArray name = codePage >= 1250 && codePage <= 1258 ? "windows-" + QByteArray::number(codePage)
                                                                     : "ibm-" + QByteArray::number(codePage);
        UErrorCode status = U_ZERO_ERROR;
        m_conv = ucnv_open(name.constData(), &status);
        if (U_FAILURE(status))
            m_conv = nullptr;
        if (m_conv) {
            // A character the page cannot hold stops the write rather than turning into "?".
            status = U_ZERO_ERROR;
            ucnv_setFromUCallBack(m_conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        }
    }
    ~Codec()
    {
        if (m_conv)
            ucnv_close(m_conv);
    }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
    bool valid() const { return m_conv != nullptr; }

    // Returns an empty string when conversion fails. For Alpha fields, that empty string is
    // returned instead of a null value.
    QString Decode(const char* data, int length) const
    {
        // Two UTF-16 units per input byte, plus one, is enough room for any single-byte page
        // output.
        QString out(length * 2 + 1, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n =
            ucnv_toUChars(m_conv, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), data, int32_t(length), &status);
        out.resize(U_FAILURE(status) ? 0 : n);
        return out;
    }
    bool Encode(const QString& text, QByteArray& out) const
    {
        // Four bytes per UTF-16 unit plus four covers multi-byte pages. With the stop callback, an
        // unmappable character makes this return false.
        out.resize(text.size() * 4 + 4);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(m_conv, out.data(), int32_t(out.size()),
                                          reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
        if (U_FAILURE(status))
            return false;
        // Trimmed to the bytes actually produced. When the call fails, out keeps its oversized
        // length and the caller must ignore it.
        out.resize(n);
        return true;
    }

private:
    UConverter* m_conv = nullptr;
};

// Little-endian reads for pxlib's and the .MB file's own pointers and block headers. Field values
// use the big-endian form decoded below.
quint32 Le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint16 Le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}

// An all-zero field is how Paradox stores an empty value. EncodeValue writes exactly this by
// zero-filling first.
bool AllZero(const char* p, int length)
{
    for (int i = 0; i < length; ++i)
        if (p[i])
            return false;
    return true;
}

// Paradox keeps numbers big-endian with the sign bit turned over, so that they sort as bytes.
bool DecodeLong(const char* p, int length, qint64& value)
{
    // A false result means the field is empty, not that it failed. Decode turns it into a null
    // QVariant.
    if (AllZero(p, length))
        return false;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    quint64 raw = 0;
    for (int i = 0; i < length; ++i)
        raw = raw << 8 | u[i];
    // The top bit of the stored integer is the flipped sign. For length 2, bytes 80 05 give 0x8005
    // ^ 0x8000 = 5. Bytes 7F FB give 0xFFFB, whose top bit is set, so the value is 0xFFFB −
    // 0x10000 = −5.
    const quint64 sign = quint64(1) << (length * 8 - 1);
    raw ^= sign;
    value = (raw & sign) ? qint64(raw) - qint64(sign << 1) : qint64(raw);
    return true;
}

bool DecodeDouble(const char* p, double& value)
{
    if (AllZero(p, 8))
        return false;
    unsigned char b[8];
    std::memcpy(b, p, 8);
    // A set top bit marks a non-negative number, so only that bit is cleared. Otherwise every byte
    // was inverted for sorting and is inverted back. For example, 1.0 is stored as BF F0 00… and
    // becomes 0x3FF0000000000000.
    if (b[0] & 0x80)
        b[0] ^= 0x80;
    else
        for (unsigned char& c : b)
            c = ~c;
    quint64 raw = 0;
    for (unsigned char c : b)
        raw = raw << 8 | c;
    // The restored big-endian bits are the IEEE double itself. They are copied into the double
    // rather than converted.
    std::memcpy(&value, &raw, 8);
    return true;
}

QString BaseName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

// The file beside `path` with the same name and extension `ext`, in whatever case it is.
QString Sibling(const QString& path, const QString& ext)
{
    // Case-insensitive matching lets a table saved as "x.db" find "X.MB". When several names
    // differ only in case, the first one QDir lists is returned.
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QString wanted = info.completeBaseName() + QLatin1Char('.') + ext;
    // Hidden files are included, so a hidden .MB file is still found. An empty result tells Open
    // that the file is missing.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

}  // namespace

QString TypeName(FieldType type)
{
    const TypeCode* t = ByType(type);
    return t ? QString::fromLatin1(t->name) : QString();
}

int EffectiveCodePage(int headerCodePage)
{
    // A header code page of 0 (or below) falls back to 1250. Reader and UpdateField use this same
    // fallback, so both encode and decode with one page.
    return headerCodePage > 0 ? headerCodePage : 1250;
}

// ---------------------------------------------------------------------------------------
// Reading

struct Reader::State {
    Doc px;
    std::unique_ptr<Codec> codec;
    QFile db;
    QFile mb;
    qint64 dbSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int recordSize = 0;
    int fileBlocks = 0;
    // Decimal counts per field, in field order. pxlib needs them to turn a BCD field into text.
    QList<int> fdc;
    // Where the walk through the block chain stands.
    QByteArray block;
    // File offset of the loaded block, so Next can report where each record lies.
    qint64 blockPos = 0;
    int nextBlock = 0;
    // Counts LoadBlock calls. More loads than the file's block count means the chain loops back on
    // itself.
    int blocksSeen = 0;
    int recordsInBlock = 0;
    int recordInBlock = 0;
    int recordsRead = 0;
    QByteArray mbBuffer;
};

Reader::Reader() = default;
Reader::~Reader() = default;

bool Reader::Fail(const QString& error)
{
    m_error = error;
    return false;
}

// Each call starts from a fresh State, so a Reader can be reopened. On failure, error() holds the
// reason, and Next returns false from then on.
bool Reader::Open(const QString& path)
{
    m_state = std::make_unique<State>();
    m_fields.clear();
    m_offsets.clear();
    m_error.clear();
    State& s = *m_state;
    const QString table = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        return Fail(QStringLiteral("A(z) %1 tábla fájlja nem található.").arg(table));
    if (!s.px.doc)
        return Fail(QStringLiteral("A táblakezelő nem indult el."));
    // pxlib parses the header only. Records are later read directly from s.db using the sizes
    // taken here.
    if (PX_open_file(s.px.doc, QFile::encodeName(path).constData()) < 0)
        return Fail(QStringLiteral("A(z) %1 nem olvasható Paradox tábla: %2").arg(table, s.px.errors));
    const pxhead_t* h = s.px.doc->px_head;
    if (h->px_filetype != pxfFileTypIndexDB && h->px_filetype != pxfFileTypNonIndexDB)
        return Fail(QStringLiteral("A(z) %1 nem adattábla (fájltípus %2).").arg(table).arg(int(h->px_filetype)));
    if (h->px_encryption != 0)
        return Fail(QStringLiteral("A(z) %1 jelszóval védett tábla, nem olvasható.").arg(table));
    if (h->px_recordsize <= 0 || h->px_maxtablesize <= 0 || h->px_numfields <= 0)
        return Fail(QStringLiteral("A(z) %1 fejléce sérült.").arg(table));

    // Field offsets are running sums of header lengths. For example, fields of 10, 4 and 8 bytes
    // start at 0, 10 and 14, and the record size must then be 22.
    int offset = 0;
    bool needsMb = false;
    for (int i = 0; i < h->px_numfields; ++i) {
        const pxfield_t& f = h->px_fields[i];
        const TypeCode* t = ByCode(f.px_ftype);
        if (!t)
            return Fail(QStringLiteral("A(z) %1 %2 mezőjének típusa ismeretlen (%3).")
                            .arg(table, QString::fromLatin1(f.px_fname))
                            .arg(int(f.px_ftype)));
        m_fields.append({QString::fromLatin1(f.px_fname), t->type, f.px_flen});
        m_offsets.append(offset);
        s.fdc.append(f.px_fdc);
        offset += f.px_flen;
        needsMb = needsMb || IsBlob(t->type);
    }
    if (offset != h->px_recordsize)
        return Fail(QStringLiteral("A(z) %1 fejléce sérült: a mezők hossza nem egyezik a rekordhosszal.").arg(table));

    m_recordCount = h->px_numrecords;
    m_keyFields = h->px_primarykeyfields;
    m_codePage = h->px_doscodepage;
    m_autoInc = h->px_autoinc;
    s.headerSize = h->px_headersize;
    // The header gives block size in kilobytes: 4 means 4096-byte blocks.
    s.blockSize = h->px_maxtablesize * 0x400;
    s.recordSize = h->px_recordsize;
    s.fileBlocks = int(h->px_fileblocks);
    // An empty table never starts the chain, so Next stops on the record count without touching
    // blocks.
    s.nextBlock = m_recordCount > 0 ? int(h->px_firstblock) : 0;

    s.codec = std::make_unique<Codec>(EffectiveCodePage(m_codePage));
    if (!s.codec->valid())
        return Fail(QStringLiteral("A(z) %1 kódlapja (%2) nem ismert.").arg(table).arg(m_codePage));

    s.db.setFileName(path);
    if (!s.db.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("A(z) %1 nem nyitható meg: %2").arg(table, s.db.errorString()));
    s.dbSize = s.db.size();
    // Every block the header claims must fit in the file. LoadBlock checks each block's position
    // again as well.
    const qint64 needed = qint64(s.headerSize) + qint64(s.fileBlocks) * s.blockSize;
    if (s.dbSize < needed)
        return Fail(QStringLiteral("A(z) %1 csonka: %2 bájt helyett %3.").arg(table).arg(needed).arg(s.dbSize));

    // The .MB file is required only when a blob field exists. Otherwise s.mb stays closed, and
    // ReadBlob then rejects any blob that points outside the record.
    if (needsMb) {
        const QString mbPath = Sibling(path, QStringLiteral("MB"));
        if (mbPath.isEmpty())
            return Fail(QStringLiteral("A(z) %1 memó fájlja (%2.MB) hiányzik.").arg(table, BaseName(path)));
        s.mb.setFileName(mbPath);
        if (!s.mb.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("A(z) %1 nem nyitható meg: %2").arg(QFileInfo(mbPath).fileName(), s.mb.errorString()));
    }
    return true;
}

// Block numbers are 1-based and 0 ends the chain. After loading, recordInBlock is reset so Next
// starts at the block's first record.
bool Reader::LoadBlock(int number)
{
    State& s = *m_state;
    const QString table = s.db.fileName().section(QLatin1Char('/'), -1);
    // blocksSeen is incremented before the comparison, so reading fileBlocks blocks is allowed and
    // one more fails.
    if (number <= 0 || ++s.blocksSeen > s.fileBlocks)
        return Fail(QStringLiteral("A(z) %1 blokkláncolata sérült.").arg(table));
    const qint64 pos = qint64(s.headerSize) + qint64(number - 1) * s.blockSize;
    if (pos + s.blockSize > s.dbSize || !s.db.seek(pos))
        return Fail(QStringLiteral("A(z) %1 csonka: a(z) %2. blokk hiányzik.").arg(table).arg(number));
    s.block = s.db.read(s.blockSize);
    s.blockPos = pos;
    if (s.block.size() != s.blockSize)
        return Fail(QStringLiteral("A(z) %1 csonka: a(z) %2. blokk nem olvasható.").arg(table).arg(number));
    // Block header: bytes 0–1 hold the next block number, and bytes 4–5 hold a signed size of the
    // records beyond the first. Records start at byte 6.
    s.nextBlock = Le16(s.block.constData());
    const int addDataSize = qint16(Le16(s.block.constData() + 4));
    // With 50-byte records, 100 gives 100/50 + 1 = 3 records. A negative value marks an empty
    // block, which Next skips.
    s.recordsInBlock = addDataSize < 0 ? 0 : addDataSize / s.recordSize + 1;
    if (6 + qint64(s.recordsInBlock) * s.recordSize > s.blockSize)
        return Fail(QStringLiteral("A(z) %1 %2. blokkja sérült.").arg(table).arg(number));
    s.recordInBlock = 0;
    return true;
}

// Returns false both at the normal end and on error. Callers tell them apart by error(), which is
// empty only at the normal end.
bool Reader::Next(QVariantList& values)
{
    if (!m_state || !m_error.isEmpty())
        return false;
    State& s = *m_state;
    if (s.recordsRead >= m_recordCount)
        return false;
    // A loop rather than one load, so that empty blocks in the chain are passed over.
    while (s.recordInBlock >= s.recordsInBlock) {
        // The chain ended before the header's record count was reached, so the file is treated as
        // truncated.
        if (s.nextBlock == 0)
            return Fail(QStringLiteral("A(z) %1 csonka: %2 rekord helyett csak %3 olvasható.")
                            .arg(s.db.fileName().section(QLatin1Char('/'), -1))
                            .arg(m_recordCount)
                            .arg(s.recordsRead));
        if (!LoadBlock(s.nextBlock))
            return false;
    }
    const char* record = s.block.constData() + 6 + qint64(s.recordInBlock) * s.recordSize;
    // Absolute byte offset of this record in the .DB file. UpdateField adds a field offset to it
    // to write in place.
    m_lastRecordPos = s.blockPos + 6 + qint64(s.recordInBlock) * s.recordSize;
    ++s.recordInBlock;
    ++s.recordsRead;
    values.clear();
    values.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        values.append(Decode(i, record + m_offsets[i]));
        // A blob field can set an error while still returning a value. The row is then abandoned.
        if (!m_error.isEmpty())
            return false;
    }
    return true;
}

QVariant Reader::Decode(int index, const char* data)
{
    const Field& f = m_fields[index];
    State& s = *m_state;
    qint64 n = 0;
    double d = 0;
    switch (f.type) {
    case FieldType::Alpha: {
        // Alpha text ends at the first NUL or at the field length. An empty result is treated as
        // null, not as an empty string.
        const int length = int(qstrnlen(data, uint(f.length)));
        if (length == 0)
            return QVariant();
        return s.codec->Decode(data, length);
    }
    case FieldType::Date:
        if (!DecodeLong(data, 4, n))
            return QVariant();
        // Day n counts from kJulianDayZero, so n = 1 is Julian day 1721426.
        return QDate::fromJulianDay(n + kJulianDayZero);
    case FieldType::Time:
        if (!DecodeLong(data, 4, n))
            return QVariant();
        return QTime::fromMSecsSinceStartOfDay(int(n));
    case FieldType::Timestamp: {
        if (!DecodeDouble(data, d))
            return QVariant();
        // The double holds milliseconds since day 0. For example, 2 × 86400000 + 3600000 gives day
        // 2 at 01:00.
        const qint64 ms = qint64(std::llround(d));
        const qint64 days = ms / kMsecsPerDay;
        return QDateTime(QDate::fromJulianDay(days + kJulianDayZero),
                         QTime::fromMSecsSinceStartOfDay(int(ms - days * kMsecsPerDay)));
    }
    case FieldType::Short:
        if (!DecodeLong(data, 2, n))
            return QVariant();
        return int(n);
    case FieldType::Long:
    case FieldType::AutoInc:
        if (!DecodeLong(data, 4, n))
            return QVariant();
        return int(n);
    case FieldType::Currency:
    case FieldType::Number:
        if (!DecodeDouble(data, d))
            return QVariant();
        return d;
    case FieldType::Logical:
        if (data[0] == 0)
            return QVariant();
        // 0 means empty. Otherwise the low 7 bits decide, so 0x80 reads as false and 0x81 as true.
        return bool(data[0] & 0x7f);
    case FieldType::Bcd: {
        if (AllZero(data, f.length))
            return QVariant();
        char* text = nullptr;
        // pxlib formats BCD using the field's decimal count from the header. A failure or missing
        // text gives null rather than an error.
        if (PX_get_data_bcd(s.px.doc, reinterpret_cast<unsigned char*>(const_cast<char*>(data)), s.fdc[index], &text) <= 0 ||
            !text)
            return QVariant();
        const QString out = QString::fromLatin1(text);
        // The text was allocated by pxlib, so it is released through the document's own free
        // function.
        s.px.doc->free(s.px.doc, text);
        return out;
    }
    case FieldType::Bytes:
        if (AllZero(data, f.length))
            return QVariant();
        return QByteArray(data, f.length);
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic: {
        QString error;
        // Reader errors are recorded with Fail while the (null) value is still returned, so Next
        // sees m_error set and stops.
        QVariant v = ReadBlob(data, f.length, IsText(f.type), &error);
        if (!error.isEmpty())
            Fail(QStringLiteral("A(z) %1 %2 mezője: %3").arg(s.db.fileName().section(QLatin1Char('/'), -1), f.name, error));
        return v;
    }
    }
    return QVariant();
}

QVariant Reader::ReadBlob(const char* data, int fieldLength, bool text, QString* error)
{
    State& s = *m_state;
    // The leader is the part of the field before the 10-byte pointer. For a 20-byte field it is 10
    // bytes.
    const int leader = fieldLength - kBlobPointer;
    const char* pointer = data + leader;
    // Pointer layout: bytes 0–3 hold the .MB offset and bytes 4–7 the blob length. The
    // modification number in the last two bytes is not read.
    const quint32 offset = Le32(pointer);
    const quint32 length = Le32(pointer + 4);
    if (length == 0)
        return QVariant();
    QByteArray bytes;
    // When the whole blob fits in the leader, the .MB file is not consulted and the offset is
    // ignored.
    if (length <= quint32(qMax(leader, 0))) {
        // Short enough to live in the record alone.
        bytes = QByteArray(data, int(length));
    } else {
        // The low byte of the offset selects a slot in a suballocated block. 0xFF marks a blob
        // that fills its own block. The remaining bits give the block's file position.
        const int index = int(offset & 0xff);
        const qint64 blockPos = qint64(offset & ~quint32(0xff));
        if (blockPos == 0 || !s.mb.isOpen()) {
            *error = QStringLiteral("a memó fájlra mutató hivatkozás hibás.");
            return QVariant();
        }
        const qint64 mbSize = s.mb.size();
        qint64 dataPos = 0;
        char head[12];
        if (!s.mb.seek(blockPos) || s.mb.read(head, 12) != 12) {
            *error = QStringLiteral("a memó fájl csonka.");
            return QVariant();
        }
        if (index == 0xff) {
            // A single-blob block has type byte 2, with its length at bytes 3–6 and its data from
            // byte 9.
            if (head[0] != 2 || Le32(head + 3) != length) {
                *error = QStringLiteral("a memó fájl blokkja sérült.");
                return QVariant();
            }
            dataPos = blockPos + 9;
        } else {
            char entry[5];
            // A suballocated block has type byte 3 and a table of 5-byte entries starting at byte
            // 12. Slots above 63 are rejected.
            if (head[0] != 3 || index >= 64 || !s.mb.seek(blockPos + 12 + index * 5) || s.mb.read(entry, 5) != 5) {
                *error = QStringLiteral("a memó fájl blokkja sérült.");
                return QVariant();
            }
            const quint32 units = quint8(entry[1]);
            const quint32 rest = quint8(entry[4]);
            // entry[1] counts 16-byte units and entry[4] the bytes used in the last unit. So 3
            // units with 5 bytes in the last give (3 − 1) × 16 + 5 = 37, which must equal the
            // pointer's length.
            if (units == 0 || (units - 1) * 16 + rest != length) {
                *error = QStringLiteral("a memó fájl blokkja sérült.");
                return QVariant();
            }
            // entry[0] is the data offset within the block, in 16-byte units.
            dataPos = blockPos + qint64(quint8(entry[0])) * 16;
        }
        if (dataPos + length > mbSize || !s.mb.seek(dataPos)) {
            *error = QStringLiteral("a memó fájl csonka.");
            return QVariant();
        }
        bytes = s.mb.read(length);
        if (quint32(bytes.size()) != length) {
            *error = QStringLiteral("a memó fájl csonka.");
            return QVariant();
        }
    }
    if (text)
        return s.codec->Decode(bytes.constData(), int(bytes.size()));
    return bytes;
}

// A failure part-way still returns the rows read so far, together with the error.
TableData ReadTable(const QString& path)
{
    TableData out;
    Reader reader;
    if (!reader.Open(path)) {
        out.error = reader.error();
        return out;
    }
    out.fields = reader.fields();
    out.keyFields = reader.keyFieldCount();
    out.codePage = reader.codePage();
    QVariantList row;
    while (reader.Next(row))
        out.rows.append(row);
    out.error = reader.error();
    return out;
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

// A field with no length of its own that is not a blob gets 0, which WriteTable rejects. For
// example, an Alpha field of length 0 is refused rather than written.
int RecordLength(const Field& f)
{
    const TypeCode* t = ByType(f.type);
    if (t && t->size)
        return t->size;
    if (f.length > 0)
        return f.length;
    return IsBlob(f.type) ? kBlobPointer + 10 : 0;
}

// One value into its bytes of the record; an empty string or the reason.
QString EncodeValue(pxdoc_t* doc, const Codec& codec, const Field& f, int length, char* out, const QVariant& value)
{
    // Zero-filling first makes a null value, and any unused tail, read back as empty or
    // NUL-terminated.
    std::memset(out, 0, size_t(length));
    if (!value.isValid() || value.isNull())
        return QString();
    const auto wrongKind = [&] {
        return QStringLiteral("A(z) %1 mezőbe nem írható ez az érték: %2").arg(f.name, value.toString());
    };
    bool ok = true;
    switch (f.type) {
    case FieldType::Alpha: {
        QByteArray bytes;
        if (!codec.Encode(value.toString(), bytes))
            return QStringLiteral("A(z) %1 mező szövege nem írható a tábla kódlapján: %2").arg(f.name, value.toString());
        // Encoded bytes, not characters, are measured, so a text that fills the field exactly is
        // stored without a terminating NUL. Decode bounds it by the field length instead.
        if (bytes.size() > length)
            return QStringLiteral("A(z) %1 mező szövege hosszabb %2 karakternél: %3").arg(f.name).arg(length).arg(value.toString());
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
        return QString();
    }
    case FieldType::Date: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return wrongKind();
        // The inverse of Decode's Date case: the Julian day minus kJulianDayZero.
        PX_put_data_long(doc, out, 4, int(date.toJulianDay() - kJulianDayZero));
        return QString();
    }
    case FieldType::Time: {
        const QTime time = value.toTime();
        if (!time.isValid())
            return wrongKind();
        PX_put_data_long(doc, out, 4, time.msecsSinceStartOfDay());
        return QString();
    }
    case FieldType::Timestamp: {
        const QDateTime stamp = value.toDateTime();
        if (!stamp.isValid())
            return wrongKind();
        // The inverse of Decode's Timestamp case: days since day 0 times kMsecsPerDay, plus
        // milliseconds into the day.
        const double ms =
            double((stamp.date().toJulianDay() - kJulianDayZero) * kMsecsPerDay + stamp.time().msecsSinceStartOfDay());
        PX_put_data_double(doc, out, 8, ms);
        return QString();
    }
    case FieldType::Short: {
        const int v = value.toInt(&ok);
        // The range is symmetric, so −32768 is refused as well. Long and AutoInc below do the same
        // with −2147483648.
        if (!ok || v < -32767 || v > 32767)
            return wrongKind();
        PX_put_data_short(doc, out, 2, short(v));
        return QString();
    }
    case FieldType::Long:
    case FieldType::AutoInc: {
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v < -2147483647LL || v > 2147483647LL)
            return wrongKind();
        PX_put_data_long(doc, out, 4, int(v));
        return QString();
    }
    case FieldType::Currency:
    case FieldType::Number: {
        const double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return wrongKind();
        PX_put_data_double(doc, out, 8, v);
        return QString();
    }
    case FieldType::Logical:
        // Logical values are stored with pxlib's own encoding of 1 or 0.
        PX_put_data_byte(doc, out, 1, value.toBool() ? 1 : 0);
        return QString();
    case FieldType::Bytes: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.size() > length)
            return wrongKind();
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
        return QString();
    }
    case FieldType::Bcd:
        return QStringLiteral("A(z) %1 BCD mező nem írható.").arg(f.name);
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic: {
        QByteArray bytes;
        if (IsText(f.type)) {
            if (!codec.Encode(value.toString(), bytes))
                return QStringLiteral("A(z) %1 mező szövege nem írható a tábla kódlapján.").arg(f.name);
        } else {
            bytes = value.toByteArray();
        }
        // An empty blob is left as all zeros, which ReadBlob reads back as a length of 0, that is
        // null.
        if (bytes.isEmpty())
            return QString();
        if (PX_put_data_blob(doc, out, length, bytes.data(), int(bytes.size())) < 0)
            return QStringLiteral("A(z) %1 mező nem írható a memó fájlba.").arg(f.name);
        return QString();
    }
    }
    return wrongKind();
}

// Builds pxlib's field array with the document's allocator, naming each field in Latin-1. Only the
// first count fields are used, which gives the key fields for the index.
pxfield_t* MakeFields(pxdoc_t* doc, const QList<Field>& fields, int count)
{
    auto* out = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(count), "fields"));
    for (int i = 0; i < count; ++i) {
        const Field& f = fields[i];
        out[i].px_fname = PX_strdup(doc, f.name.toLatin1().constData());
        out[i].px_ftype = ByType(f.type)->code;
        out[i].px_flen = RecordLength(f);
        out[i].px_fdc = 0;
    }
    return out;
}

}  // namespace

QString WriteTable(const QString& path, const QList<Field>& fields, const QList<QVariantList>& rows, int keyFields,
                   int codePage)
{
    const QString table = QFileInfo(path).fileName();
    if (fields.isEmpty() || keyFields < 0 || keyFields > fields.size())
        return QStringLiteral("A(z) %1 mezőlistája hibás.").arg(table);
    Codec codec(codePage);
    if (!codec.valid())
        return QStringLiteral("A(z) %1 kódlap nem ismert.").arg(codePage);
    bool needsMb = false;
    for (const Field& f : fields) {
        const int length = RecordLength(f);
        // Field names over 25 characters and record lengths outside 1–255 are refused before any
        // file is touched.
        if (f.name.isEmpty() || f.name.size() > 25 || length <= 0 || length > 255 ||
            (IsBlob(f.type) && length <= kBlobPointer))
            return QStringLiteral("A(z) %1 %2 mezője hibás.").arg(table, f.name);
        needsMb = needsMb || IsBlob(f.type);
    }
    const QString base = QFileInfo(path).absolutePath() + QLatin1Char('/') + BaseName(path);
    const QString mbPath = base + QStringLiteral(".MB");
    const QString pxPath = base + QStringLiteral(".PX");
    // Old .MB and .PX files with this base name are removed first, so no stale companion stays
    // beside the new table.
    QFile::remove(mbPath);
    QFile::remove(pxPath);

    QString failure;
    {
        Doc px;
        if (!px.doc)
            return QStringLiteral("A táblakezelő nem indult el.");
        pxfield_t* pf = MakeFields(px.doc, fields, int(fields.size()));
        if (PX_create_file(px.doc, pf, int(fields.size()), QFile::encodeName(path).constData(),
                           keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0)
            return QStringLiteral("A(z) %1 nem hozható létre: %2").arg(table, px.errors);
        PX_set_value(px.doc, "codepage", float(codePage));
        if (keyFields > 0)
            PX_set_value(px.doc, "numprimkeys", float(keyFields));
        PX_set_parameter(px.doc, "tablename", BaseName(path).toLatin1().constData());
        if (needsMb && PX_set_blob_file(px.doc, QFile::encodeName(mbPath).constData()) < 0)
            failure = QStringLiteral("A(z) %1 memó fájlja nem hozható létre: %2").arg(table, px.errors);

        // The record size comes back from pxlib, so the offsets in the loop must match
        // RecordLength, which MakeFields gave it.
        const int recordSize = PX_get_recordsize(px.doc);
        QByteArray record(recordSize, '\0');
        int autoInc = 0;
        // The first failure stops all further rows and fields, and the partly built table is
        // deleted afterwards.
        for (int r = 0; r < rows.size() && failure.isEmpty(); ++r) {
            const QVariantList& row = rows[r];
            if (row.size() != fields.size()) {
                failure = QStringLiteral("A(z) %1 %2. sora %3 értéket tartalmaz %4 helyett.")
                              .arg(table)
                              .arg(r + 1)
                              .arg(row.size())
                              .arg(fields.size());
                break;
            }
            int offset = 0;
            for (int i = 0; i < fields.size() && failure.isEmpty(); ++i) {
                const int length = RecordLength(fields[i]);
                failure = EncodeValue(px.doc, codec, fields[i], length, record.data() + offset, row[i]);
                // The highest AutoInc value written becomes the header counter, so a table whose
                // rows have AutoInc 3, 7 and 5 stores 7.
                if (fields[i].type == FieldType::AutoInc && !row[i].isNull())
                    autoInc = qMax(autoInc, row[i].toInt());
                offset += length;
            }
            if (failure.isEmpty() && PX_put_record(px.doc, record.data()) < 0)
                failure = QStringLiteral("A(z) %1 rekordja nem írható: %2").arg(table, px.errors);
        }
        // The counter the next inserted record continues from; setting the name writes the
        // header anew.
        px.doc->px_head->px_autoinc = autoInc;
        PX_set_parameter(px.doc, "tablename", BaseName(path).toLatin1().constData());

        // The primary index is built only for a complete table with key fields. The key fields are
        // the first keyFields fields in the list.
        if (failure.isEmpty() && keyFields > 0) {
            Doc index;
            pxfield_t* kf = MakeFields(index.doc, fields, keyFields);
            if (PX_create_file(index.doc, kf, keyFields, QFile::encodeName(pxPath).constData(), pxfFileTypPrimIndex) < 0 ||
                PX_write_primary_index(px.doc, index.doc) < 0)
                failure = QStringLiteral("A(z) %1 elsődleges indexe nem írható: %2")
                              .arg(table, index.errors.isEmpty() ? px.errors : index.errors);
        }
    }
    if (!failure.isEmpty()) {
        QFile::remove(path);
        QFile::remove(mbPath);
        QFile::remove(pxPath);
    }
    return failure;
}

// ---------------------------------------------------------------------------------------
// Changing one field in place

UpdateResult UpdateField(const QString& path, int record, const QString& fieldName, const QVariant& value)
{
    UpdateResult result;
    const QString table = QFileInfo(path).fileName();
    Reader reader;
    if (!reader.Open(path)) {
        result.reason = reader.error();
        return result;
    }
    // Names match without regard to case. If two fields match, the later one is used.
    int index = -1;
    for (int i = 0; i < reader.fields().size(); ++i)
        if (reader.fields()[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0) {
        result.reason = QStringLiteral("A(z) %1 táblában nincs %2 mező.").arg(table, fieldName);
        return result;
    }
    const Field field = reader.fields()[index];
    // Key fields come first in the record, so an index below the key count is part of the primary
    // key and its order in the index.
    if (index < reader.keyFieldCount()) {
        result.reason =
            QStringLiteral("A(z) %1 mező a(z) %2 kulcsának része; helyben nem módosítható.").arg(field.name, table);
        return result;
    }
    if (IsBlob(field.type) || field.type == FieldType::AutoInc || field.type == FieldType::Bcd) {
        result.reason =
            QStringLiteral("A(z) %1 %2 típusú mező helyben nem módosítható.").arg(field.name, TypeName(field.type));
        return result;
    }
    // A secondary index holds copies of the values it covers; changing one under it would
    // leave the index wrong. An index file whose fields cannot be read might cover it.
    static const QRegularExpression indexExt(QStringLiteral("^(X|Y)(G[0-9A-F]|[0-9A-F]{2})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only files with the table's base name and an X-type index suffix are opened. Y files match
    // the pattern but are skipped.
    const QFileInfo info(path);
    const QStringList names = info.absoluteDir().entryList(QDir::Files);
    for (const QString& name : names) {
        const QFileInfo other(name);
        if (other.completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) != 0 ||
            !indexExt.match(other.suffix()).hasMatch() || !other.suffix().startsWith(QLatin1Char('X'), Qt::CaseInsensitive))
            continue;
        Doc secondary;
        bool covers = true;
        // covers starts true, so an index that pxlib cannot open is assumed to cover the field. A
        // field with no name counts as covering too.
        if (PX_open_file(secondary.doc, QFile::encodeName(info.absoluteDir().filePath(name)).constData()) == 0) {
            covers = false;
            const pxhead_t* h = secondary.doc->px_head;
            for (int i = 0; i < h->px_numfields; ++i) {
                const char* fname = h->px_fields[i].px_fname;
                if (!fname || QString::fromLatin1(fname).compare(field.name, Qt::CaseInsensitive) == 0)
                    covers = true;
            }
        }
        if (covers) {
            result.reason = QStringLiteral("A(z) %1 mezőt a(z) %2 másodlagos index tartalmazhatja; helyben nem módosítható.")
                                .arg(field.name, name);
            return result;
        }
    }
    // record is 0-based, while the message shows it 1-based, so record 0 is reported as record 1.
    if (record < 0 || record >= reader.recordCount()) {
        result.reason = QStringLiteral("A(z) %1 táblában nincs %2. rekord.").arg(table).arg(record + 1);
        return result;
    }

    // Find where the record lies by walking the same chain the reader walks.
    QVariantList row;
    // Next is called record + 1 times. After the last call, lastRecordPos points at the wanted
    // record.
    for (int i = 0; i <= record; ++i)
        if (!reader.Next(row)) {
            result.reason = reader.error();
            return result;
        }
    const qint64 fieldPos = reader.lastRecordPos() + reader.fieldOffset(index);

    // EncodeValue needs a pxlib document for its put functions, so an empty one is made here just
    // for encoding.
    Doc px;
    Codec codec(EffectiveCodePage(reader.codePage()));
    // The new value is encoded into exactly the field's bytes. The zero fill means a null value
    // empties the field.
    QByteArray bytes(field.length, '\0');
    const QString failure = EncodeValue(px.doc, codec, field, field.length, bytes.data(), value);
    if (!failure.isEmpty()) {
        result.reason = failure;
        return result;
    }
    QFile file(path);
    // The file is opened a second time for writing while the Reader still holds it open read-only.
    // Only bytes.size() bytes at fieldPos change.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(fieldPos) || file.write(bytes) != bytes.size() || !file.flush()) {
        result.reason = QStringLiteral("A(z) %1 nem írható: %2").arg(table, file.errorString());
        return result;
    }
    result.done = true;
    return result;
}

}  // namespace Paradox
