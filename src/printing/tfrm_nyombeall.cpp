#include "printing/tfrm_nyombeall.h"

#include <QAction>
#include <QFontMetrics>
#include <QScrollBar>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/core/services.h"
#include "foundation/report/report_definition.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/printer_profile_model.h"

namespace {
// The number dialogs give a float; the profile keeps it rounded, halves to even.
int RoundedInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value);
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}
}  // namespace

QStringList InstalledPrinterNames()
{
    return Services().installedPrinters ? Services().installedPrinters() : QPrinterInfo::availablePrinterNames();
}

bool ChooseFont(QFont* font, const QString& title, QWidget* parent)
{
    DialogAnswer answer;
    if (AskResponder({QStringLiteral("font"), title, QString(), {}, *font}, &answer)) {
        if (!answer.accepted)
            return false;
        if (answer.value.canConvert<QFont>() && answer.value.typeId() == QMetaType::QFont) {
            *font = answer.value.value<QFont>();
        } else {
            const QStringList parts = answer.value.toString().split(QLatin1Char(','));
            font->setFamily(parts.value(0));
            font->setPointSize(parts.value(1).toInt() > 0 ? parts.value(1).toInt() : font->pointSize());
        }
        return true;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, *font, parent, title);
    if (ok)
        *font = chosen;
    return ok;
}

Tfrm_NyomBeall::Tfrm_NyomBeall(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_NyomBeall"), Placement::Pos, EnterKey::NextField, parent),
      m_table(LoadProfileRows()),
      m_opened(m_table.rows())
{
    setWindowTitle(QStringLiteral("Nyomtatók"));
    // A list window: Enter belongs to the grid.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    m_aUj = makeAction(QStringLiteral("aUj"), QStringLiteral("Új nyomtató"), QKeySequence(Qt::Key_Insert));
    m_aTorol = makeAction(QStringLiteral("aTorol"), QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_aFeljebb = makeAction(QStringLiteral("aFeljebb"), QStringLiteral("Feljebb"), QKeySequence(Qt::Key_F7));
    m_aLejjebb = makeAction(QStringLiteral("aLejjebb"), QStringLiteral("Lejjebb"), QKeySequence(Qt::Key_F8));
    m_aBezar = makeAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbParancsok"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {m_aUj, m_aTorol, m_aFeljebb, m_aLejjebb, m_aBezar})
        toolBar->addAction(action);

    m_model = new PrinterProfileModel(m_table, PrinterProfileModel::EditorColumns(), this);
    m_grid = MakeListGrid(QStringLiteral("grdNyomtatok"), m_model, this);
    for (QAction* action : {m_aUj, m_aTorol, m_aFeljebb, m_aLejjebb, m_aBezar})
        m_grid->addAction(action);
    const int unit = AverageCharWidth(font());
    const int widths[] = {6, 0, 20, 16, 6, 5, 6, 5, 14};
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int caption = header.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 2 * unit;
        m_grid->setColumnWidth(c, qMax(unit * widths[c], caption));
    }
    // The print type names are the longest texts the grid shows.
    int typeWidth = 0;
    for (const QString& name : PrintTypeNames())
        typeWidth = qMax(typeWidth, m_grid->fontMetrics().horizontalAdvance(name));
    m_grid->setColumnWidth(1, typeWidth + 2 * unit);
    HighlightSortColumn(m_grid, 0);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateStatus(); });

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setMinimumWidth(unit * 12);
    statusBar->addWidget(m_status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid);
    layout->addWidget(statusBar);
    int gridWidth = 2 * m_grid->frameWidth() + 2;
    for (int c = 0; c < m_model->columnCount(); ++c)
        gridWidth += m_grid->columnWidth(c);
    m_grid->setMinimumSize(gridWidth + m_grid->verticalScrollBar()->sizeHint().width(), 260);

    connect(m_aUj, &QAction::triggered, this, &Tfrm_NyomBeall::aUjExecute);
    connect(m_aTorol, &QAction::triggered, this, &Tfrm_NyomBeall::aTorolExecute);
    connect(m_aFeljebb, &QAction::triggered, this, &Tfrm_NyomBeall::aFeljebbExecute);
    connect(m_aLejjebb, &QAction::triggered, this, &Tfrm_NyomBeall::aLejjebbExecute);
    connect(m_aBezar, &QAction::triggered, this, &QDialog::reject);

    setCurrentRow(0);
    updateStatus();
    m_grid->setFocus();
}

QAction* Tfrm_NyomBeall::makeAction(const QString& name, const QString& caption, const QKeySequence& key)
{
    return AddWindowAction(this, name, caption, key);
}

int Tfrm_NyomBeall::currentRow() const
{
    return CurrentRow(m_grid);
}

