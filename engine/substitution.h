#pragma once

#include "bet.h"
#include "chance.h"
#include "ticket.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Scratchings after the bet. A Quaddie or Treble selection scratched after the bet is not refunded:
// each ticket that holds it counts its race's substitute instead. A ticket that already held the
// substitute holds it once more for every runner it stands for, so that the ticket's combinations,
// counted with their units, keep their number and the flexi percentage is unchanged.
namespace norq {

// A runner of a race as the substitute rule sees it.
struct FieldRunner {
    int number = 0;
    std::optional<double> price; // the win price; nullopt when not known
    bool scratched = false;
};

// The substitute of a race: the declared one when given; otherwise the runner not scratched with the
// shortest price, the lowest number on a tie; nullopt (unknown: to be asked for, never guessed) when
// no runner left has a price. A price that is not a positive number counts as none.
std::optional<int> raceSubstitute(const std::vector<FieldRunner>& runners,
                                  std::optional<int> declared = std::nullopt);

// What one leg's race lost: its scratched runners and their substitute (nullopt: not known).
struct LegScratchings {
    RunnerSet scratched;
    std::optional<int> substitute;
    bool operator==(const LegScratchings&) const = default;
};

// One scratched runner counted as its leg's substitute.
struct Substitution {
    int leg = 0; // from 1
    int scratched = 0;
    int substitute = 0;
    bool operator==(const Substitution&) const = default;
    auto operator<=>(const Substitution&) const = default;
};

// A runner of a leg: a scratched runner, or a substitute.
struct LegRunner {
    int leg = 0; // from 1
    int runner = 0;
    bool operator==(const LegRunner&) const = default;
};

// How many times a ticket holds each runner of a leg (index runner - 1): 0 not at all, 1 as taken,
// more for a substitute that stands for several of the ticket's runners.
using LegUnits = std::array<int, MaxRunners>;

struct SubstitutedTicket {
    Ticket before;                           // as placed
    std::vector<LegUnits> legUnits;          // leg 1 first
    std::vector<Substitution> substitutions; // the ticket's scratched runners, by leg, then runner

    // The runners the ticket holds after the substitutions.
    Ticket after() const;
    // What the flexi fraction divides by: the combinations as placed.
    long long combinations() const { return before.combinations(); }
    // The product of the units of the combination's runners; 0 when the ticket does not hold it.
    long long units(const std::vector<int>& combination) const;
    // The substitutions that bring the ticket to the combination: those whose substitute is the
    // combination's runner in their leg.
    std::vector<Substitution> substitutionsFor(const std::vector<int>& combination) const;
    bool changed() const { return !substitutions.empty(); }
};

struct SubstitutedBet {
    std::vector<SubstitutedTicket> tickets;
    std::vector<long long> stakes;           // stakes[i], whole dollars, belongs to tickets[i]
    std::vector<Substitution> substitutions; // every one applied to some ticket, by leg, then runner

    // How many times the combination is paid: its units summed over the tickets with a stake
    // (a ticket written at $0 is no bet). 0 when none holds it.
    long long timesPaid(const std::vector<int>& combination) const;
};

// The scratchings of a race card for a bet's legs, one entry per leg: the race's scratched runners
// and its substitute by raceSubstitute() (the declared one, else the shortest price, else unknown).
// `races` holds one race per leg, as legRaces() gives them.
std::vector<LegScratchings> cardScratchings(const std::vector<Race>& races);

// The card's scratchings with the punter's own over them, leg by leg: scratched runners given for a
// leg stand instead of the card's for that leg, and so does a substitute given. Either list may be
// empty (none), else it holds one entry per leg.
std::vector<LegScratchings> mergedScratchings(const std::vector<LegScratchings>& card,
                                              const std::vector<LegScratchings>& given);

// The first reason the scratchings (one entry per leg, leg 1 first; none for no scratchings) cannot
// be applied to the tickets, in the punter's words; nullopt when they can. For instance
// "leg 2 runner 7 is scratched and its substitute is unknown".
std::optional<std::string> substitutionProblem(const std::vector<Ticket>& tickets,
                                               const std::vector<LegScratchings>& legs);
// The scratched runners the tickets hold whose substitute is unknown, by leg, then runner.
std::vector<LegRunner> unknownSubstitutes(const std::vector<Ticket>& tickets,
                                          const std::vector<LegScratchings>& legs);

// The split's tickets after every scratched runner they hold has become its leg's substitute. Throws
// ArgumentFailure with the text of substitutionProblem() when the scratchings cannot be applied.
SubstitutedBet substitutedBet(const Split& split, const std::vector<LegScratchings>& legs);

// What the tickets with a stake cover after the substitutions.
struct SubstitutedCover {
    long long covered = 0;   // the combinations held by one ticket or more
    long long paidTwice = 0; // those paid twice or more, across tickets and units
    // The stake those carry, in cents: each ticket's stake x its units on them / its combinations,
    // rounded down per ticket.
    long long paidTwiceCents = 0;
};
SubstitutedCover substitutedCover(const SubstitutedBet& bet);

// The chance that the result is a combination some ticket with a stake holds, each combination
// counted once whatever its units, with the legs' winners independent. chances[k][r - 1] is runner
// r's chance to win leg k + 1. The chance before the scratchings is that of substitutedBet(split, {}).
// Throws ArgumentFailure for a count of legs other than the bet's.
double collectChance(const SubstitutedBet& bet, const std::vector<std::array<double, MaxRunners>>& chances);

// The same with the legs' chances as a race card gives them; nullopt when a leg's are unknown.
std::optional<double> collectChance(const SubstitutedBet& bet, const std::vector<LegChances>& legs);

// What the scratchings did to a ticket, naming each runner from its leg's race when `races` (one per
// leg, as legRaces() gives them) has its name:
//   "ticket 1: leg 2 runner 7 (Silent Knight) scratched, substitute 1 (Bold Venture) held twice"
// Several runners of a leg are "runners 7 (Silent Knight) and 9 (Ace)", several legs are separated
// by "; ", and a substitute the ticket holds once has no "held".
std::string changedTicketText(int number, const SubstitutedTicket& ticket, const std::vector<Race>& races);
// "paid twice: 12 combinations": those paid twice or more.
std::string paidTwiceText(long long combinations);

// "1 for 7 in leg 2"
std::string substitutionText(const Substitution& substitution);
// "leg 2 runner 7 is scratched and its substitute is unknown"
std::string unknownSubstituteText(const LegRunner& runner);

} // namespace norq
