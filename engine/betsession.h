#pragma once

#include "bet.h"
#include "chance.h"
#include "racecard.h"
#include "refusal.h"
#include "tally.h"
#include "ticket.h"
#include "ticketsplit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One bet being built, from the first runner marked to CALC: the bet and ticket type, the legs with
// their graded runners, the ticket rule, tote and meeting, the forecast, the stake and the tally.
// Every front end builds its bets through it (the windows and norq-bet), so each count, limit and
// check has one home; a front end only decides what its form does with the answers.
namespace norq {

class BetRecorder;

// The largest stake a bet takes, in dollars.
inline constexpr double MaxStake = 1e9;

// What a key or a click does to a runner.
enum class GradeAction {
    A,      // grade A
    B,      // grade B
    C,      // grade C
    Toggle, // an unmarked runner becomes B, a graded one is unmarked
    Unmark,
    Cycle, // B, A, C, unmarked
};

// The runner's grade after the action; nullopt for unmarked.
std::optional<Grade> gradeAfter(std::optional<Grade> grade, GradeAction action);

// A list to choose from: its items in the order offered and the current one (0-based, -1 for none).
struct Choice {
    std::vector<std::string> items;
    int current = -1;
    std::string text() const;
};

// The bet placed: its tickets with the stake split among them and their bet-slip lines.
PlacedBet placeBet(Bet bet, std::vector<Ticket> tickets, double dollars, double percentage);

// Every combination of the marked runners: the product of the legs' counts, 0 while a leg has none.
long long allWaysCount(const std::vector<Leg>& legs);

// The tickets a bet's rule gives, and whether they are known to be the fewest that do.
struct TicketPlan {
    std::vector<Ticket> tickets;
    bool proven = true;
};

// When the selections count as changed since the forecast, which CALC refuses first, and what a
// change does to the forecast and the stake.
enum class ChangeRule {
    // Every change of the runners, terms, bet or ticket type counts, and the stake taken goes.
    Every,
    // The form says when (setSelectionsChanged()), as the bet builder's form does: a mark keeps the
    // forecast shown and the stake taken until the form sets them aside (setForecastAside()).
    Form,
};

// What the structure panel and the counts show while the punter marks runners and edits terms.
struct BetSummary {
    std::string terms;          // the terms in their canonical spelling; empty when they do not parse
    std::optional<Refusal> why; // why the bet cannot be forecast as it stands
    long long marked = 0;       // every combination of the marked runners (the All Ways count)
    long long covered = 0;      // of those, the ones the tickets hold
    std::vector<Ticket> tickets;
    bool proven = true; // the tickets are the fewest that hold them
};

class BetSession {
public:
    explicit BetSession(ChangeRule rule = ChangeRule::Every);

    // --- Bet and ticket type, runners ---------------------------------------------------------
    BetType betType() const { return type_; }
    TicketType ticketType() const { return ticket_; }
    // Each changes the bet: a forecast and a stake taken no longer stand.
    void setBetType(BetType type);
    void setTicketType(TicketType ticket);
    int legCount() const { return legsOf(type_); }
    // Legs 1 to 4 whatever the bet type (a Treble keeps the fourth aside); throws BoundFailure
    // outside.
    const Leg& leg(int leg) const;
    // Applies the action to the runner; false when nothing changed (a leg the bet does not have, a
    // runner that already has the grade, unmarking an unmarked runner).
    bool grade(int leg, int runner, GradeAction action);
    // Makes the runner its leg's Top Rater (grade A); refused when the leg has another.
    std::optional<Refusal> markTopRater(int leg, int runner);
    void clearLeg(int leg);
    // The field of a race with `last` runners (1 to 24): runners 1 to `last` that are not marked
    // become B, graded ones keep their grade, those above `last` are unmarked. Nothing on a leg the
    // bet does not have.
    void markField(int leg, int last);
    // The field size first offered for the leg: its highest marked runner, or 12 when it has none.
    int fieldSizeSuggestion(int leg) const;

    // --- The race card ---------------------------------------------------------------------------
    // The races of legs 1, 2 and so on from the card (as many as it has in a row, at most 4); none
    // without a card. A runner its leg's race scratched, or does not have, takes no grade.
    void setRaces(std::vector<Race> races);
    const std::vector<Race>& races() const { return races_; }
    // Why the runner cannot be marked: "runner 7 of leg 2 (race 6) is scratched" or "race 6 has no
    // runner 19"; nullopt when it may (always without a race for the leg).
    std::optional<std::string> markRefusal(int leg, int runner) const;
    // The chance that the bet collects, 0 to 1; nullopt when the bet cannot be forecast, a leg has
    // no race or a race's chances are unknown.
    std::optional<double> chance() const;
    // The chances of the tickets (the current ones, or a bet's from the tally) over the card's races
    // for their legs, each unknown where a leg has no race or its race's chances are; no ticket
    // chances at all without a card.
    BetChance chances(const std::vector<Ticket>& tickets) const;

    // --- A graded structure's terms -----------------------------------------------------------
    // "At least k legs won by an A runner" and "at most m legs won by a C runner", each limited to 0
    // to the bet's legs; free-text terms, when not blank, are taken instead. A Treble limits the
    // counts the punter gave without forgetting them: back on a Quaddie they hold again.
    int atLeastA() const { return std::min(atLeastA_, legCount()); }
    int atMostC() const { return std::min(atMostC_, legCount()); }
    const std::string& freeTerms() const { return freeTerms_; }
    void setAtLeastA(int legs);
    void setAtMostC(int legs);
    void setFreeTerms(std::string terms);
    bool freeTermsTaken() const;
    // The terms as the punter gave them: the free text, or the counts written as terms.
    std::string structureTerms() const;

