/*
 * Tints the sort columns of list grids, shows a clipped cell's whole text as its tooltip,
 * uppercases letters typed into edits, fills combos from a query, and sets up list grids and
 * window actions. HighlightSortColumns puts a SortColumnDelegate on a grid when it has none and
 * hands it the columns. The delegate's initStyleOption feeds both painting and the tooltip
 * measurement in CutText. The capitalisation filters are children of their edit, so they are
 * destroyed with it.
 */
#include "foundation/ui/widget_helpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolTip>

#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"

QColor SortColour()
{
    return QColor(255, 255, 185);
}

// ---- sort column ------------------------------------------------------------------------

SortColumnDelegate::SortColumnDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

void SortColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A background the model gives for the cell (a row colour) is kept; only cells without one get
    // the sort colour.
    if (!m_columns.contains(index.column()) || index.data(Qt::BackgroundRole).isValid())
        return;
    option->backgroundBrush = SortColour();
}

void SortColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Active and inactive highlight both take the darkened active colour, so the sort column stays
    // marked when the view loses focus.
    if (m_darkenSelection && m_columns.contains(index.column()) && (option.state & QStyle::State_Selected)) {
        QStyleOptionViewItem darker(option);
        const QColor selection = option.palette.color(QPalette::Active, QPalette::Highlight);
        darker.palette.setColor(QPalette::Active, QPalette::Highlight, DarkenColour(selection, 10));
        darker.palette.setColor(QPalette::Inactive, QPalette::Highlight, DarkenColour(selection, 10));
        QStyledItemDelegate::paint(painter, darker, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void HighlightSortColumn(QTableView* grid, int column)
{
    HighlightSortColumns(grid, {column});
}

void HighlightSortColumns(QTableView* grid, const QList<int>& columns)
{
    // A grid whose delegate is of any other class gets it replaced by a new SortColumnDelegate.
    auto* delegate = qobject_cast<SortColumnDelegate*>(grid->itemDelegate());
    if (!delegate) {
        delegate = new SortColumnDelegate(grid);
        grid->setItemDelegate(delegate);
    }
    delegate->setSortColumns(columns);
    // Changing the columns does not repaint by itself, so the visible cells are redrawn here.
    grid->viewport()->update();
}

// ---- capitalisation ---------------------------------------------------------------------

namespace {
class CapitalizeFilter : public QObject {
public:
    CapitalizeFilter(QWidget* edit, bool words) : QObject(edit), m_words(words) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Only one plain a-z character is handled; accented letters and multi-character text pass
        // through unchanged.
        if (typed.size() != 1 || typed[0] < QLatin1Char('a') || typed[0] > QLatin1Char('z'))
            return false;
        // For a combo the watched object is the combo itself, so its line edit is read; a
        // pick-only combo has none and its keys pass.
        QLineEdit* line = qobject_cast<QLineEdit*>(watched);
        if (!line) {
            if (auto* combo = qobject_cast<QComboBox*>(watched))
                line = combo->lineEdit();
        }
        if (!line)
            return false;
        const QString text = line->text();
        const int caret = line->cursorPosition();
        // With CapitalizeWords, text "kis " and caret 4 gives a capital; CapitalizeFirst
        // capitalises only while the text is empty.
        const bool capital = text.isEmpty() || (m_words && caret > 0 && text[caret - 1] == QLatin1Char(' '));
        if (!capital)
            return false;
        // The uppercase copy goes back to the same widget and passes this filter again, but "A" is
        // outside a-z, so it is not caught a second time.
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ShiftModifier, typed.toUpper(),
                        key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &upper);
        // Returning true drops the original lowercase press.
        return true;
    }

private:
    bool m_words;
};
}  // namespace

void CapitalizeFirst(QWidget* edit)
{
    edit->installEventFilter(new CapitalizeFilter(edit, false));
}

void CapitalizeWords(QWidget* edit)
{
    edit->installEventFilter(new CapitalizeFilter(edit, true));
}

// ---- FillCombo --------------------------------------------------------------------------

void FillCombo(QComboBox* combo, const QString& statement, const QString& firstItem)
{
    // Errors from open() leave the combo before clear() runs, so a failing statement keeps the old
    // items.
    Query query(HelperConnection());
    query.setSql(statement);
    query.open();
    combo->clear();
    if (!firstItem.isEmpty())
        combo->addItem(firstItem);
    for (int row = 0; row < query.rowCount(); ++row) {
        // Dates, decimals and flags read as everywhere else in the program; NULL as empty.
        combo->addItem(FieldText(query.value(row, 0)));
    }
    query.close();
    // Qt selects the first item added; only a pick-only list keeps that selection.
    combo->setCurrentIndex(!combo->isEditable() && combo->count() > 0 ? 0 : -1);
}

QTableView* MakeListGrid(const QString& name, QAbstractItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Rows are one line tall: the font height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    // Actions added to the grid with addAction form its right-click menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return grid;
}

QAction* AddWindowAction(QWidget* window, const QString& name, const QString& caption, const QKeySequence& key)
{
    auto* action = new QAction(caption, window);
    action->setObjectName(name);
    action->setShortcut(key);
    // The key works while any widget of this window has focus, not only the window itself.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

int CurrentRow(const QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SetCurrentRow(QAbstractItemView* view, int row)
{
    // Row -1, a row past the end or a missing model leaves the current row as it is; a valid row
    // is entered at column 0.
    if (view->model() && row >= 0 && row < view->model()->rowCount())
        view->setCurrentIndex(view->model()->index(row, 0));
}

QString SortColumnDelegate::CutText(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return QString();
    // The room the style leaves for the text: the cell less its margins on both sides.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    // For a 100-pixel cell and a margin of 3, text wider than 94 pixels is returned whole.
    return option.fontMetrics.horizontalAdvance(text) > option.rect.width() - 2 * margin ? text : QString();
}

bool SortColumnDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A tooltip supplied by the model takes precedence. initStyleOption fills in the cell's font
    // and text before measuring.
    if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString whole = CutText(cell, index);
        if (whole.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), whole, view);
        // The event is consumed in both branches, so a tooltip left from a previous cell is hidden
        // when this one fits.
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
