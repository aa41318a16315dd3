/*
 * Lets the user pick one printer profile, either from a list window or through an installed dialog
 * responder. ChoosePrinterProfile asks the responder first and opens the window only when
 * AskResponder declines. The window loads its rows once into m_table and shows them through
 * PrinterProfileModel with the picker columns. currentProfile returns a pointer into that table.
 * Column widths are recomputed from each column's share on every resize.
 */
#include "printing/tfrm_nyomtatovalaszt.h"

#include <QLayout>
#include <QResizeEvent>
#include <QTableView>
#include <cmath>

#include "foundation/core/helpers.h"
#include "foundation/ui/dialog_responder.h"
#include "printing/printer_profile_model.h"

// m_table is filled in the initialiser list, so the model created in the body sees the rows.
Tfrm_NyomtatoValaszt::Tfrm_NyomtatoValaszt(QWidget* parent)
    : ListWindow(QStringLiteral("frm_NyomtatoValaszt"), QStringLiteral("grdNyomtatok"), parent),
      m_table(LoadProfileRows())
{
    setWindowTitle(QStringLiteral("Nyomtatók"));
    setSizeGripEnabled(true);
    // Enter runs the same command as "Rendben", so Enter on the grid picks the current row just as
    // the button does.
    setEnterCommand(addCommand("aRendben", QStringLiteral("Rendben"), QKeySequence(), [this] { choose(); }));
    addCommand("aMegsem", QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    m_model = new PrinterProfileModel(m_table, PrinterProfileModel::PickerColumns(), this);
    useModel(m_model, PrinterProfileModel::PickerColumns());
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 75, 300);
    // With row 0 selected, currentProfile is non-null from the start whenever the table has rows.
    setCurrentRow(0);
    grid()->setFocus();
}

const ProfileRow* Tfrm_NyomtatoValaszt::currentProfile() const
{
    const int row = currentRow();
    // The pointer points into m_table and lives only as long as this window, so
    // ChoosePrinterProfile copies the row before the window goes out of scope.
    return row >= 0 ? &m_table.row(row) : nullptr;
}

void Tfrm_NyomtatoValaszt::fitColumns()
{
    // Rounded to the nearest pixel, as this window always did.
    const double usable = grid()->width() - 40;
    // Each column gets its share of the grid width less 40 pixels; for example, a 440 pixel grid
    // and a 0.25 share give lround(400 * 0.25) = 100 pixels.
    for (size_t c = 0; c < columns().size(); ++c)
        grid()->setColumnWidth(int(c), int(std::lround(usable * columns()[c].share)));
}

void Tfrm_NyomtatoValaszt::resizeEvent(QResizeEvent* event)
{
    ListWindow::resizeEvent(event);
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
    // A profile without a number is listed as ": name".
    for (const ProfileRow& row : rows)
        items << QStringLiteral("%1: %2").arg(row.nyomtato ? QString::number(*row.nyomtato) : QString(), row.nyomtato_nev);
    if (AskResponder({QStringLiteral("frm_NyomtatoValaszt"), QStringLiteral("Nyomtatók"), QString(), items, {}}, &answer)) {
        if (!answer.accepted)
            return -1;
        // Matching is by number, so if two rows share a number the last one wins. A row without a
        // number can never match, and the call then returns -1.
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
    // printerName is set even when the chosen profile has no number and the result is -1.
    if (printerName)
        *printerName = chosen->nyomtato_nev;
    return chosen->nyomtato.value_or(-1);
}
