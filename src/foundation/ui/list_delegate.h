#pragma once
#include "foundation/ui/widget_helpers.h"

// Paints the lists of the main window: the sort column (SortColumnDelegate), the row
// colours the model gives, and the text colour a row asks for while it is selected
// (SelectedTextRole), unless that colour would not read on the selection.
class ListDelegate : public SortColumnDelegate {
    Q_OBJECT
public:
    using SortColumnDelegate::SortColumnDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text colour of a selected row: `wanted` when it keeps a readable contrast with the
    // selection colour, else the selection's own text colour.
    static QColor ReadableOnSelection(const QColor& wanted, const QColor& selection, const QColor& selectedText);
};
