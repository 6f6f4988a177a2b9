// The selection grid BBROWSER1: runners 1 to 24 of every leg, coloured by their state, with each
// leg's marked count in the footer; the space bar and the cursor go to the builder.
#include "betbuildergrids.h"

#include "ui/foundation/dialogunits.h"
#include "ui/shared/qcolour.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace norq::ui::betbuilder {
namespace {

// In the grid library's units (DialogUnits::gridX, gridY): they follow the font.
constexpr int RunnerWidth = 30;
constexpr int SeparatorWidth = 10;

} // namespace

void BetBuilderGrids::setUpSelectionGrid() {
    CursorGrid& grid = selection_;
    grid.registerEventHandler(this);
    const DialogUnits& du = DialogUnits::standard();
    std::vector<GridColumn> columns(SelectionModel::Grid.columns());
    for (int column = 0; column < SelectionModel::Grid.columns(); ++column) {
        GridColumn& c = columns[static_cast<std::size_t>(column)];
        if (runnerAt(1, column + 1)) {
            c.width = du.gridX(RunnerWidth);
            c.alignment = Qt::AlignCenter;
        } else {
            // The blank strip between two legs, in the palette's own background.
            c.width = du.gridX(SeparatorWidth);
            c.gridLines = false;
            c.selectable = false;
        }
    }
    selectionModel_.setColumns(std::move(columns));

    grid.setHighlightColour(qcolour(builder_.highlightColour()));
    grid.setRowSelector(false);
    grid.setColumnsMovable(false);
    grid.setColumnsResizable(false);
    grid.horizontalHeader()->hide();
    FooterStyle footer = grid.footerStyle();
    footer.font = grid.font();
    footer.height = DialogUnits::standard().gridY(GridFooterHeight);
    grid.setFooterStyle(footer);
    grid.setFooterShown(true);
    // Twelve rows fill the grid above its footer.
    const int rows = RunnerGrid::Rows;
    const int room = grid.height() - 2 * grid.frameWidth() - footer.height;
    setRowHeight(grid, std::max(1, room / rows));
    refreshSelectionGrid();
}

void BetBuilderGrids::setLegFooter(int leg, int value) {
    const int column = SelectionModel::columnOf(leg, false);
    const QString footer = QString::number(value);
    if (selectionModel_.column(column).footer != footer) {
        selectionModel_.setFooter(column, footer);
    }
}

void BetBuilderGrids::refreshSelectionGrid() {
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        setLegFooter(leg, builder_.session().leg(leg).count());
    }
    // A locked leg takes no cursor.
    for (int column = 1; column <= SelectionModel::Grid.columns(); ++column) {
        const auto runner = runnerAt(1, column);
        const bool selectable = runner && builder_.columnLook(runner->leg, false).selectable;
        if (selectionModel_.column(column).selectable != selectable) {
            selectionModel_.editColumn(column, [selectable](GridColumn& c) { c.selectable = selectable; });
        }
    }
    selectionModel_.repaintAll();
    selection_.setHighlightColour(qcolour(builder_.highlightColour()));
}

bool BetBuilderGrids::gridEvent(CursorGrid& grid, QEvent& event) {
    // The space bar toggles Selected on the runner under the cursor.
    if (&grid != &selection_ || event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.text() != QStringLiteral(" ")) {
        return false;
    }
    // The selections count as changed even when no runner is under the cursor.
    spacePressed(builder_, grid.currentRow(), grid.currentColumn());
    return true;
}

} // namespace norq::ui::betbuilder
