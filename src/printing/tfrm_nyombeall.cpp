/*
 * Edits the printer profiles and supplies the font and printer-list helpers the profile dialogs
 * use. The constructor reads the profile file once, builds a ProfileTable from its rows, keeps a
 * copy of those rows and keeps the file's refusal to be overwritten. When there is a refusal, the
 * change actions are disabled and nothing is written. Each action changes m_table, refreshes the
 * model and selects the affected profile again by its id. On close, done compares the table with
 * the copy and saves only when they differ.
 */
#include "printing/tfrm_nyombeall.h"

#include <QAction>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <cmath>
#include <limits>

#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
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
    // NaN and infinities become 0 rather than reaching the conversion.
    if (!std::isfinite(value))
        return 0;
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The clamp comes before the cast, because converting an out-of-range double to int is
    // undefined; 1e12 gives INT_MAX.
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}
}  // namespace

QStringList InstalledPrinterNames()
{
    // The services hook, when set, replaces the system's printer list.
    return Services().installedPrinters ? Services().installedPrinters() : QPrinterInfo::availablePrinterNames();
}

bool ChooseFont(QFont* font, const QString& title, QWidget* parent)
{
    DialogAnswer answer;
    // The current font is passed as the starting value.
    if (AskResponder({QStringLiteral("font"), title, QString(), {}, *font}, &answer)) {
        if (!answer.accepted)
            return false;
        // A real QFont value is taken whole; any other value is read as "family,points".
        // "Arial,12" gives Arial at 12 points, while "Arial" alone or a size of 0 keeps the
        // current size.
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
    // The font is changed only when the dialog was accepted.
    if (ok)
        *font = chosen;
    return ok;
}

// The initialisers depend on declaration order: m_table is built from m_file's rows, and m_opened
// copies m_table's rows, so m_file must be declared first.
Tfrm_NyomBeall::Tfrm_NyomBeall(QWidget* parent)
    : ListWindow(QStringLiteral("frm_NyomBeall"), QStringLiteral("grdNyomtatok"), parent, Placement::Pos),
      m_file(ReadProfileFileContents()),
      m_table(m_file.rows),
      m_opened(m_table.rows()),
      m_readOnlyReason(m_file.overwriteRefusal())
{
    setWindowTitle(QStringLiteral("Nyomtatók"));
    // m_aUj is kept because updateStatus enables it again on each move of the current row.
    m_aUj = addCommand("aUj", QStringLiteral("Új nyomtató"), QKeySequence(Qt::Key_Insert), [this] { aUjExecute(); });
    QAction* changes[] = {
        m_aUj,
        addCommand("aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { aTorolExecute(); }),
        addCommand("aFeljebb", QStringLiteral("Feljebb"), QKeySequence(Qt::Key_F7), [this] { aFeljebbExecute(); }),
        addCommand("aLejjebb", QStringLiteral("Lejjebb"), QKeySequence(Qt::Key_F8), [this] { aLejjebbExecute(); }),
    };
    addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // Only the four changing actions are disabled; Bezár stays usable in a read-only window.
    if (!editable())
        for (QAction* action : changes)
            action->setEnabled(false);

    // fitColumns does nothing until m_model is set, so the columns are sized only from here on.
    m_model = new PrinterProfileModel(m_table, PrinterProfileModel::EditorColumns(), this);
    useModel(m_model, PrinterProfileModel::EditorColumns());
    statusBar()->setSizeGripEnabled(false);
    fitColumns();
    HighlightSortColumn(grid(), 0);
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });
    // A reset model brings every column back at its default width.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        updateStatus();
    });

    // As wide as the columns: the window keeps that size.
    int gridWidth = 2 * grid()->frameWidth() + 2;
    for (int c = 0; c < m_model->columnCount(); ++c)
        gridWidth += grid()->columnWidth(c);
    // The vertical scroll bar's width is added, so all columns stay visible when the bar appears;
    // 260 is the minimum height.
    grid()->setMinimumSize(gridWidth + grid()->verticalScrollBar()->sizeHint().width(), 260);

    // This goes through the override, so the status and the state of Új are set for the first row.
    setCurrentRow(0);
    grid()->setFocus();
}

void Tfrm_NyomBeall::fitColumns()
{
    if (!m_model)
        return;
    // Each column as wide as its title and its usual content.
    const int unit = AverageCharWidth(font());
    // Widths in average characters, one per editor column; column 1's 0 is replaced by the
    // type-name width below.
    const int widths[] = {6, 0, 20, 16, 6, 5, 6, 5, 14};
    const QFontMetrics header(grid()->horizontalHeader()->font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A column gets the larger of its usual width and its title plus two characters. With a
        // unit of 7, column 0 gets at least 42 pixels.
        const int caption = header.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 2 * unit;
        grid()->setColumnWidth(c, qMax(unit * widths[c], caption));
    }
    // The print type names are the longest texts the grid shows.
    int typeWidth = 0;
    for (const QString& name : PrintTypeNames())
        typeWidth = qMax(typeWidth, grid()->fontMetrics().horizontalAdvance(name));
    // Measured with the grid's font, since the names appear in the cells rather than in the
    // header.
    grid()->setColumnWidth(1, typeWidth + 2 * unit);
}

