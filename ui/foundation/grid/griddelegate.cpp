#include "ui/foundation/grid/griddelegate.h"

#include "ui/foundation/contrast.h"
#include "ui/foundation/focusframe.h"
#include "ui/foundation/grid/norqbbrowser.h"

#include <QHeaderView>
#include <QPainter>

namespace norq::ui {

namespace {

constexpr int TextMargin = 2;
constexpr int CursorRingWidth = 2;

bool hasGridLines(const GridModel* model, int logicalColumn) {
    return model != nullptr && logicalColumn >= 0 && logicalColumn < model->columnCount() &&
           model->column(logicalColumn + 1).gridLines;
}

} // namespace

GridDelegate::GridDelegate(CursorGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool current = index == grid_.currentIndex();
    const QVariant background = index.data(Qt::BackgroundRole);
    const QVariant foreground = index.data(current ? static_cast<int>(GridModel::CurrentTextRole)
                                                   : static_cast<int>(Qt::ForegroundRole));
    const QVariant normalForeground = current ? index.data(Qt::ForegroundRole) : foreground;
    const QVariant font = index.data(Qt::FontRole);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);

    painter->save();
    // A cell without a colour of its own is blank in the grid's background, a cell that takes no
    // cursor too (not greyed as disabled).
    const QWidget& viewport = *grid_.viewport();
    QColor fill = background.isValid() ? background.value<QColor>()
                                       : viewport.palette().color(viewport.backgroundRole());
    if (current) {
        fill = grid_.highlightColour();
    }
    painter->fillRect(option.rect, fill);

    // Colours come in pairs: a cell whose background is given but not its text colour is written
    // in black, so that a dark theme's light text never lands on a light background.
    QColor text = background.isValid() ? QColor(Qt::black) : option.palette.color(QPalette::Text);
    if (normalForeground.isValid()) {
        text = normalForeground.value<QColor>();
    }
    if (current) {
        // The cursor's own text colour where it reads on the highlight, else the cell's usual one.
        const QColor usual = text;
        text = readableOn(fill, foreground.isValid() ? foreground.value<QColor>() : usual, usual);
    }
    painter->setPen(text);
    painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
    const auto align =
        alignment.isValid() ? alignment.value<Qt::Alignment>() : Qt::AlignLeft | Qt::AlignVCenter;
    painter->drawText(option.rect.adjusted(TextMargin, 0, -TextMargin, 0), static_cast<int>(align),
                      index.data(Qt::DisplayRole).toString());

    const GridModel* model = grid_.gridModel();
    if (hasGridLines(model, index.column())) {
        const QRect r = option.rect;
        painter->setPen(grid_.gridLineColour());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        // Close the box where the column to the left draws no line of its own.
        const QHeaderView* header = grid_.horizontalHeader();
        const int leftVisual = header->visualIndex(index.column()) - 1;
        if (leftVisual >= 0 && !hasGridLines(model, header->logicalIndex(leftVisual))) {
            painter->drawLine(r.topLeft(), r.bottomLeft());
        }
    }
    if (current && grid_.hasFocus()) {
        // Besides its colour, the cursor of the focused grid is ringed in the colour that stands
        // out most from it, so that it shows among cells of its own colour.
        fillFrame(*painter, option.rect, CursorRingWidth, readableOn(fill, Qt::black, Qt::white));
    }
    painter->restore();
}

} // namespace norq::ui
