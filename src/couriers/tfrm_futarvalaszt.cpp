/*
 * Provides the courier picker: a ListWindow with picker parts, a status count, and rows from
 * CourierInitialSql that the search narrows through CourierSearchSql and CourierSearchPattern,
 * keyed on the code field. ChooseCourierWithName first checks for a DialogResponder. When one is
 * present, it loads the couriers, offers their codes to the responder and maps the answer back,
 * without showing any window. Otherwise it shows the picker modally and returns the current row.
 */
#include "couriers/tfrm_futarvalaszt.h"

#include <QApplication>
#include <QLabel>

#include "foundation/core/helpers.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/list_rows_model.h"

namespace {
const std::vector<ListColumn>& CourierColumns()
{
    static const std::vector<ListColumn> columns = {
        {kCourierCodeField, "kód", 0.33},
        {kCourierNameField, "név", 0.67},
    };
    return columns;
}
}  // namespace

Tfrm_FutarValaszt::Tfrm_FutarValaszt(QWidget* parent)
    : ListWindow(QStringLiteral("frm_FutarValaszt"), QStringLiteral("grdFutar"), parent)
{
    setWindowTitle(QStringLiteral("Futár választás"));
    addPickerParts(QStringLiteral("edKeres"));
    m_count = addStatusPanel(QStringLiteral("lblDarab"));
    // Connected to reopened, so the count follows every search as well as the first load.
    connect(this, &ListWindow::reopened, this,
            [this] { m_count->setText(QStringLiteral("Futárok száma: ") + QString::number(rows()->rowCount())); });
    useRows(CourierColumns(),
            {CourierInitialSql(), CourierSearchSql, CourierSearchPattern, QString::fromLatin1(kCourierCodeField)});
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 50, 360);
    reopen();
}

QString Tfrm_FutarValaszt::countText() const
{
    return m_count->text();
}

CourierChoice Tfrm_FutarValaszt::chosen() const
{
    // Both fields are read from the chosen row through FieldText.
    return {FieldText(chosenValue(QString::fromLatin1(kCourierCodeField))),
            FieldText(chosenValue(QString::fromLatin1(kCourierNameField)))};
}

CourierChoice ChooseCourierWithName(QWidget* parent)
{
    if (DialogResponder::current()) {
        // Uses the same unfiltered SQL as the window's first load, so the responder is offered the
        // same couriers.
        const std::vector<CourierChoice> couriers = LoadCouriers(CourierInitialSql());
        QStringList codes;
        for (const CourierChoice& c : couriers)
            codes << c.futar;
        DialogAnswer answer;
        AskResponder({QStringLiteral("frm_FutarValaszt"), QStringLiteral("Futár választás"), QString(), codes, {}}, &answer);
        // The answer is matched by code; a refusal or an unlisted code gives an empty choice.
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
    // Returns only the code, dropping the name.
    return ChooseCourierWithName(parent).futar;
}
