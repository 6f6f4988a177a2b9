/*
 * Turns race-card prices into chances. raceChances() scales each race's 1 / price figures so they
 * sum to 1, and legChances() does this for the races in leg order. ticketChance() multiplies, over
 * the ticket's legs, the summed chances of its runners in each leg, and betChance() adds the
 * tickets' chances together.
 */
#include "chance.h"

namespace norq {

LegChances raceChances(const Race& race) {
    RunnerChances chances{};
    double total = 0.0;
    for (const Runner& runner : race.runners) {
        if (runner.scratched) {
            continue;
        }
        if (!runner.price) {
            return std::nullopt;
        }
        // With prices 2.0 and 4.0 the figures are 0.5 and 0.25, which sum to 0.75, giving chances
        // of 2/3 and 1/3. Scratched runners stay at 0.
        chances[static_cast<std::size_t>(runner.number - 1)] = 1.0 / *runner.price;
        total += 1.0 / *runner.price;
    }
    // The total is 0 only when no runner is left unscratched.
    if (total == 0.0) {
        return std::nullopt;
    }
    for (double& chance : chances) {
        chance /= total;
    }
    return chances;
}

std::vector<LegChances> legChances(const std::vector<Race>& races) {
    std::vector<LegChances> legs;
    legs.reserve(races.size());
    for (const Race& race : races) {
        legs.push_back(raceChances(race));
    }
    return legs;
}

std::optional<double> ticketChance(const Ticket& ticket, const std::vector<LegChances>& legs) {
    // A ticket with more legs than there are leg chances is unknown.
    if (legs.size() < ticket.legs.size()) {
        return std::nullopt;
    }
    double product = 1.0;
    for (std::size_t k = 0; k < ticket.legs.size(); ++k) {
        if (!legs[k]) {
            return std::nullopt;
        }
        double sum = 0.0;
        const RunnerSet& runners = ticket.legs[k];
        for (std::size_t r = 0; r < runners.size(); ++r) {
            sum += runners.test(r) ? (*legs[k])[r] : 0.0;
        }
        product *= sum;
    }
    return product;
}

BetChance betChance(const std::vector<Ticket>& tickets, const std::vector<LegChances>& legs) {
    BetChance chance;
    chance.bet = 0.0;
    chance.tickets.reserve(tickets.size());
    for (const Ticket& ticket : tickets) {
        chance.tickets.push_back(ticketChance(ticket, legs));
        // Once a ticket is unknown the bet stays nullopt, but the remaining tickets' own chances
        // are still worked out.
        chance.bet = chance.bet && chance.tickets.back() ? std::optional(*chance.bet + *chance.tickets.back())
                                                         : std::nullopt;
    }
    return chance;
}

} // namespace norq
