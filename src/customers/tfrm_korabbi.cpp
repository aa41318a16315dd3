#include "customers/tfrm_korabbi.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "customers/customer_history_print.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/print_text_ui.h"

// The grid's rows: "Dátum", "Tétel", "Mennyiség", "Ár", "Extra".
class HistoryModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(const std::vector<HistoryLine>* lines)
    {
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_lines ? 0 : int(m_lines->size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 5; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"Dátum", "Tétel", "Mennyiség", "Ár", "Extra"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromUtf8(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !m_lines || index.row() >= int(m_lines->size()))
            return {};
        const HistoryLine& line = (*m_lines)[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0:
                return line.datum.isValid() ? ShortDateText(line.datum) : QString();
            case 1:
                return line.cikkszam_nev;
            case 2:
                return line.db;
            case 3:
                return QString::number(line.ar, 'f', 0);
            case 4:
                return line.extra;
            }
            break;
        case Qt::TextAlignmentRole:
            if (index.column() == 2 || index.column() == 3)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Qt::BackgroundRole:
            // Date and item are the columns the list is read by.
            if (index.column() <= 1)
                return SortColour();
            break;
        }
        return {};
    }

private:
    const std::vector<HistoryLine>* m_lines = nullptr;
};

namespace {

// The picture of the title bar: a small receipt.
QPixmap ReceiptPicture()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(5, 2, 14, 20);
    for (int y : {7, 11, 15})
        p.drawLine(8, y, 16, y);
    return pixmap;
}

}  // namespace

bool PrintCustomerHistoryText(const QString& name, const ReportSource& rows, QWidget* parent)
{
    return PrintTextLines(1, ComposeCustomerHistoryText(name, rows), parent);
}

void ShowCustomerHistory(int ugyfel, const QString& name, QWidget* parent)
{
    Tfrm_Korabbi window(parent ? parent : QApplication::activeWindow());
    if (!window.open(ugyfel, name))
        return;
    window.exec();
}

Tfrm_Korabbi::Tfrm_Korabbi(QWidget* parent)
    : MorzsaDialog("frm_Korabbi", Placement::Bounds, EnterKey::NextField, parent)
{
    // A list window: Enter belongs to the grid.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    auto makeAction = [this](const char* name, const QString& caption, const QKeySequence& key) {
        return AddWindowAction(this, QString::fromLatin1(name), caption, key);
    };
    m_aNyomtat = makeAction("aNyomtat", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P));
    m_aBezar = makeAction("aBezar", "Bezár", QKeySequence(Qt::Key_Escape));
    connect(m_aNyomtat, &QAction::triggered, this, &Tfrm_Korabbi::print);
    connect(m_aBezar, &QAction::triggered, this, &QDialog::reject);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("tbParancsok");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(m_aNyomtat);
    toolBar->addAction(m_aBezar);

    auto* title = new QFrame(this);
    title->setObjectName("pnlCim");
    title->setFrameShape(QFrame::StyledPanel);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    auto* picture = new QLabel(title);
    picture->setPixmap(ReceiptPicture());
    auto* caption = new QLabel("Korábbi rendelések", title);
    caption->setObjectName("lblKorabbi");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    titleLayout->addWidget(picture);
    titleLayout->addWidget(caption, 1);

    m_model = new HistoryModel(this);
    m_grid = MakeListGrid(QStringLiteral("grdKorabbi"), m_model, this);
    m_grid->addAction(m_aNyomtat);
    m_grid->addAction(m_aBezar);
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPosition(); });

    m_status = new QStatusBar(this);
    m_status->setObjectName("sbAllapot");
    m_status->setSizeGripEnabled(true);
    m_position = new QLabel(m_status);
    m_position->setObjectName("lblPozicio");
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setMinimumWidth(AverageCharWidth(font()) * 12);
    m_status->addWidget(m_position);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    resize(AverageCharWidth(font()) * 110, 420);
}

bool Tfrm_Korabbi::open(int ugyfel, const QString& name)
{
    setWindowTitle(name + " rendelései");
    try {
        m_history = LoadCustomerHistory(ugyfel);
    } catch (const SqlError& e) {
        ShowError(e.message(), parentWidget());
        return false;
    }
    m_model->setLines(&m_history.lines);
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showPosition();
    fitColumns();
    return true;
}

void Tfrm_Korabbi::showPosition()
{
    const QModelIndex current = m_grid->currentIndex();
    m_position->setText(RecordPosText(m_model->rowCount(), current.isValid() ? current.row() + 1 : 0));
}

void Tfrm_Korabbi::fitColumns()
{
    static const int shares[] = {15, 30, 15, 15, 25};
    const int room = m_grid->width() - 44;
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, qMax(0, room * shares[c] / 100));
}

bool Tfrm_Korabbi::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        fitColumns();
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_Korabbi::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    fitColumns();
    m_grid->setFocus();
}

void Tfrm_Korabbi::print()
{
    try {
        PrintCustomerHistoryText(printName(), *CustomerHistoryRows(m_history), this);
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
    }
}

QString Tfrm_Korabbi::positionText() const
{
    return m_position->text();
}
