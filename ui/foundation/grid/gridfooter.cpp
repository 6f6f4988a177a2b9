/*
 * Paints the footer row beneath the grid. For each model column it asks the grid's header where
 * that column lies now. It draws the column's right grid line when the column has lines, and
 * writes the column's footer text in the grid's footer style.
 */
#include "ui/foundation/grid/gridfooter.h"

#include "ui/foundation/grid/norqbbrowser.h"

#include <QHeaderView>
#include <QPainter>

namespace norq::ui {

namespace {
constexpr int TextMargin = 2;
}

GridFooter::GridFooter(CursorGrid& grid) : QWidget(&grid), grid_(grid) {
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect GridFooter::cellRect(int logicalColumn) const {
    const QHeaderView* header = grid_.horizontalHeader();
    // A column out of range or hidden gets an empty rect, which paintEvent skips.
    if (logicalColumn < 0 || logicalColumn >= header->count() || header->isSectionHidden(logicalColumn)) {
        return QRect();
    }
    // The footer starts where the viewport starts, so viewport positions apply unchanged.
    return QRect(header->sectionViewportPosition(logicalColumn), 0, header->sectionSize(logicalColumn),
                 height());
}

void GridFooter::paintEvent(QPaintEvent* /*event*/) {
    const FooterStyle& style = grid_.footerStyle();
    const GridModel* model = grid_.gridModel();
    QPainter painter(this);
    painter.fillRect(rect(), style.background);
    painter.setFont(style.font);
    const int columns = model != nullptr ? model->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const QRect cell = cellRect(column);
        if (cell.isEmpty() || !cell.intersects(rect())) {
            continue;
        }
        // The loop counts 0-based logical columns, while the model numbers its columns from 1.
        const GridColumn& c = model->column(column + 1);
        if (c.gridLines) {
            painter.setPen(grid_.gridLineColour());
            painter.drawLine(cell.topRight(), cell.bottomRight());
        }
        if (!c.footer.isEmpty()) {
            painter.setPen(style.text);
            painter.drawText(cell.adjusted(TextMargin, 0, -TextMargin, 0), static_cast<int>(style.alignment),
                             c.footer);
        }
    }
}

} // namespace norq::ui
