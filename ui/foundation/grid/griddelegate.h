#pragma once

#include <QStyledItemDelegate>

namespace norq::ui {

class NORQBBROWSER;

// Draws the cells of a NORQBBROWSER: the model's colours, fonts and alignment, the cursor in the
// grid's highlight colour, and grid lines only for the columns that have them.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(NORQBBROWSER& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    NORQBBROWSER& grid_;
};

} // namespace norq::ui
