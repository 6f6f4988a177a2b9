/*
 * Lists the runners that each leg gives to one ticket, read from the engine's marks and Top
 * Raters.
 */
#include "ticketrunners.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "betengine.h"

namespace norq {

std::vector<std::vector<int>> ticketRunners(const BetEngine& engine, BetType bet, TicketType ticket,
                                            int number) {
    const int legs = legsOf(bet);
    // Vexter has one ticket per leg and All Ways has one ticket in all, so a Treble Vexter has
    // tickets 1 to 3.
    const int tickets = ticket == TicketType::Vexter ? legs : 1;
    if (number < 1 || number > tickets) {
        throw BoundFailure("ticket " + conventions::formatWhole(number) + " is outside 1 to " +
                           conventions::formatWhole(tickets));
    }
    std::vector<std::vector<int>> runners(static_cast<std::size_t>(legs));
    for (int leg = 1; leg <= legs; ++leg) {
        auto& list = runners[static_cast<std::size_t>(leg - 1)];
        const int topRater = engine.TopRater(leg);
        // Quaddie Vexter ticket 3, for example, takes legs 1 and 2 without their Top Raters, only
        // the Top Rater in leg 3, and every marked runner in leg 4.
        if (ticket == TicketType::Vexter && leg == number) {
            list.push_back(topRater);
            continue;
        }
        for (int r = 1; r <= MaxRunners; ++r) {
            const bool marked = engine.state(leg, r) != SelectionState::NotSelected;
            // Leaving out the Top Rater in the legs before j keeps each combination on one ticket,
            // because ticket i already holds the combinations where leg i is the Top Rater.
            const bool skipped = ticket == TicketType::Vexter && leg < number && r == topRater;
            if (marked && !skipped) {
                list.push_back(r);
            }
        }
    }
    return runners;
}

} // namespace norq
