/*
 * The modal list of raw material consumption not yet closed. On opening it prepares the
 * consumption data and then loads the unclosed rows through openRows. Zárás asks for confirmation,
 * closes the period and reloads; Küldés sends to the Sarok database, shows the message when
 * sending failed and reloads in either case. The send command depends on the Sarok setting.
 */
#include "stock/tfrm_alapanyagfogy.h"

#include <QAction>

#include "foundation/core/settings.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "stock/consumption.h"
#include "stock/stock_common.h"

namespace {

const std::vector<ListColumn>& ConsumptionColumns()
{
    static const std::vector<ListColumn> columns = {
        {"gyujto_kod", "kód", 0.25},
        {"gyujto_nev", "alapanyag", 0.50},
        {"mennyiseg", "mennyiség", 0.25, Qt::AlignRight, "########0.00"},
    };
    return columns;
}

}  // namespace

Tfrm_AlapanyagFogy::Tfrm_AlapanyagFogy(QWidget* parent)
    : ListWindow(QStringLiteral("frm_AlapanyagFogy"), QStringLiteral("grdFogy"), parent)
{
    setWindowTitle(ConsumptionText::Heading);
    QAction* send = addCommand("aKuldes", QStringLiteral("Küldés..."), Qt::Key_F3, [this] { this->send(); });
    // Visibility and enabling both follow the setting, so the F3 shortcut is off too when sending
    // is not offered.
    const bool offered = SarokSendOffered(Beall.SarokAdatbazis);
    send->setVisible(offered);
    send->setEnabled(offered);
    addCommand("aZaras", QStringLiteral("Zárás"), Qt::Key_F9, [this] { closePeriod(); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    addTitleLabel(QStringLiteral("lblCim"), ConsumptionText::Heading);
    useRows(ConsumptionColumns());
    HighlightSortColumn(grid(), 0);
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 80, 480);
    // The preparation runs before reopen so openRows reads what it prepared; the list is opened
    // even when the preparation fails.
    Guarded(this, [] { PrepareConsumption(); });
    reopen();
}

void Tfrm_AlapanyagFogy::openRows()
{
    rows()->setRows(UnclosedConsumption());
}

void Tfrm_AlapanyagFogy::closePeriod()
{
    // Without a yes nothing is closed and the list is not reloaded.
    if (!AskYesNo(ConsumptionText::AskClose, StockText::Confirm, this))
        return;
    Guarded(this, [] { CloseConsumption(); });
    reopen();
}

void Tfrm_AlapanyagFogy::send()
{
    // The list is reloaded after a failed send as well, once its message has been shown.
    const SendResult result = SendConsumption(Beall.SarokAdatbazis);
    if (!result.sent)
        ShowError(result.message, this);
    reopen();
}

void ShowConsumption(QWidget* parent)
{
    Tfrm_AlapanyagFogy window(parent);
    window.exec();
}
