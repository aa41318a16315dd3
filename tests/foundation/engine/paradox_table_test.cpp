// The old program's table files: written with the wrapper and read back value by value.
#include "foundation/engine/paradox_table.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

using namespace Paradox;

// PrintTo sits in Qt's namespace so that googletest finds it by argument-dependent lookup. Failing
// QString comparisons then print as quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Each test gets its own temporary folder, removed when the fixture is destroyed. SetUp stops the
// test at once if that folder could not be made.
class ParadoxTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Returns an empty array for a file that cannot be opened. Otherwise it returns the SHA-256
    // digest of the whole content, so two equal digests show that no byte changed.
    static QByteArray Hash(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QTemporaryDir m_dir;
};

// Every field type the writer knows, with values at the edges of each.
QList<Field> AllFields()
{
    // A length is given only for Alpha, Memo, Blob and Bytes; the others use 0. Later checks read
    // fields[1] and fields[10] by position, so reordering this list breaks them.
    return {
        {QStringLiteral("azon"), FieldType::AutoInc, 0},
        {QStringLiteral("nev"), FieldType::Alpha, 40},
        {QStringLiteral("datum"), FieldType::Date, 0},
        {QStringLiteral("ido"), FieldType::Time, 0},
        {QStringLiteral("rogzitve"), FieldType::Timestamp, 0},
        {QStringLiteral("kis"), FieldType::Short, 0},
        {QStringLiteral("db"), FieldType::Long, 0},
        {QStringLiteral("ar"), FieldType::Number, 0},
        {QStringLiteral("penz"), FieldType::Currency, 0},
        {QStringLiteral("aktiv"), FieldType::Logical, 0},
        {QStringLiteral("jegyzet"), FieldType::Memo, 20},
        {QStringLiteral("kep"), FieldType::Blob, 15},
        {QStringLiteral("nyers"), FieldType::Bytes, 4},
    };
}

QList<QVariantList> AllRows()
{
    // "Árvíztűrő tükörfúrógép " is 23 characters, so 300 repetitions make 6900 characters of memo
    // text.
    const QString longMemo = QStringLiteral("Árvíztűrő tükörfúrógép ").repeated(300);  // several 4 KB blocks
    // 700 bytes, each i*7 truncated to char, so every byte value occurs and the pattern repeats.
    QByteArray blob(700, '\0');
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char(i * 7);
    // Row 1 holds edge values such as -32767 for Short and 2147483647 for Long. Row 2 holds the
    // earliest date and a negative Long. Row 3 leaves every field null except azon and the memo,
    // so nulls of every type are read back.
    return {
        {1, QStringLiteral("Őrült Ödön ÁRVÍZTŰRŐ tükörfúrógép"), QDate(2024, 2, 29), QTime(13, 5, 7, 250),
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), -32767, 2147483647, 3.25, -1234.5, true,
         QStringLiteral("rövid"), QByteArray("\x01\x02", 2), QByteArray("\xff\x00\x7f\x80", 4)},
        {2, QStringLiteral("x"), QDate(1, 1, 1), QTime(0, 0), QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 0, -2147483647,
         -0.001, 0.0, false, longMemo, blob, QVariant()},
        {7, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QStringLiteral("közepes hosszú megjegyzés, ami már nem fér el a rekordban: ").repeated(3), QVariant(), QVariant()},
    };
}

