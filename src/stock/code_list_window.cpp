/*
 * A list window over one code table, either categories or units as CodeListNames names them, with
 * a single name column and a prefix search. New, edit and delete go through CodeEditDialog, and
 * only new and edit check for the administrator. After every change the rows are reopened and the
 * cursor is put back on the affected id. RunCodeList shows the window modally, or asks the active
 * dialog responder instead when it is in selection mode.
 */
#include "stock/code_list_window.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "stock/stock_common.h"
#include "stock/stock_window.h"

CodeListWindow::CodeListWindow(const CodeListNames& names, int position, bool selecting, QWidget* parent)
    : ListWindow(QString::fromLatin1(names.window), QStringLiteral("grdLista"), parent),
      m_names(names)
{
    setWindowTitle(QString::fromUtf8(names.title));
    // The commands are registered before addAcceptCommands so that its lookup of the "aSzerkeszt"
    // action can find it.
    addCommand("aUj", QStringLiteral("Új sor"), Qt::Key_Insert, [this] { newRow(); });
    addCommand("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, [this] { editRow(); });
    addCommand("aTorol", QStringLiteral("Sor törlése"), Qt::CTRL | Qt::Key_Delete, [this] { deleteRow(); });
    addCommand("aKeres", QStringLiteral("Kereső"), Qt::CTRL | Qt::Key_F, [this] { searchEdit()->setFocus(); });
    addAcceptCommands(selecting, action(QStringLiteral("aSzerkeszt")));
    PassCommandKeys(addSearch(QStringLiteral("edKeres")));
    addTitleLabel(QStringLiteral("lblCim"), QString::fromUtf8(names.title));
    const std::vector<ListColumn> columns{{names.list.nameField, names.column, 1.0}};
    useRows(columns, {CodeListSql(names.list), {}, {}, QString()});
    // The rows are always in name order and sortBy ignores requests, so column 0 is the only one
    // marked as sorted.
    HighlightSortColumn(grid(), 0);
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 40, 360);
    // The rows must be loaded before positionOn can search them for the requested id.
    reopen();
    positionOn(position);
}

int CodeListWindow::chosenId() const
{
    // Reads the table's id column of the current row, with -1 as FieldInt's fallback.
    return FieldInt(chosenValue(QString::fromLatin1(m_names.list.table)), -1);
}

bool CodeListWindow::positionOn(int id)
{
    return PositionOnId(*this, QString::fromLatin1(m_names.list.table), id);
}

void CodeListWindow::searchFor(const QString& text)
{
    PositionOnPrefix(*this, QString::fromLatin1(m_names.list.nameField), text);
}

void CodeListWindow::sortBy(int)
{
    // Always in name order.
}

void CodeListWindow::newRow()
{
    if (!CheckAdministrator(this))
        return;
    // An id of -1 makes okClicked insert rather than update, and the editor starts with an empty
    // name.
    CodeEditDialog editor(m_names, -1, QString(), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    // storedId now holds the id that InsertCode returned, so the reopened list lands on the new
    // row.
    positionOn(editor.storedId());
}

void CodeListWindow::editRow()
{
    // A current row below 0 means there is nothing to edit.
    if (currentRow() < 0 || !CheckAdministrator(this))
        return;
    const int id = chosenId();
    CodeEditDialog editor(m_names, id, FieldText(chosenValue(QString::fromLatin1(m_names.list.nameField))), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    // An update keeps the id, so the id saved before editing finds the row again after the reopen.
    positionOn(id);
}

void CodeListWindow::deleteRow()
{
    if (!ConfirmDeleteRow(*this))
        return;
    const int id = chosenId();
    Guarded(this, [&] { DeleteCode(m_names.list, id); });
    // The list is reopened once the guarded delete returns, so the grid shows the table's state
    // after the attempt.
    reopen();
}

CodeEditDialog::CodeEditDialog(const CodeListNames& names, int id, const QString& name, QWidget* parent)
    : MorzsaDialog(QString::fromLatin1(names.editor), Placement::Pos, EnterKey::NextField, parent),
      m_names(names),
      m_id(id)
{
    setWindowTitle(QString::fromUtf8(names.editorTitle));
    m_edit = new QLineEdit(name, this);
    m_edit->setObjectName(QStringLiteral("edNev"));
    m_edit->setMaxLength(names.list.maxLength);
    if (names.capitalize)
        CapitalizeFirst(m_edit);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(names.editorLabel), m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(createOkCancel());
    m_edit->setFocus();
}

void CodeEditDialog::okClicked()
{
    // If InsertCode throws, m_id stays below 0, so pressing OK again retries as an insert; accept
    // is reached only when the store succeeds.
    try {
        if (m_id < 0)
            m_id = InsertCode(m_names.list, m_edit->text());
        else
            UpdateCode(m_names.list, m_id, m_edit->text());
        accept();
    } catch (const SqlError& e) {
        ShowError(kCodeStoreFailed + QStringLiteral("\r\n") + e.message(), this);
    }
}

int RunCodeList(const CodeListNames& names, int position, bool selecting, QWidget* parent)
{
    // The responder is used only in selection mode; plain browsing opens the real window even
    // while a responder is active.
    if (DialogResponder::current() && selecting) {
        DialogAnswer answer;
        AskResponder({QString::fromLatin1(names.window), QString::fromUtf8(names.title), QString(), {}, position}, &answer);
        return answer.accepted ? FieldInt(answer.value, -1) : -1;
    }
    CodeListWindow window(names, position, selecting, parent);
    // A window opened without selection mode returns -1 even when it is accepted.
    if (window.exec() != QDialog::Accepted || !selecting)
        return -1;
    return window.chosenId();
}