void Tfrm_NyomBeall::setCurrentRow(int row)
{
    SetCurrentRow(m_grid, row);
    updateStatus();
}

int Tfrm_NyomBeall::currentId() const
{
    const int row = currentRow();
    return row < 0 ? -1 : m_table.idAt(row);
}

void Tfrm_NyomBeall::showRow(int id)
{
    m_model->refresh();
    setCurrentRow(m_table.indexOfId(id));
}

void Tfrm_NyomBeall::updateStatus()
{
    const int row = currentRow();
    m_status->setText(RecordPosText(m_model->rowCount(), row < 0 ? 0 : row + 1));
    m_aUj->setEnabled(m_table.canAdd());
}

bool Tfrm_NyomBeall::askNewProfile(ProfileRow& row)
{
    const int type = InputChoice(0, PrintTypeNames(), QStringLiteral("Nyomtatás típusa"), this);
    if (type < 0)
        return false;
    row.nyomtipus = type;

    if (type == kPrintGraphic || type == kPrintSpooled) {
        const QStringList printers = InstalledPrinterNames();
        const int printer = InputChoice(0, printers, QStringLiteral("Nyomtató választás"), this);
        if (printer < 0 || printer >= printers.size())
            return false;
        row.nyomtato_nev = printers[printer];
    } else {
        const QStringList ports = PortNames();
        const int port = InputChoice(0, ports, QStringLiteral("Port választás"), this);
        if (port < 0 || port >= ports.size())
            return false;
        row.nyomtato_nev = ports[port];
    }

    if (type == kPrintGraphic) {
        QFont font(MapFontFamily(QStringLiteral("Courier New")));
        font.setPointSize(10);
        if (!ChooseFont(&font, QStringLiteral("Betűtípus"), this))
            return false;
        row.betutipus = font.family();
        row.betumeret = RoundedInt(font.pointSizeF());
    } else {
        const int page = InputChoice(0, CodePageNames(), QStringLiteral("Kódlap"), this);
        if (page < 0)
            return false;
        row.kodlapkonv = page;
        const int make = InputChoice(0, MakeNames(), QStringLiteral("Nyomtató gyártmány"), this);
        if (make < 0)
            return false;
        row.marka = make;
    }

    double width = 40;
    if (!InputNumber(QStringLiteral("Szélesség"), QStringLiteral("Add meg a papír szélességét karakterben!"), &width,
                     this))
        return false;
    row.szeles = RoundedInt(width);
    double extra = 5;
    if (!InputNumber(QStringLiteral("Extra sorok"), QStringLiteral("Hány sort emeljen a nyomtató a nyomtatás után?"),
                     &extra, this))
        return false;
    row.extrasor = RoundedInt(extra);

    if (type != kPrintGraphic)
        row.cutter = AskYesNo(QStringLiteral("A nyomtató rendelkezik vágóegységgel?"), QStringLiteral("Vágóegység"), this);
    return true;
}

void Tfrm_NyomBeall::aUjExecute()
{
    // A swap parks the moving row on 99, so the numbers must stay below it.
    if (!m_table.canAdd())
        return;
    ProfileRow row;
    row.nyomtato = m_table.nextNumber();
    row.nyomtipus = -1;
    row.kodlapkonv = -1;
    row.marka = -1;
    if (!askNewProfile(row))
        return;
    showRow(m_table.post(row));
}

void Tfrm_NyomBeall::aTorolExecute()
{
    const int id = currentId();
    if (id < 0)
        return;
    if (AskYesNo(QStringLiteral("Valóban töröljem a nyomtatót?"), QStringLiteral("Megerősítés"), this))
        m_table.remove(id);
    // Also after "No": a list with a gap (a hand-edited file) is closed up.
    m_table.renumber();
    m_model->refresh();
    setCurrentRow(0);
}

void Tfrm_NyomBeall::aFeljebbExecute()
{
    const int id = currentId();
    if (id >= 0 && m_table.moveUp(id))
        showRow(id);
}

void Tfrm_NyomBeall::aLejjebbExecute()
{
    const int id = currentId();
    if (id >= 0 && m_table.moveDown(id))
        showRow(id);
}

void Tfrm_NyomBeall::done(int result)
{
    // Unchanged, the file stays as it is: rewriting it would drop the lines of a
    // hand-edited file that could not be read.
    QString error;
    if (m_table.rows() != m_opened && !SaveProfileRows(m_table.rows(), &error))
        ShowError(QStringLiteral("%1:\r\n%2").arg(ProfileFileName(), error), this);
    MorzsaDialog::done(result);
}

void EditPrinterProfiles(QWidget* parent)
{
    if (!Beall.sa) {
        ShowError(QStringLiteral("Nincs jogosultság a művelethez."), parent);
        return;
    }
    Tfrm_NyomBeall window(parent);
    window.exec();
}
