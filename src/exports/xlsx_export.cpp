#include "exports/xlsx_export.h"

#include <QDateTime>
#include <QFile>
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
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);

    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_font_name(heading, "Arial");
    format_set_font_size(heading, 13);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy.mm.dd");
    lxw_format* timeFormat = workbook_add_format(workbook);
    format_set_num_format(timeFormat, "hh:mm:ss");
    lxw_format* stampFormat = workbook_add_format(workbook);
    format_set_num_format(stampFormat, "yyyy.mm.dd hh:mm:ss");

    lxw_error failed = LXW_NO_ERROR;
    auto keep = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR && e != LXW_NO_ERROR)
            failed = e;
    };

    for (size_t c = 0; c < fields.size(); ++c) {
        const QString label = data.fieldLabel(fields[c]);
        keep(worksheet_write_string(sheet, 0, lxw_col_t(c), label.toUtf8().constData(), heading));
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(10, int(label.size()) + 4), nullptr));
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
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
                keep(worksheet_write_number(sheet, row, col, v.toDouble(), nullptr));
                break;
            case QMetaType::Bool:
                keep(worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr));
                break;
            case QMetaType::QDate:
                if (InExcelRange(v.toDate())) {
                    lxw_datetime dt = ToLxw(v.toDate(), QTime());
                    keep(worksheet_write_datetime(sheet, row, col, &dt, dateFormat));
                }
                break;
            case QMetaType::QTime: {
                lxw_datetime dt = ToLxw(QDate(), v.toTime());
                keep(worksheet_write_datetime(sheet, row, col, &dt, timeFormat));
                break;
            }
            case QMetaType::QDateTime:
                if (InExcelRange(v.toDateTime().date())) {
                    lxw_datetime dt = ToLxw(v.toDateTime().date(), v.toDateTime().time());
                    keep(worksheet_write_datetime(sheet, row, col, &dt, stampFormat));
                }
                break;
            default:
                keep(worksheet_write_string(sheet, row, col, data.plainText(r, f).toUtf8().constData(), nullptr));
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
