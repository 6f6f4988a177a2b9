#include "legmarking.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "betbuilder.h"

#include <string>

namespace norq {
namespace {

// Puts runners 1 to `last` marked and the rest unmarked, leaving the Top Rater alone.
void markUpTo(BetBuilder& builder, int leg, int last) {
    BetEngine::legIndex(leg); // throws for a leg outside 1 to 4
    if (!legMarkingOffered(builder, leg)) {
        return;
    }
    for (int runner = 1; runner <= FieldSizeMaximum; ++runner) {
        const SelectionState state = builder.engine().state(leg, runner);
        if (state == SelectionState::TopRater) {
            continue;
        }
        const bool wanted = runner <= last;
        if (wanted != (state == SelectionState::Selected)) {
            builder.toggleSelected(leg, runner);
        }
    }
}

} // namespace

bool legMarkingOffered(const BetBuilder& builder, int leg) {
    return !builder.legLocked(leg);
}

int fieldSizeSuggestion(const BetBuilder& builder, int leg) {
    for (int runner = FieldSizeMaximum; runner >= 1; --runner) {
        if (builder.engine().state(leg, runner) != SelectionState::NotSelected) {
            return runner;
        }
    }
    return DefaultFieldSize;
}

void selectRunnersUpTo(BetBuilder& builder, int leg, int last) {
    if (last < 1 || last > FieldSizeMaximum) {
        throw BoundFailure("selectRunnersUpTo: runner " + conventions::formatWhole(last) +
                           " is outside 1 to 24");
    }
    markUpTo(builder, leg, last);
}

void selectAllRunners(BetBuilder& builder, int leg) {
    markUpTo(builder, leg, FieldSizeMaximum);
}

} // namespace norq
