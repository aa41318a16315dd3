/*
 * Asks for an export's target file, first through an installed responder and otherwise through a
 * modal Qt save dialog. The dialog keeps its default suffix in step with the chosen filter,
 * falling back to `defaultSuffix` when the filter names no extension.
 */
#include "exports/save_file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/ui/dialog_responder.h"

namespace {

// "CSV állományok (*.csv)" -> "csv"; "Minden állomány (*)" -> empty.
QString FilterSuffix(const QString& filter)
{
    // Captures only the word after the first "(*.", so "(*.htm *.html)" yields "htm".
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

QString AskSaveFileName(const QString& start, const QStringList& filters, const QString& defaultSuffix, QWidget* parent)
{
    DialogAnswer answer;
    // When the responder answers, no dialog is shown. A refused answer returns empty, the same as
    // a cancel.
    if (AskResponder({QStringLiteral("file"), QString(), start, filters, start}, &answer))
        return answer.accepted ? answer.value.toString() : QString();

    QFileDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!start.isEmpty() && QFileInfo(start).isDir())
        dialog.setDirectory(start);  // a folder to start in, no name proposed
    else if (!start.isEmpty())
        dialog.selectFile(start);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultSuffix](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? defaultSuffix : suffix);
    });
    // An accepted dialog with no selection also counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
