#include "routing.h"

namespace norq::ui::betbuilder {

std::optional<int> dataColumnAt(int gridColumn) {
    if (gridColumn < 1 || gridColumn > SelectionGridColumns || gridColumn % 3 == 1) {
        return std::nullopt;
    }
    return gridColumn - (gridColumn + 2) / 3;
}

int gridColumnOf(int dataColumn) {
    return dataColumn + (dataColumn + 1) / 2;
}

Runner runnerOf(int dataColumn, int record) {
    return runnerOfField(static_cast<std::size_t>(record), static_cast<std::size_t>(dataColumn));
}

std::optional<Runner> runnerAt(int row, int gridColumn) {
    const auto dataColumn = dataColumnAt(gridColumn);
    if (!dataColumn || row < 1 || row > SelectionRecords) {
        return std::nullopt;
    }
    return runnerOf(*dataColumn, row);
}

GridCell cellOf(int leg, int runner) {
    const StateField f = stateFieldOf(leg, runner);
    return {static_cast<int>(f.record), gridColumnOf(static_cast<int>(f.field - RunnerFields))};
}

bool BUTTONCLICK(BetBuilder& builder, Control control) {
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
    default:
        return false;
    }
}

void EVENTHANDLER_SPACE(BetBuilder& builder, int row, int gridColumn) {
    if (const auto runner = runnerAt(row, gridColumn)) {
        builder.toggleSelected(runner->leg, runner->runner);
    } else {
        builder.spaceOffRunner();
    }
}

void CELLSELECT(BetBuilder& builder, Grid grid, CurrentAction /*action*/, int row, int gridColumn) {
    // Every move counts, the program's too (a Treble moves the cursor off the fourth leg): the
    // cursor must always show the state of the runner it rests on.
    if (grid != Grid::BBROWSER1) {
        return;
    }
    if (const auto runner = runnerAt(row, gridColumn)) {
        builder.cursorOn(runner->leg, runner->runner);
    }
}

void CELLDOUBLECLICK(BetBuilder& builder, Grid grid, int row, int gridColumn) {
    switch (grid) {
    case Grid::BBROWSER1:
        if (const auto runner = runnerAt(row, gridColumn)) {
            builder.toggleTopRater(runner->leg, runner->runner);
        } else {
            builder.doubleClickOffData(true);
        }
        break;
    case Grid::BBFORECASTCOSTS:
        if (row > 0 && gridColumn > 0) {
            builder.takeForecastRow(row);
        } else {
            builder.doubleClickOffData(false);
        }
        break;
    case Grid::BBBETLIST:
        builder.deleteTallyRecord(row);
        break;
    }
}

CellColours CHECKCONDITIONINIT(const BetBuilder& builder, int dataColumn, int record) {
    const Runner runner = runnerOf(dataColumn, record);
    return stateColours(builder.engine().state(runner.leg, runner.runner));
}

} // namespace norq::ui::betbuilder
