/*
 * Tests the grid exports: the HTML page, delimited text and the xlsx workbook, plus failed writes,
 * the mail hand-off and building a GridData from a QTableView. Each test builds a GridData from
 * FixtureGrid(), a MemoryReportSource or a view. It renders the data through the export functions
 * and compares the lines or bytes with golden files or with an expected map of cells. ReadSheet
 * opens a written workbook with libzip and pulls cell values out by regular expression, so the
 * spreadsheet can be checked cell by cell. The fixture supplies path(), Golden(), ReadBytes(),
 * entries() and the `started` list of program launches.
 */
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

#include <zip.h>

#include <sys/resource.h>
#include <csignal>

#include "export_fixture.h"
#include "exports/delimited_export.h"
#include "exports/export_file.h"
#include "exports/grid_export_window.h"
#include "exports/grid_html.h"
#include "exports/xlsx_export.h"
#include "foundation/core/codec.h"
#include "foundation/core/format.h"
#include "foundation/report/report_source.h"
#include "foundation/ui/list_rows_model.h"
#include "support/scripted_responder.h"

namespace {

// Returns the field indices 0..fieldCount()-1 in order, so every field of the dataset is exported.
// A dataset with no fields gives an empty vector.
std::vector<int> AllFields(const GridData& data)
{
    std::vector<int> fields;
    for (int f = 0; f < data.fieldCount(); ++f)
        fields.push_back(f);
    return fields;
}

// Builds the whole delimited file as lines: the header line first, then one record line per row.
// Index 0 is therefore the heading and index r+1 is row r, which is why tests read the third
// record as lines[3].
QStringList DelimitedLines(const GridData& data, const std::vector<int>& fields, const DelimitedOptions& o)
{
    QStringList lines{DelimitedHeaderLine(data, fields, o)};
    for (int r = 0; r < data.rowCount(); ++r)
        lines << DelimitedRecordLine(data, r, fields, o);
    return lines;
}

// Cells of the first worksheet by reference ("B2"), shared strings resolved.
std::map<QString, QString> ReadSheet(const QString& path, QByteArray* styles = nullptr)
{
    std::map<QString, QString> cells;
    int err = 0;
    // zip_open fills err on failure. A null archive fails the test through EXPECT_NE and returns
    // an empty map rather than reading through a null pointer.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    EXPECT_NE(archive, nullptr) << "not a zip archive: " << path.toStdString();
    if (!archive)
        return cells;
    // Reads one archive member whole, using zip_stat's size to size the buffer. A missing member
    // gives an empty array, so a workbook without shared strings simply has nothing to resolve.
    auto entry = [archive](const char* name) {
        QByteArray bytes;
        zip_stat_t st;
        if (zip_stat(archive, name, 0, &st) != 0)
            return bytes;
        zip_file_t* file = zip_fopen(archive, name, 0);
        bytes.resize(qsizetype(st.size));
        zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        return bytes;
    };
    const QString sheet = QString::fromUtf8(entry("xl/worksheets/sheet1.xml"));
    const QString shared = QString::fromUtf8(entry("xl/sharedStrings.xml"));
    // The styles are read here, before zip_close, because the entry lambda reads through the
    // still-open archive.
    if (styles)
        *styles = entry("xl/styles.xml");
    zip_close(archive);

    // Undoes the XML entity escapes. &amp; is replaced last, so "&amp;lt;" comes out as "&lt;"
    // instead of being decoded twice into "<".
    auto unescape = [](QString s) {
        return s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    };
    QStringList strings;
    // Each <si><t>…</t></si> is one shared string, and its position in this list is the index a
    // string cell stores. The lazy match with DotMatchesEverything keeps a string that holds a
    // line break (E2) inside one entry.
    static const QRegularExpression si("<si><t[^>]*>(.*?)</t></si>", QRegularExpression::DotMatchesEverythingOption);
    for (auto it = si.globalMatch(shared); it.hasNext();)
        strings << unescape(it.next().captured(1));
    // Captures the reference, the attributes and the value of each cell that has a <v>, optionally
    // after a formula. Cells without a value never match, so they are absent from the map; the
    // expected map relies on this for NULL and empty text.
    static const QRegularExpression cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v></c>");
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        // t="s" marks a cell whose value is an index into the shared strings; other cells keep
        // their raw value, so dates appear as serial numbers and amounts with a decimal point. An
        // index out of range yields an empty string.
        const bool isString = m.captured(2).contains("t=\"s\"");
        cells[m.captured(1)] = isString ? strings.value(m.captured(3).toInt()) : m.captured(3);
    }
    return cells;
}

}  // namespace

