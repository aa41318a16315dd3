// The order browser's "Excelbe..." as a spreadsheet program reads the file: the sheet
// named after the window, the columns wide enough for what they hold, the amounts grouped
// and the dates in the grid's form.
#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "lifecycle_fixture.h"
#include "orders/tfrm_rendelbong.h"
#include "support/find_child.h"
#include "support/modal_script.h"
#include "support/outside_readers.h"

// The test seeds one order, exports it through the window's action with the file dialog scripted,
// then has Python read the workbook back with openpyxl and compares the sheet title, the cells,
// the number formats of the data row and the column widths.
TEST_F(LifecycleTest, OrderBrowserWorksheetReadsBackAsTheGridShowsIt)
{
    exec("DELETE FROM rendeles_sor;");
    exec("DELETE FROM rendeles;");
    // The name mixes accented capitals, an ampersand, double quotes and a semicolon, and each must
    // come back unchanged in its cell.
    exec(QStringLiteral("UPDATE ugyfel SET ugyfel_nev='Őz & \"Társa\"; Bt' WHERE ugyfel=1;"));
    // One line of 500 at 2490 gives 500 × 2490 = 1245000, the amount checked in the Ár column.
    addOrder(1, {{"201", 500, 2490}}, Seed::HandedOver, "F01", 4);

    Tfrm_RendelBong window;
    // The range starts a day back, which covers the date the Dátum check expects.
    ASSERT_TRUE(window.open(kToday.addDays(-1), kToday));
    window.show();
    QTemporaryDir folder;
    const QString file = folder.filePath("rendelesek.xlsx");
    ModalScript windows;
    windows.on("frm_Hatarolt", [&](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edtFilenev")->setText(file);
        Child<QPushButton>(dialog, "btnExport")->click();
    });
    window.action("aExcelbe")->trigger();
    // Exactly one run of the scripted dialog shows that the export asked for the file once.
    ASSERT_EQ(windows.ran(), 1);

    // Dates become ISO text so that JSON can carry them, formats come from row 2 (the only data
    // row), and widths are keyed by column letter.
    const QJsonObject book = RunPython(R"(
import datetime, json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
rows = [[c.value.isoformat() if isinstance(c.value, datetime.date) else c.value for c in r] for r in sheet.iter_rows()]
formats = [c.number_format for c in next(sheet.iter_rows(min_row=2, max_row=2))]
widths = {k: d.width for k, d in sheet.column_dimensions.items()}
print(json.dumps({'title': sheet.title, 'rows': rows, 'formats': formats, 'widths': widths}))
)",
                                       {file})
                                 .toObject();
    EXPECT_EQ(book["title"].toString(), "Rendelés böngésző");
    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    const QJsonArray heading = rows[0].toArray();
    const QJsonArray row = rows[1].toArray();
    const QJsonArray formats = book["formats"].toArray();
    const QJsonObject widths = book["widths"].toObject();
    // Columns are found by their heading text, so the checks do not depend on column order.
    QMap<QString, int> column;
    for (int c = 0; c < heading.size(); ++c)
        column[heading[c].toString()] = c;
    ASSERT_TRUE(column.contains("Ügyfél") && column.contains("Ár") && column.contains("Dátum"));
    EXPECT_EQ(row[column["Ügyfél"]].toString(), "Őz & \"Társa\"; Bt");
    EXPECT_EQ(row[column["Ár"]].toDouble(), 1245000.0);
    EXPECT_EQ(formats[column["Ár"]].toString(), "#,##0");
    // openpyxl reads a date cell as a datetime, so the expected value is midnight of that day in
    // ISO form.
    EXPECT_EQ(row[column["Dátum"]].toString(), kToday.addDays(-1).startOfDay().toString(Qt::ISODate));
    EXPECT_EQ(formats[column["Dátum"]].toString(), "yyyy.mm.dd");
    // Nothing cut off: every column at least as wide as its longest text.
    for (int c = 0; c < heading.size(); ++c) {
        const QString letter(QChar('A' + c));
        // Texts as they stand, dates and amounts as shown ("2024.03.14", "1 245 000").
        const int cell = c == column["Dátum"] || !row[c].isString() ? 10 : int(row[c].toString().size());
        // The width must cover the heading or the cell, whichever is longer; the letter names any
        // failing column.
        EXPECT_GE(widths[letter].toDouble(), qMax<int>(heading[c].toString().size(), cell)) << letter.toStdString();
    }
}
