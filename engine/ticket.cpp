/*
 * Builds a bet's tickets from its legs according to the ticket type, counts their combinations,
 * splits a stake across them, lists cost forecasts and writes bet slip lines for a tote.
 * betTickets passes the legs to vexterTickets, allWaysTicket or structureTickets. splitTickets
 * gives each ticket's combination count to splitStake. betSlipLines pairs each ticket with the
 * stake at the same index in the split.
 */
#include "ticket.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "structure.h"
#include "totes.h"

namespace norq {

namespace {

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// Throws StateFailure, prefixed with `who` and naming the 1-based leg, when there are no legs,
// when a leg has fewer than `minimum` runners, or, when topRater is set, when a leg has no Top
// Rater.
void requireLegs(const std::vector<Leg>& legs, int minimum, bool topRater, std::string_view who) {
    if (legs.empty()) {
        throw StateFailure(std::string(who) + ": the bet has no legs");
    }
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const std::string leg = num(static_cast<long long>(k + 1));
        if (legs[k].count() < minimum) {
            throw StateFailure(std::string(who) + ": leg " + leg + " has too few runners");
        }
        if (topRater && !legs[k].topRater()) {
            throw StateFailure(std::string(who) + ": leg " + leg + " has no Top Rater");
        }
    }
}

} // namespace

std::string slipStakeDigits(long long stake) {
    std::string s = num(stake);
    // Pads the stake with zeros to five digits, so 25 becomes "00025". Longer stakes are kept
    // whole.
    if (s.size() < 5) {
        s.insert(0, 5 - s.size(), '0');
    }
    return s;
}

long long Ticket::combinations() const {
    // A ticket with no legs counts 0 rather than the empty product 1. Legs of 3, 2 and 4 runners
    // give 24.
    long long product = legs.empty() ? 0 : 1;
    for (const RunnerSet& leg : legs) {
        product *= static_cast<long long>(leg.count());
    }
    return product;
}

bool Ticket::holds(const std::vector<int>& winners) const {
    // A winners list whose length differs from the leg count never matches.
    if (winners.size() != legs.size()) {
        return false;
    }
    for (std::size_t k = 0; k < legs.size(); ++k) {
        // Each number goes through checkRunner before it is used as the zero-based bit index
        // winners[k] - 1.
        checkRunner(winners[k]);
        if (!legs[k].test(static_cast<std::size_t>(winners[k] - 1))) {
            return false;
        }
    }
    return true;
}

long long combinations(const std::vector<Ticket>& tickets) {
    long long total = 0;
    for (const Ticket& t : tickets) {
        total += t.combinations();
    }
    return total;
}

std::vector<Ticket> vexterTickets(const std::vector<Leg>& legs) {
    requireLegs(legs, 2, true, "Vexter tickets");
    std::vector<Ticket> tickets;
    // Ticket j takes the legs before j without their Top Rater, leg j with only its Top Rater, and
    // every leg after j whole. A combination in which some winner is its leg's Top Rater therefore
    // falls in exactly one ticket, the one for the first such leg. Two legs of 3 runners give
    // tickets of 1×3 and 2×1, so 5 combinations in all.
    for (std::size_t j = 0; j < legs.size(); ++j) {
        Ticket t;
        for (std::size_t k = 0; k < legs.size(); ++k) {
            RunnerSet top;
            top.set(static_cast<std::size_t>(*legs[k].topRater() - 1));
            const RunnerSet all = legs[k].runners();
            t.legs.push_back(k < j ? (all & ~top) : (k == j ? top : all));
        }
        tickets.push_back(std::move(t));
    }
    return tickets;
}

Ticket allWaysTicket(const std::vector<Leg>& legs) {
    requireLegs(legs, 1, false, "All Ways ticket");
    Ticket t;
    for (const Leg& leg : legs) {
        t.legs.push_back(leg.runners());
    }
    return t;
}

std::vector<Ticket> betTickets(const Bet& bet) {
    switch (bet.ticket) {
    case TicketType::Vexter:
        return vexterTickets(bet.legs);
    case TicketType::AllWays:
        return {allWaysTicket(bet.legs)};
    case TicketType::Structure:
        return structureTickets(bet.legs, parseStructure(bet.structure, bet.legCount()));
    }
    // Reached only when bet.ticket holds a value outside the three listed cases.
    throw StateFailure("bet tickets: the ticket type is unknown");
}

Split splitTickets(std::vector<Ticket> tickets, double dollars) {
    std::vector<long> counts;
    for (const Ticket& t : tickets) {
        // Combination counts are narrowed to long for splitStake.
        counts.push_back(static_cast<long>(t.combinations()));
    }
    Split split{std::move(tickets), splitStake(counts, dollars)};
    return split;
}

double stakePercentage(double dollars, long long base) {
    return dollars / static_cast<double>(base) * 100.0;
}

std::vector<ForecastRow> forecast(long long base) {
    if (base < 1) {
        throw ArgumentFailure("forecast: the base cost is " + num(base) + "; it must be at least 1");
    }
    std::vector<ForecastRow> rows;
    rows.reserve(ForecastRows);
    const auto b = static_cast<double>(base);
    // Step s costs base × s / 100, rounded half up, and its percentage is taken from that rounded
    // cost. A base of 36 at step 5 gives 1.8, rounded to 2, which is 5.56% of 36.
    for (int step = 1; step <= ForecastRows; ++step) {
        // Multiply first, then divide; the percentage is that of the rounded cost.
        const double cost = conventions::roundHalfUp(b * step / 100.0);
        rows.push_back({step, cost, stakePercentage(cost, base)});
    }
    return rows;
}

std::string betSlipLine(const Ticket& ticket, BetType bet, std::string_view tote, std::string_view meeting,
                        long long stake) {
    const Separators sep = separatorsFor(tote);
    const bool treble = bet == BetType::Treble;
    // OZBET lines run meeting, "T " or "H ", the legs, then the stake followed by "F". Other totes
    // put "-TL-" or "-QL-", the five-digit stake and ".0-F/" before the legs, so a stake of 25
    // gives "-QL-00025.0-F/".
    const bool ozbet = tote == "OZBET";
    std::string line(meeting);
    if (ozbet) {
        line += treble ? "T " : "H ";
    } else {
        line += (treble ? "-TL-" : "-QL-") + slipStakeDigits(stake) + ".0-F/";
    }
    // Every leg, the last one included, is followed by the leg separator.
    for (const RunnerSet& leg : ticket.legs) {
        // Runners are written ascending, joined by the tote's runner separator.
        std::string runners;
        for (const int r : runnerList(leg)) {
            if (!runners.empty()) {
                runners += sep.runner;
            }
            runners += num(r);
        }
        line += runners + sep.leg;
    }
    if (ozbet) {
        line += num(stake) + "F";
    }
    return line;
}

std::vector<std::string> betSlipLines(const Split& split, BetType bet, std::string_view tote,
                                      std::string_view meeting) {
    std::vector<std::string> lines;
    // Lines follow ticket order, with ticket i at stake split.stakes.stakes[i].
    for (std::size_t i = 0; i < split.tickets.size(); ++i) {
        lines.push_back(betSlipLine(split.tickets[i], bet, tote, meeting, split.stakes.stakes[i]));
    }
    return lines;
}

} // namespace norq