// ---- HTML ---------------------------------------------------------------------------------

TEST_F(ExportTest, HtmlPageMatchesTheGoldenLayout)
{
    // Width shares round halves to even (22.5 -> 22, 12.5 -> 12); the column bound to no
    // field is left out; totals use the column's format.
    const GridData grid = FixtureGrid();
    // Collects each row count the progress callback reports.
    QList<int> progress;
    const QStringList lines = GridHtmlLines(grid, "Futár elszámolás", "2024.03.01 - 2024.03.31", "jegy;ar", Clock::Now(),
                                            [&](int rows) { progress << rows; });
    // GridHtmlBytes turns the lines into the file's bytes, so the golden comparison also covers
    // encoding and line endings.
    EXPECT_EQ(GridHtmlBytes(lines), Golden("grid_export.htm"));
    EXPECT_TRUE(progress.isEmpty());  // every 10 rows only

    QString error;
    // The folders "uj/mappa" do not exist yet, so success shows the writer creates them. The file
    // must equal the same golden bytes as the in-memory lines.
    ASSERT_TRUE(WriteGridHtml(grid, path("uj/mappa/lista.htm"), "Futár elszámolás", "2024.03.01 - 2024.03.31", "jegy;ar", &error))
        << error.toStdString();
    EXPECT_EQ(ReadBytes(path("uj/mappa/lista.htm")), Golden("grid_export.htm"));
}

TEST_F(ExportTest, HtmlCountsRecordsAndReportsProgressEveryTenRows)
{
    // A source with one numeric field and no column list, so GridData builds its columns from the
    // source alone.
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"n"});
    rows->addRow({qlonglong(1)});
    QStringList lines = GridHtmlLines(GridData(rows), "T", "", "", Clock::Now());
    EXPECT_TRUE(lines.contains("<p><font face=\"Verdana\" size=\"1\">Összesen 1 sor.</font></p>"));
    // The totals field list is empty, so no totals row follows the records.
    EXPECT_EQ(lines.count("  <tr>"), 2);  // heading and the record, no totals row

    // Rows 2..25 make 25 rows in all. Progress fires at 10 and 20 but not at 25, and the 27 rows
    // are the heading, 25 records and a totals row for "n" holding 1+…+25 = 325.
    for (int i = 2; i <= 25; ++i)
        rows->addRow({qlonglong(i)});
    QList<int> progress;
    lines = GridHtmlLines(GridData(rows), "T", "", "n", Clock::Now(), [&](int n) { progress << n; });
    EXPECT_EQ(progress, QList<int>({10, 20}));
    EXPECT_EQ(lines.count("  <tr>"), 27);
    EXPECT_TRUE(lines.contains("<p><font face=\"Verdana\" size=\"1\">Összesen 25 sor.</font></p>"));
    EXPECT_TRUE(
        lines.contains("    <td width=\"100%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
                       "<p align=\"right\">325</strong></font></td>"));
}

// Markup in a value, a column label, the title and the subtitle must all come out as text. The
// apostrophe is written as &#39;.
TEST_F(ExportTest, HtmlEscapesMarkupInValuesAndCaptions)
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"nev"});
    rows->addRow({QString("<script>alert('x')</script> Kiss & \"Fia\"")});
    GridData grid(rows, {{"nev", "Név <b>", "", Qt::AlignLeft, 100}});
    // The page bytes are Windows-1250, so they are decoded with FromWin1250 before searching for
    // text.
    const QString page = FromWin1250(GridHtmlBytes(GridHtmlLines(grid, "A&B <i>", "<u>", "", Clock::Now())));
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_FALSE(page.contains("<i>"));
    EXPECT_FALSE(page.contains("<u>"));
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; Kiss &amp; &quot;Fia&quot;</font></td>"));
    EXPECT_TRUE(page.contains("<title>A&amp;B &lt;i&gt;</title>"));
    EXPECT_TRUE(page.contains("<strong>Név &lt;b&gt;</strong>"));
}

