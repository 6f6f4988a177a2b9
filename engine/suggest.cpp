/*
 * Checks a suggestion request, refuses a pool with too few runners for the rule, then runs the All
 * Ways/Vexter count search or the structure search into a Frontier. The Frontier keeps, for each
 * whole-dollar smallest budget, the best option offered: highest chance, then fewer combinations,
 * then fewer tickets, then the search's own earlier order. From the Frontier come the
 * chance-against-budget steps and the winning option. That option is rebuilt as a bet and must
 * agree with the engine's tickets and split. smallestFit gives the least fitting budget in closed
 * form, and fitsBudget checks the same by splitting.
 */
#include "suggest.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "payoff.h"
#include "suggestsearch.h"

#include <algorithm>
#include <cmath>

namespace norq {

namespace {

using suggestdetail::Frontier;
using suggestdetail::Option;

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// The minimum flexi in hundredths of a percent, as the punter gives it (two decimals).
long long flexiHundredths(double minFlexi) {
    // A non-finite value becomes 0 and is refused by the range test; 1.0% gives 100 hundredths,
    // and 0.004% rounds to 0 and is refused.
    const double hundredths = std::isfinite(minFlexi) ? std::round(minFlexi * 100.0) : 0.0;
    if (hundredths < 1.0 || hundredths > 10'000.0) {
        throw ArgumentFailure("bet suggestion: the minimum flexi must be 0.01% to 100%");
    }
    return static_cast<long long>(hundredths);
}

void checkRequest(const SuggestRequest& request) {
    if (static_cast<int>(request.pool.size()) != legsOf(request.type)) {
        throw ArgumentFailure("bet suggestion: the bet has " + num(legsOf(request.type)) + " legs, not " +
                              num(static_cast<long long>(request.pool.size())));
    }
    if (request.budget < 0 || request.budget > MaxSuggestBudget) {
        throw ArgumentFailure("bet suggestion: the budget must be $0 to $" + num(MaxSuggestBudget));
    }
    for (const std::vector<PoolRunner>& leg : request.pool) {
        RunnerSet seen;
        for (const PoolRunner& candidate : leg) {
            // The runner is range-checked first because runner - 1 then indexes the RunnerSet bit.
            checkRunner(candidate.runner);
            const auto bit = static_cast<std::size_t>(candidate.runner - 1);
            if (seen.test(bit)) {
                throw ArgumentFailure("bet suggestion: runner " + num(candidate.runner) +
                                      " is twice in a leg");
            }
            seen.set(bit);
            // Written negated so a NaN chance, for which both comparisons are false, is refused
            // too.
            if (!(candidate.chance >= 0.0 && candidate.chance <= 1.0)) {
                throw ArgumentFailure("bet suggestion: the chance of runner " + num(candidate.runner) +
                                      " must be 0 to 1");
            }
        }
    }
}

TicketType ticketType(SuggestRule rule) {
    switch (rule) {
    case SuggestRule::AllWays:
        return TicketType::AllWays;
    case SuggestRule::Vexter:
        return TicketType::Vexter;
    case SuggestRule::Structure:
        return TicketType::Structure;
    }
    // Reached only for a value outside the three enumerators.
    throw ArgumentFailure("bet suggestion: the rule is unknown");
}

// A pool with too few runners in a leg for the rule allows no bet at all: the refusal says which.
std::optional<Refusal> poolRefusal(const SuggestRequest& request) {
    // Every candidate is marked into an empty bet so the engine's own runner check decides whether
    // any bet of the rule is possible.
    Bet bet = emptyBet(request.type, ticketType(request.rule));
    for (std::size_t k = 0; k < request.pool.size(); ++k) {
        for (const PoolRunner& candidate : request.pool[k]) {
            bet.legs[k].mark(candidate.runner);
        }
    }
    return checkRunners(bet);
}

// The bet found, confirmed by the engine's own tickets, refusals and split.
SuggestedBet confirmed(Bet bet, const Option& option, const SuggestRequest& request) {
    const std::vector<Ticket> tickets = betTickets(bet);
    // The option's smallest budget must fit while one dollar less must not, so the closed form
    // agrees with the split; at $1 the lower test is $0, which fitsBudget always rejects.
    const bool sound = !checkSelections(bet) && combinations(tickets) == option.combinations &&
                       static_cast<int>(tickets.size()) == option.tickets &&
                       fitsBudget(tickets, option.smallestBudget, request.minFlexi) &&
                       !fitsBudget(tickets, option.smallestBudget - 1, request.minFlexi);
    if (!sound) {
        throw StateFailure("bet suggestion: the bet found is not the one the engine's split confirms");
    }
    // Split at the requested budget, not the smallest one, so lowestFlexi is the flexi the punter
    // would actually get.
    const Split split = splitTickets(tickets, static_cast<double>(request.budget));
    long long lowest = 0;
    for (std::size_t j = 0; j < tickets.size(); ++j) {
        // Qualified so lookup reaches the two-argument overload; unqualified lookup would stop at
        // this file's one-argument flexiHundredths.
        const long long flexi = norq::flexiHundredths(split.stakes.stakes[j], tickets[j].combinations());
        lowest = j == 0 ? flexi : std::min(lowest, flexi);
    }
    return {std::move(bet), option.chance,         option.combinations,
            option.tickets, option.smallestBudget, lowest};
}

} // namespace

namespace suggestdetail {

// Example: combinations {10, 30} at 100 hundredths give total 40; each ticket needs a $1 stake;
// the first needs budget ceil(1*40/20) = 2 and the second ceil(40/60) = 1, so 2. At $2 the shares
// 0.5 and 1.5 round up to 1 and 2, while at $1 the 0.25 share rounds to 0.
long long smallestFit(const long long* combinations, int tickets, long long hundredths) {
    long long total = 0;
    for (int j = 0; j < tickets; ++j) {
        total += combinations[j];
    }
    long long least = 0;
    for (int j = 0; j < tickets; ++j) {
        const long long c = combinations[j];
        // The stake must be $1 or more and reach the minimum flexi over its c combinations.
        const long long stake = std::max(1LL, (hundredths * c + 9'999) / 10'000);
        // The share c b / V rounded half up is at least `stake` exactly when 2 c b >= (2 stake - 1) V.
        const long long twice = 2 * c;
        least = std::max(least, ((2 * stake - 1) * total + twice - 1) / twice);
    }
    return least;
}

// One slot per whole dollar 0..budget; -1 marks a budget with no option yet.
Frontier::Frontier(long long budget, Earlier earlier)
    : budget_(budget), earlier_(std::move(earlier)), atBudget_(static_cast<std::size_t>(budget + 1), -1) {}

bool Frontier::better(const Option& a, const Option& b) const {
    if (a.chance != b.chance) {
        return a.chance > b.chance;
    }
    if (a.combinations != b.combinations) {
        return a.combinations < b.combinations;
    }
    if (a.tickets != b.tickets) {
        return a.tickets < b.tickets;
    }
    // An option is never better than itself, so equal options keep the one stored first.
    return a.id != b.id && earlier_(a.id, b.id);
}

void Frontier::offer(const Option& option) {
    // Recorded before the budget cut so the least fitting budget is reported even when it exceeds
    // the budget asked for.
    smallest_ = std::min(smallest_.value_or(option.smallestBudget), option.smallestBudget);
    if (option.smallestBudget > budget_) {
        return;
    }
    int& at = atBudget_[static_cast<std::size_t>(option.smallestBudget)];
    if (at < 0) {
        at = static_cast<int>(options_.size());
        options_.push_back(option);
    } else if (better(option, options_[static_cast<std::size_t>(at)])) {
        options_[static_cast<std::size_t>(at)] = option;
    }
}

std::vector<FrontierStep> Frontier::steps() const {
    std::vector<FrontierStep> steps;
    const Option* best = nullptr;
    // Budgets are walked upward with a running best. An option at a higher budget counts only if
    // strictly better, because everything cheaper also fits there.
    for (long long b = 0; b <= budget_; ++b) {
        const int at = atBudget_[static_cast<std::size_t>(b)];
        if (at < 0 || (best != nullptr && !better(options_[static_cast<std::size_t>(at)], *best))) {
            continue;
        }
        best = &options_[static_cast<std::size_t>(at)];
        const FrontierStep step{b, best->chance, best->combinations, best->tickets};
        if (steps.empty() ||
            FrontierStep{b, steps.back().chance, steps.back().combinations, steps.back().tickets} != step) {
            steps.push_back(step);
        }
    }
    return steps;
}

std::optional<Option> Frontier::best() const {
    std::optional<Option> best;
    for (const Option& option : options_) {
        if (!best || better(option, *best)) {
            best = option;
        }
    }
    return best;
}

} // namespace suggestdetail

Suggestion suggestBet(const SuggestRequest& request, const SearchControl& control) {
    checkRequest(request);
    const long long hundredths = flexiHundredths(request.minFlexi);
    Suggestion suggestion;
    suggestion.refusal = poolRefusal(request);
    if (suggestion.refusal) {
        return suggestion;
    }
    const auto search = request.rule == SuggestRule::Structure ? suggestdetail::structureSearch(request)
                                                               : suggestdetail::countSearch(request);
    // The lambda holds the search by reference, so the Frontier must not outlive this call.
    Frontier frontier(request.budget,
                      [&search](long long id, long long other) { return search->earlier(id, other); });
    // A false return means the control stopped the search; only cancelled is then set.
    if (!search->run(frontier, hundredths, suggestdetail::Watch(control))) {
        suggestion.cancelled = true;
        return suggestion;
    }
    suggestion.smallestBudget = frontier.smallest();
    suggestion.frontier = frontier.steps();
    // No option means nothing fits the budget, and bet stays nullopt.
    if (const std::optional<Option> best = frontier.best()) {
        suggestion.bet = confirmed(search->bet(best->id), *best, request);
    }
    return suggestion;
}

bool fitsBudget(const std::vector<Ticket>& tickets, long long budget, double minFlexi) {
    const long long hundredths = flexiHundredths(minFlexi);
    if (budget < 1 || tickets.empty()) {
        return false; // CALC takes no stake below $1
    }
    const Split split = splitTickets(tickets, static_cast<double>(budget));
    for (std::size_t j = 0; j < tickets.size(); ++j) {
        const long long stake = split.stakes.stakes[j];
        // Flexi test without division: stake / c x 100% >= hundredths / 100%. For example, stake 1
        // over 200 combinations at 100 hundredths gives 10,000 < 20,000, a 0.5% flexi, so it
        // fails.
        if (stake < 1 || stake * 10'000 < hundredths * tickets[j].combinations()) {
            return false;
        }
    }
    return true;
}

} // namespace norq
