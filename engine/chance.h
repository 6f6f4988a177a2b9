#pragma once

#include "racecard.h"
#include "ticket.h"

#include <array>
#include <optional>
#include <vector>

// The chance that a bet collects, from the runners' prices on the race card.
namespace norq {

// Each runner's chance to win its race, runner r at index r - 1; 0 for a runner that is scratched
// or not in the field.
using RunnerChances = std::array<double, MaxRunners>;
// A leg's chances; nullopt when they are unknown.
using LegChances = std::optional<RunnerChances>;

// (1 / price) over the sum of 1 / price of every runner of the race that is not scratched, which
// takes the overround out. Unknown when a runner that is not scratched lacks a price, or none runs.
LegChances raceChances(const Race& race);
// The chances of each leg's race, as legRaces() gives them.
std::vector<LegChances> legChances(const std::vector<Race>& races);

// The ticket's chance: the product over its legs of the chances of its runners in each leg.
// Unknown when any leg's chances are.
std::optional<double> ticketChance(const Ticket& ticket, const std::vector<LegChances>& legs);

struct BetChance {
    std::optional<double> bet; // the chance to collect; nullopt when unknown, 0 without tickets
    std::vector<std::optional<double>> tickets; // each ticket's own term of it
};

// The chance that one of the tickets collects: the tickets are disjoint, so the sum of their
// chances.
BetChance betChance(const std::vector<Ticket>& tickets, const std::vector<LegChances>& legs);

} // namespace norq