void Tfrm_NyomBeall::setCurrentRow(int row)
{
    ListWindow::setCurrentRow(row);
    updateStatus();
}

int Tfrm_NyomBeall::currentId() const
{
    const int row = currentRow();
    // Maps the selected row to a profile id, which stays valid across refreshes and moves; -1 when
    // no row is selected.
    return row < 0 ? -1 : m_table.idAt(row);
}

void Tfrm_NyomBeall::showRow(int id)
{
    // The model is refreshed before the lookup, so the row index reflects the changed table.
    m_model->refresh();
    setCurrentRow(m_table.indexOfId(id));
}

void Tfrm_NyomBeall::updateStatus()
{
    showPosition();
    // Új goes off when the table is full as well as when the list is read-only.
    m_aUj->setEnabled(editable() && m_table.canAdd());
}

bool Tfrm_NyomBeall::askNewProfile(ProfileRow& row)
{
    // Asks the type, then a printer or port, then a font (graphic) or a code page and a make
    // (raw), then the width, the extra lines and, for raw types, the cutter. A cancel at any step
    // returns false, and the row is dropped.
    const int type = InputChoice(0, PrintTypeNames(), QStringLiteral("Nyomtatás típusa"), this);
    if (type < 0)
        return false;
    row.nyomtipus = type;

    // The graphic and spooled types need an installed queue; the other types write to a port name.
    if (type == kPrintGraphic || type == kPrintSpooled) {
        const QStringList printers = InstalledPrinterNames();
        const int printer = InputChoice(0, printers, QStringLiteral("Nyomtató választás"), this);
        if (printer < 0 || printer >= printers.size())
            return false;
        row.nyomtato_nev = printers[printer];
    } else {
        // The index check also covers an empty list.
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
        // The chosen size can be fractional; the profile keeps whole points.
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

    // The starting values are 40 characters and 5 lines.
    double width = 40;
    if (!InputNumber(QStringLiteral("Szélesség"), QStringLiteral("Add meg a papír szélességét karakterben!"), &width, this))
        return false;
    row.szeles = RoundedInt(width);
    double extra = 5;
    if (!InputNumber(QStringLiteral("Extra sorok"), QStringLiteral("Hány sort emeljen a nyomtató a nyomtatás után?"), &extra,
                     this))
        return false;
    row.extrasor = RoundedInt(extra);

    // The cutter is asked only for the raw types; a graphic profile keeps the row's default.
    if (type != kPrintGraphic)
        row.cutter = AskYesNo(QStringLiteral("A nyomtató rendelkezik vágóegységgel?"), QStringLiteral("Vágóegység"), this);
    return true;
}

void Tfrm_NyomBeall::aUjExecute()
{
    // A swap parks the moving row on 99, so the numbers must stay below it.
    if (!editable() || !m_table.canAdd())
        return;
    ProfileRow row;
    row.nyomtato = m_table.nextNumber();
    // A graphic profile never fills kodlapkonv or marka, so those stay at -1.
    row.nyomtipus = -1;
    row.kodlapkonv = -1;
    row.marka = -1;
    if (!askNewProfile(row))
        return;
    // post returns the new profile's id, which showRow selects.
    showRow(m_table.post(row));
}

void Tfrm_NyomBeall::aTorolExecute()
{
    const int id = currentId();
    if (!editable() || id < 0)
        return;
    if (AskYesNo(QStringLiteral("Valóban töröljem a nyomtatót?"), QStringLiteral("Megerősítés"), this))
        m_table.remove(id);
    // Also after "No": a list with a gap (a hand-edited file) is closed up.
    m_table.renumber();
    m_model->refresh();
    // The selection goes back to the first row, because the deleted id no longer exists.
    setCurrentRow(0);
}

void Tfrm_NyomBeall::aFeljebbExecute()
{
    const int id = currentId();
    // The list is redrawn only when the table reports a move.
    if (editable() && id >= 0 && m_table.moveUp(id))
        showRow(id);
}

void Tfrm_NyomBeall::aLejjebbExecute()
{
    const int id = currentId();
    if (editable() && id >= 0 && m_table.moveDown(id))
        showRow(id);
}

void Tfrm_NyomBeall::done(int result)
{
    // Unchanged, the file stays as it is: rewriting it would drop the lines of a
    // hand-edited file that could not be read.
    QString error;
    // A failed save shows its message, but the window still closes and the changes are lost.
    if (editable() && m_table.rows() != m_opened && !SaveProfileRows(m_table.rows(), &error))
        ShowError(QStringLiteral("%1:\r\n%2").arg(ProfileFileName(), error), this);
    MorzsaDialog::done(result);
}

void EditPrinterProfiles(QWidget* parent)
{
    // The rights check comes before anything is read from the file.
    if (!Beall.sa) {
        ShowError(QStringLiteral("Nincs jogosultság a művelethez."), parent);
        return;
    }
    Tfrm_NyomBeall window(parent);
    // The refusal is shown before the window opens; the window then opens read-only.
    if (!window.readOnlyReason().isEmpty())
        ShowError(UnreadableProfilesText(QStringLiteral("a nyomtatók nem módosíthatók"), window.readOnlyReason()), parent);
    window.exec();
}
