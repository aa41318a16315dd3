// Every export read back the way another program reads it: the delimited text with
// Python's csv module, the worksheet with openpyxl, the HTML page with Python's HTML parser.
// The fixture holds the characters that break files: the delimiters, both quotes, markup
// characters, a value that starts with a quote, line breaks, Hungarian capitals, a character outside Windows-1250 ("ñ"), a
// large amount, a date before 1900 and a value longer than any column should be.
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTableView>

#include "export_fixture.h"
#include "exports/delimited_export.h"
#include "exports/export_file.h"
#include "exports/grid_export_window.h"
#include "exports/grid_html.h"
#include "exports/xlsx_export.h"
#include "support/outside_readers.h"

namespace {

// Nine repeats of an 11-character phrase make 99 characters, well past the width the worksheet
// test caps column D at.
const QString kLong = QStringLiteral("Hosszú cím ").repeated(9);

// Three records that each carry troublesome characters, with four columns of set formats and
// widths. The title set here becomes the worksheet's name.
GridData HostileGrid()
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"nev", "datum", "ar", "megjegyzes"});
    rows->addRow({QStringLiteral("Őz & Társa; Bt"), QDate(2024, 5, 10), 1234567.0,
                  QStringLiteral("mondta: \"csengess\", | kétszer")});
    rows->addRow(
        {QStringLiteral("O'Brien <&> ÁRVÍZTŰRŐ"), QDate(1848, 3, 15), 450.0, QStringLiteral("első sor\r\nmásodik\tsor")});
    rows->addRow({QStringLiteral("\"Peña\" ÉVA"), QDate(2024, 5, 11), 0.0, kLong});
    GridData grid(rows, {{"nev", "Ügyfél", "", Qt::AlignLeft, 150},
                         {"datum", "Dátum", "yyyy.mm.dd", Qt::AlignLeft, 80},
                         {"ar", "Ár", "### ### ##0", Qt::AlignRight, 70},
                         {"megjegyzes", "Megjegyzés", "", Qt::AlignLeft, 100}});
    grid.setGridWidth(400);
    grid.setTitle(QStringLiteral("Rendelés böngésző"));
    return grid;
}

// Returns the field indices 0..fieldCount()-1 in order, so every field is exported.
std::vector<int> AllFields(const GridData& data)
{
    std::vector<int> fields;
    for (int f = 0; f < data.fieldCount(); ++f)
        fields.push_back(f);
    return fields;
}

// Turns a JSON array into strings; elements that are not strings become empty strings, and a
// non-array value gives an empty list.
QStringList Strings(const QJsonValue& row)
{
    QStringList out;
    for (const QJsonValue& v : row.toArray())
        out << v.toString();
    return out;
}

// Decodes the file as cp1250 and opens it with newline='', so a CRLF inside a quoted value stays
// part of that value. The delimiter and quote character come from the arguments.
const char* const kReadCsv = R"(
import csv, json, sys
with open(sys.argv[1], encoding='cp1250', newline='') as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], quotechar=sys.argv[3]))))
)";

// Prints the sheet names, cell values (dates in ISO form), number formats, column widths and print
// settings as one JSON object.
const char* const kReadXlsx = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
cells, formats = {}, {}
for row in sheet.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value
        cells[c.coordinate] = v.isoformat() if isinstance(v, (datetime.date, datetime.datetime)) else v
        formats[c.coordinate] = c.number_format
widths = {k: d.width for k, d in sheet.column_dimensions.items()}
fit = sheet.sheet_properties.pageSetUpPr
paper = {'freeze': sheet.freeze_panes, 'titleRows': sheet.print_title_rows,
         'fitToPage': bool(fit and fit.fitToPage)}
for key, attribute in (('wide', 'fitToWidth'), ('tall', 'fitToHeight')):
    value = getattr(sheet.page_setup, attribute)
    paper[key] = 1 if value is None else int(value)  # absent: the format's default, 1
print(json.dumps({'sheets': book.sheetnames, 'cells': cells, 'formats': formats, 'widths': widths, 'paper': paper}))
)";

// Decodes the page strictly in its declared charset and tracks the nesting of table, tr and td.
// Unexpected tags and mismatched end tags go into "wrong"; cell texts and the title are collected
// with character references already converted.
const char* const kReadHtml = R"(
import json, re, sys
from html.parser import HTMLParser
raw = open(sys.argv[1], 'rb').read()
charset = re.search(rb'charset=([\w-]+)', raw).group(1).decode()
text = raw.decode(charset)  # strict: bytes that do not match the declared code page fail
class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open, self.wrong, self.rows, self.cell, self.title, self.in_title = [], [], [], None, '', False
    def handle_starttag(self, tag, attrs):
        if tag in ('table', 'tr', 'td'):
            self.open.append(tag)
        if tag == 'tr':
            self.rows.append([])
        if tag == 'td':
            self.cell = ''
        if tag == 'title':
            self.in_title = True
        if tag not in ('html', 'head', 'meta', 'title', 'body', 'p', 'strong', 'font', 'div', 'center', 'table', 'tr', 'td'):
            self.wrong.append(tag)
    def handle_endtag(self, tag):
        if tag in ('table', 'tr', 'td'):
            if self.open and self.open[-1] == tag:
                self.open.pop()
            else:
                self.wrong.append('/' + tag)
        if tag == 'td':
            self.rows[-1].append(self.cell)
            self.cell = None
        if tag == 'title':
            self.in_title = False
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.in_title:
            self.title += data
