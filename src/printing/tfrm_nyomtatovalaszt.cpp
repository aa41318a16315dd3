#include "printing/tfrm_nyomtatovalaszt.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/core/helpers.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/printer_profile_model.h"

Tfrm_NyomtatoValaszt::Tfrm_NyomtatoValaszt(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_NyomtatoValaszt"), Placement::Bounds, EnterKey::Ok, parent),
      m_table(LoadProfileRows())
{
    setWindowTitle(QStringLiteral("Nyomtatók"));
    setSizeGripEnabled(true);
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    auto* aRendben = new QAction(QStringLiteral("Rendben"), this);
    aRendben->setObjectName(QStringLiteral("aRendben"));
    auto* aMegsem = new QAction(QStringLiteral("Mégsem"), this);
    aMegsem->setObjectName(QStringLiteral("aMegsem"));
    aMegsem->setShortcut(QKeySequence(Qt::Key_Escape));
    aMegsem->setShortcutContext(Qt::WindowShortcut);
    addAction(aMegsem);
    connect(aRendben, &QAction::triggered, this, [this] {
        if (currentProfile())
            accept();
    });
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbParancsok"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(aRendben);
    toolBar->addAction(aMegsem);

    m_model = new PrinterProfileModel(m_table, PrinterProfileModel::PickerColumns(), this);
    m_grid = MakeListGrid(QStringLiteral("grdNyomtatok"), m_model, this);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (currentProfile())
            accept();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });
    // Enter in the grid is "Rendben".
    m_grid->installEventFilter(this);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_status = new QLabel(statusBar);
    statusBar->addWidget(m_status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);
    resize(AverageCharWidth(font()) * 75, 300);

    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    updateStatus();
    m_grid->setFocus();
}

const ProfileRow* Tfrm_NyomtatoValaszt::currentProfile() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? &m_table.row(current.row()) : nullptr;
}

void Tfrm_NyomtatoValaszt::updateStatus()
{
    const QModelIndex current = m_grid->currentIndex();
    m_status->setText(RecordPosText(m_model->rowCount(), current.isValid() ? current.row() + 1 : 0));
}

void Tfrm_NyomtatoValaszt::fitColumns()
{
    const double usable = m_grid->width() - 40;
    m_grid->setColumnWidth(0, int(std::lround(usable * 0.2)));
    m_grid->setColumnWidth(1, int(std::lround(usable * 0.4)));
    m_grid->setColumnWidth(2, int(std::lround(usable * 0.4)));
}

bool Tfrm_NyomtatoValaszt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (currentProfile())
                accept();
            return true;
        }
    }
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_NyomtatoValaszt::resizeEvent(QResizeEvent* event)
{
    MorzsaDialog::resizeEvent(event);
    // The grid has its new size once the layout has run.
    if (layout())
        layout()->activate();
    fitColumns();
}

int ChoosePrinterProfile(QString* printerName, QWidget* parent)
{
    DialogAnswer answer;
    std::optional<ProfileRow> chosen;
    QStringList items;
    const std::vector<ProfileRow> rows = LoadProfileRows();
    for (const ProfileRow& row : rows)
        items << QStringLiteral("%1: %2").arg(row.nyomtato ? QString::number(*row.nyomtato) : QString(), row.nyomtato_nev);
    if (AskResponder({QStringLiteral("frm_NyomtatoValaszt"), QStringLiteral("Nyomtatók"), QString(), items, {}},
                     &answer)) {
        if (!answer.accepted)
            return -1;
        for (const ProfileRow& row : rows)
            if (row.nyomtato && *row.nyomtato == answer.value.toInt())
                chosen = row;
        if (!chosen)
            return -1;
    } else {
        Tfrm_NyomtatoValaszt window(parent);
        if (window.exec() != QDialog::Accepted || !window.currentProfile())
            return -1;
        chosen = *window.currentProfile();
    }
    if (printerName)
        *printerName = chosen->nyomtato_nev;
    return chosen->nyomtato.value_or(-1);
}
