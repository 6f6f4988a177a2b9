/*
 * Holds a graded bet while it is built and turns it into a Bet, a summary, a stake split and
 * finally a placed bet. The state is legs of graded runners, a structure taken from the form
 * counts or from free terms, tote and meeting choices, a forecast and a stake. Every edit to the
 * runners, bet type or structure goes through selectionsAltered, which sets changed_ and clears
 * the stake. Only forecastCosts clears changed_, after checking the selections and building the
 * forecast table. The stake methods do nothing while changed_ is set, so the working order is:
 * edit, forecastCosts, take a row or stake, calc.
 */
#include "gradedbuilder.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "engine/structure.h"
#include "engine/totes.h"

#include <algorithm>

namespace norq::graded {

namespace {

// Suggested when the leg has no runners to go by.
constexpr int DefaultFieldSize = 12;

Choice sortedChoice(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    // The first item is current; for an empty list, text() then gives an empty string because
    // index 0 is out of range.
    return Choice{std::move(items), 0};
}

// "a>=2,c<=1": the two counts of the form as terms. A count that holds for every combination
// (at least 0, at most every leg) is left out; with both left out, the bet takes every combination.
std::string formTerms(int atLeastA, int atMostC, int legs) {
    std::string terms;
    if (atLeastA > 0) {
        terms = "a>=" + std::to_string(atLeastA);
    }
    if (atMostC < legs) {
        terms += (terms.empty() ? "" : ",") + std::string("c<=") + std::to_string(atMostC);
    }
    // (2, 1, 4) gives "a>=2,c<=1", (0, 2, 4) gives "c<=2" and (0, 4, 4) gives "a>=0".
    return terms.empty() ? "a>=0" : terms;
}

long long markedCombinations(const Bet& bet) {
    long long product = 1;
    for (const Leg& leg : bet.legs) {
        // The product of each leg's runner count: legs of 3, 4 and 2 runners give 24 marked
        // combinations.
        product *= leg.count();
    }
    return product;
}

} // namespace

std::string Choice::text() const {
    // Any index outside the list, -1 included, gives an empty string.
    return current >= 0 && current < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(current)]
                                                                    : std::string();
}

std::optional<Grade> gradeAfter(std::optional<Grade> grade, GradeAction action) {
    switch (action) {
    case GradeAction::A:
        return Grade::A;
    case GradeAction::B:
        return Grade::B;
    case GradeAction::C:
        return Grade::C;
    case GradeAction::Toggle:
        // Toggle unmarks any graded runner, whatever its grade, and marks an unmarked one B.
        return grade ? std::nullopt : std::optional<Grade>(Grade::B);
    case GradeAction::Unmark:
        return std::nullopt;
    // The cycle runs none, B, A, C, none.
    case GradeAction::Cycle:
        if (!grade) {
            return Grade::B;
        }
        if (*grade == Grade::B) {
            return Grade::A;
        }
        return *grade == Grade::A ? std::optional<Grade>(Grade::C) : std::nullopt;
    }
    // Reached only for an action outside the listed ones, which leaves the grade unchanged.
    return grade;
}

GradedBuilder::GradedBuilder() : tote_(sortedChoice(toteList())) {
    // The meeting list depends on the chosen tote, so it is built only after tote_ is set.
    meeting_ = sortedChoice(*meetingList(tote_.text()));
}

// --- Bet type and runners ----------------------------------------------------------------------

void GradedBuilder::setBetType(BetType type) {
    if (type == type_) {
        // Choosing the current type changes nothing and keeps any stake taken.
        return;
    }
    type_ = type;
    // The form counts stay within the new leg count, so going from 4 legs to a 3-leg type lowers a
    // count of 4 to 3.
    atLeastA_ = std::min(atLeastA_, legCount());
    atMostC_ = std::min(atMostC_, legCount());
    selectionsAltered();
}

Leg& GradedBuilder::legAt(int leg) {
    if (leg < 1 || leg > BuilderLegs) {
        // A leg outside 1 to BuilderLegs throws before any state changes.
        throw BoundFailure("leg " + std::to_string(leg) + " is not 1 to 4");
    }
    return legs_[static_cast<std::size_t>(leg - 1)];
}

const Leg& GradedBuilder::leg(int leg) const {
    // The const_cast reuses legAt's bounds check; legAt itself changes nothing.
    return const_cast<GradedBuilder*>(this)->legAt(leg);
}

