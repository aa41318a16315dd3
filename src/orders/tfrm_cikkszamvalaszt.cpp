#include "orders/tfrm_cikkszamvalaszt.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/one_line_edit.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/list_search.h"

// The rows of the picker's statement: "kód", "megnevezés", "típus", "ár".
class ItemPickerModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Runs the statement made for the search text; on failure the list is empty and the
    // error goes on.
    void open(const QString& sql, const QString& search)
    {
        beginResetModel();
        m_rows.reset();
        try {
            auto rows = std::make_unique<Query>(HelperConnection());
            rows->setSql(sql);
            rows->bind(QStringLiteral("keres"), ItemSearchPattern(search));  // passed over without a search
            rows->open();
            m_rows = std::move(rows);
        } catch (...) {
            endResetModel();
            throw;
        }
        endResetModel();
    }
    const Query* rows() const { return m_rows.get(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"kód", "megnevezés", "típus", "ár"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !m_rows || index.row() >= m_rows->rowCount())
            return {};
        const QVariant value = m_rows->value(index.row(), ItemPickerColumns().at(index.column()));
        if (role == Qt::DisplayRole) {
            if (index.column() == 3)
                return value.isNull() || !value.isValid() ? QString()
                                                          : FormatFloat(QStringLiteral("### ### ##0"), value.toDouble());
            return FieldText(value);
        }
        if (role == Qt::TextAlignmentRole && index.column() == 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

private:
    std::unique_ptr<Query> m_rows;
};

namespace {

bool IsEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

bool PickItem(const QString& preselect, ItemRecord* item, QWidget* parent)
{
    auto cancelled = [item] {
        if (item) {
            item->cikkszam.clear();
            item->cikkszam_nev.clear();
            item->tipus.clear();
            item->vankedv = false;
        }
        return false;
    };
    DialogAnswer answer;
    if (AskResponder({QStringLiteral("frm_CikkszamValaszt"), QStringLiteral("Tétel választás"), preselect, {}, preselect},
                     &answer)) {
        if (!answer.accepted)
            return cancelled();
        std::optional<ItemRecord> found;
        try {
            found = LookupItem(answer.value.toString());
        } catch (const SqlError& e) {
            ShowError(e.message(), parent);
        }
        if (!found)
            return cancelled();
        if (item)
            *item = *found;
        return true;
    }
    Tfrm_CikkszamValaszt window(parent ? parent : QApplication::activeWindow());
    if (!window.open(preselect) || window.exec() != QDialog::Accepted || !window.chosen())
        return cancelled();
    if (item)
        *item = *window.chosen();
    return true;
}

Tfrm_CikkszamValaszt::Tfrm_CikkszamValaszt(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_CikkszamValaszt"), Placement::Bounds, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Tétel választás"));
    // A list window: Enter chooses, Esc cancels, both through the actions.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus);

    auto makeAction = [this](const char* name, const QString& caption, const QList<QKeySequence>& keys) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    m_aKivalaszt = makeAction("aKivalaszt", QStringLiteral("Kiválasztás"),
                              {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_aMegsem = makeAction("aMegsem", QStringLiteral("Mégsem"), {QKeySequence(Qt::Key_Escape)});
    connect(m_aKivalaszt, &QAction::triggered, this, &Tfrm_CikkszamValaszt::choose);
    connect(m_aMegsem, &QAction::triggered, this, &QDialog::reject);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlKereso"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 3, 4, 3);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("edKereso"));
    KeepOnOneLine(m_search);
    m_search->setMinimumWidth(AverageCharWidth(font()) * 24);
    auto* caption = new QLabel(QStringLiteral("Tétel választás"), bar);
    caption->setObjectName(QStringLiteral("lblCim"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    barLayout->addWidget(m_search);
    barLayout->addSpacing(12);
    barLayout->addWidget(caption, 1);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbParancsok"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(m_aKivalaszt);
    toolBar->addAction(m_aMegsem);

    m_model = new ItemPickerModel(this);
    m_grid = MakeListGrid(QStringLiteral("grdTetelek"), m_model, this);
    m_grid->addAction(m_aKivalaszt);
    m_grid->addAction(m_aMegsem);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_CikkszamValaszt::sortByColumn);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            choose();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPosition(); });
    connect(m_search, &QLineEdit::textChanged, this, &Tfrm_CikkszamValaszt::search);
    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbAllapot"));
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("lblPozicio"));
    m_status->setMinimumWidth(AverageCharWidth(font()) * 20);
    status->addWidget(m_status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    resize(AverageCharWidth(font()) * 90, 460);
}

Tfrm_CikkszamValaszt::~Tfrm_CikkszamValaszt() = default;

bool Tfrm_CikkszamValaszt::open(const QString& preselect)
{
    m_sortColumn = ItemSortColumn(Beall.Sorrend);
    m_sql = ReplaceOrderBy(ItemPickerInitialSql(m_sortColumn), m_sortColumn);
    HighlightSortColumn(m_grid, ItemPickerColumns().indexOf(m_sortColumn));
    if (!reopen())
        return false;
    if (!preselect.isEmpty()) {
        const int row = ItemRowOfCode(*m_model->rows(), preselect);
        if (row >= 0)
            setCurrentRow(row);
    }
    return true;
}

bool Tfrm_CikkszamValaszt::reopen()
{
    try {
        m_model->open(m_sql, m_searchText);
    } catch (const SqlError& e) {
        showPosition();
        ShowError(e.message(), this);
        return false;
    }
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    else
        m_status->setText(QStringLiteral("Tételek száma: %1").arg(m_model->rowCount()));
    return true;
}

void Tfrm_CikkszamValaszt::search(const QString& text)
{
    m_searchText = text;
    m_sql = ItemPickerSql(text, m_sortColumn);
    if (!reopen())
        return;
    const int row = LocateItemRow(*m_model->rows(), m_sortColumn, text);
    if (row >= 0)
        setCurrentRow(row);
}

void Tfrm_CikkszamValaszt::sortByColumn(int column)
{
    if (column < 0 || column >= ItemPickerColumns().size())
        return;
    m_sortColumn = ItemPickerColumns().at(column);
    Beall.Sorrend = m_sortColumn;
    // The search restriction stays as it stands in the statement.
    m_sql = ReplaceOrderBy(m_sql, m_sortColumn);
    HighlightSortColumn(m_grid, column);
    reopen();
    m_grid->viewport()->update();
    m_search->setFocus();
}

int Tfrm_CikkszamValaszt::rowCount() const
{
    return m_model->rowCount();
}

int Tfrm_CikkszamValaszt::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::optional<ItemRecord> Tfrm_CikkszamValaszt::item(int row) const
{
    const Query* rows = m_model->rows();
    if (!rows || row < 0 || row >= rows->rowCount())
        return std::nullopt;
    ItemRecord item;
    item.cikkszam = FieldText(rows->value(row, QStringLiteral("cikkszam")));
    item.cikkszam_nev = FieldText(rows->value(row, QStringLiteral("cikkszam_nev")));
    item.tipus = FieldText(rows->value(row, QStringLiteral("tipus")));
    item.ar = FieldInt(rows->value(row, QStringLiteral("ar")));
    item.vankedv = FieldText(rows->value(row, QStringLiteral("vankedv"))) == QLatin1String("I");
    return item;
}

QString Tfrm_CikkszamValaszt::statusText() const
{
    return m_status->text();
}

void Tfrm_CikkszamValaszt::setCurrentRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    showPosition();
}

void Tfrm_CikkszamValaszt::showPosition()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    m_status->setText(RecordPosText(rows, currentRow() + 1));
}

void Tfrm_CikkszamValaszt::choose()
{
    const std::optional<ItemRecord> listed = item(currentRow());
    if (!listed)
        return;
    // The list is a snapshot: take the item as it stands now. One that another
    // workstation has deleted meanwhile leaves the list when it is read again.
    std::optional<ItemRecord> now;
    try {
        now = LookupItem(listed->cikkszam);
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
        return;
    }
    if (!now) {
        reopen();
        return;
    }
    m_chosen = now;
    accept();
}

bool Tfrm_CikkszamValaszt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key) && (watched == m_search || watched == m_grid)) {
            choose();
            return true;
        }
        if (ListSearchKey(watched, key, m_search, m_grid))
            return true;
    }
    if (watched == m_grid && event->type() == QEvent::Resize)
        fitColumns();
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_CikkszamValaszt::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    fitColumns();
    m_search->setFocus();
}

void Tfrm_CikkszamValaszt::fitColumns()
{
    static const int shares[] = {20, 40, 25, 15};
    const int room = m_grid->width() - 44;
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c, qMax(0, room * shares[c] / 100));
}
