#pragma once

#include "racecard.h"
#include "substitution.h"
#include "ticket.h"

#include <optional>
#include <string>
#include <vector>

// What runners scratched after the bet do to it before the race: who stands in for them, which
// tickets change, which combinations are now paid more than once, and the chance to collect before
// and after. The Scratchings dialog and norq-bet's report say it in the same words.
namespace norq {

// A scratched runner some ticket of the bet holds, named as the card names it (empty when it does
// not).
struct ScratchedRunner {
    int leg = 0; // from 1
    int runner = 0;
    std::string name;
    std::optional<int> substitute; // nullopt: not known yet
    std::string substituteName;
};

struct ChangedTicket {
    int number = 0;      // from 1
    long long stake = 0; // whole dollars
    SubstitutedTicket ticket;
};

struct ScratchingsReport {
    std::vector<ScratchedRunner> scratched; // by leg, then runner
    // Why the tickets after the scratchings cannot be worked out (a substitute unknown, say);
    // nullopt when they can. While it is set the tickets, the cover and the chance after are empty.
    std::optional<std::string> problem;
    std::vector<ChangedTicket> tickets; // the tickets that change, in order
    SubstitutedCover cover;             // of the bet after the scratchings
    // The chance to collect as the bet stands, with its scratched runners out, and after the
    // substitutes stand in for them; nullopt when unknown.
    std::optional<double> chanceBefore;
    std::optional<double> chanceAfter;
};

// The report for the split's bet over the races of its legs (one per leg, as legRaces() gives them)
// with the scratchings given, one entry per leg or none (cardScratchings(races) gives the card's).
ScratchingsReport scratchingsReport(const Split& split, const std::vector<Race>& races,
                                    const std::vector<LegScratchings>& scratchings);

// "3,5,6/7/4,6/1,8,11": the runners of each leg, legs separated by "/".
std::string ticketRunnersText(const Ticket& ticket);
// "1 x2 in leg 2": the runners the ticket holds more than once; empty when it holds each once.
std::string ticketUnitsText(const SubstitutedTicket& ticket);

// The report in lines, runners named from the races (one per leg):
//   "leg 2 runner 7 (Silent Knight) scratched, substitute unknown"     for each unknown substitute
//   "ticket 1: leg 2 runner 7 (Silent Knight) scratched, substitute 1 (Bold Venture) held twice"
//   "paid twice: 12 combinations"
// (see changedTicketText and paidTwiceText). The problem, when it is not an unknown substitute, is
// a line of its own.
std::vector<std::string> scratchingsLines(const ScratchingsReport& report, const std::vector<Race>& races);

} // namespace norq
