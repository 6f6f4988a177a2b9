#pragma once

#include <QString>

namespace norq::ui::betbuilder {

class BetBuilderWindow;

// Where the window's controls and visible grid cells are on the screen, for the window report
// (attachWindowReport) that tools driving the program from outside read; empty while the window is
// hidden. Lines: "control NAME x y width height" for every visible control, "cell GRID row column x y" for
// the centre of every visible cell, "runner LEG RUNNER x y" for the centre of every visible runner
// cell of the selection grid, "forecast ROW COST" for every forecast row, and
// "items CHOOSER current|first|second|..." for the two choosers, all in screen pixels; then
// "focus NAME" for the control with the keyboard focus and "cursor GRID row column" for each grid.
QString geometryReport(const BetBuilderWindow& window);

} // namespace norq::ui::betbuilder
