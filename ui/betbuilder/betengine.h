#pragma once

#include "engine/bet.h"
#include "engine/ticket.h"
#include "engine/ticketsplit.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace norq {

class BetHost;

// Selection state of one runner in one leg.
enum class SelectionState : int { NotSelected = 0, Selected = 1, TopRater = 2 };

// One runner of one leg: leg 1 to 4, runner 1 to 24.
struct Runner {
    int leg = 0;
    int runner = 0;
    bool operator==(const Runner&) const = default;
};

// The legs, the runners marked in them, their checks and the combination counts. Alerts go to the
// host's message boxes. Legs are 1 to 4, runners 1 to 24; anything outside throws std::out_of_range.
class BetEngine {
public:
    explicit BetEngine(BetHost& host);

    // --- Selections ---------------------------------------------------------------------------
    // Clears CheckFailed and the runner counts of the last check, as every forecast does first.
    void resetChecks();
    SelectionState state(int leg, int runner) const;
    // Space bar: Not Selected -> Selected, Selected -> Not Selected, Top Rater -> Selected (the
    // leg loses its Top Rater). Returns the new state.
    SelectionState toggleSelected(int leg, int runner);
    // Double click: Not Selected or Selected -> Top Rater when the leg has none, Top Rater -> Not
    // Selected. Returns the new state, or nullopt when refused because the leg already has another
    // Top Rater: the alert has been shown, CheckFailed set and the focus given to the grid.
    std::optional<SelectionState> toggleTopRater(int leg, int runner);
    void clearLeg(int leg);
    // Sets CheckFailed (and alerts) when a Vexter leg has no Top Rater; resets nothing.
    void checkTopRaters(BetType bet, TicketType ticket);
    // Counts RunnerCount afresh from the marks (all four legs); sets CheckFailed and alerts
    // when a leg of the bet has too few runners. Resets nothing else: the forecast runs resetChecks()
    // before its checks.
    void checkSelections(BetType bet, TicketType ticket);
    // The legs of the bet as marked, the Top Raters graded A.
    Bet bet(BetType type, TicketType ticket) const;

    int TopRater(int leg) const { return legs_[legIndex(leg)].topRater().value_or(0); }
    int MarkedCount(int leg) const { return legs_[legIndex(leg)].count(); }
    int RunnerCount(int leg) const { return runnerCount_[legIndex(leg)]; }
    bool SelectionsChanged() const { return selectionsChanged_; }
    void setSelectionsChanged(bool value) { selectionsChanged_ = value; }
    bool CheckFailed() const { return checkFailed_; }
    void setCheckFailed(bool value) { checkFailed_ = value; }

    // --- Counts ---------------------------------------------------------------------
    // The After Vexter and All Ways counts of the bet from the runner counts of the last check.
    void countCombinations(BetType bet, TicketType ticket);
    long long VexterCombinations() const { return vexterCombinations_; }
    long long AllWaysCombinations() const { return allWaysCombinations_; }
    // The combinations of Vexter ticket j: the j-th term of the Vexter sum.
    long long vexterTerm(BetType bet, int ticket) const;

    static int legIndex(int leg);

private:
    BetHost& host_;
    // The marks: a Top Rater is graded A, any other marked runner B.
    std::array<Leg, QuaddieLegs> legs_{};
    // As counted by the last check of the selections: the counts the costs are worked from.
    std::array<int, QuaddieLegs> runnerCount_{};
    bool selectionsChanged_ = true;
    bool checkFailed_ = false;

    long long vexterCombinations_ = 0;
    long long allWaysCombinations_ = 0;
};

} // namespace norq
