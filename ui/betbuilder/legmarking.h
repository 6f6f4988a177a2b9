#pragma once

#include "engine/bet.h"

namespace norq {

class BetBuilder;

// Whole-leg marking: several runners of one leg at once, each through the space bar's own toggle,
// so that the marked count, the footers and the changed-selections flag follow as if the punter had
// pressed the space bar on every runner that changes. The leg's Top Rater is always kept: its state
// and its place as Top Rater do not change. A runner already in the wanted state is not touched,
// so a marking that changes nothing leaves the selections as they were.

inline constexpr int FieldSizeMaximum = MaxRunners;

// The field size first offered for the leg: its highest marked runner (a Top Rater counts), or
// 12 when the leg has none.
int fieldSizeSuggestion(const BetBuilder& builder, int leg);

// Whether the leg takes whole-leg marking: not the fourth leg while a Treble is chosen.
bool legMarkingOffered(const BetBuilder& builder, int leg);

// Marks runners 1 to `last` (1 to 24) of the leg and unmarks the runners above it: the field of a
// race with `last` runners.
void selectRunnersUpTo(BetBuilder& builder, int leg, int last);
// Marks all 24 runners of the leg.
void selectAllRunners(BetBuilder& builder, int leg);
// (Clearing a leg is BetBuilder::clearLeg, the leg's Clear button, Top Rater included.)

} // namespace norq
