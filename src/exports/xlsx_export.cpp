#include "exports/xlsx_export.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "exports/export_file.h"
#include "exports/grid_data.h"

namespace {

lxw_datetime ToLxw(const QDate& date, const QTime& time)
{
    lxw_datetime dt{};
    if (date.isValid()) {
        dt.year = date.year();
        dt.month = date.month();
        dt.day = date.day();
    }
    if (time.isValid()) {
        dt.hour = time.hour();
        dt.min = time.minute();
        dt.sec = time.second() + time.msec() / 1000.0;
    }
    return dt;
}

bool InExcelRange(const QDate& date)
{
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

// The sheet's name: the export's title, else the file's name, without the characters a
// sheet name may not hold and within its 31 characters.
QString SheetName(lxw_workbook* workbook, const GridData& data, const QString& path)
{
    QString name = data.title().trimmed();
    if (name.isEmpty())
        name = QFileInfo(path).completeBaseName();
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    name = name.left(31);
    while (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name = name.startsWith(QLatin1Char('\'')) ? name.mid(1) : name.chopped(1);
    name = name.trimmed();
    if (name.isEmpty() || workbook_validate_sheet_name(workbook, name.toUtf8().constData()) != LXW_NO_ERROR)
        name = QStringLiteral("Munka1");
    return name;
}

// How the grid shows a value, as a spreadsheet format: the column's mask or the grid's
// default form of dates and times. A grouped amount ("### ### ##0") takes the
// spreadsheet's grouping, which a Hungarian spreadsheet shows with spaces. Empty: none.
QString SheetFormat(int type, const QString& mask)
{
    if (IsNumberType(type)) {
        if (!mask.contains(QLatin1Char('#')) && !mask.contains(QLatin1Char('0')))
            return QString();
        const qsizetype point = mask.indexOf(QLatin1Char('.'));
        QString whole = point < 0 ? mask : mask.left(point);
        const QString decimals = point < 0 ? QString() : mask.mid(point + 1);
        const bool grouped = whole.trimmed().contains(QLatin1Char(' ')) || whole.contains(QLatin1Char(','));
        whole = grouped ? QStringLiteral("#,##0") : whole.remove(QLatin1Char(' '));
        return decimals.isEmpty() ? whole : whole + QLatin1Char('.') + decimals;
    }
    QString format = mask;
    if (format.isEmpty()) {
        switch (type) {
        case QMetaType::QDate:
            return QStringLiteral("yyyy. mm. dd.");
        case QMetaType::QTime:
            return QStringLiteral("h:mm:ss");
        case QMetaType::QDateTime:
            return QStringLiteral("yyyy. mm. dd. h:mm:ss");
        default:
            return QString();
        }
    }
    // The grid's masks write minutes as "nn".
    return format.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
}

// The width a column needs for its heading (bold 13 point) and its shown texts, in
// characters of the sheet's standard type, within a sensible maximum.
double ColumnWidth(const GridData& data, int field)
{
    double widest = data.fieldLabel(field).size() * 1.3;
    for (int r = 0; r < data.rowCount(); ++r)
        for (const QString& line : data.shownText(r, field).split(QLatin1Char('\n')))
            widest = qMax(widest, double(line.size()));
    return qBound(8.0, widest + 2, 60.0);
}

}  // namespace

bool WriteXlsx(const GridData& data, const std::vector<int>& fields, const QString& path, QString* error,
               const std::function<void(int rows)>& progress)
{
    // The workbook is built beside, then copied into place the way every export is saved.
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error)
            *error = work.errorString();
        return false;
    }
    const QString builtPath = work.filePath(QStringLiteral("export.xlsx"));
    const QByteArray built = QFile::encodeName(builtPath);
    lxw_workbook* workbook = workbook_new(built.constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("A munkafüzet nem hozható létre.");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, SheetName(workbook, data, path).toUtf8().constData());

    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_font_name(heading, "Arial");
    format_set_font_size(heading, 13);
    // One format per display format, made when first needed.
    QHash<QString, lxw_format*> formats;
    const auto formatFor = [&](int type, int field) -> lxw_format* {
        const QString code = SheetFormat(type, data.fieldFormat(field));
        if (code.isEmpty())
            return nullptr;
        lxw_format*& format = formats[code];
        if (!format) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, code.toUtf8().constData());
        }
        return format;
    };

    lxw_error failed = LXW_NO_ERROR;
    auto keep = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR && e != LXW_NO_ERROR)
            failed = e;
    };
    if (!sheet)
        keep(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);

    for (size_t c = 0; c < fields.size() && failed == LXW_NO_ERROR; ++c) {
        const QString label = data.fieldLabel(fields[c]);
        keep(worksheet_write_string(sheet, 0, lxw_col_t(c), label.toUtf8().constData(), heading));
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), ColumnWidth(data, fields[c]), nullptr));
    }

    // Printed or turned into PDF, the columns fit the page's width and the headings
    // repeat; on screen they stay in view while scrolling.
    if (failed == LXW_NO_ERROR) {
        worksheet_freeze_panes(sheet, 1, 0);
        keep(worksheet_repeat_rows(sheet, 0, 0));
        worksheet_fit_to_pages(sheet, 1, 0);
    }

    const int rows = data.rowCount();
    for (int r = 0; r < rows && failed == LXW_NO_ERROR; ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (size_t c = 0; c < fields.size(); ++c) {
            const int f = fields[c];
            const lxw_col_t col = lxw_col_t(c);
            const QVariant v = data.value(r, f);
            if (!v.isValid() || v.isNull())
                continue;
            if (data.fieldKind(f) == GridFieldKind::Binary || v.typeId() == QMetaType::QByteArray) {
                keep(worksheet_write_string(sheet, row, col, "BLOB", nullptr));
                continue;
            }
            // A date the spreadsheet cannot hold (before 1900) is written as the grid shows it.
            const auto shown = [&] {
                keep(worksheet_write_string(sheet, row, col, data.shownText(r, f).toUtf8().constData(), nullptr));
            };
            if (IsNumberType(v.typeId())) {
                keep(worksheet_write_number(sheet, row, col, v.toDouble(), formatFor(v.typeId(), f)));
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                keep(worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr));
                break;
            case QMetaType::QDate:
                if (InExcelRange(v.toDate())) {
                    lxw_datetime dt = ToLxw(v.toDate(), QTime());
                    keep(worksheet_write_datetime(sheet, row, col, &dt, formatFor(QMetaType::QDate, f)));
                } else {
                    shown();
                }
                break;
            case QMetaType::QTime: {
                lxw_datetime dt = ToLxw(QDate(), v.toTime());
                keep(worksheet_write_datetime(sheet, row, col, &dt, formatFor(QMetaType::QTime, f)));
                break;
            }
            case QMetaType::QDateTime:
                if (InExcelRange(v.toDateTime().date())) {
                    lxw_datetime dt = ToLxw(v.toDateTime().date(), v.toDateTime().time());
                    keep(worksheet_write_datetime(sheet, row, col, &dt, formatFor(QMetaType::QDateTime, f)));
                } else {
                    shown();
                }
                break;
            default: {
                // A cell breaks its lines with LF alone; a CR would stay in the cell as "_x000D_".
                QString text = data.plainText(r, f);
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                keep(worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr));
            }
            }
        }
        if (progress)
            progress(r + 1);
    }

    const lxw_error closed = workbook_close(workbook);  // also frees the workbook
    keep(closed);
    if (failed != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(failed));
        return false;
    }
    QFile file(builtPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return SaveExportFile(path, file.readAll(), error);
}