// ---- delimited text -----------------------------------------------------------------------

TEST_F(ExportTest, DelimitedTextMatchesTheGoldenFile)
{
    // Labels of the shown columns, the field name of the others; plain values without
    // display format; "Szabó; Fia" holds the delimiter, so it alone is quoted.
    const GridData data = FixtureGrid();
    // Exports every field, shown or not, with the default options.
    const QStringList lines = DelimitedLines(data, AllFields(data), DelimitedOptions());
    EXPECT_EQ(DelimitedBytes(lines), Golden("delimited.csv"));
    EXPECT_EQ(lines[3], "\"Szabó; Fia\";;;0;BLOB;");
}

TEST_F(ExportTest, DelimitedOptionsShapeTheLines)
{
    const GridData data = FixtureGrid();
    // Each case gives the options, the dataset field indices in output order and the whole
    // expected file as lines, heading line first.
    struct Case {
        const char* name;
        DelimitedOptions options;
        std::vector<int> fields;
        QStringList expected;
    };
    // The case name says what each option set turns on. In the memo cases a line break inside a
    // memo becomes '|' in the output.
    const Case cases[] = {
        {"tab, quotes, field names, memo lines",
         {'\t', '"', true, true, true},
         {0, 3, 4},
         {"\"nev\"\t\"ar\"\t\"megjegyzes\"\t", "\"Kovács Béla\"\t\"1234,5\"\t\"első emelet|csengő: 12; hátul\"\t",
          "\"Őri Ödön\"\t\"100000\"\t\"\"\t", "\"Szabó; Fia\"\t\"0\"\t\"\"\t"}},
        {"memo lines with ';' as delimiter: the delimiter inside the memo becomes ','",
         {';', '\'', true, false, true},
         {4, 2},
         {"'megjegyzes';'Jegy';", "'első emelet|csengő: 12, hátul';'7';", "'';'12';", "'';'';"}},
        {"pipe delimiter: the joining pipes become ',' too; no heading",
         {'|', QChar(), true, false, false},
         {4, 0},
         {"", "első emelet,csengő: 12; hátul|Kovács Béla|", "|Őri Ödön|", "|Szabó; Fia|"}},
        {"no field checked: one empty line per record", {';', QChar(), false, false, true}, {}, {"", "", "", ""}},
    };
    // The case name is printed with a failure so the failing option set can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(DelimitedLines(data, c.fields, c.options), c.expected) << c.name;

    // A byte-array value is never written out; its cell becomes the text BLOB followed by the
    // delimiter.
    auto binary = std::make_shared<MemoryReportSource>(QStringList{"kep"});
    binary->addRow({QByteArray("\x89PNG")});
    EXPECT_EQ(DelimitedRecordLine(GridData(binary), 0, {0}, DelimitedOptions()), "BLOB;");
}

// ---- spreadsheet --------------------------------------------------------------------------

