#pragma once

#include "racecard.h"
#include "suggest.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The suggestion over a race card, and its figures in the words both programs show them in.
namespace norq {

// Each leg's pool: the runners marked in the leg with their grades, or every runner of its race
// that is not scratched when the leg has none marked, each with its chance in its race. `races`
// holds one race per leg, as legRaces() gives them, and `marks` one leg each. Or the refusal: a
// marked runner that is scratched or not in the field, or a race whose chances are unknown.
std::variant<std::vector<std::vector<PoolRunner>>, std::string>
cardSuggestPool(const std::vector<Race>& races, const std::vector<Leg>& marks);

// "the chances of race 9 are unknown: a runner that is not scratched has no price"
std::string unknownChancesText(int race);

// The leg as norq-bet takes it: runners ascending, * after a Vexter Top Rater, a structure's
// grades a and c after the number: "1*,3,5", "2a,7,9c".
std::string suggestedLegText(const Leg& leg, TicketType ticket);
// "legs: 1*,3,5 2*,7 4*,8,13 1*,6"
std::string suggestedLegsLine(const Bet& bet);
// "structure: a>=2,c<=1" for a structure; empty for the others.
std::string suggestedStructureLine(const Bet& bet);
// "23.41%": a chance to collect (0 to 1) as a percentage with two decimals.
std::string chancePercentText(double chance);
// "chance: 23.41%  combinations: 36  tickets: 4  flexi: 111.11%"
std::string suggestedFiguresLine(const SuggestedBet& bet);
// "no bet of this kind fits $B at a flexi of at least P%; the smallest is $M", the last part only
// when some budget fits.
std::string noFitText(long long budget, long long minFlexiHundredths, std::optional<long long> smallest);

} // namespace norq
