#include "admin/tfrm_felhasznalok.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/ui/guarded.h"
#include "admin/tfrm_felhasznalo.h"
#include "foundation/core/helpers.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

namespace {
constexpr int kGrantedRole = Qt::UserRole + 1;
// The three right columns and the grid's frame take this much; the name gets the rest.
constexpr int kRightsWidth = 271;
constexpr int kFrameWidth = 40;
}  // namespace

class UsersModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setUsers(std::vector<PwdUser> users)
    {
        beginResetModel();
        m_users = std::move(users);
        endResetModel();
    }
    const PwdUser& user(int row) const { return m_users[size_t(row)]; }
    int rowOf(const QString& name) const
    {
        for (size_t i = 0; i < m_users.size(); ++i)
            if (m_users[i].felhasznalo == name)
                return int(i);
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_users.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"felhasználó", "rendszergazda", "nyomtathat", "törzsadat szerk."};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(titles[section]);
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const PwdUser& u = m_users[size_t(index.row())];
        if (index.column() == 0) {
            if (role == Qt::DisplayRole)
                return u.felhasznalo;
            if (role == Qt::BackgroundRole)
                return QApplication::palette().brush(QPalette::Button);
            return {};
        }
        if (role == kGrantedRole) {
            switch (index.column()) {
            case 1:
                return u.sa;
            case 2:
                return u.nyomtathat == QLatin1String("I");
            case 3:
                return u.torzsadat == QLatin1String("I");
            }
        }
        return {};
    }

private:
    std::vector<PwdUser> m_users;
};

namespace {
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
        const int size = qMin(16, option.rect.height() - 2);
        const QRect target(option.rect.left() + 32, option.rect.top() + (option.rect.height() - size) / 2, size, size);
        icon.paint(painter, target);
    }
};
}  // namespace

Tfrm_Felhasznalok::Tfrm_Felhasznalok(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Felhasznalok"), Placement::Bounds, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Felhasználók adatai"));
    // A list window: Enter belongs to the grid.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    QAction* aUj = makeAction("aUj", QStringLiteral("Új Felhasználó"), QKeySequence(Qt::Key_Insert));
    QAction* aSzerkeszt = makeAction("aSzerkeszt", QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2));
    QAction* aTorol = makeAction("aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction* aBezar = makeAction("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    connect(aUj, &QAction::triggered, this, &Tfrm_Felhasznalok::newUser);
    connect(aSzerkeszt, &QAction::triggered, this, &Tfrm_Felhasznalok::editUser);
    connect(aTorol, &QAction::triggered, this, &Tfrm_Felhasznalok::deleteUser);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbParancsok"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {aUj, aSzerkeszt, aTorol, aBezar})
        toolBar->addAction(a);

    auto* title = new QLabel(QStringLiteral("Felhasználók"), this);
    title->setObjectName(QStringLiteral("pnlCim"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_model = new UsersModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdFelhasznalok"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    auto* delegate = new RightsDelegate(m_grid);
    delegate->setSortColumn(0);
    delegate->setDarkenSelection(true);
    m_grid->setItemDelegate(delegate);
    // A right column is as wide as the design gave it, or as its title where that is wider.
    QFont titleFont = m_grid->horizontalHeader()->font();
    titleFont.setBold(true);  // some styles draw the titles bold
    const QFontMetrics titleMetrics(titleFont);
    for (int c = 1; c < 4; ++c) {
        const int title =
            titleMetrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        m_grid->setColumnWidth(c, qMax((kRightsWidth - kFrameWidth) / 3, title));
    }
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfrm_Felhasznalok::editUser);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("lblPozicio"));
    statusBar->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);
    resize(AverageCharWidth(font()) * 20 + rightsWidth() + 20, 320);

    reload(QString());
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });
    m_grid->setFocus();
}

QAction* Tfrm_Felhasznalok::makeAction(const char* name, const QString& caption, const QKeySequence& key)
{
    return AddWindowAction(this, QString::fromLatin1(name), caption, key);
}

void Tfrm_Felhasznalok::reload(const QString& current)
{
    std::vector<PwdUser> users;
    Guarded(this, [&] { users = ReadUsers(); });
    m_model->setUsers(std::move(users));
    const int row = m_model->rowOf(current);
    setCurrentRow(row >= 0 ? row : 0);
    updateStatus();
}

int Tfrm_Felhasznalok::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Tfrm_Felhasznalok::setCurrentRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(row, 0));
    updateStatus();
}

QString Tfrm_Felhasznalok::statusText() const
{
    return m_status->text();
}

void Tfrm_Felhasznalok::updateStatus()
{
    m_status->setText(RecordPosText(m_model->rowCount(), currentRow() + 1));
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
    const PwdUser user = m_model->user(row);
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
    const QString name = m_model->user(row).felhasznalo;
    Guarded(this, [&] { DeleteUser(name); });
    const QString next = row + 1 < m_model->rowCount() ? m_model->user(row + 1).felhasznalo
                         : row > 0                     ? m_model->user(row - 1).felhasznalo
                                                       : QString();
    reload(next);
}

int Tfrm_Felhasznalok::rightsWidth() const
{
    return m_grid->columnWidth(1) + m_grid->columnWidth(2) + m_grid->columnWidth(3) + kFrameWidth;
}

void Tfrm_Felhasznalok::resizeEvent(QResizeEvent* event)
{
    MorzsaDialog::resizeEvent(event);
    m_grid->setColumnWidth(0, qMax(40, m_grid->width() - rightsWidth()));
}

bool Tfrm_Felhasznalok::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            editUser();
            return true;
        }
    }
    return MorzsaDialog::eventFilter(watched, event);
}

void ShowUsers(QWidget* parent)
{
    Tfrm_Felhasznalok window(parent ? parent : QApplication::activeWindow());
    window.exec();
}
