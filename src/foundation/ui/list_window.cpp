/*
 * Builds and runs a list window. The constructor lays out a tool bar, a hidden title bar, the grid
 * and a status bar, and the add* calls fill them in. useRows or useModel then gives the grid its
 * model. Reading goes through reopen: it runs openRows under Guarded, refits the columns and moves
 * to the first row. searchFor and sortBy rewrite m_sql and call reopen, and each keeps the other's
 * sort field or search restriction. The event filter on the grid and the search box sends Enter to
 * the enter command and other list keys to ListSearchKey, and it refits the columns on every grid
 * resize.
 */
#include "foundation/ui/list_window.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/core/helpers.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/list_search.h"
#include "foundation/ui/one_line_edit.h"
#include "foundation/ui/widget_helpers.h"

namespace {
// True only for focus gained by a click, Tab, Shift+Tab or a shortcut. Focus set by code, such as
// setFocus from showEvent or sortBy, does not count, and neither does window activation.
bool EnteredByUser(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

bool IsEnter(const QKeyEvent* key)
{
    // The main Return and the keypad Enter both count. With Ctrl, Alt or Meta held the key passes
    // on to other handlers, but Shift alone still counts as Enter.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
}  // namespace

ListWindow::ListWindow(const QString& name, const QString& gridName, QWidget* parent, Placement placement)
    : MorzsaDialog(name, placement, EnterKey::NextField, parent)
{
    // A list window: Enter belongs to the list, Esc closes.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbParancsok"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_titleBar = new QFrame(this);
    m_titleBar->setObjectName(QStringLiteral("pnlCim"));
    m_titleBar->setFrameShape(QFrame::StyledPanel);
    m_titleLayout = new QHBoxLayout(m_titleBar);
    m_titleLayout->setContentsMargins(4, 2, 4, 2);
    // Hidden until addSearch, addTitleLabel or addTitlePicture shows it, so a window that adds no
    // title parts shows no empty frame.
    m_titleBar->hide();

    m_grid = MakeListGrid(gridName, nullptr, this);
    // The window filters the grid's events for Enter, list keys and resizes; see eventFilter.
    m_grid->installEventFilter(this);
    // Every title click reaches sortBy, which ignores it unless the list opened with a sort field
    // and the column is one of the declared columns.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click below the last row gives an invalid index, so it does nothing, and
        // nothing happens either while no enter command is set.
        if (index.isValid() && m_enterAction)
            m_enterAction->trigger();
    });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_position = new QLabel(m_status);
    m_position->setObjectName(QStringLiteral("lblPozicio"));
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setMinimumWidth(AverageCharWidth(font()) * 12);
    m_status->addWidget(m_position);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_titleBar);
    // Stretch 1 gives the grid all the height that the tool bar, title bar and status bar leave.
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
}

// ---- building ---------------------------------------------------------------------------

