/*
 * Turns window events into single builder calls. Radio buttons choose the ticket or bet type, and
 * a grid cell becomes a leg and runner through runnerAt. Input that lands on no runner goes to the
 * builder's own handlers for clicks and presses off the data. Cursor moves are acted on only for
 * the selection grid, while the forecast and bet-list grids take double clicks only.
 */
#include "routing.h"

namespace norq::ui::betbuilder {

bool radioClicked(BetBuilder& builder, Control control) {
    switch (control) {
    case Control::RBTTVEXTER:
        builder.setTicketType(TicketType::Vexter);
        return true;
    case Control::RBTTALLWAYS:
        builder.setTicketType(TicketType::AllWays);
        return true;
    case Control::RBTQQUADDIE:
        builder.setBetType(BetType::Quaddie);
        return true;
    case Control::RBTQTREBLE:
        builder.setBetType(BetType::Treble);
        return true;
    // Push buttons and every other control return false, so the caller can tell the click was not
    // a radio.
    default:
        return false;
    }
}

void spacePressed(BetBuilder& builder, int row, int gridColumn) {
    if (const auto runner = runnerAt(row, gridColumn)) {
        builder.toggleSelected(runner->leg, runner->runner);
    } else {
        // A cell with no runner, such as the strip between two legs, still counts as a press.
        builder.spaceOffRunner();
    }
}

void gridCursorMoved(BetBuilder& builder, Grid grid, CurrentAction /*action*/, int row, int gridColumn) {
    // Every move counts, the program's too (a Treble moves the cursor off the fourth leg): the
    // cursor must always show the state of the runner it rests on.
    if (grid != Grid::BBROWSER1) {
        return;
    }
    // A cell with no runner leaves the cursor's colour as it was.
    if (const auto runner = runnerAt(row, gridColumn)) {
        builder.cursorOn(runner->leg, runner->runner);
    }
}

void gridDoubleClicked(BetBuilder& builder, Grid grid, int row, int gridColumn) {
    switch (grid) {
    case Grid::BBROWSER1:
        if (const auto runner = runnerAt(row, gridColumn)) {
            builder.toggleTopRater(runner->leg, runner->runner);
        } else {
            // true tells the builder the click was on the selection grid; the forecast grid passes
            // false.
            builder.doubleClickOffData(true);
        }
        break;
    case Grid::BBFORECASTCOSTS:
        // Row or column 0 is the caller's value for a click that is not on a data cell, so only
        // real forecast rows are taken.
        if (row > 0 && gridColumn > 0) {
            builder.takeForecastRow(row);
        } else {
            builder.doubleClickOffData(false);
        }
        break;
    case Grid::BBBETLIST:
        // deleteTallyRecord asks for confirmation first and itself ignores rows below 1 and rows
        // that removeBet refuses.
        builder.deleteTallyRecord(row);
        break;
    }
}

CellColours runnerCellColours(const BetBuilder& builder, RunnerCell runner) {
    // Only the runner's grade, or its absence for an unmarked runner, decides the colours.
    return stateColours(builder.grade(runner.leg, runner.runner));
}

} // namespace norq::ui::betbuilder