    // --- The bet as it stands ------------------------------------------------------------------
    // The legs of the bet type, the structure's terms (canonical when they parse), tote and meeting.
    Bet bet() const;
    // Why the bet cannot be forecast, the checks in their order; nullopt when it can.
    std::optional<Refusal> refusal() const;
    // The tickets of the rule, worked out once per change of the legs, rule or terms. Throws
    // StructureError for terms that do not parse, StateFailure for legs the rule cannot take.
    const TicketPlan& plan() const;
    BetSummary summary() const;

    // --- Tote and meeting ---------------------------------------------------------------------
    const Choice& tote() const { return tote_; }
    const Choice& meeting() const { return meeting_; }
    void chooseTote(int index);
    void chooseMeeting(int index);
    // By name; false for a name not in the list.
    bool chooseTote(std::string_view name);
    bool chooseMeeting(std::string_view code);

    // --- Forecast and stake -------------------------------------------------------------------
    // The 200 rows over the tickets' combinations, or the refusal that names what is wrong.
    std::optional<Refusal> forecastCosts();
    const std::vector<ForecastRow>& forecastRows() const { return forecast_; }
    // The combinations the forecast was made over; 0 without one.
    long long base() const { return base_; }
    // Whether the runners, the rule or the bet type changed since the forecast.
    bool selectionsChanged() const { return changed_; }
    // The form's word on it (ChangeRule::Form): e.g. every space bar on the runners counts.
    void setSelectionsChanged(bool changed) { changed_ = changed; }
    // The forecast and the stake no longer stand; the selections need not have changed.
    void setForecastAside();
    // Every combination of the runners when the forecast was made, and its ticket type.
    long long forecastAllWays() const { return forecastAllWays_; }
    TicketType forecastTicketType() const { return forecastTicket_; }
    // The first forecast row (1 to 200) that costs at least the dollars given; 0 when none does.
    int forecastRowFor(long long dollars) const;
    // Forecast row `row` (1 to 200) of a forecast that stands; nullptr otherwise. Under
    // ChangeRule::Form the forecast stands until set aside, even after the selections changed.
    const ForecastRow* forecastRow(int row) const;
    // Takes the stake and percentage of forecast row `row`; false (nothing taken) outside the rows.
    bool takeForecastRow(int row);
    // Takes a stake in dollars with the percentage of the forecast's base that it buys; false
    // (nothing taken) without a current forecast or outside 0 to MaxStake.
    bool takeStake(double dollars);
    double dollars() const { return dollars_; }
    double percentage() const { return percentage_; }
    // The tickets with the stake split among them, once a stake of $1 or more is taken on a current
    // forecast.
    std::optional<Split> stakeSplit() const;
    // How forecast row `row` would split among the tickets, changing nothing; nullopt without a
    // current forecast, outside the rows and below $1, where CALC refuses.
    std::optional<TicketSplit> previewForecastRow(int row) const;

    // --- CALC and the tally -------------------------------------------------------------------
    // What CALC would refuse as things stand, in its order; nullopt when it would place the bet.
    std::optional<Refusal> calcRefusal() const;
    // The bet with its tickets, stakes and bet-slip lines, kept by the recorder (when there is one)
    // before it joins the tally; or what CALC refuses. The stake serves one bet.
    std::variant<Refusal, PlacedBet> calc(BetRecorder* recorder = nullptr);
    const Tally& tally() const { return tally_; }
    // Takes bet `number` (1-based) out of the tally and voids it with the recorder that kept it;
    // the entry taken out, or nothing.
    std::optional<TallyEntry> removeBet(std::size_t number, BetRecorder* recorder = nullptr);
    void clearTally() { tally_.clear(); }

private:
    void selectionsAltered();
    Leg& legAt(int leg);

    ChangeRule rule_;
    BetType type_ = BetType::Quaddie;
    TicketType ticket_ = TicketType::Vexter;
    std::vector<Leg> legs_ = std::vector<Leg>(QuaddieLegs);
    std::vector<Race> races_;
    int atLeastA_ = 1;
    int atMostC_ = QuaddieLegs;
    std::string freeTerms_;
    Choice tote_;
    Choice meeting_;
    std::vector<ForecastRow> forecast_;
    long long base_ = 0;
    long long forecastAllWays_ = 0;
    TicketType forecastTicket_ = TicketType::Vexter;
    std::vector<long> forecastTickets_; // each ticket's combinations when the forecast was made
    bool changed_ = true;
    double dollars_ = 0.0;
    double percentage_ = 0.0;
    Tally tally_;
    // The tickets worked out last, and the bet (without tote and meeting) they belong to.
    mutable std::optional<Bet> plannedFor_;
    mutable TicketPlan plan_;
};

// What marking a runner with the grade does.
GradeAction gradeAction(Grade grade);
// Marks a whole bet in the session as the punter would: its bet and ticket type, a structure's
// terms, the tote and meeting when it names them, and each leg's runners with their grades. The
// marks held before go; the selections count as changed.
void enterBet(BetSession& session, const Bet& bet);
// Whether any leg, the fourth included, holds a marked runner.
bool holdsMarks(const BetSession& session);

} // namespace norq
