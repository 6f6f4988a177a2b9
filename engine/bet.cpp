/*
 * Implements the bet's value types. Runner r maps to bit r - 1 of a RunnerSet, and a Leg keeps one
 * set per grade; the sets stay disjoint because mark clears the runner from every grade before
 * setting the new one. Bet::leg maps 1-based leg numbers onto the legs vector with a bounds check,
 * and emptyBet sizes that vector from the bet type.
 */
#include "bet.h"

#include "base/conventions.h"
#include "base/failure.h"

namespace norq {

void checkRunner(int runner) {
    if (runner < 1 || runner > MaxRunners) {
        throw BoundFailure("runner " + conventions::formatWhole(runner) + " is outside 1 to 24");
    }
}

std::vector<int> runnerList(const RunnerSet& runners) {
    std::vector<int> list;
    for (int r = 1; r <= MaxRunners; ++r) {
        if (runners.test(static_cast<std::size_t>(r - 1))) {
            list.push_back(r);
        }
    }
    return list;
}

RunnerSet runnerSet(const std::vector<int>& runners) {
    RunnerSet set;
    for (const int r : runners) {
        checkRunner(r);
        set.set(static_cast<std::size_t>(r - 1));
    }
    return set;
}

bool Leg::marked(int runner) const {
    checkRunner(runner);
    return runners().test(static_cast<std::size_t>(runner - 1));
}

std::optional<Grade> Leg::grade(int runner) const {
    checkRunner(runner);
    for (std::size_t g = 0; g < grades_.size(); ++g) {
        if (grades_[g].test(static_cast<std::size_t>(runner - 1))) {
            // Returns the index of the first set holding the runner; since the sets are disjoint,
            // at most one does.
            return static_cast<Grade>(g);
        }
    }
    return std::nullopt;
}

void Leg::mark(int runner, Grade grade) {
    // unmark also checks the runner, so the index on the next line is within 0 to 23.
    unmark(runner);
    grades_[static_cast<std::size_t>(grade)].set(static_cast<std::size_t>(runner - 1));
}

void Leg::unmark(int runner) {
    checkRunner(runner);
    for (RunnerSet& set : grades_) {
        set.reset(static_cast<std::size_t>(runner - 1));
    }
}

std::optional<int> Leg::topRater() const {
    const std::vector<int> a = runnerList(graded(Grade::A));
    // runnerList is ascending, so front() is the lowest A runner.
    return a.empty() ? std::nullopt : std::optional<int>(a.front());
}

Leg& Bet::leg(int leg) {
    // Delegates to the const overload so the bound check lives in one place; the cast only removes
    // the const added on this line, since this overload runs on a non-const Bet.
    return const_cast<Leg&>(static_cast<const Bet&>(*this).leg(leg));
}

const Leg& Bet::leg(int leg) const {
    if (leg < 1 || leg > legCount()) {
        throw BoundFailure("leg " + conventions::formatWhole(leg) + " is outside 1 to " +
                           conventions::formatWhole(legCount()));
    }
    return legs[static_cast<std::size_t>(leg - 1)];
}

Bet emptyBet(BetType type, TicketType ticket) {
    Bet bet;
    bet.type = type;
    bet.ticket = ticket;
    // Replaces the default four legs with legsOf(type) empty ones: 4 for a Quaddie, 3 for a
    // Treble.
    bet.legs.assign(static_cast<std::size_t>(legsOf(type)), Leg{});
    return bet;
}

} // namespace norq
