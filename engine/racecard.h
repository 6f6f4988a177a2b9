#pragma once

#include "bet.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The race card: the races of a meeting with their runners' names, prices and scratchings, read
// from a JSON or CSV file and checked whole. A runner missing from a race is not in its field.
namespace norq {

inline constexpr int MaxRace = 99;               // races are numbered 1 to 99
inline constexpr std::size_t MaxNameLength = 60; // characters
inline constexpr double MaxPrice = 10'000.0;     // decimal odds, above 1
inline constexpr std::size_t MaxCardBytes = 1 << 20;

struct Runner {
    int number = 0;
    std::string name;
    std::optional<double> price; // decimal odds; nullopt when unknown
    bool scratched = false;
    bool operator==(const Runner&) const = default;
};

struct Race {
    int number = 0;
    std::string name;              // may be empty
    std::optional<int> substitute; // the tote's substitute runner, once declared
    std::vector<Runner> runners;   // ascending by number

    // The runner with the number; nullptr for one not in the field.
    const Runner* runner(int number) const;
    RunnerSet field() const; // every runner of the race, scratched ones included
    RunnerSet scratched() const;
    bool operator==(const Race&) const = default;
};

struct RaceCard {
    std::string file; // as it is named in messages
    std::string meeting;
    std::string date;
    std::vector<Race> races; // ascending by number

    // The race with the number; nullptr for one not on the card.
    const Race* race(int number) const;
    bool operator==(const RaceCard&) const = default;
};

// A card that breaks a rule. what() names the file, the line (CSV) or JSON path, and the rule:
// "card.csv line 7: price \"4,2\" is not a number".
class CardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the card from the file; `path` names it in messages. A document starting with "{" is
// JSON, anything else CSV. Throws CardError.
RaceCard readRaceCard(const std::string& path);
// The same for text already read; `file` names it in messages.
RaceCard parseRaceCard(std::string_view text, const std::string& file);

// The races of a bet's legs when its first leg is race `first`: races first, first + 1 and so on,
// one per leg; or the refusal when one of them is not on the card: "race 8 is not on the card".
std::variant<std::vector<Race>, std::string> legRaces(const RaceCard& card, int first, int legs);

// "runner 7 of leg 2 (race 6) is scratched"
std::string scratchedText(int runner, int leg, int race);
// "race 6 has no runner 19"
std::string notInFieldText(int race, int runner);

// A marked runner that its race has scratched.
struct ScratchedMark {
    int leg = 0; // 1 for the first
    int runner = 0;
    std::string name;
    bool operator==(const ScratchedMark&) const = default;
};

// Every marked runner that is scratched, leg by leg and lowest first: what a reloaded card takes
// off the legs. `races` holds one race per leg, as legRaces() gives them.
std::vector<ScratchedMark> scratchedMarks(const std::vector<Race>& races, const std::vector<Leg>& legs);

// The bet over the runners that remain once the races (one per leg) have scratched theirs.
Bet remainingRunners(Bet bet, const std::vector<Race>& races);

// The first marked runner, leg by leg and lowest first, that is not in its race's field or is
// scratched, as its refusal; nullopt when every marked runner may run. `races` holds one race per
// leg, as legRaces() gives them.
std::optional<std::string> markedRunnerRefusal(const std::vector<Race>& races, const std::vector<Leg>& legs);

} // namespace norq
