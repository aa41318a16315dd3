/*
 * Lists today's courier settlements under a date label, runs a new settlement, and prints the slip
 * of the current row. settle guards against a second run with m_settling and a disabled action. It
 * asks for a courier, drafts the settlement, and lets Tfrm_FutarElszamol edit it. On acceptance it
 * prints the slip for the new settlement number, reopens the list and moves to the last row.
 * openRows binds pdatum to today's date on every reopen.
 */
#include "couriers/tfrm_futarszamol.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>

#include "couriers/courier_print_window.h"
#include "couriers/courier_settlement.h"
#include "couriers/tfrm_futarelszamol.h"
#include "couriers/tfrm_futarvalaszt.h"
#include "exports/grid_export_window.h"
#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/widget_helpers.h"

namespace {
// The amount columns are right-aligned and use a thousands-grouping mask.
const std::vector<ListColumn>& SettlementColumns()
{
    static const std::vector<ListColumn> columns = {
        {"futar", "futár kód", 0.12},
        {"futar_nev", "futár", 0.18},
        {"datum", "dátum", 0.10},
        {"forgalom", "forgalom", 0.10, Qt::AlignRight, "### ### ##0"},
        {"cimek", "címek száma", 0.10, Qt::AlignRight, "### ### ##0"},
        {"cimpenz", "címpénz", 0.10, Qt::AlignRight, "### ### ##0"},
        {"kiszallas", "kiszállás", 0.10, Qt::AlignRight, "### ### ##0"},
        {"jegy", "étkezési jegy", 0.10, Qt::AlignRight, "### ### ##0"},
        {"leadando", "leadandó", 0.10, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}
}  // namespace

Tfrm_FutarSzamol::Tfrm_FutarSzamol(QWidget* parent)
    : ListWindow(QStringLiteral("frm_FutarSzamol"), QStringLiteral("grdFutarSzamol"), parent)
{
    setWindowTitle(SettlementText::Title);
    // This command has no shortcut.
    addCommand("aElszamol", QStringLiteral("Elszámoltatás"), QKeySequence(), [this] { settle(); });
    QAction* print = addCommand("aForgNyomtat", QStringLiteral("Forgalom"), Qt::CTRL | Qt::Key_P, [this] { printCurrent(); });
    print->setToolTip(QStringLiteral("Forgalom nyomtatás"));
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), Qt::CTRL | Qt::Key_E, [this] {
        // Exports the rows model's own query; nothing happens while the model has no query.
        if (const Query* q = rows()->query())
            DelimitedExport(GridData::FromQuery(*q), QStringLiteral("futarszamol"), this);
    });
    addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
               [this] { HtmlExport(grid(), SettlementText::Title, QString(), QStringLiteral("jegy;leadando"), this); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    // The label is fixed at construction, while openRows reads Clock::Today on every reopen, so a
    // window left open past midnight shows the old date over the new day's rows.
    addTitleLabel(QStringLiteral("lblDatum"), FormatDateMask(QStringLiteral("yyyy.mm.dd"), Clock::Today()));
    useRows(SettlementColumns(), {DaySettlementsSql(), {}, {}, QString()});
    HighlightSortColumn(grid(), 0);
    resize(AverageCharWidth(font()) * 120, 380);
    reopen();
}

void Tfrm_FutarSzamol::openRows()
{
    // pdatum is the parameter of DaySettlementsSql, rebound each time so a reopen always uses the
    // current day.
    rows()->open(sql(), {{QStringLiteral("pdatum"), Clock::Today()}});
}

void Tfrm_FutarSzamol::settle()
{
    // A second press while a settlement is under way starts nothing.
    if (m_settling)
        return;
    // The flag and the disabled action together block a second entry, even from a keyboard
    // shortcut or a nested event loop.
    m_settling = true;
    QAction* command = action(QStringLiteral("aElszamol"));
    command->setEnabled(false);
    // The guard clears the flag and re-enables the command on every return below, and also when
    // one of the calls throws.
    const auto done = qScopeGuard([this, command] {
        m_settling = false;
        command->setEnabled(true);
    });
    const CourierChoice courier = ChooseCourierWithName(this);
    // An empty code means the choice was cancelled or there was no courier.
    if (courier.futar.isEmpty())
        return;
    SettlementDraft draft;
    // A failed draft has already been reported by Guarded, so the method just returns.
    if (!Guarded(this, [&] { draft = DraftSettlement(courier.futar, courier.futar_nev); }))
        return;
    Tfrm_FutarElszamol editor(draft, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // The slip is printed for the settlement number the editor reports, before the list is
    // reopened.
    PrintSettlementSlip(editor.outcome().futarszamol, this);
    reopen();
    // Moves to the last row of the reopened list.
    setCurrentRow(rows()->rowCount() - 1);
}

void Tfrm_FutarSzamol::printCurrent()
{
    // -1 stands for no row or no usable futarszamol value, and then nothing is printed.
    const int futarszamol = FieldInt(chosenValue(QStringLiteral("futarszamol")), -1);
    if (futarszamol >= 0)
        PrintSettlementSlip(futarszamol, this);
}

void ShowSettlements(QWidget* parent)
{
    Tfrm_FutarSzamol window(parent ? parent : QApplication::activeWindow());
    window.exec();
}
