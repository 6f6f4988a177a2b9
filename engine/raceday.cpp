/*
 * Works out, for a race day's card, the race a bet's first leg starts at and the status-bar name
 * of the card. It also finds what a card read again newly scratches, which bets hold those
 * runners, and the message text for both. `suggestedFirstRace` builds on `firstRaceOfLegs`, and
 * `newScratchings` yields the race- and number-ordered list that `affectedBets` walks. Each
 * function reads only its arguments and keeps no state between calls.
 */
#include "raceday.h"

#include "base/conventions.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace norq {

// Each race is tried as a start in the order `card.races` holds them, and k counts how many
// consecutive race numbers from it are on the card. With races 3, 4, 5 and 7 and legs 3, the start
// 3 finds 4 and 5, so k reaches 3 and 3 is returned. With legs of 1 or less, the first race is
// returned at once.
std::optional<int> firstRaceOfLegs(const RaceCard& card, int legs) {
    for (const Race& race : card.races) {
        int k = 1;
        while (k < legs && card.race(race.number + k) != nullptr) {
            ++k;
        }
        if (k >= legs) {
            return race.number;
        }
    }
    return std::nullopt;
}

int suggestedFirstRace(const RaceCard& card) {
    if (const auto quaddie = firstRaceOfLegs(card, legsOf(BetType::Quaddie))) {
        return *quaddie;
    }
    if (const auto treble = firstRaceOfLegs(card, legsOf(BetType::Treble))) {
        return *treble;
    }
    // An empty card gives race 0.
    return card.races.empty() ? 0 : card.races.front().number;
}

std::string cardSummary(const RaceCard& card, int firstRace) {
    std::string name = card.meeting;
    if (!card.date.empty()) {
        // The blank goes in only when a meeting precedes the date, so a card with a date and no
        // meeting does not start with a space.
        name += (name.empty() ? "" : " ") + card.date;
    }
    if (name.empty()) {
        // Only the file's name is shown, without its directories.
        name = std::filesystem::path(card.file).filename().string();
    }
    return "Card " + name + ", legs from race " + conventions::formatWhole(firstRace);
}

std::vector<Scratching> newScratchings(const RaceCard& before, const RaceCard& now) {
    std::vector<Scratching> fresh;
    for (const Race& race : now.races) {
        const Race* old = before.race(race.number);
        for (const Runner& runner : race.runners) {
            const Runner* was = old != nullptr ? old->runner(runner.number) : nullptr;
            // A runner counts as new when it is scratched now and its race or the runner was
            // absent before, or it was not scratched then. Runners that `now` no longer lists are
            // not reported.
            if (runner.scratched && (was == nullptr || !was->scratched)) {
                fresh.push_back({race.number, runner.number, runner.name});
            }
        }
    }
    return fresh;
}

std::string unmarkedText(std::vector<ScratchedMark> marks) {
    const auto key = [](const ScratchedMark& m) {
        return std::tie(m.leg, m.runner);
    };
    // `marks` is taken by value so it can be sorted here. Sorting by (leg, runner) puts equal
    // marks side by side, which `std::unique` needs to drop the repeats that several windows can
    // report.
    std::sort(marks.begin(), marks.end(), [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    marks.erase(std::unique(marks.begin(), marks.end(),
                            [&key](const auto& a, const auto& b) { return key(a) == key(b); }),
                marks.end());
    if (marks.empty()) {
        return {};
    }
    std::string text = "Now scratched and unmarked:";
    for (const ScratchedMark& mark : marks) {
        text += "\nLeg " + conventions::formatWhole(mark.leg) + " runner " +
                conventions::formatWhole(mark.runner) + ", " + mark.name;
    }
    return text;
}

std::vector<AffectedBet> affectedBets(const std::string& window, const Tally& tally, int firstRace,
                                      const std::vector<Scratching>& runners) {
    std::vector<AffectedBet> found;
    // Counts tally entries from 1, giving the "bet 2" of the message.
    int number = 0;
    for (const TallyEntry& entry : tally.entries()) {
        ++number;
        const Bet& bet = entry.placed.bet;
        for (int leg = 1; leg <= bet.legCount(); ++leg) {
            for (const Scratching& s : runners) { // in race and number order
                // Leg L lies in race firstRace + L - 1, so with firstRace 5, leg 2 is matched
                // against scratchings in race 6.
                if (s.race == firstRace + leg - 1 && bet.leg(leg).marked(s.runner)) {
                    found.push_back({window, number, leg, s.runner, s.name});
                }
            }
        }
    }
    return found;
}

std::string affectedBetsText(const std::vector<AffectedBet>& bets) {
    if (bets.empty()) {
        return {};
    }
    std::string text = "Bets that hold a runner now scratched:";
    for (const AffectedBet& b : bets) {
        text += "\n" + b.window + " bet " + conventions::formatWhole(b.bet) + ": leg " +
                conventions::formatWhole(b.leg) + " runner " + conventions::formatWhole(b.runner) + ", " +
                b.name;
    }
    return text;
}

} // namespace norq
