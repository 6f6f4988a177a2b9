#pragma once

#include "bet.h"
#include "ticketsplit.h"

#include <string>
#include <string_view>
#include <vector>

namespace norq {

// One ticket: a set of runners per leg. It holds every combination (one winner per leg) that
// takes its winner of each leg from that leg's set.
struct Ticket {
    std::vector<RunnerSet> legs;

    // The product of the set sizes.
    long long combinations() const;
    // Whether the ticket holds the combination; `winners` gives one runner (1 to 24) per leg.
    bool holds(const std::vector<int>& winners) const;
    bool operator==(const Ticket&) const = default;
};

// The combinations of all the tickets together (they are disjoint, so this is the bet's count).
long long combinations(const std::vector<Ticket>& tickets);

// The Vexter tickets: every combination in which at least one leg is won by its Top Rater, one
// ticket per leg. Ticket j takes the other runners in the legs before j, the Top Rater alone in leg
// j and every runner after. Throws StateFailure for a leg without a Top Rater or with fewer than
// two runners.
std::vector<Ticket> vexterTickets(const std::vector<Leg>& legs);
// The one All Ways ticket: every marked runner of every leg. Throws StateFailure for an empty leg.
Ticket allWaysTicket(const std::vector<Leg>& legs);
// The tickets of the bet's ticket type; for a graded structure those of its terms (empty when they
// cover no combination), throwing StructureError for terms that do not parse.
std::vector<Ticket> betTickets(const Bet& bet);

// The tickets with their whole-dollar stakes.
struct Split {
    std::vector<Ticket> tickets;
    TicketSplit stakes; // stakes.stakes[i] belongs to tickets[i]
};

// Splits the stake among the tickets in proportion to their combinations.
Split splitTickets(std::vector<Ticket> tickets, double dollars);

// A row of the forecast: the stake that buys `percentage` percent of the base cost.
struct ForecastRow {
    int row = 0;       // 1 to 200
    double cost = 0.0; // whole dollars
    double percentage = 0.0;
};
inline constexpr int ForecastRows = 200;

// The percentage of `base` combinations at $1 that a stake of `dollars` buys.
double stakePercentage(double dollars, long long base);

// The 200 stakes of 1% to 200% of `base` combinations at $1, each rounded half up to whole dollars,
// with the percentage that the rounded stake buys. Throws ArgumentFailure for a base below 1.
std::vector<ForecastRow> forecast(long long base);

// The bet-slip line of a ticket in the format of the tote:
//   OZBET:         "MRH 1.3..5..7..2.4..40F"
//   any other:     "MR-QL-00040.0-F/1,3/5/7/2,4/"
// A stake of six or more digits is written whole.
std::string betSlipLine(const Ticket& ticket, BetType bet, std::string_view tote, std::string_view meeting,
                        long long stake);

// "00040": a whole-dollar stake in the five-digit field of a bet slip; six or more digits whole.
std::string slipStakeDigits(long long stake);

// The bet-slip lines of a split, one per ticket.
std::vector<std::string> betSlipLines(const Split& split, BetType bet, std::string_view tote,
                                      std::string_view meeting);

// A bet as calculated: the bet, its tickets with their stakes, the stake taken with the percentage of
// the base cost it buys, and the bet-slip lines as written.
struct PlacedBet {
    Bet bet;
    Split split;
    double stake = 0.0;      // dollars, as taken
    double percentage = 0.0; // of the base cost
    std::vector<std::string> lines;

    long long total() const { return split.stakes.total; } // the whole-dollar stakes written
};

} // namespace norq
