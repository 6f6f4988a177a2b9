#pragma once

#include "bet.h"
#include "substitution.h"
#include "ticket.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a bet pays for a result: the winning combinations, the ticket that holds each, its flexi
// percentage and, for the dividends the tote declares, the return. Money is counted in whole cents
// and every figure between the stake and the cents is exact.
namespace norq {

using Cents = long long;

// The largest amount of money counted, a thousand million million dollars. Larger returns are refused,
// so that every sum of amounts fits a 64-bit count.
inline constexpr Cents MaxCents = 100'000'000'000'000'000;

// One leg of a result: its winner, several after a dead heat, or abandoned (every runner counts as a
// winner; the set is then empty).
struct LegResult {
    RunnerSet winners;
    bool abandoned = false;
    bool operator==(const LegResult&) const = default;
};

struct Result {
    std::vector<LegResult> legs; // leg 1 first
    bool operator==(const Result&) const = default;
};

enum class PayoffErrorKind {
    Malformed,        // text that is not a result or a list of dividends
    RunnerOutOfRange, // a winner outside 1 to 24
    LegCount,         // a result with a different number of legs than the bet
    DividendCount,    // neither one dividend nor one per winning combination
    NegativeDividend,
    TooLarge, // a return beyond MaxCents
};

struct PayoffError {
    PayoffErrorKind kind;
    std::string text;
    bool operator==(const PayoffError&) const = default;
};

template <class T> using Parsed = std::variant<T, PayoffError>;

// "3/7+9/all/1": the legs in order separated by "/", a dead heat as "7+9", an abandoned leg "all".
Parsed<Result> parseResult(std::string_view text);
// The result written back in the same form.
std::string resultText(const Result& result);

// "1234.50" or "1234.50,88,12.5": one dividend per $1 unit, in dollars with at most two decimals,
// a leading "$" allowed. Items that read as one amount written with thousands separators
// ("1,234.50") are refused, never guessed at.
Parsed<std::vector<Cents>> parseDividends(std::string_view text);
// The dividends as a dialog's single field takes them: "$1,234.50" is one dividend (commas group
// thousands), several are separated by spaces or semicolons ("$1,234.50; 88 12.5"). A blank field
// gives none.
Parsed<std::vector<Cents>> parseDividendField(std::string_view text);
// "1234.50,88.00": the dividends with two decimals, as parseDividends reads them back.
std::string dividendsText(const std::vector<Cents>& dividends);

// A ticket's flexi percentage: its stake over its combinations, times 100, in hundredths of a
// percent, rounded down (as the return is, so the figure shown never promises more than is paid).
// Throws ArgumentFailure for a negative stake, no combinations or a percentage beyond MaxCents.
long long flexiHundredths(long long stake, long long combinations);

// dividend x stake / combinations, exactly, rounded down to the cent; nullopt beyond MaxCents.
std::optional<Cents> ticketReturn(Cents dividend, long long stake, long long combinations);
// The same for a combination the ticket holds `units` times: dividend x stake x units / combinations.
std::optional<Cents> ticketReturn(Cents dividend, long long stake, long long combinations, long long units);

// One winning combination and what it pays.
struct WinningCombination {
    std::vector<int> runners;   // one winner per leg
    std::optional<int> ticket;  // the number (from 1) of the ticket that holds it; nullopt: not covered
    long long stake = 0;        // that ticket's whole-dollar stake
    long long combinations = 0; // that ticket's combinations
    std::optional<Cents> dividend;
    std::optional<Cents> payout; // with a dividend: what the ticket returns for it (0 when not covered)
    long long units = 1;         // how many times the ticket holds it, after scratchings
    std::vector<Substitution> substitutions; // those that bring the ticket to it

    // The ticket's flexi percentage in hundredths; 0 when not covered.
    long long flexi() const { return ticket ? flexiHundredths(stake, combinations) : 0; }
};

struct Payoff {
    std::vector<WinningCombination> combinations; // in lexicographic order, leg 1's winner first
    std::optional<Cents> total;                   // with dividends: the bet's return
};

// Every winning combination of the split's bet for the result. An abandoned leg makes each runner
// the tickets take in that leg a winner. `dividends` is empty (no return is worked out), holds one
// figure for every combination, or one per combination in their order.
Parsed<Payoff> payoff(const Split& split, const Result& result, const std::vector<Cents>& dividends = {});
// The same from the texts the punter gives: the result as parseResult reads it and the dividends as
// parseDividends does; blank dividends work out no return.
Parsed<Payoff> payoff(const Split& split, std::string_view resultText, std::string_view dividendText);

// What the substituted bet pays for the result: one line for each ticket that holds a winning
// combination, paying dividend x the ticket's flexi fraction x its units there, rounded down to the
// cent; one "not covered" line for a combination no ticket holds. An abandoned leg makes each runner
// the substituted tickets take in that leg a winner. The dividends are as for a split: one for every
// winning combination, or one per winning combination (not per line) in their order.
Parsed<Payoff> payoff(const SubstitutedBet& bet, const Result& result,
                      const std::vector<Cents>& dividends = {});
Parsed<Payoff> payoff(const SubstitutedBet& bet, std::string_view resultText, std::string_view dividendText);
// The split's payoff after the scratchings (see substitutedBet); scratchings that cannot be applied,
// such as a scratched runner whose substitute is unknown, and a result with a scratched winner are
// Malformed.
Parsed<Payoff> payoff(const Split& split, const std::vector<LegScratchings>& scratchings,
                      const Result& result, const std::vector<Cents>& dividends = {});
Parsed<Payoff> payoff(const Split& split, const std::vector<LegScratchings>& scratchings,
                      std::string_view resultText, std::string_view dividendText);

// The scratchings of a bet of `legs` legs from the scratched runners and the substitutes the punter
// gives, each as "2:7,3:1" (leg:runner, blank for none): one entry per leg, or none when both are
// blank. A leg may have one substitute, and a runner is given once.
Parsed<std::vector<LegScratchings>> parseScratchings(std::string_view scratchedText,
                                                     std::string_view substituteText, int legs);
// The substitutions as the book keeps them: "2:7>1,3:4>2" (leg:scratched>substitute).
std::string substitutionsText(const std::vector<Substitution>& substitutions);

// The combinations of the marked runners and how the bet's tickets cover them.
struct Coverage {
    long long marked = 0;    // every combination of the marked runners
    long long covered = 0;   // held by a ticket with a stake
    long long unstaked = 0;  // held by a ticket written at $0, which is no bet
    long long uncovered = 0; // held by no ticket
    std::string description; // what the uncovered combinations are, in the punter's words
};
Coverage coverage(const PlacedBet& placed);

// "$1,543.12"
std::string centsText(Cents cents);
// "125.00%"
std::string flexiText(long long hundredths);
// "3/7/4/1"
std::string combinationText(const std::vector<int>& runners);

// What a winning combination pays, as one line:
//   "3/7/4/1: ticket 1, 125.00% of $1,234.50 = $1,543.12"   with a dividend
//   "3/7/4/1: ticket 1, 125.00%"                            without one
//   "3/7/4/1: not covered"
// held more than once or by a substitute, with its units and the substitutions:
//   "3/1/4/1: ticket 1, 125.00% x2 of $250.40 = $626.00 (1 for 7 in leg 2)"
std::string payoffLine(const WinningCombination& combination);
// "return: $1,543.12"
std::string returnLine(Cents total);

} // namespace norq
