/*
 * Builds an HTML page from a GridData and writes it to disk. GridHtmlLines produces the page as a
 * list of lines: head, a table with a caption row, one row per record, an optional totals row,
 * then the row count and the time. Every title and data text passes through HtmlEscaped on the
 * way. GridHtmlBytes joins the lines and encodes them, and WriteGridHtml chains both with the
 * current clock time before handing the bytes to SaveExportFile.
 */
#include "exports/grid_html.h"

#include "exports/export_file.h"
#include "exports/grid_data.h"
#include "foundation/core/clock.h"
#include "foundation/core/codec.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/report/report_layout.h"

namespace {

const QString kFont = QStringLiteral("<font face=\"Verdana\" size=\"1\">");

// Right wins over center when both bits are set. Left, or no horizontal flag, gives an empty
// prefix, so the cell keeps the browser's default alignment.
QString AlignPrefix(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("<p align=\"right\">");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("<p align=\"center\">");
    return QString();
}

// The grey bold cell serves both the caption row and the totals row, so the two rows look alike.
QString HeadingCell(const QString& width, const QString& align, const QString& text)
{
    return QStringLiteral("    <td width=\"") + width + QStringLiteral("%\" bgcolor=\"#C0C0C0\">") + kFont +
           QStringLiteral("<strong>") + align + HtmlEscaped(text) + QStringLiteral("</strong></font></td>");
}

}  // namespace

QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Works per UTF-16 unit. Surrogate halves fall to the default branch and pass through
    // unchanged, because every replaced character lies in the basic plane.
    for (QChar c : text) {
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QStringList GridHtmlLines(const GridData& grid, const QString& title, const QString& subtitle, const QString& totals,
                          const QDateTime& now, const std::function<void(int rows)>& progress)
{
    // Escaped once and reused for both the <title> element and the visible heading.
    const QString t = HtmlEscaped(title);
    QStringList lines{QStringLiteral("<html>"),
                      QString(),
                      QStringLiteral("<head>"),
                      QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"),
                      QStringLiteral("<title>") + t + QStringLiteral("</title>"),
                      QStringLiteral("<meta name=\"GENERATOR\" content=\"Zsendely Bt. Grid2Html\">"),
                      QStringLiteral("</head>"),
                      QString(),
                      QStringLiteral("<body>"),
                      QStringLiteral("<p><strong><font face=\"Verdana\" size=\"2\">") + t +
                          QStringLiteral("</font></strong></p>"),
                      QStringLiteral("<p><strong>") + kFont + HtmlEscaped(subtitle) + QStringLiteral("</font></strong></p>"),
                      QStringLiteral("<div align=\"center\"><center>"),
                      QString(),
                      QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">")};

    // The columns bound to a field, in grid order, with their width share and alignment.
    struct Cell {
        int column;
        int field;
        QString width;
        QString align;
    };
    std::vector<Cell> cells;
    const double gridWidth = grid.gridWidth();
    // A column with a negative field index is left out of the caption row, every record row and
    // the totals row alike, so all rows have the same cells.
    for (int c = 0; c < int(grid.columns().size()); ++c) {
        if (grid.columnField(c) < 0)
            continue;
        const GridColumn& column = grid.columns()[size_t(c)];
        // The width is a percentage of the whole grid, rounded half to even: a 150 pixel column in
        // a 600 pixel grid gives "25". A zero grid width gives 0 for every column instead of
        // dividing by zero.
        const double share = gridWidth > 0 ? column.width * 100.0 / gridWidth : 0;
        cells.push_back({c, grid.columnField(c), QString::number(qint64(RoundHalfEven(share))), AlignPrefix(column.alignment)});
    }

    lines << QStringLiteral("  <tr>");
    for (const Cell& cell : cells)
        lines << HeadingCell(cell.width, cell.align, grid.columns()[size_t(cell.column)].title);
    lines << QStringLiteral("  </tr>");

    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        lines << QStringLiteral("  <tr>");
        for (const Cell& cell : cells)
            lines << QStringLiteral("    <td width=\"") + cell.width + QStringLiteral("%\">") + kFont + cell.align +
                         HtmlEscaped(grid.displayText(r, cell.column)) + QStringLiteral("</font></td>");
        lines << QStringLiteral("  </tr>");
        // Reported only after every tenth row, so a 25-row grid calls progress with 10 and 20; the
        // last partial batch is never reported here.
        if (progress && (r + 1) % 10 == 0)
            progress(r + 1);
    }

    if (!totals.trimmed().isEmpty()) {
        // Only the first 50 names are kept. Each is trimmed and compared case-insensitively with
        // the column's field name, so " Jegy" matches a field "jegy".
        QStringList summed = totals.split(QLatin1Char(';'));
        summed = summed.mid(0, 50);
        lines << QStringLiteral("  <tr>");
        for (const Cell& cell : cells) {
            const GridColumn& column = grid.columns()[size_t(cell.column)];
            bool listed = false;
            for (const QString& name : summed)
                listed = listed || name.trimmed().compare(column.field, Qt::CaseInsensitive) == 0;
            QString text;
            if (listed) {
                double sum = 0;
                // Sums the field's raw values, not the shown texts, then formats the sum with the
                // column's own format. A column not listed gets an empty grey cell, so the row
                // stays aligned with the captions.
                for (int r = 0; r < rows; ++r)
                    sum += FieldFloat(grid.value(r, cell.field));
                text = FieldDisplayText(sum, column.format);
            }
            lines << HeadingCell(cell.width, cell.align, text);
        }
        lines << QStringLiteral("  </tr>");
    }

    // The footer shows the record count and the `now` passed in, so for a fixed time the output is
    // the same on every call.
    lines << QStringLiteral("</table>") << QStringLiteral("</center></div>") << QString()
          << QStringLiteral("<p>") + kFont + QStringLiteral("Összesen ") + QString::number(rows) +
                 QStringLiteral(" sor.</font></p>")
          << QString()
          << QStringLiteral("<p>") + kFont + FormatDateTimeMask(QStringLiteral("yyyy.mm.dd hh:mm:ss"), now) +
                 QStringLiteral("</font></p>")
          << QString() << QStringLiteral("<p><font face=\"Courier New\" size=\"1\">Morzsa 1.0.0.1</font></p>") << QString()
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QByteArray GridHtmlBytes(const QStringList& lines)
{
    QString text;
    // Every line gets CRLF, the last one included.
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    // A character the code page cannot hold goes as its character reference, which every
    // browser shows, instead of "?".
    QByteArray bytes;
    // One byte per UTF-16 unit is only a starting size; the array grows when references make the
    // result longer.
    bytes.reserve(text.size());
    // Iterates code points through toUcs4, so a character outside the basic plane becomes one
    // reference and not two.
    for (char32_t ch : text.toUcs4()) {
        const int b = Win1250Byte(ch);
        if (b >= 0)
            bytes.append(char(b));
        else
            bytes.append("&#" + QByteArray::number(quint32(ch)) + ';');
    }
    return bytes;
}

bool WriteGridHtml(const GridData& grid, const QString& path, const QString& title, const QString& subtitle,
                   const QString& totals, QString* error, const std::function<void(int rows)>& progress)
{
    // The whole page is built in memory before anything is saved, so `progress` only tracks
    // building the lines, not writing the file.
    return SaveExportFile(path, GridHtmlBytes(GridHtmlLines(grid, title, subtitle, totals, Clock::Now(), progress)), error);
}
