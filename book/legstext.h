#pragma once

#include "engine/bet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The legs of a bet as norq-bet takes them: legs separated by "/", runners by ",", a Top Rater (grade
// A) followed by "*", a roughie (grade C) by "c", a plain selection (B) bare: "1,3*,5/2,7*/4*,8,13/1*,6".
namespace norq::book {

std::string legsText(const std::vector<Leg>& legs);
// nullopt for text that is not legs in that form.
std::optional<std::vector<Leg>> parseLegs(std::string_view text);

// A ticket's runners per leg without grades: "1,3/5/7/2,4".
std::string runnersText(const std::vector<RunnerSet>& legs);
std::optional<std::vector<RunnerSet>> parseRunners(std::string_view text);

} // namespace norq::book