bool GradedBuilder::grade(int leg, int runner, GradeAction action) {
    checkRunner(runner);
    Leg& marked = legAt(leg);
    // A leg within bounds but beyond the bet type's leg count is refused after the checks, with
    // nothing marked.
    if (leg > legCount()) {
        return false; // the fourth leg of a Treble is locked
    }
    const std::optional<Grade> before = marked.grade(runner);
    const std::optional<Grade> after = gradeAfter(before, action);
    if (after == before) {
        // An action that leaves the grade as it was, such as Unmark on an unmarked runner, returns
        // false and keeps the stake.
        return false;
    }
    if (after) {
        marked.mark(runner, *after);
    } else {
        marked.unmark(runner);
    }
    selectionsAltered();
    return true;
}

void GradedBuilder::clearLeg(int leg) {
    // Also called for an already empty leg, which still clears the stake.
    legAt(leg).clear();
    selectionsAltered();
}

void GradedBuilder::markField(int leg, int last) {
    Leg& marked = legAt(leg);
    // A last runner outside 1 to MaxRunners is ignored without any change.
    if (leg > legCount() || last < 1 || last > MaxRunners) {
        return;
    }
    const Leg before = marked;
    for (int runner = 1; runner <= MaxRunners; ++runner) {
        // With last 8: runners above 8 are unmarked, and runners 1 to 8 that are unmarked become
        // B, while existing grades stay.
        if (runner > last) {
            marked.unmark(runner);
        } else if (!marked.marked(runner)) {
            marked.mark(runner, Grade::B);
        }
    }
    // The stake is cleared only when the leg really changed, judged against the copy taken before.
    if (!(marked == before)) {
        selectionsAltered();
    }
}

int GradedBuilder::fieldSizeSuggestion(int leg) const {
    const std::vector<int> runners = runnerList(this->leg(leg).runners());
    // Otherwise the last of the leg's runners as runnerList returns them.
    return runners.empty() ? DefaultFieldSize : runners.back();
}

void GradedBuilder::selectionsAltered() {
    changed_ = true;
    // A stake or a forecast row taken no longer fits the selections, so both are dropped.
    dollars_ = 0.0;
    percentage_ = 0.0;
}

// --- The structure -----------------------------------------------------------------------------

void GradedBuilder::setAtLeastA(int legs) {
    // With 4 legs, 5 becomes 4 and -1 becomes 0.
    atLeastA_ = std::clamp(legs, 0, legCount());
    selectionsAltered();
}

void GradedBuilder::setAtMostC(int legs) {
    atMostC_ = std::clamp(legs, 0, legCount());
    selectionsAltered();
}

void GradedBuilder::setFreeTerms(std::string terms) {
    freeTerms_ = std::move(terms);
    selectionsAltered();
}

bool GradedBuilder::freeTermsTaken() const {
    // Whitespace-only free terms count as none, so the form counts apply.
    return !conventions::trim(freeTerms_).empty();
}

std::string GradedBuilder::structureTerms() const {
    return freeTermsTaken() ? std::string(conventions::trim(freeTerms_))
                            : formTerms(atLeastA_, atMostC_, legCount());
}

Bet GradedBuilder::bet() const {
    Bet bet = emptyBet(type_, TicketType::Structure);
    // Only the first legCount legs are copied, so marks on a locked leg never reach the bet.
    std::copy_n(legs_.begin(), legCount(), bet.legs.begin());
    bet.structure = structureTerms();
    try {
        // A parse and print back gives the structure its normal written form.
        bet.structure = structureText(parseStructure(bet.structure, legCount()));
    } catch (const StructureError&) {
        // Kept as typed: the refusal quotes it.
    }
    bet.tote = tote_.text();
    bet.meeting = meeting_.text();
    return bet;
}

StructureSummary GradedBuilder::summary() const {
    const Bet graded = bet();
    StructureSummary s;
    try {
        // Left empty when the terms do not parse.
        s.terms = structureText(parseStructure(graded.structure, legCount()));
    } catch (const StructureError&) {
    }
    s.why = checkStructure(graded);
    s.marked = markedCombinations(graded);
    // Tickets and covered combinations are worked out only when nothing is refused or the refusal
    // is StructureCoversNothing; otherwise they keep their defaults.
    if (!s.why || s.why->kind == RefusalKind::StructureCoversNothing) {
        s.tickets = betTickets(graded);
        s.covered = combinations(s.tickets);
    }
    return s;
}

// --- Tote and meeting --------------------------------------------------------------------------

