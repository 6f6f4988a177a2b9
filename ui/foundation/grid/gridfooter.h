#pragma once

#include <QWidget>

namespace norq::ui {

class CursorGrid;

// The footer row of a CursorGrid: one cell under each column, lined up with the columns as
// they are resized, moved and scrolled, in the grid's footer style.
class GridFooter : public QWidget {
    Q_OBJECT

public:
    explicit GridFooter(CursorGrid& grid);

    // Where a column's footer cell lies, in the footer's coordinates (0-based logical column).
    QRect cellRect(int logicalColumn) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CursorGrid& grid_;
};

} // namespace norq::ui
