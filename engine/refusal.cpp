/*
 * Builds the refusals a bet can meet: alert text joined with CRLF, and a title bar. The selection
 * checks run Top Raters, then runners per leg, then graded structure, and the first refusal found
 * is returned. CALC's entry is checked on its own, in a fixed order. Both per-leg checks go
 * through one template that lists every failing leg in brackets.
 */
#include "refusal.h"

#include "base/conventions.h"
#include "structure.h"
#include "totes.h"

namespace norq {

namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view TopRaterTwiceTitle = "ERROR! Top Rater Selected Twice.";
constexpr std::string_view NoTopRaterTitle = "ERROR! Top Rater Not Selected";
constexpr std::string_view TooFewRunnersTitle = "ERROR! Minmum Runners Not Selected";
constexpr std::string_view TryAgainLine = "                       PLEASE TRY AGAIN!";
constexpr std::string_view CalcTitle = "Calculate ERROR!";
constexpr std::string_view SelectionsChangedText = "You have changed your Selections!  \r\n"
                                                   "  Please re Forecast Costs and     \r\n"
                                                   "    select your Investment..       ";
constexpr std::string_view SelectToteText = "PLEASE SELECT TOTE  ";
constexpr std::string_view SelectMeetingText = "PLEASE SELECT MEETING  ";
constexpr std::string_view EnterAmountText = "PLEASE ENTER AMOUNT to INVEST  ";
constexpr std::string_view TotalAmountText = "PLEASE ENTER THE TOTAL AMOUNT YOU WANT TO BET  ";
constexpr std::string_view StructureMalformedTitle = "ERROR! Structure Not Understood";
constexpr std::string_view StructureCoversNothingTitle = "ERROR! Structure Covers Nothing";
constexpr std::string_view UnitsText = "PLEASE ENTER THE UNITS or PERCANTAGE AMOUNT YOU WANT TO BET  ";

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// " 1, 3," becomes "[ 1, 3 ]   " inside the leg check messages.
std::string legCheckText(std::string_view lead, std::string list) {
    // Drops the trailing comma, so " 1, 3," becomes " 1, 3" before the brackets go round it.
    // `list` is never empty here, because `legCheck` calls this only after some leg failed.
    list.pop_back();
    std::string t(lead);
    t += "[" + list + " ]   ";
    t += CRLF;
    t += CRLF;
    t += TryAgainLine;
    t += CRLF;
    return t;
}

// `failing` is a predicate on one leg. Every failing leg is listed in leg order, each as " N,",
// rather than stopping at the first. When no leg fails, the result is nullopt.
template <class Failing>
std::optional<Refusal> legCheck(const Bet& bet, Failing failing, RefusalKind kind, std::string_view lead,
                                std::string_view title) {
    std::string list;
    for (int leg = 1; leg <= bet.legCount(); ++leg) {
        if (failing(bet.leg(leg))) {
            list += " " + num(leg) + ",";
        }
    }
    if (list.empty()) {
        return std::nullopt;
    }
    return Refusal{kind, legCheckText(lead, list), std::string(title)};
}

// Every CALC refusal shares the one "Calculate ERROR!" title.
Refusal calcRefusal(RefusalKind kind, std::string_view text) {
    return {kind, std::string(text), std::string(CalcTitle)};
}

} // namespace

Refusal topRaterTwice(int topRater, int leg) {
    std::string t = "You have already selected Number ( " + num(topRater) + " ) ";
    t += CRLF;
    t += "as yout Top Rater for Leg No: " + num(leg);
    t += CRLF;
    t += CRLF;
    t += "Will RESET this selection to its Previous";
    t += CRLF;
    t += "STATE. Please de-select your previous Top";
    t += CRLF;
    t += "Rater first, if you want this selection to";
    t += CRLF;
    t += "be your Top Rater for this Leg.";
    return {RefusalKind::TopRaterTwice, t, std::string(TopRaterTwiceTitle)};
}

std::optional<Refusal> checkTopRaters(const Bet& bet) {
    // All Ways and graded structure tickets need no Top Rater.
    if (bet.ticket != TicketType::Vexter) {
        return std::nullopt;
    }
    return legCheck(
        bet, [](const Leg& leg) { return !leg.topRater(); }, RefusalKind::NoTopRater,
        "You have NOT selected a TOP RATER in Leg/s ", NoTopRaterTitle);
}

std::optional<Refusal> checkRunners(const Bet& bet) {
    // With a Vexter bet whose leg 2 holds one runner, the list is " 2," and the text names leg 2.
    const int minimum = bet.ticket == TicketType::Vexter ? 2 : 1;
    return legCheck(
        bet, [minimum](const Leg& leg) { return leg.count() < minimum; }, RefusalKind::TooFewRunners,
        "You have NOT selected enough Runners in Leg/s ", TooFewRunnersTitle);
}

std::optional<Refusal> checkStructure(const Bet& bet) {
    if (bet.ticket != TicketType::Structure) {
        return std::nullopt;
    }
    // Runs the runner check again so this function can stand alone. It also ensures every leg has
    // a runner before `coversAny`, which throws StateFailure for a leg without one.
    if (auto refusal = checkRunners(bet)) {
        return refusal;
    }
    const std::string quoted = "The structure \"" + bet.structure + "\"";
    try {
        // Only StructureError is caught here. An ArgumentFailure for a bet with more than
        // MaxStructureLegs legs passes on to the caller.
        if (!coversAny(bet.legs, parseStructure(bet.structure, bet.legCount()))) {
            return Refusal{RefusalKind::StructureCoversNothing,
                           quoted + " covers no combination of the runners selected.",
                           std::string(StructureCoversNothingTitle)};
        }
    } catch (const StructureError& e) {
        return Refusal{RefusalKind::StructureMalformed, quoted + " cannot be read: " + e.what() + ".",
                       std::string(StructureMalformedTitle)};
    }
    return std::nullopt;
}

std::optional<Refusal> checkSelections(const Bet& bet) {
    // Each check returns before the next runs, so a Vexter leg without a Top Rater is reported
    // even if it also lacks runners.
    if (auto refusal = checkTopRaters(bet)) {
        return refusal;
    }
    if (auto refusal = checkRunners(bet)) {
        return refusal;
    }
    return checkStructure(bet);
}

std::optional<Refusal> checkCalc(const CalcEntry& entry) {
    using enum RefusalKind;
    // The first failing condition decides: an entry with no tote and a $0 stake is refused as
    // NoTote.
    if (entry.selectionsChanged) {
        return calcRefusal(SelectionsChanged, SelectionsChangedText);
    }
    if (entry.tote.empty()) {
        return calcRefusal(NoTote, SelectToteText);
    }
    // A heading item names the tote and is no meeting code: no tote takes it on a bet slip.
    if (entry.meeting.empty() || isHeadingItem(entry.meeting)) {
        return calcRefusal(NoMeeting, SelectMeetingText);
    }
    // A stake of exactly 0 is NoAmount, while 0.5 or a negative stake is AmountBelowOne.
    if (entry.dollars == 0.0) {
        return calcRefusal(NoAmount, EnterAmountText);
    }
    if (entry.dollars < 1.0) {
        return calcRefusal(AmountBelowOne, TotalAmountText);
    }
    // Units are checked only once the stake is at least $1.
    if (entry.units == 0.0) {
        return calcRefusal(NoUnits, UnitsText);
    }
    return std::nullopt;
}

} // namespace norq
