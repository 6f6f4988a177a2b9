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

// The legs, the runners marked in them, their checks, the combination counts, the ticket split
// and the bet-slip text. Alerts go to the host's message boxes. Legs are 1 to 4, runners 1 to 24,
// ticket slots 1 to 4; anything outside throws std::out_of_range.
class BetEngine {
public:
    explicit BetEngine(BetHost& host);

    // --- Selections ---------------------------------------------------------------------------
    void INITIALISE(std::string_view tote);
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
    void CHECKTOPRATERS(BetType bet, TicketType ticket);
    // Counts RunnerCount afresh from the marks (all four legs); sets CheckFailed and alerts
    // when a leg of the bet has too few runners. Resets nothing else: the forecast runs INITIALISE
    // before its checks.
    void CHECKSELECTIONS(BetType bet, TicketType ticket);
    // The legs of the bet as marked, the Top Raters graded A.
    Bet bet(BetType type, TicketType ticket) const;

    int TopRater(int leg) const { return legs_[legIndex(leg)].topRater().value_or(0); }
    int MarkedCount(int leg) const { return legs_[legIndex(leg)].count(); }
    int RunnerCount(int leg) const { return runnerCount_[legIndex(leg)]; }
    bool SelectionsChanged() const { return selectionsChanged_; }
    void setSelectionsChanged(bool value) { selectionsChanged_ = value; }
    bool CheckFailed() const { return checkFailed_; }
    void setCheckFailed(bool value) { checkFailed_ = value; }

    // --- Counts and tickets ---------------------------------------------------------------------
    // The After Vexter and All Ways counts of the bet from the runner counts of the last check.
    void countCombinations(BetType bet, TicketType ticket);
    // The generators need the forecast checks passed for the current selections (RunnerCount equal
    // to MarkedCount in every leg of the bet); called against that they throw std::logic_error and
    // change nothing.
    void VEXTERQUADDIE(double dollarsToInvest, std::string_view tote, std::string_view meeting);
    void VEXTERTREBLE(double dollarsToInvest, std::string_view tote, std::string_view meeting);
    void ALLWAYS(BetType bet, double dollarsToInvest, std::string_view tote, std::string_view meeting);
    // Ticket heads and tails from the rounded stakes.
    void INITIALISESTRINGS(BetType bet, std::string_view tote, std::string_view meeting);

    long long VexterCombinations() const { return vexterCombinations_; }
    long long AllWaysCombinations() const { return allWaysCombinations_; }
    // The combinations of Vexter ticket j: the j-th term of the Vexter sum.
    long long vexterTerm(BetType bet, int ticket) const;
    // Ticket `slot`'s share of the stake before rounding; 0 for a slot without a ticket.
    double TicketStake(int slot) const;
    // The whole-dollar split of the last generation: the stakes written, the $0 tickets and how far
    // their total is from the stake. Empty after INITIALISE.
    const TicketSplit& ticketSplit() const { return split_; }
    // The tickets of the last generation with their whole-dollar stakes.
    Split split() const { return Split{tickets_, split_}; }
    const std::string& TicketText(int slot) const { return ticketText_[slotIndex(slot)]; }
    const std::string& TicketPrefix(int slot) const { return ticketPrefix_[slotIndex(slot)]; }
    const std::string& TicketSuffix(int slot) const { return ticketSuffix_[slotIndex(slot)]; }
    const std::string& TopRaterText(int leg) const { return topRaterText_[legIndex(leg)]; }
    const std::string& OthersText(int leg) const { return othersText_[legIndex(leg)]; }
    const std::string& LegText(int leg) const { return legText_[legIndex(leg)]; }

    // --- Tote text settings and the bet's total --------------------------------------------------
    const std::string& CurrentTote() const { return currentTote_; }
    const std::string& RunnerSeparator() const { return runnerSeparator_; }
    const std::string& LegSeparator() const { return legSeparator_; }
    const std::string& BetCode() const { return betCode_; }
    // The whole dollars the tickets of the last generation total.
    double BetTotal() const { return static_cast<double>(split_.total); }

    static int legIndex(int leg);
    static int slotIndex(int slot);

private:
    void vexter(std::string_view op, BetType bet, double dollarsToInvest, std::string_view tote,
                std::string_view meeting);
    void requireGeneratorInput(std::string_view op, int legs, bool vexter) const;
    void vexterStakes(std::string_view op, BetType bet, double dollarsToInvest);
    void buildLegTexts(int legs, bool vexter);
    void stripFinalSeparators();
    // The bet-slip line of every ticket of the split just made.
    void writeTickets(BetType type, TicketType ticket, std::string_view meeting);

    BetHost& host_;
    // The marks: a Top Rater is graded A, any other marked runner B.
    std::array<Leg, QuaddieLegs> legs_{};
    // As counted by the last check of the selections: the counts the costs are worked from.
    std::array<int, QuaddieLegs> runnerCount_{};
    bool selectionsChanged_ = true;
    bool checkFailed_ = false;

    long long vexterCombinations_ = 0;
    long long allWaysCombinations_ = 0;
    TicketSplit split_;
    std::vector<Ticket> tickets_;
    std::array<std::string, QuaddieLegs> topRaterText_;
    std::array<std::string, QuaddieLegs> othersText_;
    std::array<std::string, QuaddieLegs> legText_;
    std::array<std::string, QuaddieLegs> ticketText_;
    std::array<std::string, QuaddieLegs> ticketPrefix_;
    std::array<std::string, QuaddieLegs> ticketSuffix_;

    std::string currentTote_;
    std::string runnerSeparator_ = ",";
    std::string legSeparator_ = "/";
    std::string betCode_;
};

} // namespace norq
