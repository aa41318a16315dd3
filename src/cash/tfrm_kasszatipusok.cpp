/*
 * Lists cash types in a grid, either to manage them or, in picking mode, to choose one. The
 * constructor registers the commands, builds the model and loads the rows through reopenAt, which
 * calls reopen (reaching openRows) and then selects the row with the start number. New, edit and
 * delete go on only when Beall.sa is set. After an accepted editor, the list is reloaded and
 * placed on the saved type. ShowCashTypes runs the window modally and, only in picking mode and on
 * acceptance, returns the current row's type number.
 */
#include "cash/tfrm_kasszatipusok.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTableView>

#include "cash/cash_book.h"
#include "cash/tfrm_kasszatip.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

namespace {
const std::vector<ListColumn>& TypeColumns()
{
    static const std::vector<ListColumn> columns = {
        {"kasszatip_nev", "kasszatípus", 1.0},
        {"bevet", "bevét", 0.0001},
    };
    return columns;
}

bool AdministratorOrSay(QWidget* owner)
{
    // Only a set Beall.sa lets the operation go on; otherwise the message is shown and false
    // returned.
    if (Beall.sa)
        return true;
    ShowError(QStringLiteral("Nincs jogosultság a művelethez."), owner);
    return false;
}
}  // namespace

Tfrm_KasszaTipusok::Tfrm_KasszaTipusok(int start, bool picking, const QString& bevet, QWidget* parent)
    : ListWindow(QStringLiteral("frm_KasszaTipusok"), QStringLiteral("grdKasszaTip"), parent),
      m_picking(picking),
      m_bevet(bevet)
{
    setWindowTitle(QStringLiteral("Kassza típusok"));
    addCommand("aUj", QStringLiteral("Új sor"), Qt::Key_Insert, [this] { newType(); });
    QAction* edit = addCommand("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, [this] { editType(); });
    addCommand("aTorol", QStringLiteral("Sor törlése"), Qt::CTRL | Qt::Key_Delete, [this] { deleteType(); });
    addCommand("aKeres", QStringLiteral("Kereső"), Qt::CTRL | Qt::Key_F, [this] { searchEdit()->setFocus(); });
    // In picking mode Enter runs "Elfogad" (choose), otherwise it opens the editor of the current
    // row.
    if (m_picking) {
        QAction* accept = addCommand("aElfogad", QStringLiteral("Elfogad"), QKeySequence(), [this] { choose(); });
        setEnterCommand(accept);
    } else {
        setEnterCommand(edit);
    }
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    addTitlePicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Kassza típusok  "));
    addSearch(QStringLiteral("edKeres"));
    ListRowsModel* model = useRows(TypeColumns());
    const QIcon yes = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon no = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // The second column shows an icon instead of the flag text: empty display text, a tick for "I"
    // and a cross for any other value. Every other column and role gets an empty QVariant.
    model->setCellHook([model, yes, no](int row, int column, int role) -> QVariant {
        if (column != 1)
            return {};
        if (role == Qt::DisplayRole)
            return QString();
        if (role == Qt::DecorationRole)
            return FieldText(model->value(row, QStringLiteral("bevet"))) == QLatin1String("I") ? yes : no;
        return {};
    });
    HighlightSortColumn(grid(), 0);
    setWidthReserve(117);
    resize(AverageCharWidth(font()) * 44, 340);
    reopenAt(start);
}

void Tfrm_KasszaTipusok::openRows()
{
    // An empty m_bevet lists every type; otherwise only types whose bevet equals it, passed as the
    // :pbevet parameter.
    if (m_bevet.isEmpty()) {
        rows()->open(QStringLiteral("SELECT kasszatip,kasszatip_nev,bevet FROM kasszatip ORDER BY kasszatip_nev;"));
    } else {
        rows()->open(QStringLiteral("SELECT kasszatip,kasszatip_nev,bevet FROM kasszatip WHERE bevet = :pbevet "
                                    "ORDER BY kasszatip_nev;"),
                     {{QStringLiteral("pbevet"), m_bevet}});
    }
}

void Tfrm_KasszaTipusok::reopenAt(int kasszatip)
{
    reopen();
    // The number is searched row by row. When no row has it (for example -1), the selection is
    // left as reopen left it.
    for (int row = 0; row < rows()->rowCount(); ++row)
        if (FieldInt(rows()->value(row, QStringLiteral("kasszatip")), -1) == kasszatip) {
            setCurrentRow(row);
            break;
        }
}

void Tfrm_KasszaTipusok::fitColumns()
{
    ListWindow::fitColumns();
    grid()->setColumnWidth(1, 60);  // the picture's column
}

void Tfrm_KasszaTipusok::searchFor(const QString& text)
{
    // Moves to the first name that begins with the text; the list stays whole.
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    // Both sides are lower-cased with the Hungarian locale, so the match ignores case. An empty
    // text matches the first row.
    const QString wanted = hungarian.toLower(text);
    for (int row = 0; row < rows()->rowCount(); ++row)
        if (hungarian.toLower(FieldText(rows()->value(row, QStringLiteral("kasszatip_nev")))).startsWith(wanted)) {
            setCurrentRow(row);
            return;
        }
}

bool Tfrm_KasszaTipusok::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the search box only moves focus to the grid and is consumed, so it does not trigger
    // the window's Enter command while typing.
    if (watched == searchEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            grid()->setFocus();
            return true;
        }
    }
    return ListWindow::eventFilter(watched, event);
}

int Tfrm_KasszaTipusok::currentType() const
{
    // A missing or non-numeric value gives -1.
    return FieldInt(chosenValue(QStringLiteral("kasszatip")), -1);
}

void Tfrm_KasszaTipusok::newType()
{
    if (!AdministratorOrSay(this))
        return;
    CashType type;
    // A new type starts as an expense type ("N"), so the income box opens unchecked.
    type.bevet = QStringLiteral("N");
    Tfrm_KasszaTip editor(type, this);
    if (editor.exec() == QDialog::Accepted)
        reopenAt(editor.savedType());
}

void Tfrm_KasszaTipusok::editType()
{
    if (!AdministratorOrSay(this) || currentRow() < 0)
        return;
    std::optional<CashType> type;
    // The editor opens only when the read did not fail and a type with that number was found.
    if (!Guarded(this, [&] { type = ReadCashType(currentType()); }) || !type)
        return;
    Tfrm_KasszaTip editor(*type, this);
    if (editor.exec() == QDialog::Accepted)
        reopenAt(editor.savedType());
}

void Tfrm_KasszaTipusok::deleteType()
{
    if (!AdministratorOrSay(this) || currentRow() < 0)
        return;
    if (!AskYesNo(CashText::AskDelete, CashText::Confirm, this))
        return;
    // The index is kept across reopen so the selection stays at the same position. qMin clamps it
    // when the last row went: with 5 rows and row 4 deleted, 4 rows remain and row min(4,3)=3 is
    // selected. An emptied list gives -1. The list is reloaded even when the delete failed.
    const int row = currentRow();
    Guarded(this, [&] { DeleteCashType(currentType()); });
    reopen();
    setCurrentRow(qMin(row, rows()->rowCount() - 1));
}

int ShowCashTypes(int start, bool picking, const QString& bevet, QWidget* parent)
{
    // Without a parent, the currently active window owns the dialog.
    Tfrm_KasszaTipusok window(start, picking, bevet, parent ? parent : QApplication::activeWindow());
    if (window.exec() != QDialog::Accepted || !picking)
        return -1;
    return window.currentType();
}
