#pragma once

#include "ui/shared/commandtexts.h"

class QMenu;
class QPoint;
class QWidget;

namespace norq {
class BetBuilder;
}

namespace norq::ui {
class CursorGrid;
}

namespace norq::ui::betbuilder {

// The selection grid's menu for one leg: whole-leg marking (engine/legmarking.h).

// Shows the leg's menu at `where` (global coordinates) and carries out what is chosen. Nothing is
// shown for a leg that takes no marking. The cursor keeps the colour of the runner under it.
void execLegMenu(BetBuilder& builder, CursorGrid& grid, int leg, const QPoint& where);

} // namespace norq::ui::betbuilder