QAction* ListWindow::addCommand(const char* name, const QString& caption, const QKeySequence& key,
                                std::function<void()> handler)
{
    // One action serves three places: AddWindowAction gives it its name and window-wide key, the
    // tool bar shows it as a text button, and the grid lists it among its actions. The handler is
    // moved into the connection.
    QAction* action = AddWindowAction(this, QString::fromLatin1(name), caption, key);
    m_toolBar->addAction(action);
    m_grid->addAction(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

void ListWindow::addPickCommands()
{
    QAction* choose =
        addCommand("aKivalaszt", QStringLiteral("Kiválasztás"), QKeySequence(Qt::Key_Return), [this] { this->choose(); });
    // Return and keypad Enter are both shortcuts. Inside the grid or the search box, the event
    // filter triggers this action first through the enter command.
    choose->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addCommand("aMegsem", QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    setEnterCommand(choose);
}

QLineEdit* ListWindow::addPickerParts(const QString& searchName)
{
    addPickCommands();
    QLineEdit* search = addSearch(searchName);
    addTitleLabel(QStringLiteral("lblCim"), windowTitle());
    return search;
}

void ListWindow::addAcceptCommands(bool selecting, QAction* otherwise)
{
    QAction* accept = addCommand("aElfogad", QStringLiteral("Elfogad"), QKeySequence(Qt::Key_Return), [this] {
        // Like choose, this does nothing without a current row, so Enter on an empty list leaves
        // the window open.
        if (currentRow() >= 0)
            this->accept();
    });
    // When not selecting, the action is both hidden and disabled, so neither its button nor its
    // key accepts. Enter then runs `otherwise`; if that is null, eventFilter lets Enter pass on.
    accept->setVisible(selecting);
    accept->setEnabled(selecting);
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    setEnterCommand(selecting ? accept : otherwise);
}

QLineEdit* ListWindow::addSearch(const QString& name)
{
    m_search = new QLineEdit(m_titleBar);
    m_search->setObjectName(name);
    KeepOnOneLine(m_search);
    m_search->setFixedWidth(AverageCharWidth(font()) * 24);
    // Filtered like the grid, for Enter, list keys and selection on entry.
    m_search->installEventFilter(this);
    // Every change of the text, including setText, starts a new search at once.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { searchFor(text); });
    m_titleLayout->addWidget(m_search);
    m_titleBar->show();
    return m_search;
}

QLabel* ListWindow::addTitleLabel(const QString& name, const QString& text, bool bold)
{
    auto* label = new QLabel(text, m_titleBar);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    // Stretch 1 lets the labels take the spare width, while the search box and pictures keep their
    // own width.
    m_titleLayout->addWidget(label, 1);
    m_titleBar->show();
    return label;
}

void ListWindow::addTitlePicture(const QPixmap& picture)
{
    auto* label = new QLabel(m_titleBar);
    label->setPixmap(picture);
    m_titleLayout->addWidget(label);
    m_titleBar->show();
}

void ListWindow::placeTitleBarAboveToolBar()
{
    // The cast relies on the constructor's QVBoxLayout, whose first item is the tool bar;
    // inserting the title bar at index 0 puts it above.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->removeWidget(m_titleBar);
    box->insertWidget(0, m_titleBar);
}

QLabel* ListWindow::addStatusPanel(const QString& name, int stretch)
{
    auto* label = new QLabel(m_status);
    label->setObjectName(name);
    // Panels line up after the position label in the order they are added.
    m_status->addWidget(label, stretch);
    return label;
}

ListRowsModel* ListWindow::useRows(std::vector<ListColumn> columns, ListStatement statement)
{
    m_rows = new ListRowsModel(columns, this);
    m_statement = std::move(statement);
    // m_sql starts as the plain statement, and searchFor and sortBy rewrite it later; m_statement
    // keeps the original functions.
    m_sql = m_statement.sql;
    m_sortField = m_statement.sortField;
    useModel(m_rows, std::move(columns));
    // With an empty sort field no title is painted and sortBy stays inactive.
    if (!m_sortField.isEmpty())
        HighlightSortColumn(m_grid, GridColumnOf(m_columns, m_sortField));
    return m_rows;
}

void ListWindow::useModel(QAbstractItemModel* model, std::vector<ListColumn> columns)
{
    m_model = model;
    m_columns = std::move(columns);
    m_grid->setModel(model);
    // Keeps the position text in step with the current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPosition(); });
}

// ---- reading and moving -----------------------------------------------------------------

bool ListWindow::reopen()
{
    // The steps after this run whether or not openRows failed, so the columns, the position and
    // the reopened signal always follow the attempt.
    const bool ok = Guarded(this, [this] { openRows(); });
    // A reset model brings every column back at its default width.
    fitColumns();
    // With rows, the first one becomes current, and setCurrentRow shows the position. An empty
    // list only shows its position: the empty-position text if set, else RecordPosText(0, 0).
    if (m_model && m_model->rowCount() > 0)
        setCurrentRow(0);
    else
        showPosition();
    emit reopened();
    return ok;
}

void ListWindow::openRows()
{
    // Nothing is read without a rows model or a statement; a window with its own model overrides
    // this method.
    if (!m_rows || m_sql.isEmpty())
        return;
    QVariantMap values;
    // Without a pattern function, :keres is not bound at all.
    if (m_statement.pattern)
        values.insert(QStringLiteral("keres"), m_statement.pattern(m_searchText));
    m_rows->open(m_sql, values);
}

void ListWindow::searchFor(const QString& text)
{
    m_searchText = text;
    // Without a search function the statement stays as it is, and only the bound :keres value can
    // change on the next read.
    if (m_statement.search)
        m_sql = m_statement.search(text, m_sortField);
    reopen();
}

void ListWindow::sortBy(int column)
{
    // A list that opens in no declared order is not sorted by its titles.
    if (m_sortField.isEmpty() || column < 0 || size_t(column) >= m_columns.size())
        return;
    // searchFor builds later statements with this field, so a sort chosen here survives the next
    // typed search.
    m_sortField = m_columns[size_t(column)].fieldName();
    m_sql = ReplaceOrderBy(m_sql, m_sortField);  // the search restriction stays
    reopen();
    HighlightSortColumn(m_grid, column);
    // Focus goes back to the search box after a title click.
    if (m_search)
        m_search->setFocus();
}

void ListWindow::choose()
{
    if (currentRow() >= 0)
        accept();
}

int ListWindow::currentRow() const
{
    return CurrentRow(m_grid);
}

void ListWindow::setCurrentRow(int row)
{
    // Out-of-range rows, including -1 and every row of an empty model, change nothing but the
    // position text.
    if (m_model && row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    }
    showPosition();
}

void ListWindow::showPosition()
{
    const int rows = m_model ? m_model->rowCount() : 0;
    // Shows currentRow()+1 out of rows, so with no current row the position reads 0. For example,
    // row index 4 of 120 gives RecordPosText(120, 5).
    m_position->setText(rows == 0 && !m_emptyPosition.isEmpty() ? m_emptyPosition : RecordPosText(rows, currentRow() + 1));
}

QString ListWindow::positionText() const
{
    return m_position->text();
}

QAction* ListWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QVariant ListWindow::chosenValue(const QString& field) const
{
    const int row = currentRow();
    if (row < 0)
        return {};
    // A rows model answers by field name, even for fields without a grid column. Otherwise the
    // field must be a declared column, and the value is its EditRole data.
    if (m_rows)
        return m_rows->value(row, field);
    const int column = GridColumnOf(m_columns, field);
    return column < 0 ? QVariant() : m_model->index(row, column).data(Qt::EditRole);
}

QVariant ListWindow::pick(const QString& field)
{
    // The value is read after exec returns, from the row still current in the closed window.
    return exec() == QDialog::Accepted ? chosenValue(field) : QVariant();
}

// ---- layout and keys --------------------------------------------------------------------

void ListWindow::fitColumns()
{
    // GridColumnWidths shares out the grid width less m_reserve among the columns' shares; the
    // widths are indexed like m_columns.
    const std::vector<int> widths = GridColumnWidths(m_columns, m_grid->width(), m_reserve);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // A share of 0 hides the column and leaves its width alone. Every other column is made
        // visible again here.
        m_grid->setColumnHidden(int(c), m_columns[c].share == 0);
        if (m_columns[c].share > 0)
            m_grid->setColumnWidth(int(c), widths[c]);
    }
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Text is selected on entry only when that option is on and the user moved the focus in.
    if (m_search && watched == m_search && event->type() == QEvent::FocusIn && m_selectOnEntry &&
        EnteredByUser(static_cast<QFocusEvent*>(event))) {
        // After the click that gave the focus, so the click does not undo the selection;
        // entered with a letter typed into the grid, the next letter goes on after it.
        QTimer::singleShot(0, m_search, [edit = m_search] { edit->selectAll(); });
    } else if (event->type() == QEvent::KeyPress && (watched == m_grid || (m_search && watched == m_search))) {
        // Enter goes to the enter command before ListSearchKey, in both the grid and the search
        // box, and is consumed there. With no enter command it passes on.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_enterAction && IsEnter(key)) {
            m_enterAction->trigger();
            return true;
        }
        // Keys that ListSearchKey leaves, and every key of a window without a search box, go on to
        // MorzsaDialog's filter.
        if (m_search && ListSearchKey(watched, key, m_search, m_grid))
            return true;
    } else if (watched == m_grid && event->type() == QEvent::Resize) {
        // Column widths follow the grid's width, so every resize shares them out again.
        fitColumns();
    }
    return MorzsaDialog::eventFilter(watched, event);
}

void ListWindow::showEvent(QShowEvent* event)
{
    // A window narrower than its tool bar would hide commands behind the bar's arrow
    // ("Elfogad" and "Bezár" of a short code list): it opens at least as wide as the bar.
    if (!event->spontaneous() && width() < m_toolBar->sizeHint().width())
        resize(m_toolBar->sizeHint().width(), height());
    // The base class shows the window first. Columns are then fitted to the final width, and focus
    // goes to m_firstFocus, else the search box, else the grid.
    MorzsaDialog::showEvent(event);
    fitColumns();
    if (m_firstFocus)
        m_firstFocus->setFocus();
    else if (m_search)
        m_search->setFocus();
    else
        m_grid->setFocus();
}
