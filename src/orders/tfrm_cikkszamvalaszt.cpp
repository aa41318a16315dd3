/*
 * Lets the operator pick an orderable item, either through an installed dialog responder or
 * through a Tfrm_CikkszamValaszt window. In the responder path the answered code is looked up
 * again with LookupItem; in the window path the item comes from the window's chosen(). The window
 * lists rows through useRows, using the column set below and a statement whose ORDER BY follows
 * the sort column remembered in Beall.Sorrend. searchFor positions on the row matching the typed
 * text, and sortBy writes a new order back to Sorrend. choose() reads the current row's item again
 * before accepting, so m_chosen is the item as stored at the moment of OK.
 */
#include "orders/tfrm_cikkszamvalaszt.h"

#include <QApplication>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"

namespace {
// "kód", "megnevezés", "típus", "ár": the fields of ItemPickerColumns().
const std::vector<ListColumn>& ItemColumns()
{
    // The widths are fractions of the grid that sum to 1.0 (0.20 + 0.40 + 0.25 + 0.15). Only the
    // price column is right-aligned and formatted with a mask.
    static const std::vector<ListColumn> columns = {
        {"cikkszam", "kód", 0.20},
        {"cikkszam_nev", "megnevezés", 0.40},
        {"tipus", "típus", 0.25},
        {"ar", "ár", 0.15, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}
}  // namespace

bool PickItem(const QString& preselect, ItemRecord* item, QWidget* parent)
{
    // Every cancel path ends here. It empties the texts and turns off the discount flag, but
    // leaves ar as it was. It always returns false, so callers can write return cancelled().
    auto cancelled = [item] {
        if (item) {
            item->cikkszam.clear();
            item->cikkszam_nev.clear();
            item->tipus.clear();
            item->vankedv = false;
        }
        return false;
    };
    DialogAnswer answer;
    // With a responder installed, no window opens. The preselected code is passed as both the text
    // and the value.
    if (AskResponder({QStringLiteral("frm_CikkszamValaszt"), QStringLiteral("Tétel választás"), preselect, {}, preselect},
                     &answer)) {
        if (!answer.accepted)
            return cancelled();
        std::optional<ItemRecord> found;
        // If the lookup throws, found stays empty, so a failure counts as a cancel, just like a
        // code that is not found.
        Guarded(parent, [&] { found = LookupItem(answer.value.toString()); });
        if (!found)
            return cancelled();
        if (item)
            *item = *found;
        return true;
    }
    Tfrm_CikkszamValaszt window(parent ? parent : QApplication::activeWindow());
    // A failed open(), a rejected dialog, and an Accepted result without a chosen item all count
    // as a cancel.
    if (!window.open(preselect) || window.exec() != QDialog::Accepted || !window.chosen())
        return cancelled();
    if (item)
        *item = *window.chosen();
    return true;
}

Tfrm_CikkszamValaszt::Tfrm_CikkszamValaszt(QWidget* parent)
    : ListWindow(QStringLiteral("frm_CikkszamValaszt"), QStringLiteral("grdTetelek"), parent)
{
    setWindowTitle(QStringLiteral("Tétel választás"));
    addPickerParts(QStringLiteral("edKereso"));
    placeTitleBarAboveToolBar();
    setEmptyPositionText(QStringLiteral("Tételek száma: 0"));
    const QString sort = ItemSortColumn(Beall.Sorrend);
    // The remembered sort column goes into the initial statement, so the first open already sorts
    // as it did last time.
    useRows(ItemColumns(), {ReplaceOrderBy(ItemPickerInitialSql(sort), sort), ItemPickerSql, ItemSearchPattern, sort});
    resize(AverageCharWidth(font()) * 90, 460);
}

bool Tfrm_CikkszamValaszt::open(const QString& preselect)
{
    if (!reopen())
        return false;
    // Without a query there is nothing to search. A code that is not listed leaves the current row
    // where reopen() put it.
    if (!preselect.isEmpty() && rows()->query()) {
        const int row = ItemRowOfCode(*rows()->query(), preselect);
        if (row >= 0)
            setCurrentRow(row);
    }
    return true;
}

void Tfrm_CikkszamValaszt::searchFor(const QString& text)
{
    ListWindow::searchFor(text);
    if (!rows()->query())
        return;
    // After the base class has narrowed the list, this moves to the row that LocateItemRow finds
    // for the text in the current sort field.
    const int row = LocateItemRow(*rows()->query(), sortField(), text);
    if (row >= 0)
        setCurrentRow(row);
}

void Tfrm_CikkszamValaszt::sortBy(int column)
{
    // Clicks outside ItemPickerColumns() are dropped, so neither the base class nor Sorrend sees
    // an out-of-range column.
    if (column < 0 || column >= ItemPickerColumns().size())
        return;
    ListWindow::sortBy(column);
    Beall.Sorrend = sortField();
}

int Tfrm_CikkszamValaszt::rowCount() const
{
    return rows()->rowCount();
}

std::optional<ItemRecord> Tfrm_CikkszamValaszt::item(int row) const
{
    if (row < 0 || row >= rows()->rowCount())
        return std::nullopt;
    ItemRecord item;
    item.cikkszam = FieldText(rows()->value(row, QStringLiteral("cikkszam")));
    item.cikkszam_nev = FieldText(rows()->value(row, QStringLiteral("cikkszam_nev")));
    item.tipus = FieldText(rows()->value(row, QStringLiteral("tipus")));
    item.ar = FieldInt(rows()->value(row, QStringLiteral("ar")));
    // Only "I" turns the discount flag on; any other text, including an empty one, leaves it off.
    item.vankedv = FieldText(rows()->value(row, QStringLiteral("vankedv"))) == QLatin1String("I");
    return item;
}

void Tfrm_CikkszamValaszt::choose()
{
    const std::optional<ItemRecord> listed = item(currentRow());
    if (!listed)
        return;
    // The list is a snapshot: take the item as it stands now. One that another
    // workstation has deleted meanwhile leaves the list when it is read again.
    std::optional<ItemRecord> now;
    // When Guarded reports a failure, the dialog stays open on the same row.
    if (!Guarded(this, [&] { now = LookupItem(listed->cikkszam); }))
        return;
    if (!now) {
        // The item is gone, so the list is read again instead of accepting, and the operator
        // chooses anew.
        reopen();
        return;
    }
    m_chosen = now;
    accept();
}
