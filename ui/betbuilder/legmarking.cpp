#include "legmarking.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "betbuilder.h"

#include <string>

namespace norq {
namespace {

// Puts runners 1 to `last` marked and the rest unmarked, leaving the Top Rater alone.
void markUpTo(BetBuilder& builder, int leg, int last) {
    builder.session().leg(leg); // throws for a leg outside 1 to 4
    if (!legMarkingOffered(builder, leg)) {
        return;
    }
    for (int runner = 1; runner <= FieldSizeMaximum; ++runner) {
        const std::optional<Grade> grade = builder.grade(leg, runner);
        if (grade == Grade::A) {
            continue;
        }
        // A runner the card scratched or does not have stays unmarked.
        const bool wanted = runner <= last && !builder.session().markRefusal(leg, runner);
        if (wanted != grade.has_value()) {
            builder.toggleSelected(leg, runner);
        }
    }
}

} // namespace

bool legMarkingOffered(const BetBuilder& builder, int leg) {
    return !builder.legLocked(leg);
}

int fieldSizeSuggestion(const BetBuilder& builder, int leg) {
    return builder.session().fieldSizeSuggestion(leg);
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