TEST_F(ExportTest, SpreadsheetHoldsHeadingsAndTypedValues)
{
    const GridData data = FixtureGrid();
    QList<int> progress;
    QString error;
    // The upper-case .XLS name shows that the name passes as a spreadsheet whatever its case.
    ASSERT_TRUE(WriteXlsx(data, {0, 1, 2, 3, 4}, path("lista.XLS"), &error, [&](int n) { progress << n; }))
        << error.toStdString();
    // Progress is reported once per record here (1, 2, 3), unlike the HTML page's every ten rows.
    EXPECT_EQ(progress, QList<int>({1, 2, 3}));
    EXPECT_TRUE(IsSpreadsheetName(path("lista.XLS")));
    EXPECT_TRUE(IsSpreadsheetName("a.xlsx"));
    // Only the last extension counts, so a .csv after .xls is not a spreadsheet.
    EXPECT_FALSE(IsSpreadsheetName("a.xls.csv"));

    QByteArray styles;
    const auto cells = ReadSheet(path("lista.XLS"), &styles);
    // The dates are serial numbers one apart (consecutive days), and the amount uses a decimal
    // point where the delimited text wrote "1234,5". The memo keeps a real line break.
    const std::map<QString, QString> expected{
        {"A1", "Név"},         {"B1", "Dátum"}, {"C1", "Jegy"}, {"D1", "Összeg"}, {"E1", "megjegyzes"},
        {"A2", "Kovács Béla"}, {"B2", "45352"}, {"C2", "7"},    {"D2", "1234.5"}, {"E2", "első emelet\ncsengő: 12; hátul"},
        {"A3", "Őri Ödön"},    {"B3", "45353"}, {"C3", "12"},   {"D3", "100000"}, {"A4", "Szabó; Fia"},
        {"D4", "0"},  // NULL and empty text leave the cell empty
    };
    EXPECT_EQ(cells, expected);
    // The heading font is bold at size 13, the font is Arial, and the date cells carry the grid's
    // yyyy.mm.dd format.
    EXPECT_TRUE(styles.contains("<b/><sz val=\"13\"/>")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<name val=\"Arial\"/>"));
    EXPECT_TRUE(styles.contains("formatCode=\"yyyy.mm.dd\""));
}

// ---- failures -----------------------------------------------------------------------------

TEST_F(ExportTest, UnwritableTargetFailsAndLeavesNothingBehind)
{
    // A folder stands where the file should go, so opening the target fails. The second target
    // puts a file in the middle of the path, so creating its folder fails.
    ASSERT_TRUE(QDir().mkpath(path("kimenet/mappa.htm")));  // a folder where the file should go
    QFile plain(path("kimenet/sima.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("marad");
    plain.close();
    // This listing is taken before any write. After each failed write it must be unchanged, so no
    // temporary or partial file may be left behind.
    const QStringList before = entries(path("kimenet"));

    const GridData grid = FixtureGrid();
    using Writer = std::function<bool(const QString&, QString*)>;
    // Wraps the three writers as callables of one type, so each runs against each target.
    const std::pair<const char*, Writer> writers[] = {
        {"html", [&](const QString& p, QString* e) { return WriteGridHtml(grid, p, "T", "", "", e); }},
        {"xlsx",
         [&](const QString& p, QString* e) {
             return WriteXlsx(grid, {0, 1}, p, e);
         }},
        {"text", [&](const QString& p, QString* e) { return SaveExportFile(p, "x;\r\n", e); }},
    };
    const QString targets[] = {path("kimenet/mappa.htm"), path("kimenet/sima.txt/alatta.htm")};
    for (const auto& [name, write] : writers)
        for (const QString& target : targets) {
            QString error;
            EXPECT_FALSE(write(target, &error)) << name << " " << target.toStdString();
            EXPECT_FALSE(error.isEmpty()) << name;
            EXPECT_EQ(entries(path("kimenet")), before) << name;
            EXPECT_TRUE(entries(path("kimenet/mappa.htm")).isEmpty()) << name;
        }
    // The plain file was never a target itself; it must still hold its bytes after a write that
    // passed through it as a folder.
    EXPECT_EQ(ReadBytes(path("kimenet/sima.txt")), "marad");

    // The disk fills part-way: the old file stays whole, no half-written one takes its place.
    rlimit saved;
    // Saves the file-size limit so it can be restored for later tests.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, writing past the limit makes the write fail with an error instead of
    // killing the test process.
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    // A 1000-byte limit lets the export start but not finish, which acts like a full disk part-way
    // through.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (const auto& [name, write] : writers) {
        if (QString(name) == "text")
            continue;  // a few bytes fit
        QString error;
        // Each writer targets the existing file; the write must fail and the old content must stay
        // whole.
        EXPECT_FALSE(write(path("kimenet/sima.txt"), &error)) << name;
        EXPECT_EQ(ReadBytes(path("kimenet/sima.txt")), "marad") << name;
        EXPECT_EQ(entries(path("kimenet")), before) << name;
    }
    // Restores the limit and the signal handler so later tests in the process are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldSignal);
}

// ---- mail ---------------------------------------------------------------------------------

TEST_F(ExportTest, MailHandsTheFileToXdgEmailAsAnArgumentList)
{
    // The file name holds ';' and shell words; the expected argument list shows it reaches
    // xdg-email as one unchanged argument.
    const QString file = path("lista; rm -rf ~.htm");
    struct Case {
        MailMessage message;
        QStringList expected;
    };
    // Only non-empty fields add options: an empty body or attachment adds no --body or --attach.
    // In the second case the remaining fields do not reach the command line.
    const Case cases[] = {
        {{"Html küldés", "Html küldés", file, "", "", "", ""},
         {"--utf8", "--subject", "Html küldés", "--body", "Html küldés", "--attach", file}},
        {{"Tárgy", "", "", "vevo@example.hu", "Vevő", "bolt@example.hu", "Bolt"},
         {"--utf8", "--subject", "Tárgy", "vevo@example.hu"}},
        // An "address" that would be read as an option is not passed on.
        {{"T", "", "", "--attach=/etc/passwd", "", "", ""}, {"--utf8", "--subject", "T"}},
    };
    for (const Case& c : cases) {
        // Cleared per case, so each case sees only the launch its own SendMail made.
        started.clear();
        EXPECT_EQ(SendMail(c.message), 0);
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started[0], QStringList{"xdg-email"} + c.expected);
    }
}

