#pragma once

#include <optional>
#include <string>
#include <vector>

namespace norq {

class BetBuilder;
class BetEngine;
enum class BetType;
enum class TicketType;

// How a bet's stake is split among its tickets once each share is rounded to whole dollars, as the
// bet slips carry it. Rounding can leave a ticket at $0 (the tote takes no bet for it, so its
// combinations are not covered) and can make the tickets total more or less than the stake taken.
// The most a ticket's stake field on a bet slip holds: five digits of whole dollars.
inline constexpr long long MaxSlipStake = 99'999;

struct TicketSplit {
    double stake = 0.0;            // the stake taken, in dollars
    std::vector<double> shares;    // each ticket's share before rounding, ticket 1 first
    std::vector<long long> stakes; // each ticket's whole-dollar stake as written, ticket 1 first
    std::vector<int> zeroTickets;  // the numbers of the tickets written at $0, ascending
    long long total = 0;           // the sum of the written stakes: the bet's total
    double difference = 0.0;       // total minus the stake taken; 0 when they agree

    bool empty() const { return stakes.empty(); }
    bool warns() const { return !zeroTickets.empty() || difference != 0.0 || !oversizeTickets().empty(); }
    // The numbers of the tickets whose stake is more than a bet slip holds, ascending.
    std::vector<int> oversizeTickets() const;
};

// combinations x dollars / total rounded to whole dollars, an exact half up. Decided exactly: the
// stake is taken at its shortest decimal form (the digits the punter gave) and compared with the
// half in 128-bit integers, so a share a hair below a half rounds down at any size.
long long roundedShare(long combinations, long total, double dollars);

// Splits `dollars` among tickets covering `combinations` each, in proportion; a single ticket takes
// the stake itself. A share of exactly 0 becomes $1, as the generators write it. Throws
// std::invalid_argument for no tickets, a negative count or a total of 0.
TicketSplit splitStake(const std::vector<long>& combinations, double dollars);

// The combinations of each ticket of the bet from the engine's last counts: the terms of the Vexter
// sum, or the one All Ways ticket.
std::vector<long> ticketCombinations(const BetEngine& engine, BetType bet, TicketType ticket);

// The split that CALC would write for a stake, or for a row of the forecast shown, changing nothing.
// nullopt when no forecast is shown for the selections as they stand, for a row outside the table,
// and for a stake below $1 (CALC refuses it).
std::optional<TicketSplit> previewStake(const BetBuilder& builder, double dollars);
std::optional<TicketSplit> previewForecastRow(const BetBuilder& builder, int row);

// "$40", "$1,234", "$40.50" (cents only when there are some).
std::string dollarText(double dollars);

// One line per $0 ticket, one for a total that differs from the stake, then one per ticket over the
// bet slip's five digits: "ticket 1 rounds to $0 and is not a bet", "the tickets total $4 for a
// stake of $3", "ticket 2 takes $150,000, more than the bet slip's 5 digits hold".
std::vector<std::string> ticketWarnings(const TicketSplit& split);

// The warnings as one line, capitalised and joined with "; "; empty when there are none.
std::string ticketWarningLine(const TicketSplit& split);

// "Tickets: $15, $15, $5, $5 = $40", followed by "; ticket 4 would be $0" when tickets round to $0.
std::string ticketPreview(const TicketSplit& split);

} // namespace norq
