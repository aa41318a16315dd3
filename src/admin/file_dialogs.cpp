/*
 * Serves both file dialogs through one helper that first offers the question to the installed
 * responder and only builds a QFileDialog when no responder answers. Save accepts any name; open
 * requires an existing file.
 */
#include "admin/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

#include "foundation/ui/dialog_responder.h"

namespace {
QString Ask(QFileDialog::AcceptMode mode, const QString& title, const QString& filter, const QString& suffix,
            const QString& start, QWidget* parent)
{
    DialogAnswer answer;
    // An answered but rejected question gives an empty result, the same as cancelling the real
    // dialog.
    if (AskResponder({QStringLiteral("file"), title, start, {filter}, start}, &answer))
        return answer.accepted ? answer.value.toString() : QString();
    // Without a parent, the active window is used so the dialog still opens over the program.
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    // A start that is a folder opens there with no name filled in. A file path opens its folder
    // with the name preselected. An empty start keeps the dialog's own folder.
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else if (!start.isEmpty()) {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QString AskSaveFile(const QString& title, const QString& filter, const QString& suffix, const QString& start, QWidget* parent)
{
    return Ask(QFileDialog::AcceptSave, title, filter, suffix, start, parent);
}

QString AskOpenFile(const QString& title, const QString& filter, const QString& suffix, const QString& startFolder,
                    QWidget* parent)
{
    return Ask(QFileDialog::AcceptOpen, title, filter, suffix, startFolder, parent);
}
