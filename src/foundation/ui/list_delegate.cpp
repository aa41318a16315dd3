/*
 * Paints list cells through SortColumnDelegate. When a selected cell's model supplies
 * SelectedTextRole, that colour replaces the highlighted text colour. It falls back to the
 * palette's own colour when the contrast against the highlight is below 3:1.
 */
#include "foundation/ui/list_delegate.h"

#include <cmath>

#include "foundation/core/grid_columns.h"

namespace {

// Relative luminance as the accessibility guidelines measure it.
double Luminance(const QColor& c)
{
    // Linearises each sRGB channel before weighting it; e.g. a channel of 0.5 becomes about 0.214.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black against white, whichever of the two
    // is lighter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QColor ListDelegate::ReadableOnSelection(const QColor& wanted, const QColor& selection, const QColor& selectedText)
{
    // 3:1 is the least the guidelines allow for text that is meant to be read at a glance.
    return Contrast(wanted, selection) >= 3.0 ? wanted : selectedText;
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (option.state & QStyle::State_Selected) {
        const QVariant selectedText = index.data(SelectedTextRole);
        if (selectedText.isValid()) {
            QStyleOptionViewItem coloured(option);
            // Both the active and inactive groups are set, so the chosen colour holds whether or
            // not the view has focus.
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QColor colour =
                    ReadableOnSelection(selectedText.value<QColor>(), option.palette.color(group, QPalette::Highlight),
                                        option.palette.color(group, QPalette::HighlightedText));
                coloured.palette.setColor(group, QPalette::HighlightedText, colour);
            }
            // The base delegate paints with the adjusted palette copy; the caller's option is left
            // unchanged.
            SortColumnDelegate::paint(painter, coloured, index);
            return;
        }
    }
    SortColumnDelegate::paint(painter, option, index);
}