TEST_F(ParadoxTableTest, EveryFieldTypeReadsBackExactly)
{
    const QString path = Path(QStringLiteral("MINDEN.DB"));
    // WriteTable returns an empty string on success. The final 1 is what ReadTable later reports
    // as keyFields.
    ASSERT_EQ(WriteTable(path, AllFields(), AllRows(), 1), QString());
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("MINDEN.MB"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("MINDEN.PX"))));

    const TableData t = ReadTable(path);
    ASSERT_EQ(t.error, QString());
    // No code page was passed to WriteTable, and 1250 is the page the header reports.
    EXPECT_EQ(t.codePage, 1250);
    EXPECT_EQ(t.keyFields, 1);
    ASSERT_EQ(t.fields.size(), AllFields().size());
    for (int i = 0; i < t.fields.size(); ++i) {
        EXPECT_EQ(t.fields[i].name, AllFields()[i].name);
        EXPECT_EQ(t.fields[i].type, AllFields()[i].type) << i;
    }
    EXPECT_EQ(t.fields[1].length, 40);
    EXPECT_EQ(t.fields[10].length, 20);

    const QList<QVariantList> expected = AllRows();
    ASSERT_EQ(t.rows.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < expected[r].size(); ++c) {
            const QVariant& want = expected[r][c];
            const QVariant& got = t.rows[r][c];
            // A null expected value must come back null whatever the field type, so its type is
            // not compared.
            if (want.isNull()) {
                EXPECT_TRUE(got.isNull()) << "row " << r << " field " << c << ": " << got.toString().toStdString();
                continue;
            }
            // The variant type must match exactly, so an integer returned where a double was
            // written fails. Doubles are compared within a few ULPs rather than bit for bit.
            EXPECT_EQ(got.typeId(), want.typeId()) << "row " << r << " field " << c;
            if (want.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << "row " << r << " field " << c;
            else
                EXPECT_EQ(got, want) << "row " << r << " field " << c << ": " << got.toString().toStdString();
        }

    Reader reader;
    ASSERT_TRUE(reader.Open(path));
    // The test expects 7, which is the largest azon written in AllRows.
    EXPECT_EQ(reader.nextAutoInc(), 7);
}

