/*
 * Builds each leg's candidate pool for a suggestion from the race card and the punter's marks, and
 * turns a suggested bet and its figures into the text lines shown to the user. cardSuggestPool
 * first runs markedRunnerRefusal over all marks, then takes each race's chances from raceChances
 * and returns a refusal string at the first race whose chances are unknown. The text functions
 * build on each other: suggestedLegsLine calls suggestedLegText once per leg with the bet's ticket
 * type.
 */
#include "suggestcard.h"

#include "base/conventions.h"
#include "chance.h"
#include "payoff.h"

namespace norq {

std::variant<std::vector<std::vector<PoolRunner>>, std::string>
cardSuggestPool(const std::vector<Race>& races, const std::vector<Leg>& marks) {
    // The marks are checked before any race's chances are looked up, so a bad mark is reported
    // even when some race's chances are also unknown.
    if (auto refusal = markedRunnerRefusal(races, marks)) {
        return *std::move(refusal);
    }
    std::vector<std::vector<PoolRunner>> pool;
    // marks[k] is read for each race k, so marks must hold at least as many legs as races.
    for (std::size_t k = 0; k < races.size(); ++k) {
        const Race& race = races[k];
        const LegChances chances = raceChances(race);
        if (!chances) {
            return unknownChancesText(race.number);
        }
        const Leg& leg = marks[k];
        std::vector<PoolRunner> runners;
        for (const Runner& runner : race.runners) {
            const auto grade = leg.grade(runner.number);
            // A leg with no marks takes every runner that is not scratched, graded B by value_or.
            // A marked leg takes only its graded runners, which have already passed the refusal
            // check.
            if (leg.empty() ? !runner.scratched : grade.has_value()) {
                // Chances are indexed by runner number minus one, so runner 3's chance is
                // (*chances)[2].
                runners.push_back({runner.number, (*chances)[static_cast<std::size_t>(runner.number - 1)],
                                   grade.value_or(Grade::B)});
            }
        }
        pool.push_back(std::move(runners));
    }
    return pool;
}

std::string unknownChancesText(int race) {
    return "the chances of race " + conventions::formatWhole(race) +
           " are unknown: a runner that is not scratched has no price";
}

std::string suggestedLegText(const Leg& leg, TicketType ticket) {
    std::string text;
    for (const int runner : runnerList(leg.runners())) {
        // Every runner listed comes from the leg's own set, so its grade is taken to be present.
        const Grade grade = *leg.grade(runner);
        // A comma goes only between runners, so runners 1, 3 and 5 give "1,3,5".
        text += (text.empty() ? "" : ",") + conventions::formatWhole(runner);
        // A Vexter leg marks only its grade-A runner with '*'. A structure leg writes A as 'a' and
        // C as 'c' and leaves B bare, so runner 2 at grade A gives "2a".
        if (ticket == TicketType::Vexter && grade == Grade::A) {
            text += '*';
        } else if (ticket == TicketType::Structure && grade != Grade::B) {
            text += grade == Grade::A ? 'a' : 'c';
        }
    }
    return text;
}

std::string suggestedLegsLine(const Bet& bet) {
    std::string text = "legs:";
    for (const Leg& leg : bet.legs) {
        text += " " + suggestedLegText(leg, bet.ticket);
    }
    return text;
}

std::string suggestedStructureLine(const Bet& bet) {
    // For the other ticket types the line is empty.
    return bet.ticket == TicketType::Structure ? "structure: " + bet.structure : std::string();
}

std::string chancePercentText(double chance) {
    // A chance of 0.2341 becomes 23.41, written with two decimals as "23.41%".
    return conventions::formatNumber(chance * 100.0, 2, false) + "%";
}

std::string suggestedFiguresLine(const SuggestedBet& bet) {
    return "chance: " + chancePercentText(bet.chance) +
           "  combinations: " + conventions::formatWhole(bet.combinations) +
           "  tickets: " + conventions::formatWhole(bet.tickets) + "  flexi: " + flexiText(bet.lowestFlexi);
}

std::string noFitText(long long budget, long long minFlexiHundredths, std::optional<long long> smallest) {
    return "no bet of this kind fits $" + conventions::formatWhole(budget) + " at a flexi of at least " +
           flexiText(minFlexiHundredths) +
           (smallest ? "; the smallest is $" + conventions::formatWhole(*smallest) : "");
}

} // namespace norq
