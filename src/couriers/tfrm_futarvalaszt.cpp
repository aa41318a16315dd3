#include "couriers/tfrm_futarvalaszt.h"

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

#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/one_line_edit.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/list_search.h"

// The couriers of the list: "kód" and "név".
class CourierListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setCouriers(std::vector<CourierChoice> couriers)
    {
        beginResetModel();
        m_couriers = std::move(couriers);
        endResetModel();
    }
    const CourierChoice& courier(int row) const { return m_couriers[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_couriers.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && (section == 0 || section == 1))
            return section == 0 ? QStringLiteral("kód") : QStringLiteral("név");
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const CourierChoice& c = m_couriers[size_t(index.row())];
        return index.column() == 0 ? c.futar : c.futar_nev;
    }

private:
    std::vector<CourierChoice> m_couriers;
};

namespace {
const char* const kSortFields[] = {kCourierCodeField, kCourierNameField};
}  // namespace

Tfrm_FutarValaszt::Tfrm_FutarValaszt(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_FutarValaszt"), Placement::Bounds, EnterKey::NextField, parent),
      m_sortField(QString::fromLatin1(kCourierCodeField))
{
    setWindowTitle(QStringLiteral("Futár választás"));
    // A list window: Enter chooses, it does not move between fields.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    m_aKivalaszt = new QAction(QStringLiteral("Kiválasztás"), this);
    m_aKivalaszt->setObjectName(QStringLiteral("aKivalaszt"));
    m_aKivalaszt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_aKivalaszt->setShortcutContext(Qt::WindowShortcut);
    m_aMegsem = new QAction(QStringLiteral("Mégsem"), this);
    m_aMegsem->setObjectName(QStringLiteral("aMegsem"));
    m_aMegsem->setShortcut(QKeySequence(Qt::Key_Escape));
    m_aMegsem->setShortcutContext(Qt::WindowShortcut);
    addAction(m_aKivalaszt);
    addAction(m_aMegsem);
    connect(m_aKivalaszt, &QAction::triggered, this, &Tfrm_FutarValaszt::choose);
    connect(m_aMegsem, &QAction::triggered, this, &QDialog::reject);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbParancsok"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(m_aKivalaszt);
    toolBar->addAction(m_aMegsem);

    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("pnlCim"));
    title->setFrameShape(QFrame::StyledPanel);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    m_search = new QLineEdit(title);
    m_search->setObjectName(QStringLiteral("edKeres"));
    KeepOnOneLine(m_search);
    m_search->setMaximumWidth(AverageCharWidth(font()) * 24);
    auto* caption = new QLabel(QStringLiteral("Futár választás"), title);
    caption->setObjectName(QStringLiteral("lblCim"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    titleLayout->addWidget(m_search);
    titleLayout->addWidget(caption, 1);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &Tfrm_FutarValaszt::searchChanged);

    m_model = new CourierListModel(this);
    m_grid = MakeListGrid(QStringLiteral("grdFutar"), m_model, this);
    m_grid->addAction(m_aKivalaszt);
    m_grid->addAction(m_aMegsem);
    m_grid->installEventFilter(this);
    HighlightSortColumn(m_grid, 0);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfrm_FutarValaszt::choose);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_FutarValaszt::sortBy);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPosition(); });

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    m_position = new QLabel(status);
    m_position->setObjectName(QStringLiteral("lblPozicio"));
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setMinimumWidth(AverageCharWidth(font()) * 10);
    m_count = new QLabel(status);
    m_count->setObjectName(QStringLiteral("lblDarab"));
    status->addWidget(m_position);
    status->addWidget(m_count, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    resize(AverageCharWidth(font()) * 50, 360);

    m_sql = CourierInitialSql();
    reopen();
    m_search->setFocus();
}

void Tfrm_FutarValaszt::reopen()
{
    std::vector<CourierChoice> couriers;
    try {
        couriers = LoadCouriers(m_sql, m_searchText);
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
    }
    m_model->setCouriers(std::move(couriers));
    m_count->setText(QStringLiteral("Futárok száma: ") + QString::number(m_model->rowCount()));
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showPosition();
}

void Tfrm_FutarValaszt::searchChanged(const QString& text)
{
    m_searchText = text;
    m_sql = CourierSearchSql(text, m_sortField);
    reopen();
}

void Tfrm_FutarValaszt::sortBy(int column)
{
    if (column < 0 || column > 1)
        return;
    m_sortField = QString::fromLatin1(kSortFields[column]);
    m_sql = ReplaceOrderBy(m_sql, m_sortField);
    reopen();
    HighlightSortColumn(m_grid, column);
    m_grid->viewport()->update();
    m_search->setFocus();
}

void Tfrm_FutarValaszt::showPosition()
{
    const QModelIndex current = m_grid->currentIndex();
    m_position->setText(RecordPosText(m_model->rowCount(), current.isValid() ? current.row() + 1 : 0));
}

QString Tfrm_FutarValaszt::positionText() const
{
    return m_position->text();
}

QString Tfrm_FutarValaszt::countText() const
{
    return m_count->text();
}

CourierChoice Tfrm_FutarValaszt::chosen() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->courier(current.row()) : CourierChoice();
}

void Tfrm_FutarValaszt::choose()
{
    accept();
}

void Tfrm_FutarValaszt::fitColumns()
{
    const int room = m_grid->width() - 40;
    m_grid->setColumnWidth(0, qMax(0, int(room * 0.33)));
    m_grid->setColumnWidth(1, qMax(0, int(room * 0.67)));
}

void Tfrm_FutarValaszt::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    fitColumns();
}

void Tfrm_FutarValaszt::resizeEvent(QResizeEvent* event)
{
    MorzsaDialog::resizeEvent(event);
    if (layout())
        layout()->activate();
    fitColumns();
}

bool Tfrm_FutarValaszt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_search || watched == m_grid)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            choose();
            return true;
        }
        if (ListSearchKey(watched, key, m_search, m_grid))
            return true;
    }
    return MorzsaDialog::eventFilter(watched, event);
}

CourierChoice ChooseCourierWithName(QWidget* parent)
{
    if (DialogResponder::current()) {
        const std::vector<CourierChoice> couriers = LoadCouriers(CourierInitialSql());
        QStringList codes;
        for (const CourierChoice& c : couriers)
            codes << c.futar;
        DialogAnswer answer;
        AskResponder({QStringLiteral("frm_FutarValaszt"), QStringLiteral("Futár választás"), QString(), codes, {}},
                     &answer);
        if (answer.accepted)
            for (const CourierChoice& c : couriers)
                if (c.futar == answer.value.toString())
                    return c;
        return {};
    }
    Tfrm_FutarValaszt window(parent ? parent : QApplication::activeWindow());
    if (window.exec() != QDialog::Accepted)
        return {};
    return window.chosen();
}

QString ChooseCourier(QWidget* parent)
{
    return ChooseCourierWithName(parent).futar;
}