page = Page()
page.feed(text)
page.close()
print(json.dumps({'charset': charset, 'balanced': not page.open, 'wrong': page.wrong,
                  'rows': page.rows, 'title': page.title}))
)";

}  // namespace

TEST_F(ExportTest, DelimitedTextReadsBackWithACsvReader)
{
    const GridData data = HostileGrid();
    const std::vector<int> fields = AllFields(data);
    // Python reads each value back whole; the character outside the code page is "?" there.
    const QList<QStringList> expected{
        {"Ügyfél", "Dátum", "Ár", "Megjegyzés", ""},
        {"Őz & Társa; Bt", "2024. 05. 10.", "1234567", "mondta: \"csengess\", | kétszer", ""},
        {"O'Brien <&> ÁRVÍZTŰRŐ", "1848. 03. 15.", "450", "első sor\r\nmásodik\tsor", ""},
        {"\"Pe?a\" ÉVA", "2024. 05. 11.", "0", kLong, ""},
    };
    struct Case {
        const char* name;
        QChar delimiter;
        QChar qualifier;
        const char* readerQuote;
    };
    // readerQuote is the quote character the csv reader is told to expect; with no qualifier the
    // exporter still quotes with '"' when it has to.
    const Case cases[] = {
        {"';' and no qualifier (the default)", ';', QChar(), "\""},
        {"',' and the double quote", ',', '"', "\""},
        {"tab and the apostrophe", '\t', '\'', "'"},
        {"'|' and no qualifier", '|', QChar(), "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelimitedOptions options;
        options.delimiter = c.delimiter;
        options.qualifier = c.qualifier;
        QStringList lines{DelimitedHeaderLine(data, fields, options)};
        for (int r = 0; r < data.rowCount(); ++r)
            lines << DelimitedRecordLine(data, r, fields, options);
        const QString file = path("lista.csv");
        QString error;
        ASSERT_TRUE(SaveExportFile(file, DelimitedBytes(lines), &error)) << error.toStdString();

        if (c.delimiter == ';' && c.qualifier.isNull()) {  // only the value holding ";" is quoted
            EXPECT_EQ(lines[1], "\"Őz & Társa; Bt\";2024. 05. 10.;1234567;mondta: \"csengess\", | kétszer;");
        }

        // The script prints the parsed rows as JSON, and RunPython returns the parsed result.
        const QJsonArray rows = RunPython(kReadCsv, {file, c.delimiter, c.readerQuote}).toArray();
        ASSERT_EQ(rows.size(), expected.size());
        for (int r = 0; r < rows.size(); ++r)
            EXPECT_EQ(Strings(rows[r]), expected[r]) << "row " << r;
    }
}

TEST_F(ExportTest, WorksheetReadsBackWithOpenpyxlAsTheGridShowsIt)
{
    const QString file = path("rendelesek.xlsx");
    QString error;
    ASSERT_TRUE(WriteXlsx(HostileGrid(), {0, 1, 2, 3}, file, &error)) << error.toStdString();
    const QJsonObject book = RunPython(kReadXlsx, {file}).toObject();
    EXPECT_EQ(Strings(book["sheets"]), QStringList{"Rendelés böngésző"});

    const QJsonObject cells = book["cells"].toObject();
    const QJsonObject formats = book["formats"].toObject();
    EXPECT_EQ(cells["A2"].toString(), "Őz & Társa; Bt");
    EXPECT_EQ(cells["A3"].toString(), "O'Brien <&> ÁRVÍZTŰRŐ");
    EXPECT_EQ(cells["A4"].toString(), "\"Peña\" ÉVA");  // the file is Unicode: nothing is lost
    EXPECT_EQ(cells["D2"].toString(), "mondta: \"csengess\", | kétszer");
    // The CRLF of the source value becomes a single LF in the cell.
    EXPECT_EQ(cells["D3"].toString(), "első sor\nmásodik\tsor");  // a cell breaks its lines with LF
    // Amounts are numbers, grouped as the grid groups them.
    EXPECT_EQ(cells["C2"].toDouble(), 1234567.0);
    // The grid mask "### ### ##0" is written as the spreadsheet grouping format "#,##0".
    EXPECT_EQ(formats["C2"].toString(), "#,##0");
    // A date is a date in the grid's form; one the spreadsheet cannot hold is the grid's text.
    EXPECT_EQ(cells["B2"].toString(), "2024-05-10T00:00:00");
    EXPECT_EQ(formats["B2"].toString(), "yyyy.mm.dd");
    // A date before 1900 falls outside the spreadsheet's date range, so it is stored as the grid's
    // date text.
    EXPECT_EQ(cells["B3"].toString(), "1848.03.15");

    // Columns as wide as their widest text, the long one held to a maximum.
    const QJsonObject widths = book["widths"].toObject();
    // Column A fits its longest value but stays below 30.
    EXPECT_GE(widths["A"].toDouble(), QStringLiteral("O'Brien <&> ÁRVÍZTŰRŐ").size());
    EXPECT_LT(widths["A"].toDouble(), 30);
    EXPECT_GE(widths["B"].toDouble(), QStringLiteral("2024.05.10").size());
    EXPECT_GE(widths["C"].toDouble(), QStringLiteral("1 234 567").size());
    // Column D's 99-character value is held to a width of about 60.
    EXPECT_NEAR(widths["D"].toDouble(), 60, 1);

    // Printed, every column stands on the page's width (as many pages tall as it takes)
    // under the headings, which stay in view when scrolled and repeat on every page.
    const QJsonObject paper = book["paper"].toObject();
    // A fitToHeight of 0 means no limit on pages down, so the columns fit one page across while
    // rows run on.
    EXPECT_TRUE(paper["fitToPage"].toBool());
    EXPECT_EQ(paper["wide"].toInt(), 1);
    EXPECT_EQ(paper["tall"].toInt(), 0);
    EXPECT_EQ(paper["freeze"].toString(), "A2");
    EXPECT_EQ(paper["titleRows"].toString(), "$1:$1");

    // The sheet's name: the title within the name rules, else the file's name.
    struct Case {
        QString title;
        QString sheet;
    };
    // Sheet names replace each of : / [ ] * ? with '_', drop enclosing apostrophes and are cut to
    // 31 characters. An empty title falls back to the file's base name.
    const Case names[] = {
        {"Futár elszámolás: 2024/05 [1]*?", "Futár elszámolás_ 2024_05 _1___"},
        {"'Kassza'", "Kassza"},
        {"Nagyon hosszú cím, amely nem fér egy lapnévbe", "Nagyon hosszú cím, amely nem fé"},
        {"", "rendelesek"},
    };
    for (const Case& c : names) {
        GridData data = HostileGrid();
        data.setTitle(c.title);
        // Only field 0 is written, since just the sheet name is checked.
        ASSERT_TRUE(WriteXlsx(data, {0}, file, &error)) << error.toStdString();
        EXPECT_EQ(Strings(RunPython(kReadXlsx, {file}).toObject()["sheets"]), QStringList{c.sheet}) << c.title.toStdString();
    }

    // A list window's grid hands over the window's title.
    QWidget window;
    window.setWindowTitle("Rendelés böngésző");
    // The view is a child of the window, and GridDataFromView takes the title from that window.
    QStandardItemModel model(1, 1);
    QTableView view(&window);
    view.setModel(&model);
    EXPECT_EQ(GridDataFromView(&view).title(), "Rendelés böngésző");
}

TEST_F(ExportTest, HtmlPageReadsBackWithAnHtmlParser)
{
    const GridData grid = HostileGrid();
    const QString file = path("rendelesek.htm");
    QString error;
    // The title carries markup and apostrophes, and the subtitle carries ñ, which Windows-1250
    // cannot hold.
    ASSERT_TRUE(WriteGridHtml(grid, file, "Rendelések <&> 'ÁRVÍZ'", "Peña", "", &error)) << error.toStdString();
    const QByteArray bytes = ReadBytes(file);
    // ñ is written as a character reference; since no '?' appears anywhere, no character was
    // replaced.
    EXPECT_TRUE(bytes.contains("Pe&#241;a")) << "outside the code page: a character reference";
    EXPECT_FALSE(bytes.contains('?'));

    const QJsonObject page = RunPython(kReadHtml, {file}).toObject();
    EXPECT_EQ(page["charset"].toString(), "windows-1250");
    EXPECT_TRUE(page["balanced"].toBool());
    EXPECT_TRUE(page["wrong"].toArray().isEmpty()) << QJsonDocument(page["wrong"].toArray()).toJson().toStdString();
    EXPECT_EQ(page["title"].toString(), "Rendelések <&> 'ÁRVÍZ'");
    const QJsonArray rows = page["rows"].toArray();
    // Heading plus three records; no totals row, because the totals field list is empty.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(Strings(rows[0]), (QStringList{"Ügyfél", "Dátum", "Ár", "Megjegyzés"}));
    EXPECT_EQ(Strings(rows[1]),
              (QStringList{"Őz & Társa; Bt", "2024.05.10", "1 234 567", "mondta: \"csengess\", | kétszer"}));
    // Unlike the worksheet, the page keeps the CRLF and shows amounts in the display mask, as "1
    // 234 567" above.
    EXPECT_EQ(Strings(rows[2]), (QStringList{"O'Brien <&> ÁRVÍZTŰRŐ", "1848.03.15", "450", "első sor\r\nmásodik\tsor"}));
    EXPECT_EQ(Strings(rows[3]), (QStringList{"\"Peña\" ÉVA", "2024.05.11", "0", kLong}));
}
