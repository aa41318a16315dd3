#pragma once
#include "foundation/ui/widget_helpers.h"

// Paints the lists of the main window: the sort column (SortColumnDelegate), the row
// colours the model gives, and the text colour a row asks for while it is selected
// (SelectedTextRole).
class ListDelegate : public SortColumnDelegate {
    Q_OBJECT
public:
    using SortColumnDelegate::SortColumnDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
