#pragma once

#include <QStyledItemDelegate>

namespace norq::ui {

class CursorGrid;

// Draws the cells of a CursorGrid: the model's colours, fonts and alignment, the cursor in the
// grid's highlight colour, and grid lines only for the columns that have them.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(CursorGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    CursorGrid& grid_;
};

} // namespace norq::ui
