#pragma once

#include "base/failure.h"
#include "engine/bet.h"

#include <optional>
#include <string>

namespace norq {

// A runner of a leg, as a selection grid's cell stands for it: leg 1 to 4, runner 1 to 24.
struct RunnerCell {
    int leg = 0;
    int runner = 0;
    bool operator==(const RunnerCell&) const = default;
};

// A cell of a selection grid, row and column from 0.
struct RunnerGridCell {
    int row = 0;
    int column = 0;
    bool operator==(const RunnerGridCell&) const = default;
};

// The selection grids of both bet builder windows: twelve rows, and for each leg runners 1 to 12 and
// runners 13 to 24 side by side with a narrow blank gap, the gap ahead of every leg (the bet
// builder's form) or after every leg but the last (the graded window). The only place that turns a
// cell into a leg and runner and back.
class RunnerGrid {
public:
    enum class Gap { Ahead, After };
    static constexpr int Rows = MaxRunners / 2;
    static constexpr int ColumnsPerLeg = 3;

    explicit constexpr RunnerGrid(Gap gap) : gap_(gap) {}

    constexpr int columns() const { return ColumnsPerLeg * QuaddieLegs - (gap_ == Gap::After ? 1 : 0); }
    constexpr bool isGap(int column) const {
        return column % ColumnsPerLeg == (gap_ == Gap::Ahead ? 0 : ColumnsPerLeg - 1);
    }
    // The runner a cell stands for; nullopt for a gap or a cell outside the grid.
    constexpr std::optional<RunnerCell> runnerAt(int row, int column) const {
        if (row < 0 || row >= Rows || column < 0 || column >= columns() || isGap(column)) {
            return std::nullopt;
        }
        const bool high = column % ColumnsPerLeg == (gap_ == Gap::Ahead ? 2 : 1);
        return RunnerCell{column / ColumnsPerLeg + 1, row + 1 + (high ? Rows : 0)};
    }
    // The column of the leg's runners 1 to 12, or 13 to 24; throws BoundFailure for a leg outside 1
    // to 4.
    int columnOf(int leg, bool high) const {
        if (leg < 1 || leg > QuaddieLegs) {
            throw BoundFailure("leg " + std::to_string(leg) + " is outside 1 to 4");
        }
        return ColumnsPerLeg * (leg - 1) + (gap_ == Gap::Ahead ? 1 : 0) + (high ? 1 : 0);
    }
    // The cell of a runner; throws BoundFailure for a leg or runner outside the grid.
    RunnerGridCell cellOf(int leg, int runner) const {
        const bool high = runner > Rows;
        const int column = columnOf(leg, high);
        checkRunner(runner);
        return {runner - 1 - (high ? Rows : 0), column};
    }

private:
    Gap gap_;
};

} // namespace norq
