#include "foundation/ui/list_delegate.h"

#include "foundation/core/grid_columns.h"

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (option.state & QStyle::State_Selected) {
        const QVariant selectedText = index.data(SelectedTextRole);
        if (selectedText.isValid()) {
            QStyleOptionViewItem coloured(option);
            const QColor colour = selectedText.value<QColor>();
            coloured.palette.setColor(QPalette::Active, QPalette::HighlightedText, colour);
            coloured.palette.setColor(QPalette::Inactive, QPalette::HighlightedText, colour);
            SortColumnDelegate::paint(painter, coloured, index);
            return;
        }
    }
    SortColumnDelegate::paint(painter, option, index);
}
