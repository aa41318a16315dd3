#include "orders/tfrm_rendelbong.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/one_line_edit.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/list_search.h"
#include "couriers/courier_choice.h"
#include "couriers/tfrm_futarvalaszt.h"
#include "printing/order_listings_ui.h"
#include "exports/grid_export_ui.h"

// ---- OrderBrowserWindow -----------------------------------------------------------------

OrderBrowserWindow::OrderBrowserWindow(const QString& name, BrowserKind kind, QWidget* parent)
    : MorzsaDialog(name, Placement::Bounds, EnterKey::NextField, parent)
{
    // A list window: Enter belongs to the grid.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbParancsok"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_bar = new QFrame(this);
    m_bar->setObjectName(QStringLiteral("pnlKeres"));
    m_bar->setFrameShape(QFrame::StyledPanel);
    m_barLayout = new QHBoxLayout(m_bar);
    m_barLayout->setContentsMargins(4, 2, 4, 2);
    m_search = new QLineEdit(m_bar);
    m_search->setObjectName(QStringLiteral("edKeres"));
    KeepOnOneLine(m_search);
    m_search->setMaximumWidth(AverageCharWidth(font()) * 24);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &OrderBrowserWindow::searchChanged);
    // The windows put their labels in front of it.
    m_barLayout->addWidget(m_search);

    m_model = new OrderBrowserModel(kind, this);
    m_grid = MakeListGrid(QStringLiteral("grdRendel"), m_model, this);
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &OrderBrowserWindow::setSortColumn);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPosition(); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_position = new QLabel(m_status);
    m_position->setObjectName(QStringLiteral("lblPozicio"));
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setMinimumWidth(AverageCharWidth(font()) * 12);
    m_status->addWidget(m_position);
    fitColumns();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    resize(AverageCharWidth(font()) * 100, 460);
}

QAction* OrderBrowserWindow::addCommand(const char* name, const QString& caption, const QKeySequence& key)
{
    QAction* a = AddWindowAction(this, QString::fromLatin1(name), caption, key);
    m_toolBar->addAction(a);
    m_grid->addAction(a);
    return a;
}

QAction* OrderBrowserWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

bool OrderBrowserWindow::reopen()
{
    bool ok = true;
    try {
        m_model->open();
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
        ok = false;
    }
    // A reset model brings every column back at its default width.
    fitColumns();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showPosition();
    return ok;
}

void OrderBrowserWindow::clearSearch()
{
    const QSignalBlocker block(m_search);
    m_search->clear();
    m_model->setSearch(QString());
}

void OrderBrowserWindow::searchChanged(const QString& text)
{
    m_model->setSearch(text);
    reopen();
}

void OrderBrowserWindow::setSortColumn(int column)
{
    const auto& columns = BrowserColumns(m_model->kind());
    if (column < 0 || size_t(column) >= columns.size())
        return;
    m_model->setSortField(QString::fromLatin1(columns[size_t(column)].field));
    reopen();
    m_model->setHighlighted({column}, SortColour());
}

void OrderBrowserWindow::showPosition()
{
    const QModelIndex current = m_grid->currentIndex();
    m_position->setText(RecordPosText(m_model->rowCount(), current.isValid() ? current.row() + 1 : 0));
}

QString OrderBrowserWindow::positionText() const
{
    return m_position->text();
}

void OrderBrowserWindow::print()
{
    try {
        PrintOrderListText(periodText(), m_model->query(), this);
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
    }
}

void OrderBrowserWindow::fitColumns()
{
    const auto& columns = BrowserColumns(m_model->kind());
    const int room = m_grid->width() - BrowserWidthReserve(m_model->kind());
    for (size_t c = 0; c < columns.size(); ++c) {
        m_grid->setColumnHidden(int(c), columns[c].share == 0);
        if (columns[c].share > 0)
            m_grid->setColumnWidth(int(c), qMax(0, room * columns[c].share / 100));
    }
}

void OrderBrowserWindow::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    fitColumns();
    m_grid->setFocus();
}

void OrderBrowserWindow::resizeEvent(QResizeEvent* event)
{
    MorzsaDialog::resizeEvent(event);
    if (layout())
        layout()->activate();
    fitColumns();
}

namespace {
bool EnteredByUser(const QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}
}  // namespace

bool OrderBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Entered by click, Tab or shortcut, the box selects its text; entered with a letter
    // typed into the grid, the next letter must go on after that one.
    if (watched == m_search && event->type() == QEvent::FocusIn && EnteredByUser(static_cast<QFocusEvent*>(event))) {
        // After the click that gave the focus, so the click does not undo the selection.
        QTimer::singleShot(0, m_search, [edit = m_search] { edit->selectAll(); });
    } else if (event->type() == QEvent::KeyPress && (watched == m_search || watched == m_grid)) {
        if (ListSearchKey(watched, static_cast<QKeyEvent*>(event), m_search, m_grid))
            return true;
    } else if (watched == m_grid && event->type() == QEvent::Resize) {
        fitColumns();
    }
    return MorzsaDialog::eventFilter(watched, event);
}

