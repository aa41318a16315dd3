/*
 * Lists the pwd users in a ListWindow grid. openRows reads every user into m_users and builds a
 * matching memory source of the name and three rights as bools. Row i of the grid is therefore
 * m_users[i], which is why currentRow indexes m_users directly. A cell hook blanks the rights
 * columns' text and passes their bool through kGrantedRole to RightsDelegate, which paints a tick
 * or a cross. The commands open Tfrm_Felhasznalo or delete a user, and reload then reopens the
 * rows and reselects by name. fitColumns gives the three rights columns rightWidth and the name
 * the rest.
 */
#include "admin/tfrm_felhasznalok.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "admin/tfrm_felhasznalo.h"
#include "foundation/report/report_source.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

namespace {
// A custom role that carries a right's bool from the model to the delegate. Column 0 never answers
// it, so no icon is drawn on the name.
constexpr int kGrantedRole = Qt::UserRole + 1;
// The three right columns and the grid's frame take this much; the name gets the rest.
constexpr int kRightsWidth = 271;
// kRightsWidth includes this frame share, so the three columns split 271 - 40 = 231 pixels, which
// is 77 each.
constexpr int kFrameWidth = 40;

const std::vector<ListColumn>& UserColumns()
{
    // The first field of each entry must equal a column name in openRows's MemoryReportSource,
    // because the cell hook looks up model->value by that name.
    static const std::vector<ListColumn> columns = {
        {"felhasznalo", "felhasználó", 1},
        {"sa", "rendszergazda", 0.1},
        {"nyomtathat", "nyomtathat", 0.1},
        {"torzsadat", "törzsadat szerk.", 0.1},
    };
    return columns;
}

// The right columns show one picture for a granted right and another for a missing one,
// 32 pixels from the cell's left edge.
class RightsDelegate : public SortColumnDelegate {
public:
    using SortColumnDelegate::SortColumnDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        SortColumnDelegate::paint(painter, option, index);
        const QVariant granted = index.data(kGrantedRole);
        if (!granted.isValid())
            return;
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QIcon icon =
            style->standardIcon(granted.toBool() ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
        // The icon is at most 16 pixels and shrinks with short rows. For example, a 14 pixel row
        // gives 12, drawn at top + (14 - 12) / 2 = top + 1.
        const int size = qMin(16, option.rect.height() - 2);
        const QRect target(option.rect.left() + 32, option.rect.top() + (option.rect.height() - size) / 2, size, size);
        icon.paint(painter, target);
    }
};
}  // namespace

Tfrm_Felhasznalok::Tfrm_Felhasznalok(QWidget* parent)
    : ListWindow(QStringLiteral("frm_Felhasznalok"), QStringLiteral("grdFelhasznalok"), parent)
{
    setWindowTitle(QStringLiteral("Felhasználók adatai"));
    addCommand("aUj", QStringLiteral("Új Felhasználó"), QKeySequence(Qt::Key_Insert), [this] { newUser(); });
    QAction* edit = addCommand("aSzerkeszt", QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2), [this] { editUser(); });
    addCommand("aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { deleteUser(); });
    addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    setEnterCommand(edit);
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Felhasználók"));

    ListRowsModel* model = useRows(UserColumns());
    // The rights are pictures; the name stands on the button colour.
    model->setCellHook([model](int row, int column, int role) -> QVariant {
        if (column == 0)
            return role == Qt::BackgroundRole ? QVariant(QApplication::palette().brush(QPalette::Button)) : QVariant();
        if (role == kGrantedRole)
            return model->value(row, UserColumns()[size_t(column)].fieldName());
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    });
    auto* delegate = new RightsDelegate(grid());
    delegate->setSortColumn(0);
    delegate->setDarkenSelection(true);
    grid()->setItemDelegate(delegate);
    // The initial width is room for 20 average name characters plus the rights columns and frame,
    // plus 20 pixels.
    resize(AverageCharWidth(font()) * 20 + rightsWidth() + 20, 320);
    // An empty name matches no user, so the selection is left where reopen puts it.
    reload(QString());
}

void Tfrm_Felhasznalok::openRows()
{
    m_users = ReadUsers();
    auto rows = std::make_shared<MemoryReportSource>(QStringList{QStringLiteral("felhasznalo"), QStringLiteral("sa"),
                                                                 QStringLiteral("nyomtathat"), QStringLiteral("torzsadat")});
    for (const PwdUser& u : m_users)
        rows->addRow({u.felhasznalo, u.sa, u.nyomtathat == QLatin1String("I"), u.torzsadat == QLatin1String("I")});
    this->rows()->setRows(std::move(rows));
}

void Tfrm_Felhasznalok::reload(const QString& current)
{
    reopen();
    // The loop does not stop at a match, so with duplicate names the last one would stay selected.
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i].felhasznalo == current)
            setCurrentRow(int(i));
}

void Tfrm_Felhasznalok::newUser()
{
    PwdUser user;  // sa false, nyomtathat and torzsadat "N", forgvisszanez empty
    Tfrm_Felhasznalo editor(QString(), user, this);
    if (editor.exec() == QDialog::Accepted)
        reload(editor.savedName());
}

void Tfrm_Felhasznalok::editUser()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The user is copied before exec because a reload would replace m_users.
    const PwdUser user = m_users[size_t(row)];
    Tfrm_Felhasznalo editor(user.felhasznalo, user, this);
    if (editor.exec() == QDialog::Accepted)
        reload(editor.savedName());
}

void Tfrm_Felhasznalok::deleteUser()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    const QString name = m_users[size_t(row)].felhasznalo;
    // reload runs whatever Guarded returns, so a failed delete still refreshes the list.
    Guarded(this, [&] { DeleteUser(name); });
    // The row after the deleted one is selected next, or the one before it when the last row was
    // deleted. With 3 users, deleting row 2 gives next = 1. Deleting the only user gives -1 and
    // reloads with an empty name. The name is read from m_users before reload refreshes it.
    const int next = row + 1 < int(m_users.size()) ? row + 1 : row - 1;
    reload(next >= 0 ? m_users[size_t(next)].felhasznalo : QString());
}

// Adds the frame to the three column widths. When every title fits, this is 40 + 3 × 77 = 271.
int Tfrm_Felhasznalok::rightsWidth() const
{
    int width = kFrameWidth;
    for (int c = 1; c < 4; ++c)
        width += rightWidth(c);
    return width;
}

int Tfrm_Felhasznalok::rightWidth(int column) const
{
    QFont titleFont = grid()->horizontalHeader()->font();
    titleFont.setBold(true);  // some styles draw the titles bold
    // The title is measured in bold with 16 pixels of padding. It widens the column only when it
    // is longer than the 77 pixel share.
    const int title = QFontMetrics(titleFont).horizontalAdvance(UserColumns()[size_t(column)].titleText()) + 16;
    return qMax((kRightsWidth - kFrameWidth) / 3, title);
}

void Tfrm_Felhasznalok::fitColumns()
{
    for (int c = 1; c < 4; ++c)
        grid()->setColumnWidth(c, rightWidth(c));
    // The name takes what the grid leaves after the rights columns and the frame, but never less
    // than 40 pixels.
    grid()->setColumnWidth(0, qMax(40, grid()->width() - rightsWidth()));
}

void ShowUsers(QWidget* parent)
{
    // Runs the window modally on the stack; it closes through "Bezár" (Escape), which rejects.
    Tfrm_Felhasznalok window(parent ? parent : QApplication::activeWindow());
    window.exec();
}
