#pragma once

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/gridmodels.h"
#include "ui/foundation/grid/currentaction.h"
#include "ui/shared/control.h"

#include <optional>

// The routing translators of the bet builder window: each turns a control or a grid cell into one
// typed call of the builder. Cells of the selection grid are read through its model.
namespace norq::ui::betbuilder {

// The bet builder's three grids.
enum class Grid { BBROWSER1, BBFORECASTCOSTS, BBBETLIST };

// --- Routing translators: one typed builder call each -------------------------------------------

// A click on a radio button; false for any other control.
bool radioClicked(BetBuilder& builder, Control control);
// The space bar on the selection grid's current cell. Off a runner it only marks the selections
// changed.
void spacePressed(BetBuilder& builder, int row, int gridColumn);
// A grid's cursor moved, by the punter or the program; on the selection grid the cursor takes the
// colour of the runner it rests on.
void gridCursorMoved(BetBuilder& builder, Grid grid, CurrentAction action, int row, int gridColumn);
// A double click on a grid's cell (0 and 0 when not on a data cell).
void gridDoubleClicked(BetBuilder& builder, Grid grid, int row, int gridColumn);
// The colours of a runner's cell.
CellColours runnerCellColours(const BetBuilder& builder, RunnerCell runner);

} // namespace norq::ui::betbuilder
