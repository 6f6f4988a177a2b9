#pragma once

#include "racecard.h"
#include "tally.h"

#include <optional>
#include <string>
#include <vector>

// What a race day's open card means to the bet builders: the race of the first leg, the card as
// the status bar names it, and what a card read again has newly scratched.
namespace norq {

// The first race of the card from which `legs` races in a row are on it; nullopt when no run of
// that many races is.
std::optional<int> firstRaceOfLegs(const RaceCard& card, int legs);

// The race a bet's first leg is offered as: the first from which a Quaddie's four races are on the
// card, else a Treble's three, else the card's first race.
int suggestedFirstRace(const RaceCard& card);

// "Card MR 2026-12-12, legs from race 5": the meeting and the date as the card gives them; the
// file's name when it gives neither.
std::string cardSummary(const RaceCard& card, int firstRace);

// A runner that a card read again scratches and that was not scratched before (or not in the
// field before).
struct Scratching {
    int race = 0;
    int runner = 0;
    std::string name;
    bool operator==(const Scratching&) const = default;
};

// The runners `now` scratches that `before` did not, in race and number order.
std::vector<Scratching> newScratchings(const RaceCard& before, const RaceCard& now);

// The one message of the marks a card read again took off, whichever windows held them: a line
// each, leg by leg and lowest first, the same mark once. "Now scratched and unmarked:" and then
// "Leg 2 runner 7, Silent Knight". Empty when there are none.
std::string unmarkedText(std::vector<ScratchedMark> marks);

// A bet already in a window's tally that holds a runner a card read again newly scratched.
struct AffectedBet {
    std::string window; // the window's title
    int bet = 0;        // its number in the window's tally, 1 for the first
    int leg = 0;        // 1 for the first
    int runner = 0;
    std::string name;
    bool operator==(const AffectedBet&) const = default;
};

// The bets of `tally` that hold one of `runners`, a bet's leg 1 in race `firstRace` and each further
// leg in the next race: an entry per bet and runner held, bet by bet, leg by leg, lowest first.
std::vector<AffectedBet> affectedBets(const std::string& window, const Tally& tally, int firstRace,
                                      const std::vector<Scratching>& runners);

// The bets' part of the same message, in the order given: "Bets that hold a runner now scratched:"
// and then "Quaddie Vexter bet 2: leg 2 runner 7, Silent Knight". Empty when there are none.
std::string affectedBetsText(const std::vector<AffectedBet>& bets);

} // namespace norq
