#pragma once

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/control.h"
#include "ui/foundation/grid/currentaction.h"

#include <optional>

// The window's side of the bet builder: where a grid cell shows a runner, and the routing
// translators that turn a control or a cell into the builder's typed calls. This is the only place
// that knows the selection grid's layout:
//
//   grid column  1    2     3       4    5     6       7    8     9       10   11    12
//   shows        sep  COL1  COL2    sep  COL3  COL4    sep  COL5  COL6    sep  COL7  COL8
//   runner       -    r     r + 12  -    r     r + 12  -    r     r + 12  -    r     r + 12   (row r)
//   leg          -    1     1       -    2     2       -    3     3       -    4     4
namespace norq::ui::betbuilder {

// The bet builder's three grids.
enum class Grid { BBROWSER1, BBFORECASTCOSTS, BBBETLIST };

inline constexpr int SelectionGridColumns = 12;

struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

// The data column (COL1..COL8) that grid column 1 to 12 shows; nullopt for a separator or outside.
std::optional<int> dataColumnAt(int gridColumn);
// The grid column that shows a data column: COL1 is grid column 2, COL8 grid column 12.
int gridColumnOf(int dataColumn);
// The runner in a data column (1 to 8) of a record (1 to 12); throws std::out_of_range outside.
Runner runnerOf(int dataColumn, int record);
// The runner under a cell of the selection grid; nullopt for a separator or a cell outside.
std::optional<Runner> runnerAt(int row, int gridColumn);
// The cell of the selection grid that shows a runner.
GridCell cellOf(int leg, int runner);

// --- Routing translators: one typed builder call each -------------------------------------------

// A click on a radio button; false for any other control.
bool BUTTONCLICK(BetBuilder& builder, Control control);
// The space bar on the selection grid's current cell. Off a runner it only marks the selections
// changed.
void EVENTHANDLER_SPACE(BetBuilder& builder, int row, int gridColumn);
// A grid's cursor moved, by the punter or the program; on the selection grid the cursor takes the
// colour of the runner it rests on.
void CELLSELECT(BetBuilder& builder, Grid grid, CurrentAction action, int row, int gridColumn);
// A double click on a grid's cell (0 and 0 when not on a data cell).
void CELLDOUBLECLICK(BetBuilder& builder, Grid grid, int row, int gridColumn);
// The colours of the runner cell in data column `dataColumn` (1 to 8) of record `record` (1 to 12).
CellColours CHECKCONDITIONINIT(const BetBuilder& builder, int dataColumn, int record);

} // namespace norq::ui::betbuilder
