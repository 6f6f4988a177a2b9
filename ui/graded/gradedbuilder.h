#pragma once

#include "engine/bet.h"
#include "engine/refusal.h"
#include "engine/tally.h"
#include "engine/ticket.h"
#include "engine/ticketsplit.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The graded bet builder's routines without a window: the graded legs, the structure the punter
// asks for, the forecast, the stake, CALC and the tally. The window shows what it holds and turns
// keys and clicks into its calls.
namespace norq::graded {

// What a key or a click does to the runner under the cursor.
enum class GradeAction {
    A,      // key A: grade A
    B,      // key B: grade B
    C,      // key C: grade C
    Toggle, // space bar: an unmarked runner becomes B, a graded one is unmarked
    Unmark, // Delete
    Cycle,  // double click: B, A, C, unmarked
};

// A drop-down list: its items in the order shown and the current one (0-based, -1 for none).
struct Choice {
    std::vector<std::string> items;
    int current = -1;
    std::string text() const;
};

// What the structure panel shows while the punter grades and edits the terms.
struct StructureSummary {
    std::string terms;          // the terms in their canonical spelling; empty when they do not parse
    std::optional<Refusal> why; // why the bet cannot be forecast as it stands
    long long marked = 0;       // combinations of the marked runners (0 while a leg has none)
    long long covered = 0;      // of those, the ones the structure covers
    std::vector<Ticket> tickets;
};

inline constexpr int BuilderLegs = QuaddieLegs; // a Treble leaves the fourth leg out

class GradedBuilder {
public:
    GradedBuilder();

    // --- Bet type and runners -----------------------------------------------------------------
    BetType betType() const { return type_; }
    void setBetType(BetType type);
    int legCount() const { return legsOf(type_); }
    // Legs 1 to 4 whatever the bet type; throws BoundFailure outside.
    const Leg& leg(int leg) const;
    // Applies the action to the runner; false when nothing changed (a leg the bet does not have,
    // a runner that already has the grade, unmarking an unmarked runner).
    bool grade(int leg, int runner, GradeAction action);
    void clearLeg(int leg);
    // The field of a race with `last` runners (1 to 24): runners 1 to `last` that are not marked
    // become B, graded ones keep their grade, and the runners above `last` are unmarked. One change
    // for the whole leg; nothing on a leg the bet does not have.
    void markField(int leg, int last);
    // The field size first offered for the leg: its highest marked runner, or 12 when it has none.
    int fieldSizeSuggestion(int leg) const;

    // --- The structure ------------------------------------------------------------------------
    // "At least [k] legs won by an A runner" and "At most [m] legs won by a C runner", each limited
    // to 0 to the bet's legs; the free-text terms, when not blank, are taken instead.
    int atLeastA() const { return atLeastA_; }
    int atMostC() const { return atMostC_; }
    const std::string& freeTerms() const { return freeTerms_; }
    void setAtLeastA(int legs);
    void setAtMostC(int legs);
    void setFreeTerms(std::string terms);
    // Whether the free text is taken rather than the two counts.
    bool freeTermsTaken() const;
    // The terms as the punter gave them: the free text, or the counts written as terms.
    std::string structureTerms() const;
    // The bet as graded, with the structure's terms (canonical when they parse), tote and meeting.
    Bet bet() const;
    StructureSummary summary() const;

    // --- Tote and meeting ---------------------------------------------------------------------
    const Choice& tote() const { return tote_; }
    const Choice& meeting() const { return meeting_; }
    void chooseTote(int index);
    void chooseMeeting(int index);

    // --- Forecast and stake -------------------------------------------------------------------
    // The 200 rows over the structure's combinations, or the refusal that names what is wrong.
    std::optional<Refusal> forecastCosts();
    const std::vector<ForecastRow>& forecastRows() const { return forecast_; }
    // Whether the runners, the terms or the bet type changed since the forecast.
    bool selectionsChanged() const { return changed_; }
    // The first forecast row (0-based) that costs at least the dollars given; -1 when none does.
    int forecastRowFor(long long dollars) const;
    // The stake and percentage of forecast row `index` (0-based); nothing outside the rows.
    void takeForecastRow(int index);
    // A stake in dollars with the percentage of the forecast's base that it buys; ignored without a
    // current forecast.
    void takeStake(double dollars);
    double dollars() const { return dollars_; }
    double percentage() const { return percentage_; }
    // The tickets with the stake split among them, once a stake is taken on a current forecast.
    std::optional<Split> stakeSplit() const;
    // How forecast row `index` (0-based) would split among the tickets, changing nothing; nullopt
    // without a current forecast, outside the rows and below $1, where CALC refuses.
    std::optional<TicketSplit> previewForecastRow(int index) const;

    // --- CALC and the tally -------------------------------------------------------------------
    // The bet with its tickets, stakes and bet-slip lines, added to the tally; or what CALC refuses.
    // `record` keeps the bet in the bet book first and gives its id there (0: not recorded).
    using Recorder = std::function<std::int64_t(const PlacedBet&)>;
    std::variant<Refusal, PlacedBet> calc(const Recorder& record = {});
    const Tally& tally() const { return tally_; }
    // Takes bet `number` (1-based) out of the tally; the entry taken out, or nothing.
    std::optional<TallyEntry> removeBet(std::size_t number) { return tally_.remove(number); }
    void clearTally() { tally_.clear(); }

private:
    void selectionsAltered();
    Leg& legAt(int leg);

    BetType type_ = BetType::Quaddie;
    std::vector<Leg> legs_ = std::vector<Leg>(BuilderLegs);
    int atLeastA_ = 1;
    int atMostC_ = QuaddieLegs;
    std::string freeTerms_;
    Choice tote_;
    Choice meeting_;
    std::vector<ForecastRow> forecast_;
    long long base_ = 0;
    std::vector<long> forecastTickets_; // each ticket's combinations when the forecast was made
    bool changed_ = true;
    double dollars_ = 0.0;
    double percentage_ = 0.0;
    Tally tally_;
};

// The runner's grade after the action; nullopt for unmarked.
std::optional<Grade> gradeAfter(std::optional<Grade> grade, GradeAction action);

} // namespace norq::graded
