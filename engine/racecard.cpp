/*
 * Turns a card file into a checked RaceCard and answers per-leg questions for bets. readRaceCard
 * reads the file's bytes and passes them to parseRaceCard, which checks size and UTF-8, drops a
 * byte order mark and picks the JSON or CSV reader. Both readers test values with the shared rule
 * functions and feed an Assembly. The Assembly refuses duplicates and conflicting meetings or
 * substitutes as they arrive, and checks the rest in finish(). Every refusal is a CardError thrown
 * through refuse.
 */
#include "racecard.h"

#include "racecardreader.h"

#include "base/conventions.h"
#include "base/utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace norq {

namespace cardreader {

void refuse(const std::string& place, const std::string& rule) {
    throw CardError(place + ": " + rule);
}

// Trims, then accepts only an optional minus and ASCII digits, so "+5", "3.0" and "-" give NaN.
// Digits beyond long long give HUGE_VAL with the text's sign. wholeRule lets that value past its
// whole-number test and then refuses it by range.
double wholeValue(std::string_view text) {
    text = conventions::trim(text);
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() == sign || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nan("");
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return sign != 0 ? -HUGE_VAL : HUGE_VAL;
    }
    return static_cast<double>(value);
}

// An empty result means the value passes. The checks run in order: blank text, then not whole (NaN
// or a fraction such as JSON 3.5), then range, so race 100 gives "race 100 is not 1 to 99".
std::string wholeRule(std::string_view key, double value, std::string_view text, int low, int high) {
    if (conventions::trim(text).empty()) {
        return std::string(key) + " is empty";
    }
    if (std::isnan(value) || value != std::floor(value)) {
        return std::string(key) + " " + std::string(text) + " is not a whole number";
    }
    if (value < low || value > high) {
        return std::string(key) + " " + std::string(text) + " is not " + conventions::formatWhole(low) +
               " to " + conventions::formatWhole(high);
    }
    return {};
}

std::string raceRule(double value, std::string_view text) {
    return wholeRule("race", value, text, 1, MaxRace);
}

std::string numberRule(double value, std::string_view text) {
    return wholeRule("number", value, text, 1, MaxRunners);
}

// A price of 1.0 is refused while 1.01 and 10000 pass; an overflowed HUGE_VAL fails the upper
// bound.
std::string priceRule(double value, std::string_view text) {
    if (std::isnan(value)) {
        return "price \"" + std::string(text) + "\" is not a number";
    }
    if (!(value > 1.0 && value <= MaxPrice)) {
        return "price " + std::string(text) + " is not above 1 and at most 10,000";
    }
    return {};
}

// required only decides whether blank text is refused; control characters and the length limit,
// counted by utf8::length, apply to optional text too.
std::string textRule(std::string_view key, std::string_view text, bool required) {
    const std::string name(key);
    if (required && conventions::trim(text).empty()) {
        return name + " is empty";
    }
    if (utf8::hasControl(text)) {
        return name + " has a control character";
    }
    if (utf8::length(text) > MaxNameLength) {
        return name + " is longer than 60 characters";
    }
    return {};
}

std::string Assembly::place(std::string_view where) const {
    return where.empty() ? file_ : file_ + " " + std::string(where);
}

// A new race records where it was first seen, so finish() can place a "has no runners" refusal.
// unique makes a second sighting an error, as for JSON race objects; CSV passes false because each
// runner row repeats its race.
Race& Assembly::race(int number, bool unique, const std::string& place) {
    const auto [it, added] = races_.try_emplace(number);
    if (added) {
        it->second.number = number;
        places_[number] = place;
    } else if (unique) {
        refuse(place, "race " + conventions::formatWhole(number) + " is on the card twice");
    }
    return it->second;
}

