#pragma once

#include "ui/shared/commandtexts.h"

#include <Qt>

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

// The selection grid's menu for one leg: whole-leg marking (engine/legmarking.h), then "Suggest a
// Bet…" for the whole bet, enabled once a race card is open (`cardOpen`).

// Shows the leg's menu at `where` (global coordinates) and carries out the marking chosen; true
// when "Suggest a Bet…" was chosen, which the caller carries out. Nothing is shown for a leg that
// takes no marking. The cursor keeps the colour of the runner under it.
bool execLegMenu(BetBuilder& builder, CursorGrid& grid, int leg, const QPoint& where, bool cardOpen);

// The key of "Suggest a Bet…" on the selection grid.
inline constexpr QKeyCombination SuggestBetKey = Qt::CTRL | Qt::SHIFT | Qt::Key_G;

} // namespace norq::ui::betbuilder