// ---- Tfrm_RendelBong --------------------------------------------------------------------

void ShowOrderBrowser(const QDate& from, const QDate& to, QWidget* parent)
{
    Tfrm_RendelBong window(parent ? parent : QApplication::activeWindow());
    window.open(from, to);
    window.exec();
}

Tfrm_RendelBong::Tfrm_RendelBong(QWidget* parent)
    : OrderBrowserWindow(QStringLiteral("frm_RendelBong"), BrowserKind::Orders, parent)
{
    setWindowTitle(QStringLiteral("Rendelés böngésző"));

    QAction* aIdoszak = addCommand("aIdoszak", QStringLiteral("Időszak"), QKeySequence(Qt::Key_F3));
    m_aFutar = addCommand("aFutar", QStringLiteral("Futár szűrése"), QKeySequence(Qt::Key_F4));
    m_aFutar->setCheckable(true);
    QAction* aNyomtat = addCommand("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* aExcelbe = addCommand("aExcelbe", QStringLiteral("Excelbe..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* aHtml = addCommand("aHtml", QStringLiteral("Html export"), QKeySequence(Qt::CTRL | Qt::Key_H));
    QAction* aBezar = addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    connect(aIdoszak, &QAction::triggered, this, &Tfrm_RendelBong::choosePeriod);
    connect(m_aFutar, &QAction::triggered, this, &Tfrm_RendelBong::toggleCourierFilter);
    connect(aNyomtat, &QAction::triggered, this, &OrderBrowserWindow::print);
    connect(aExcelbe, &QAction::triggered, this, &Tfrm_RendelBong::exportDelimited);
    connect(aHtml, &QAction::triggered, this, &Tfrm_RendelBong::exportHtml);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    m_periodLabel = new QLabel(m_bar);
    m_periodLabel->setObjectName(QStringLiteral("lblIdoszak"));
    QFont bold = m_periodLabel->font();
    bold.setBold(true);
    m_periodLabel->setFont(bold);
    m_barLayout->insertWidget(0, m_periodLabel, 1);

    m_periodPanel = new QLabel(m_status);
    m_periodPanel->setObjectName(QStringLiteral("lblIdoszakPanel"));
    m_courierPanel = new QLabel(m_status);
    m_courierPanel->setObjectName(QStringLiteral("lblFutar"));
    m_status->addWidget(m_periodPanel, 1);
    m_status->addWidget(m_courierPanel, 1);

    model()->setHighlighted({0}, SortColour());
}

bool Tfrm_RendelBong::open(const QDate& from, const QDate& to)
{
    model()->setPeriod(from, to);
    const bool ok = reopen();
    showPeriod();
    return ok;
}

void Tfrm_RendelBong::showPeriod()
{
    m_periodLabel->setText(model()->periodCaption());
    m_periodPanel->setText(model()->periodCaption());
}

QString Tfrm_RendelBong::periodLabel() const
{
    return m_periodLabel->text();
}

QString Tfrm_RendelBong::statusPanel(int panel) const
{
    switch (panel) {
    case 0: return positionText();
    case 1: return m_periodPanel->text();
    case 2: return m_courierPanel->text();
    default: return QString();
    }
}

void Tfrm_RendelBong::choosePeriod()
{
    const QDate today = Clock::Today();
    QDate from = today.addMonths(-1);
    QDate to = today;
    if (!InputPeriod(&from, &to, QString(), this))
        return;
    model()->setPeriod(from, to);
    clearSearch();
    reopen();
    showPeriod();
}

void Tfrm_RendelBong::toggleCourierFilter()
{
    if (!model()->courierFilter().isEmpty()) {
        m_aFutar->setChecked(false);
        model()->setCourierFilter(QString());
        m_courierPanel->clear();
        reopen();
        return;
    }
    // Checked only once a courier has been chosen.
    m_aFutar->setChecked(false);
    CourierChoice courier;
    try {
        courier = ChooseCourierWithName(this);
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
        return;
    }
    if (courier.futar.isEmpty())
        return;
    m_courierPanel->setText(QStringLiteral("Futár: ") + courier.futar_nev);
    m_aFutar->setChecked(true);
    model()->setCourierFilter(courier.futar);
    reopen();
}

void Tfrm_RendelBong::exportDelimited()
{
    DelimitedExport(grid(), QString(), this);
}

void Tfrm_RendelBong::exportHtml()
{
    HtmlExport(grid(), QStringLiteral("Rendelések"), periodLabel().trimmed(), QString(), this);
}
