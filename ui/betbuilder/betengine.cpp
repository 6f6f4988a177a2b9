/*
 * Keeps the marks of each leg, with a Top Rater graded A and every other marked runner graded B,
 * and works the combination counts from them. The toggles change the marks and raise the
 * selections-changed flag. checkSelections copies the marked counts into runnerCount_, and
 * countCombinations works only from those copies, so it needs a check first. Refusals go to the
 * host as alerts and set checkFailed_, which resetChecks clears.
 */
#include "betengine.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "bethost.h"
#include "engine/refusal.h"

namespace norq {

namespace {

std::string num(long long v) {
    return conventions::formatWhole(v);
}

} // namespace

// Maps leg 1 to index 0 through leg 4 to index 3; any other leg throws before an array is read.
int BetEngine::legIndex(int leg) {
    if (leg < 1 || leg > QuaddieLegs) {
        throw BoundFailure("leg " + num(leg) + " is outside 1 to 4");
    }
    return leg - 1;
}

BetEngine::BetEngine(BetHost& host) : host_(host) {}

void BetEngine::resetChecks() {
    checkFailed_ = false;
    runnerCount_ = {};
}

SelectionState BetEngine::state(int leg, int runner) const {
    checkRunner(runner);
    const std::optional<Grade> grade = legs_[legIndex(leg)].grade(runner);
    if (!grade) {
        return SelectionState::NotSelected;
    }
    // A grade of A is the leg's Top Rater; any other grade is a plain selection.
    return *grade == Grade::A ? SelectionState::TopRater : SelectionState::Selected;
}

SelectionState BetEngine::toggleSelected(int leg, int runner) {
    Leg& marks = legs_[legIndex(leg)];
    const SelectionState before = state(leg, runner);
    selectionsChanged_ = true;
    // A Top Rater becomes a plain runner: the leg loses its Top Rater.
    if (before == SelectionState::Selected) {
        marks.unmark(runner);
        return SelectionState::NotSelected;
    }
    // Both Not Selected and Top Rater land here: marking B over an A takes the Top Rater away.
    marks.mark(runner, Grade::B);
    return SelectionState::Selected;
}

std::optional<SelectionState> BetEngine::toggleTopRater(int leg, int runner) {
    Leg& marks = legs_[legIndex(leg)];
    const SelectionState before = state(leg, runner);
    selectionsChanged_ = true;
    if (before == SelectionState::TopRater) {
        marks.unmark(runner);
        return SelectionState::NotSelected;
    }
    // Reached only when this runner is not the Top Rater, so any Top Rater found here is another
    // runner of the leg.
    if (const std::optional<int> top = marks.topRater()) {
        checkFailed_ = true;
        const Refusal refusal = topRaterTwice(*top, leg);
        host_.KitMessageAlert(refusal.text, refusal.title);
        host_.focus(Control::BBROWSER1);
        return std::nullopt;
    }
    marks.mark(runner, Grade::A);
    return SelectionState::TopRater;
}

void BetEngine::clearLeg(int leg) {
    legs_[legIndex(leg)].clear();
}

void BetEngine::checkTopRaters(BetType bet, TicketType ticket) {
    if (const auto refusal = norq::checkTopRaters(this->bet(bet, ticket))) {
        host_.KitMessageAlert(refusal->text, refusal->title);
        checkFailed_ = true;
    }
}

Bet BetEngine::bet(BetType type, TicketType ticket) const {
    Bet b = emptyBet(type, ticket);
    for (int leg = 1; leg <= b.legCount(); ++leg) {
        b.leg(leg) = legs_[legIndex(leg)];
    }
    return b;
}

void BetEngine::checkSelections(BetType bet, TicketType ticket) {
    // All four legs are counted whatever the bet; bet() takes only the legs the bet uses.
    for (int k = 0; k < QuaddieLegs; ++k) {
        runnerCount_[k] = legs_[k].count();
    }
    if (const auto refusal = checkRunners(this->bet(bet, ticket))) {
        host_.KitMessageAlert(refusal->text, refusal->title);
        checkFailed_ = true;
    }
}

long long BetEngine::vexterTerm(BetType bet, int ticket) const {
    const int legs = legsOf(bet);
    if (ticket < 1 || ticket > legs) {
        throw BoundFailure("Vexter ticket " + num(ticket) + " is outside 1 to " + num(legs));
    }
    // Ticket j: the other runners before leg j, the Top Rater alone in leg j, every runner after.
    long long term = 1;
    for (int leg = 1; leg <= legs; ++leg) {
        const long long n = runnerCount_[leg - 1];
        // With counts 3, 4, 2, 5 and ticket 2: (3-1) x 1 x 2 x 5 = 20.
        term *= leg < ticket ? n - 1 : (leg == ticket ? 1 : n);
    }
    return term;
}

void BetEngine::countCombinations(BetType bet, TicketType ticket) {
    // With counts 3, 4, 2, 5 on a four-leg Vexter, All Ways is 120 and Vexter 40+20+30+6 = 96. Any
    // other ticket leaves Vexter at 0, and a leg counted 0 by the last check makes All Ways 0.
    allWaysCombinations_ = 1;
    vexterCombinations_ = 0;
    for (int leg = 1; leg <= legsOf(bet); ++leg) {
        allWaysCombinations_ *= runnerCount_[leg - 1];
        if (ticket == TicketType::Vexter) {
            vexterCombinations_ += vexterTerm(bet, leg);
        }
    }
}

} // namespace norq
