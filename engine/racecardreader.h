#pragma once

// What the JSON and CSV readers of the race card share: the rules of a card's values and the
// assembly of its races, which refuses the card at the first broken rule with its place.
#include "racecard.h"

#include <map>
#include <string>
#include <string_view>

namespace norq::cardreader {

// Throws CardError "PLACE: RULE".
[[noreturn]] void refuse(const std::string& place, const std::string& rule);

// The rules of single values, each returning the broken rule or an empty string. `text` is the
// value as the file gives it.
// "KEY TEXT is not LOW to HIGH", "KEY TEXT is not a whole number", "KEY is empty".
std::string wholeRule(std::string_view key, double value, std::string_view text, int low, int high);
std::string raceRule(double value, std::string_view text);   // "race 100 is not 1 to 99"
std::string numberRule(double value, std::string_view text); // "number 25 is not 1 to 24"
std::string priceRule(double value, std::string_view text);  // "price 1 is not above 1 and at most 10,000"
// "KEY is empty" (when required), "KEY has a control character", "KEY is longer than 60 characters".
std::string textRule(std::string_view key, std::string_view text, bool required);

// A whole number's value for the rules above: infinite beyond any range, NaN for text that is no
// whole number.
double wholeValue(std::string_view text);

class Assembly {
public:
    explicit Assembly(std::string file) : file_(std::move(file)) {}
    // The file, then where in it: "card.csv line 7", "card.json races[1]"; the file alone for none.
    std::string place(std::string_view where) const;

    // The race with the number, added when the card lacks it; with `unique`, a race already on
    // the card is refused.
    Race& race(int number, bool unique, const std::string& place);
    // Refuses a runner number the race already has.
    void addRunner(Race& race, Runner runner, const std::string& place);
    // Refuses a second substitute for the race that differs from the first.
    void setSubstitute(Race& race, int number, const std::string& place);
    // Refuses a meeting that differs from one already given.
    void setMeeting(const std::string& meeting, const std::string& place);
    void setDate(const std::string& date) { date_ = date; }

    // The card in race and runner order, once the rules that need every race hold: a card with
    // races, a race with runners, a substitute that runs in its race.
    RaceCard finish();

private:
    std::string file_;
    std::string meeting_;
    std::string date_;
    std::map<int, Race> races_;
    std::map<int, std::string> places_;           // where each race was first given
    std::map<int, std::string> substitutePlaces_; // where each race's substitute was given
    std::string meetingPlace_;
};

RaceCard parseJson(std::string_view text, Assembly& card);
RaceCard parseCsv(std::string_view text, Assembly& card);

} // namespace norq::cardreader