// Keeps runners ascending by number, which Race::runner's binary search needs: 3 goes between 2
// and 5. The duplicate check runs first because lower_bound would otherwise place a second 3
// beside the first.
void Assembly::addRunner(Race& race, Runner runner, const std::string& place) {
    if (race.runner(runner.number) != nullptr) {
        refuse(place, "runner " + conventions::formatWhole(runner.number) + " is in race " +
                          conventions::formatWhole(race.number) + " twice");
    }
    const auto at = std::lower_bound(race.runners.begin(), race.runners.end(), runner.number,
                                     [](const Runner& r, int number) { return r.number < number; });
    race.runners.insert(at, std::move(runner));
}

// Repeating the same substitute is allowed, since CSV rows of one race may each carry it; only a
// different number is refused. The first declaration's place is kept for finish().
void Assembly::setSubstitute(Race& race, int number, const std::string& place) {
    if (race.substitute && *race.substitute != number) {
        refuse(place, "substitute " + conventions::formatWhole(number) + " differs from substitute " +
                          conventions::formatWhole(*race.substitute) + " given before for race " +
                          conventions::formatWhole(race.number));
    }
    race.substitute = number;
    substitutePlaces_.try_emplace(race.number, place);
}

// An empty meeting_ means none was given yet, so the first meeting sets it and later ones must
// match exactly.
void Assembly::setMeeting(const std::string& meeting, const std::string& place) {
    if (!meeting_.empty() && meeting != meeting_) {
        refuse(place, "meeting \"" + meeting + "\" differs from meeting \"" + meeting_ + "\" given before");
    }
    meeting_ = meeting;
}

// Runs the checks that need the whole card. Races are moved out of races_, and card.races takes
// them in races_'s iteration order, which RaceCard::race searches by lower_bound on number.
RaceCard Assembly::finish() {
    if (races_.empty()) {
        refuse(place(""), "the card has no races");
    }
    RaceCard card;
    card.file = file_;
    card.meeting = meeting_;
    card.date = date_;
    for (auto& [number, race] : races_) {
        if (race.runners.empty()) {
            refuse(places_[number], "race " + conventions::formatWhole(number) + " has no runners");
        }
        if (race.substitute && race.runner(*race.substitute) == nullptr) {
            refuse(substitutePlaces_[number], "substitute " + conventions::formatWhole(*race.substitute) +
                                                  " is not a runner of race " +
                                                  conventions::formatWhole(number));
        }
        card.races.push_back(std::move(race));
    }
    return card;
}

} // namespace cardreader

// This binary search gives correct results only because addRunner keeps runners ascending by
// number.
const Runner* Race::runner(int number) const {
    const auto it = std::lower_bound(runners.begin(), runners.end(), number,
                                     [](const Runner& r, int n) { return r.number < n; });
    return it != runners.end() && it->number == number ? &*it : nullptr;
}

// Runner number n is bit n - 1, so runner 1 is bit 0.
RunnerSet Race::field() const {
    RunnerSet set;
    for (const Runner& r : runners) {
        set.set(static_cast<std::size_t>(r.number - 1));
    }
    return set;
}

// Each runner's bit takes its scratched flag, so only scratched runners end up set.
RunnerSet Race::scratched() const {
    RunnerSet set;
    for (const Runner& r : runners) {
        set.set(static_cast<std::size_t>(r.number - 1), r.scratched);
    }
    return set;
}

const Race* RaceCard::race(int number) const {
    const auto it = std::lower_bound(races.begin(), races.end(), number,
                                     [](const Race& r, int n) { return r.number < n; });
    return it != races.end() && it->number == number ? &*it : nullptr;
}

RaceCard parseRaceCard(std::string_view text, const std::string& file) {
    cardreader::Assembly card(file);
    if (text.size() > MaxCardBytes) {
        cardreader::refuse(file, "the file is larger than 1 MiB");
    }
    if (const auto invalid = utf8::firstInvalid(text)) {
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*invalid), '\n');
        cardreader::refuse(card.place("line " + conventions::formatWhole(line)),
                           "the file is not UTF-8 text");
    }
    // The mark is valid UTF-8, so it passes the check above and is removed only now.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // the byte order mark some spreadsheets write
    }
    // Only a brace as the first non-blank character selects JSON; any other text, blank text
    // included, goes to the CSV reader.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{' ? cardreader::parseJson(text, card)
                                                                 : cardreader::parseCsv(text, card);
}