TEST_F(ParadoxTableTest, TextsComeFromTheCodePageTheHeaderNames)
{
    const QList<Field> fields{{QStringLiteral("nev"), FieldType::Alpha, 20}, {QStringLiteral("m"), FieldType::Memo, 12}};
    const QString text = QStringLiteral("őŐűŰáéíóöúüÁÉÍÓÖÚÜ");
    const QString memo = QStringLiteral("Kőszeg ").repeated(10);
    // The same letters are written once under each code page and must read back unchanged. This
    // shows the reader decodes by the page named in the header rather than a fixed one.
    for (int codePage : {1250, 852}) {
        const QString path = Path(QStringLiteral("KP%1.DB").arg(codePage));
        ASSERT_EQ(WriteTable(path, fields, {{text, memo}}, 0, codePage), QString());
        const TableData t = ReadTable(path);
        ASSERT_EQ(t.error, QString());
        EXPECT_EQ(t.codePage, codePage);
        ASSERT_EQ(t.rows.size(), 1);
        EXPECT_EQ(t.rows[0][0].toString(), text) << codePage;
        EXPECT_EQ(t.rows[0][1].toString(), memo) << codePage;
    }
    // The same letters are other bytes in the two pages: "ő" is 0xF5 in 1250 and 0x8B in 852.
    QFile a(Path(QStringLiteral("KP1250.DB"))), b(Path(QStringLiteral("KP852.DB")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll().contains("\xf5\xd5\xfb\xdb"));
    EXPECT_TRUE(b.readAll().contains("\x8b\x8a\xfb\xeb"));
    // A code page of 0 resolves to 1250, the same value reported for a table written without one.
    EXPECT_EQ(EffectiveCodePage(0), 1250);
}

// Every case writes to page 852. The cases are a six-letter name in a five-place field, characters
// the page lacks, 40000 in a Short field, and a row with one value for two fields.
TEST_F(ParadoxTableTest, WriterRefusesWhatTheTableCannotHold)
{
    const QList<Field> fields{{QStringLiteral("nev"), FieldType::Alpha, 5}, {QStringLiteral("db"), FieldType::Short, 0}};
    struct Case {
        QVariantList row;
        QString fragment;
    };
    const QList<Case> cases{
        {{QStringLiteral("hatbetű"), 1}, QStringLiteral("hosszabb")},
        {{QStringLiteral("€😀"), 1}, QStringLiteral("kódlapján")},
        {{QStringLiteral("a"), 40000}, QStringLiteral("nem írható ez az érték")},
        {{QStringLiteral("a")}, QStringLiteral("értéket tartalmaz")},
    };
    for (const Case& c : cases) {
        const QString path = Path(QStringLiteral("HIBA.DB"));
        const QString error = WriteTable(path, fields, {c.row}, 0, 852);
        EXPECT_TRUE(error.contains(c.fragment)) << error.toStdString();
        // The same path is reused for every case, so each refusal is checked to leave no .DB
        // behind.
        EXPECT_FALSE(QFile::exists(path)) << "a failed write leaves no table behind";
    }
}

TEST_F(ParadoxTableTest, DamagedOrIncompleteTablesAreRefusedByName)
{
    const QString path = Path(QStringLiteral("UGYFEL.DB"));
    QList<QVariantList> rows;
    // 400 rows with memos give the .DB and .MB several blocks, so cutting 5000 bytes or trimming
    // the .MB to 4096 bytes lands mid-data.
    for (int i = 0; i < 400; ++i)
        rows.append({i + 1, QStringLiteral("Vevő %1").arg(i), QStringLiteral("megjegyzés ").repeated(4)});
    const QList<Field> fields{{QStringLiteral("ugyfel"), FieldType::Long, 0},
                              {QStringLiteral("ugyfel_nev"), FieldType::Alpha, 50},
                              {QStringLiteral("megj"), FieldType::Memo, 15}};
    ASSERT_EQ(WriteTable(path, fields, rows, 1), QString());
    ASSERT_EQ(ReadTable(path).rows.size(), 400);

    // Cut off in the middle of its blocks.
    QFile::copy(path, Path(QStringLiteral("CSONKA.DB")));
    QFile::copy(Path(QStringLiteral("UGYFEL.MB")), Path(QStringLiteral("CSONKA.MB")));
    QFile::resize(Path(QStringLiteral("CSONKA.DB")), QFileInfo(path).size() - 5000);
    TableData t = ReadTable(Path(QStringLiteral("CSONKA.DB")));
    // The error must name the damaged file, so a user can tell which table is at fault.
    EXPECT_TRUE(t.error.contains(QStringLiteral("CSONKA.DB csonka"))) << t.error.toStdString();

    // Memo fields without their .MB.
    QFile::copy(path, Path(QStringLiteral("NINCSMB.DB")));
    t = ReadTable(Path(QStringLiteral("NINCSMB.DB")));
    EXPECT_TRUE(t.error.contains(QStringLiteral("NINCSMB.MB) hiányzik"))) << t.error.toStdString();

    // A .MB cut short.
    QFile::copy(path, Path(QStringLiteral("ROVIDMB.DB")));
    QFile::copy(Path(QStringLiteral("UGYFEL.MB")), Path(QStringLiteral("ROVIDMB.MB")));
    // With the .MB cut to one 4096-byte block, the memo data is incomplete, and the error must
    // name the memo field megj.
    QFile::resize(Path(QStringLiteral("ROVIDMB.MB")), 4096);
    t = ReadTable(Path(QStringLiteral("ROVIDMB.DB")));
    EXPECT_TRUE(t.error.contains(QStringLiteral("megj"))) << t.error.toStdString();

    // Not a table at all, and no file.
    QFile junk(Path(QStringLiteral("SZEMET.DB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(3000, 'x'));
    junk.close();
    // For a file of 3000 'x' bytes, any non-empty error is accepted.
    EXPECT_FALSE(ReadTable(junk.fileName()).error.isEmpty());
    EXPECT_TRUE(ReadTable(Path(QStringLiteral("NINCS.DB"))).error.contains(QStringLiteral("nem található")));
}

TEST_F(ParadoxTableTest, ReadingChangesNoFile)
{
    const QString path = Path(QStringLiteral("KAJA.DB"));
    ASSERT_EQ(WriteTable(path, AllFields(), AllRows(), 1), QString());
    // Digests of all three files are taken before the read and compared afterwards, so even a
    // rewritten header or index counts as a change.
    const QByteArray db = Hash(path), mb = Hash(Path(QStringLiteral("KAJA.MB"))), px = Hash(Path(QStringLiteral("KAJA.PX")));
    ASSERT_EQ(ReadTable(path).error, QString());
    EXPECT_EQ(Hash(path), db);
    EXPECT_EQ(Hash(Path(QStringLiteral("KAJA.MB"))), mb);
    EXPECT_EQ(Hash(Path(QStringLiteral("KAJA.PX"))), px);
}

TEST_F(ParadoxTableTest, OneFieldChangesInPlaceOrIsRefused)
{
    const QString path = Path(QStringLiteral("ALAPANYAG.DB"));
    const QList<Field> fields{{QStringLiteral("azon"), FieldType::Long, 0},
                              {QStringLiteral("nev"), FieldType::Alpha, 20},
                              {QStringLiteral("keszlet"), FieldType::Number, 0},
                              {QStringLiteral("megj"), FieldType::Memo, 11}};
    QList<QVariantList> rows;
    for (int i = 0; i < 300; ++i)
        rows.append({i + 1, QStringLiteral("Liszt %1").arg(i), double(i), QVariant()});
    ASSERT_EQ(WriteTable(path, fields, rows, 1), QString());

    // Record numbers are zero-based: record 250 is rows[250]. The field name matches regardless of
    // case, since KESZLET updates keszlet.
    UpdateResult r = UpdateField(path, 250, QStringLiteral("KESZLET"), -12.75);
    ASSERT_TRUE(r.done) << r.reason.toStdString();
    r = UpdateField(path, 3, QStringLiteral("nev"), QStringLiteral("Búzadara"));
    ASSERT_TRUE(r.done) << r.reason.toStdString();
    const TableData t = ReadTable(path);
    ASSERT_EQ(t.error, QString());
    rows[250][2] = -12.75;
    rows[3][1] = QStringLiteral("Búzadara");
    ASSERT_EQ(t.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(t.rows[i], rows[i]) << i;

    struct Refusal {
        int record;
        QString field;
        QVariant value;
        QString fragment;
    };
    // Each refusal hits a different rule: a key field, a Memo field, an unknown field, record 300
    // in a 300-row table, and a name longer than 20. The reported record number is one-based,
    // which is why the fragment names the 301st record.
    const QList<Refusal> refusals{
        {1, QStringLiteral("azon"), 99, QStringLiteral("kulcsának része")},
        {1, QStringLiteral("megj"), QStringLiteral("x"), QStringLiteral("Memo típusú")},
        {1, QStringLiteral("nincs"), 1, QStringLiteral("nincs nincs mező")},
        {300, QStringLiteral("keszlet"), 1.0, QStringLiteral("nincs 301. rekord")},
        {1, QStringLiteral("nev"), QStringLiteral("túl hosszú név a húsz helyre"), QStringLiteral("hosszabb")},
    };
    // The digest is taken after the two successful updates, so the check at the end shows that no
    // refusal wrote anything.
    const QByteArray before = Hash(path);
    for (const Refusal& c : refusals) {
        r = UpdateField(path, c.record, c.field, c.value);
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.reason.contains(c.fragment)) << r.reason.toStdString();
    }

    // A secondary index file beside the table whose fields cannot be told might cover any field.
    QFile xg(Path(QStringLiteral("ALAPANYAG.XG0")));
    ASSERT_TRUE(xg.open(QIODevice::WriteOnly));
    xg.write(QByteArray(100, '\0'));
    xg.close();
    r = UpdateField(path, 1, QStringLiteral("keszlet"), 5.0);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("ALAPANYAG.XG0"))) << r.reason.toStdString();
    EXPECT_EQ(Hash(path), before);
}

}  // namespace