void GradedBuilder::chooseTote(int index) {
    // An index outside the tote list is ignored, leaving the tote and meeting as they were.
    if (index < 0 || index >= static_cast<int>(tote_.items.size())) {
        return;
    }
    tote_.current = index;
    // The new tote's meetings replace the list, and the first of them becomes current.
    meeting_ = sortedChoice(*meetingList(tote_.text()));
    // The tote decides the bet-slip format: a stake taken stays, as the forecast does not change.
}

void GradedBuilder::chooseMeeting(int index) {
    if (index >= 0 && index < static_cast<int>(meeting_.items.size())) {
        meeting_.current = index;
    }
}

// --- Forecast and stake ------------------------------------------------------------------------

std::optional<Refusal> GradedBuilder::forecastCosts() {
    const Bet graded = bet();
    if (auto refusal = checkSelections(graded)) {
        // A refusal leaves changed_, the forecast and the stake untouched.
        return refusal;
    }
    const std::vector<Ticket> tickets = betTickets(graded);
    base_ = combinations(tickets);
    forecastTickets_.clear();
    for (const Ticket& ticket : tickets) {
        // Each ticket's combination count is kept for previewForecastRow.
        forecastTickets_.push_back(static_cast<long>(ticket.combinations()));
    }
    forecast_ = forecast(base_);
    // From here the stake methods accept a stake.
    changed_ = false;
    dollars_ = 0.0;
    percentage_ = 0.0;
    return std::nullopt;
}

int GradedBuilder::forecastRowFor(long long dollars) const {
    // Takes the first row costing at least the amount: with costs 10, 20 and 50, 15 dollars gives
    // row 1; 60 gives -1.
    const auto row = std::find_if(forecast_.begin(), forecast_.end(), [dollars](const ForecastRow& r) {
        return r.cost >= static_cast<double>(dollars);
    });
    return row == forecast_.end() ? -1 : static_cast<int>(row - forecast_.begin());
}

void GradedBuilder::takeForecastRow(int index) {
    if (changed_ || index < 0 || index >= static_cast<int>(forecast_.size())) {
        return;
    }
    dollars_ = forecast_[static_cast<std::size_t>(index)].cost;
    percentage_ = forecast_[static_cast<std::size_t>(index)].percentage;
}

void GradedBuilder::takeStake(double dollars) {
    // !(dollars >= 0.0) also rejects NaN. With base_ 200 and 50 dollars the percentage is 25.
    if (changed_ || base_ < 1 || !(dollars >= 0.0) || dollars > 1e9) {
        return;
    }
    dollars_ = dollars;
    percentage_ = dollars / static_cast<double>(base_) * 100.0;
}

std::optional<Split> GradedBuilder::stakeSplit() const {
    // A stake under one dollar gives no split.
    if (changed_ || dollars_ < 1.0) {
        return std::nullopt;
    }
    std::vector<Ticket> tickets = betTickets(bet());
    if (tickets.empty()) {
        return std::nullopt;
    }
    return splitTickets(std::move(tickets), dollars_);
}

std::optional<TicketSplit> GradedBuilder::previewForecastRow(int index) const {
    if (changed_ || index < 0 || index >= static_cast<int>(forecast_.size())) {
        return std::nullopt;
    }
    const double cost = forecast_[static_cast<std::size_t>(index)].cost;
    // The negated comparison also rejects a NaN cost.
    if (!(cost >= 1.0) || forecastTickets_.empty()) {
        return std::nullopt;
    }
    return splitStake(forecastTickets_, cost);
}

// --- CALC --------------------------------------------------------------------------------------

std::variant<Refusal, PlacedBet> GradedBuilder::calc(const Recorder& record) {
    const Bet graded = bet();
    // The refusal from checkCalc is returned as it is, with the stake kept.
    if (auto refusal = checkCalc({changed_, graded.tote, graded.meeting, dollars_, percentage_})) {
        return *refusal;
    }
    // The forecast checked the bet; nothing has changed since.
    Split split = splitTickets(betTickets(graded), dollars_);
    std::vector<std::string> lines = betSlipLines(split, graded.type, graded.tote, graded.meeting);
    PlacedBet placed{graded, std::move(split), dollars_, percentage_, std::move(lines)};
    // Without a recorder, 0 goes to the tally in place of its result.
    tally_.add(placed, record ? record(placed) : 0);
    // A stake serves one bet: the next CALC takes a new one.
    dollars_ = 0.0;
    percentage_ = 0.0;
    return placed;
}

} // namespace norq::graded
