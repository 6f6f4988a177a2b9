#pragma once

#include "bet.h"
#include "refusal.h"
#include "ticket.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The bet with the highest chance to collect that a budget buys: which runners, how many per leg,
// which Top Raters or which structure terms, and the curve of that chance against the outlay.
//
// A bet fits a budget when the budget, split among its tickets as CALC splits it (whole dollars,
// halves up), leaves no ticket at $0 and gives every ticket a flexi (its stake over its
// combinations) of at least the minimum. Its chance to collect is the sum, over the combinations it
// covers, of the product of the winners' chances. Among the bets that fit, the highest chance wins;
// ties go to fewer combinations, then fewer tickets, then the earliest in runner order: leg by leg,
// the runners ascending compared as lists (a list before its own extensions), then the Top Rater;
// for structures, the earliest structure in the order their terms are listed (grades a, b, c, ab,
// ac, bc, abc; then >=, <=, =; then the number of legs; one term before two).
//
// Why the search is exact:
// - Whether a bet fits depends only on its tickets' combinations. A ticket's stake is its share
//   c x b / V rounded half up, which never falls as the budget b rises, so neither does any stake
//   or flexi: each bet has a smallest budget it fits, and fits every budget above it. That budget
//   has a closed form (stake >= k exactly when 2 c b >= (2k - 1) V); the engine's split confirms
//   the suggestion at it, and the tests check both claims against the split at every budget.
// - All Ways and Vexter: the tickets, and so the fit, depend only on the number of runners per
//   leg. For given numbers, All Ways collects prod S_i, S_i the chances summed over leg i's
//   runners, and Vexter collects prod S_i - prod (S_i - t_i), t_i the Top Rater's chance, that is
//   S_i (A - B) + t_i B with A = prod S_j >= B = prod (S_j - t_j) >= 0 over the other legs: it
//   never falls as any S_i or t_i rises. So the most likely runners of each leg, the most likely
//   of them as Top Rater, do best for those numbers, and the search tries every vector of numbers.
// - Ties: when every leg has a candidate with a chance, a bet that leaves out a more likely runner
//   collects strictly less, so among equally likely runners the lowest numbers are taken. A Top
//   Rater other than the most likely loses strictly too, unless some other leg's only runner with
//   a chance is its Top Rater (S_j - t_j = 0: no combination without a Top Rater can collect);
//   then the earliest Top Raters that keep one such leg are taken. When all of a leg's candidates
//   have no chance, every bet collects 0 and the lowest numbers are taken.
// - Structure: the runners and grades are fixed, so a structure's combinations and chance follow
//   from the grade patterns it covers among those the legs have, and so do its tickets (the fewest
//   that hold exactly those combinations; the tests check that alike structures get alike
//   tickets). Every structure of one or two terms is weighed, once per set of patterns.
namespace norq {

enum class SuggestRule { AllWays, Vexter, Structure };

// A runner the search may take: its number, its chance to win its race, and, for a structure, the
// grade the punter gave it.
struct PoolRunner {
    int runner = 0;
    double chance = 0.0; // 0 to 1
    Grade grade = Grade::B;
};

inline constexpr double DefaultMinFlexi = 1.0;           // percent: a tote's usual floor
inline constexpr long long MaxSuggestBudget = 1'000'000; // dollars

struct SuggestRequest {
    BetType type = BetType::Quaddie;
    SuggestRule rule = SuggestRule::Vexter;
    std::vector<std::vector<PoolRunner>> pool; // the candidates of each leg, leg 1 first
    long long budget = 0;                      // whole dollars, 0 to MaxSuggestBudget
    double minFlexi = DefaultMinFlexi;         // percent, 0.01 to 100, taken to the hundredth
};

struct SuggestedBet {
    // The legs as marked: Vexter's Top Raters graded A and the other runners B, All Ways runners B,
    // a structure's runners with their own grades and its terms; no tote or meeting.
    Bet bet;
    double chance = 0.0; // to collect, 0 to 1
    long long combinations = 0;
    int tickets = 0;
    long long smallestBudget = 0; // the least whole-dollar budget it fits
    long long lowestFlexi = 0;    // hundredths of a percent: the lowest ticket flexi at the budget
};

// One step of the best chance against the budget: from `budget` on, the best bet collects
// `chance` (until the next step).
struct FrontierStep {
    long long budget = 0;
    double chance = 0.0;
    long long combinations = 0;
    int tickets = 0;
    bool operator==(const FrontierStep&) const = default;
};

struct Suggestion {
    std::optional<SuggestedBet> bet;         // nullopt when no bet of the rule fits the budget
    std::optional<long long> smallestBudget; // the least budget some bet fits; nullopt when none can
    std::optional<Refusal> refusal;          // why the pool allows no bet of the rule (too few runners)
    // A step wherever the best bet's chance, combinations or tickets change, from the smallest
    // budget up to the one given: budgets rise, chances never fall, and the last step is the bet.
    std::vector<FrontierStep> frontier;
    bool cancelled = false; // the search stopped early; nothing else is set
};

// For a search off the GUI thread: a flag that stops it, and its progress as work done of a total.
struct SearchControl {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(long long done, long long total)> progress;
};

// Throws ArgumentFailure for legs that do not match the bet type, a runner twice in a leg, a chance
// outside 0 to 1, a budget outside 0 to MaxSuggestBudget or a minimum flexi outside 0.01 to 100;
// BoundFailure for a runner outside 1 to 24.
Suggestion suggestBet(const SuggestRequest& request, const SearchControl& control = {});

// Whether `budget` dollars split among the tickets as CALC splits it leaves every ticket at $1 or
// more with a flexi of at least `minFlexi` percent.
bool fitsBudget(const std::vector<Ticket>& tickets, long long budget, double minFlexi);

} // namespace norq
