#pragma once

#include "bet.h"

#include <optional>
#include <string>
#include <string_view>

// The rules with which the bet builder refuses a bet, each with the alert it shows: the window and
// the command line show the same words.
namespace norq {

enum class RefusalKind {
    TopRaterTwice,     // a second Top Rater in a leg
    NoTopRater,        // a Vexter leg without a Top Rater
    TooFewRunners,     // a leg with fewer runners than the ticket type needs
    SelectionsChanged, // the selections changed since the forecast
    NoTote,
    NoMeeting,              // no meeting, or the chooser's heading item
    NoAmount,               // a stake of $0
    AmountBelowOne,         // a stake below $1
    NoUnits,                // no percentage of the forecast
    StructureMalformed,     // graded structure terms that do not parse
    StructureCoversNothing, // graded structure terms that no combination of the runners satisfies
};

struct Refusal {
    RefusalKind kind;
    std::string text;
    std::string title; // the alert's title bar
    bool operator==(const Refusal&) const = default;
};

// The alert of a double click that would give `leg` a second Top Rater besides `topRater`.
Refusal topRaterTwice(int topRater, int leg);

// A Vexter bet needs a Top Rater in every leg; nullopt when it has them, or for All Ways and
// graded structures.
std::optional<Refusal> checkTopRaters(const Bet& bet);
// Every leg needs two runners for Vexter, one for All Ways and graded structures.
std::optional<Refusal> checkRunners(const Bet& bet);
// A graded structure's terms must parse and cover at least one combination of the runners; nullopt
// when they do, or for the other ticket types. Checks the runners first.
std::optional<Refusal> checkStructure(const Bet& bet);
// The first of the checks that fails, in the forecast's order.
std::optional<Refusal> checkSelections(const Bet& bet);

// What CALC checks before it writes the tickets, in its order.
struct CalcEntry {
    bool selectionsChanged = false;
    std::string_view tote;
    std::string_view meeting;
    double dollars = 0.0;
    double units = 0.0;
};
std::optional<Refusal> checkCalc(const CalcEntry& entry);

} // namespace norq