TEST_F(ExportTest, MissingMailProgramDoesNothing)
{
    // ScriptedResponder records every dialog; asked() must stay empty at the end.
    ScriptedResponder dialogs;  // any message box would fail the test
    ScopedServices real;
    real->startProgram = nullptr;  // the program's own: looked up on PATH
    const QByteArray savedPath = qgetenv("PATH");
    ASSERT_TRUE(QDir().mkpath(path("ures")));
    // PATH points only at an empty folder, so xdg-email cannot be found and SendMail returns -1.
    // PATH is restored before the dialog check.
    qputenv("PATH", path("ures").toUtf8());
    EXPECT_EQ(SendMail({"Html küldés", "Html küldés", path("lista.htm"), "", "", "", ""}), -1);
    qputenv("PATH", savedPath);
    EXPECT_TRUE(dialogs.asked().empty());
}

// ---- a grid view in one call ---------------------------------------------------------------

namespace {

// A read-only list model the way the list windows declare their columns.
class PriceModel : public QAbstractTableModel {
public:
    // The model has a fixed size of two rows and three columns.
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 2; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    // EditRole gives the raw value; DisplayRole formats the price column with the currency mask.
    // The price column alone is right-aligned.
    QVariant data(const QModelIndex& index, int role) const override
    {
        static const QVariant values[2][3] = {{"B001", "Gulyásleves", 1450.0}, {"B002", "Túrós <csusza>", 2100.0}};
        const QVariant& v = values[index.row()][index.column()];
        if (role == Qt::EditRole)
            return v;
        if (role == Qt::DisplayRole)
            return index.column() == 2 ? FormatFloat("### ### ##0 Ft", v.toDouble()) : v.toString();
        if (role == Qt::TextAlignmentRole && index.column() == 2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    // Beside the title, the horizontal header reports each column's field name under
    // GridRole::Field and the price mask under GridRole::Format. The asserts below show
    // GridDataFromView reads these.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* titles[] = {"Cikkszám", "Megnevezés", "Ár"};
        static const char* fields[] = {"cikkszam", "cikkszam_nev", "ar"};
        if (orientation != Qt::Horizontal)
            return QVariant();
        if (role == Qt::DisplayRole)
            return QString(titles[section]);
        if (role == GridRole::Field)
            return QString(fields[section]);
        if (role == GridRole::Format && section == 2)
            return QString("### ### ##0 Ft");
        return QVariant();
    }
};

}  // namespace

TEST_F(ExportTest, TableViewExportsItsVisibleColumnsAsShown)
{
    PriceModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(500, 200);
    view.setColumnWidth(0, 60);
    view.setColumnWidth(1, 200);
    view.setColumnWidth(2, 90);
    // Moving logical column 2 to visual position 1 and then hiding column 0 leaves Ár, Megnevezés:
    // the export follows the visual order and skips hidden columns.
    view.horizontalHeader()->moveSection(2, 1);  // shown as Cikkszám, Ár, Megnevezés
    view.setColumnHidden(0, true);

    const GridData grid = GridDataFromView(&view);
    ASSERT_EQ(grid.columns().size(), 2u);
    EXPECT_EQ(grid.columns()[0].title, "Ár");
    EXPECT_EQ(grid.columns()[0].width, 90);
    EXPECT_TRUE(grid.columns()[0].alignment & Qt::AlignRight);
    EXPECT_EQ(grid.columns()[1].title, "Megnevezés");
    // The grid width comes from the view's width, 500, set by resize above.
    EXPECT_EQ(grid.gridWidth(), 500);
    EXPECT_EQ(grid.fieldNames(), QStringList({"cikkszam", "cikkszam_nev", "ar"}));
    EXPECT_EQ(grid.fieldLabel(0), "Cikkszám");  // hidden column: still a field of the dataset
    EXPECT_EQ(grid.displayText(0, 0), "1 450 Ft");
    // plainText uses EditRole data without the display mask, so 1450.0 becomes "1450".
    EXPECT_EQ(grid.plainText(0, 2), "1450");

    const QStringList lines = GridHtmlLines(grid, "Árlista", "", "ar", Clock::Now());
    // Width shares come from the column widths over the grid width: 90/500 = 18%, 200/500 = 40%.
    EXPECT_TRUE(
        lines.contains("    <td width=\"18%\"><font face=\"Verdana\" size=\"1\"><p align=\"right\">1 450 Ft</font></td>"));
    EXPECT_TRUE(lines.contains("    <td width=\"40%\"><font face=\"Verdana\" size=\"1\">Túrós &lt;csusza&gt;</font></td>"));
    // The price total 1450 + 2100 = 3550 is shown with the column's mask.
    EXPECT_TRUE(
        lines.contains("    <td width=\"18%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
                       "<p align=\"right\">3 550 Ft</strong></font></td>"));
    // The field indices refer to the dataset, so the hidden field 0 can still be exported in plain
    // form.
    EXPECT_EQ(DelimitedRecordLine(grid, 1, {0, 2}, DelimitedOptions()), "B002;2100;");
}

// A list window's rows model hands the exports its fields, titles and display formats.
TEST_F(ExportTest, ListRowsExportAsTheListShowsThem)
{
    // Each column names a field and a title; the price column also sets its alignment and display
    // mask.
    static const std::vector<ListColumn> columns = {
        {"cikkszam", "Cikkszám", 0.2},
        {"cikkszam_nev", "Megnevezés", 0.5},
        {"ar", "Ár", 0.3, Qt::AlignRight, "### ### ##0 Ft"},
    };
    // The row source has an extra field "aktiv" that no column names.
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"cikkszam", "cikkszam_nev", "ar", "aktiv"});
    rows->addRow({"B001", "Gulyásleves", 1450.0, "I"});
    rows->addRow({"B002", "Túrós <csusza>", 2100.0, "N"});
    ListRowsModel model(columns);
    model.setRows(rows);
    QTableView view;
    view.setModel(&model);

    const GridData grid = GridDataFromView(&view);
    // fieldNames lists only the model's columns, so "aktiv" is not offered to the exports.
    EXPECT_EQ(grid.fieldNames(), QStringList({"cikkszam", "cikkszam_nev", "ar"}));
    ASSERT_EQ(grid.columns().size(), 3u);
    EXPECT_EQ(grid.columns()[2].title, "Ár");
    EXPECT_EQ(grid.columns()[2].format, "### ### ##0 Ft");
    EXPECT_TRUE(grid.columns()[2].alignment & Qt::AlignRight);
    EXPECT_EQ(grid.displayText(1, 2), "2 100 Ft");
    EXPECT_EQ(grid.plainText(1, 2), "2100");
    // The total of the price column in its display format.
    const QStringList lines = GridHtmlLines(grid, "Árlista", "", "ar", Clock::Now());
    // Exactly one cell holds the total 3550 in the column's mask.
    EXPECT_EQ(lines.filter("<p align=\"right\">3 550 Ft</strong>").size(), 1);
}