// unique_ptr closes the file on every exit, including the throws of unreadable(). It skips its
// deleter for the null stream of a failed fopen.
RaceCard readRaceCard(const std::string& path) {
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, Close> stream(std::fopen(path.c_str(), "rb"));
    const auto unreadable = [&] {
        cardreader::refuse(path, std::string("cannot be read: ") + std::strerror(errno));
    };
    if (!stream) {
        unreadable();
    }
    // Read until the end, or until one byte more than a card may hold tells a file too large.
    std::string text;
    char chunk[1 << 14];
    errno = 0;
    // Stops once text exceeds MaxCardBytes, so a huge file costs at most one extra 16 KiB chunk
    // before parseRaceCard refuses it by size.
    while (text.size() <= MaxCardBytes) {
        const std::size_t read = std::fread(chunk, 1, sizeof chunk, stream.get());
        text.append(chunk, read);
        if (read < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(stream.get()) != 0) {
        unreadable();
    }
    return parseRaceCard(text, path);
}

// Leg k takes a copy of race first + k. With first 5 and 3 legs that is races 5, 6 and 7; if race
// 7 is missing, its refusal text is returned instead.
std::variant<std::vector<Race>, std::string> legRaces(const RaceCard& card, int first, int legs) {
    std::vector<Race> races;
    for (int k = 0; k < legs; ++k) {
        const Race* race = card.race(first + k);
        if (race == nullptr) {
            return "race " + conventions::formatWhole(first + k) + " is not on the card";
        }
        races.push_back(*race);
    }
    return races;
}

std::string scratchedText(int runner, int leg, int race) {
    return "runner " + conventions::formatWhole(runner) + " of leg " + conventions::formatWhole(leg) +
           " (race " + conventions::formatWhole(race) + ") is scratched";
}

std::string notInFieldText(int race, int runner) {
    return "race " + conventions::formatWhole(race) + " has no runner " + conventions::formatWhole(runner);
}

// Intersects each leg's marks with its race's scratched runners. The name lookup relies on
// scratched() setting bits only for runners of the race. Extra legs or races beyond the shorter
// list are ignored.
std::vector<ScratchedMark> scratchedMarks(const std::vector<Race>& races, const std::vector<Leg>& legs) {
    std::vector<ScratchedMark> marks;
    for (std::size_t k = 0; k < legs.size() && k < races.size(); ++k) {
        for (const int number : runnerList(legs[k].runners() & races[k].scratched())) {
            marks.push_back({static_cast<int>(k + 1), number, races[k].runner(number)->name});
        }
    }
    return marks;
}

// For each runner the field check comes before the scratch check, and the first problem found ends
// the search.
std::optional<std::string> markedRunnerRefusal(const std::vector<Race>& races, const std::vector<Leg>& legs) {
    for (std::size_t k = 0; k < legs.size() && k < races.size(); ++k) {
        const Race& race = races[k];
        for (const int number : runnerList(legs[k].runners())) {
            const Runner* runner = race.runner(number);
            if (runner == nullptr) {
                return notInFieldText(race.number, number);
            }
            if (runner->scratched) {
                return scratchedText(number, static_cast<int>(k + 1), race.number);
            }
        }
    }
    return std::nullopt;
}

// Works on a copy of the bet, clearing every scratched runner from its leg whether or not it was
// marked.
Bet remainingRunners(Bet bet, const std::vector<Race>& races) {
    for (std::size_t k = 0; k < races.size() && k < bet.legs.size(); ++k) {
        for (const int runner : runnerList(races[k].scratched())) {
            bet.legs[k].unmark(runner);
        }
    }
    return bet;
}

} // namespace norq
