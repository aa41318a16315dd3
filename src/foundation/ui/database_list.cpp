/*
 * Handles the start-up database choice and the database list window. ChooseDatabase asks the
 * installed responder before it shows any window. EditDatabaseList always opens its window
 * modally, on the active window when no parent is given.
 */
#include "foundation/ui/database_list.h"

#include <QApplication>
#include <QFileInfo>

#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/tfrm_adatbazis_valaszt.h"
#include "foundation/ui/tfrm_adatbazisok.h"

bool DatabaseFolderExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

int ChooseDatabase(const QStringList& names, const QStringList& entries, const QString& title, QWidget* parent)
{
    // With one entry, index 0 comes back without asking the responder or showing a window.
    if (entries.size() == 1)
        return 0;
    DialogAnswer answer;
    if (AskResponder({"choosedatabase", title, {}, names, 0}, &answer)) {
        if (!answer.accepted)
            return -1;
        // An accepted answer that carries no value picks the first entry.
        return answer.value.isValid() ? answer.value.toInt() : 0;
    }
    Tfrm_AdatbazisValaszt dialog(names, entries, title, parent ? parent : QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.chosenIndex() : -1;
}

void EditDatabaseList(QWidget* parent, const ArchiveFolderFn& archive)
{
    Tfrm_Adatbazisok window(parent ? parent : QApplication::activeWindow());
    window.setArchive(archive);
    window.exec();
}
