#pragma once

#include "engine/betsession.h"
#include "engine/racecard.h"
#include "engine/refusal.h"
#include "engine/ticket.h"
#include "tallyrecord.h"
#include "ui/shared/colours.h"
#include "ui/shared/confirmtexts.h"
#include "ui/shared/control.h"
#include "ui/shared/fieldspec.h"
#include "ui/shared/runnergrid.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norq {

class BetHost;

// The results box. The window gives its own, backed by the edit the punter sees and may type in;
// the command line and the tests use a plain string.
class ResultsText {
public:
    virtual ~ResultsText() = default;
    virtual std::string text() const = 0;
    virtual bool isBlank() const = 0; // empty or blanks only
    virtual void append(std::string_view text) = 0;
    virtual void setText(std::string_view text) = 0;
};

class StringResultsText : public ResultsText {
public:
    std::string text() const override { return text_; }
    bool isBlank() const override;
    void append(std::string_view text) override { text_ += text; }
    void setText(std::string_view text) override { text_ = std::string(text); }

private:
    std::string text_;
};

// What a view of the bet builder redraws when told; tables tell their own changes.
enum class Aspect {
    Form,          // radio buttons, choosers, edits, captions, shown controls
    Forecast,      // the forecast was replaced, shown or detached
    SelectionGrid, // marks, marked counts (footers), cursor colour, locked legs
    BetListFooter, // the "Invested" footer
};

// A change of the tally's bets: row numbers are 1-based.
struct TallyEdit {
    enum Kind { Appended, Removed, Cleared } kind;
    int row = 0; // the bet appended or removed
};

class BetBuilderObserver {
public:
    virtual ~BetBuilderObserver() = default;
    virtual void changed(Aspect aspect) = 0;
    // After the tally changed; the "Invested" footer is told apart.
    virtual void tallyEdited(const TallyEdit& /*edit*/) {}
};

// How the runners of a leg are drawn besides their own colours (a locked leg is greyed).
struct ColumnLook {
    bool selectable = true;
    std::optional<Rgb> background; // overrides the cell colours when set
    std::optional<Rgb> text;
    bool operator==(const ColumnLook&) const = default;
};

// The six colours of a runner cell in a given state: text and background as normally drawn, then
// the two highlighted forms; the last background is left to the grid (nullopt). The form knows
// three states: not selected (no grade), Selected (B) and Top Rater (A).
using CellColours = std::array<std::optional<Rgb>, 6>;
CellColours stateColours(std::optional<Grade> grade);
// "Not Selected", "Selected" or "Top Rater".
const char* stateWord(std::optional<Grade> grade);

// The bet builder window's logic: what the form does with the punter's keys and clicks. The bet
// itself (marks, Top Raters, tote and meeting, forecast, stake, CALC and the tally) lives in a
// BetSession under the form's change rule; the builder keeps only the form's own state (captions,
// field specs, the cursor, the results text, which alert and focus a refusal gives). It speaks in
// legs, runners, bet and ticket types; the window translates its controls and grid cells into
// these calls.
class BetBuilder {
public:
    explicit BetBuilder(BetHost& host);
    BetBuilder(const BetBuilder&) = delete;
    BetBuilder& operator=(const BetBuilder&) = delete;

    void setObserver(BetBuilderObserver* observer) { observer_ = observer; }
    // Replaces the results box; the text it holds becomes the results text.
    void setResultsText(ResultsText* results);

    const BetSession& session() const { return session_; }
    // The bet itself, for a test to set up a state; the window goes through the calls below.
    BetSession& session() { return session_; }
    // The grade of a runner: A for the Top Rater, B for any other marked runner. Throws for a leg
    // outside 1 to 4 or a runner outside 1 to 24.
    std::optional<Grade> grade(int leg, int runner) const;
    // Set when a check refused the last forecast or a second Top Rater; every double click and
    // forecast starts by clearing it.
    bool checkFailed() const { return checkFailed_; }

    // --- Set-up and the reset after a change --------------------------------------------------
    // Quaddie, Vexter, the first tote and meeting; marks the selections changed.
    void setUp();
    // The reset after a change: detaches the forecast and sets both stake fields to 0. Leaves
    // SelectionsChanged, the units caption and the units field spec as they are.
    void resetAfterChange();

    // --- Bet and ticket type, tote and meeting -------------------------------------------------
    // Each choice, even of the type already chosen, ends with the reset after a change. A Treble
    // clears and locks the fourth leg; a Quaddie unlocks it.
    void setBetType(BetType bet);
    void setTicketType(TicketType ticket);
    // The tote chooser's selection changed to the item with that text (refills the meetings).
    void toteSelected(std::string_view tote);
    // The meeting chooser's selection changed: nothing else is reset.
    void meetingSelected(std::string_view meeting);

    // --- Selections -----------------------------------------------------------------------------
    // The space bar on a runner. Marks the selections changed even on a locked leg, which keeps
    // its marks.
    void toggleSelected(int leg, int runner);
    // A double click on a runner: clears CheckFailed first, as every double click does; a refusal
    // leaves the focus on the selection grid.
    void toggleTopRater(int leg, int runner);
    // The space bar off any runner (on a separator column): the selections count as changed, as
    // after every space bar on the selection grid; nothing else happens.
    void spaceOffRunner();
    // A double click that falls on no runner of the selection grid (`selectionGrid`) or on no data
    // cell of the forecast grid: CheckFailed is cleared, as at the start of every double click, and
    // on the selection grid the selections count as changed; nothing else happens.
    void doubleClickOffData(bool selectionGrid);
    // The cursor of the selection grid rests on this runner, whoever moved it there. The cursor's
    // colour follows that runner's state from then on, through every toggle, clear and Treble.
    void cursorOn(int leg, int runner);
    // Clears the leg, then the reset after a change.
    void clearLeg(int leg);
    // Takes off the marks of runners a reloaded race card scratched: the selections change as
    // after the space bar on each.
    void takeOffMarks(const std::vector<ScratchedMark>& marks);
    // A leg that takes no marks: the fourth while a Treble is chosen.
    bool legLocked(int leg) const;

    // --- Push buttons ---------------------------------------------------------------------------
    void clearFirstLeg() { clearLeg(1); }
    void clearSecondLeg() { clearLeg(2); }
    void clearThirdLeg() { clearLeg(3); }
    void clearFourthLeg() { clearLeg(4); }
    // resetChecks(), the two checks, then (when both pass) both stake fields to 0, the counts and
    // showForecasts(); a failed check leaves the forecast as it was and gives the focus to the
    // selection grid.
    void forecastCosts();
    // Clears CheckFailed; refuses with an alert and a focus, or records the bet (results, tally)
    // and ends with the reset after a change.
    void calculate();
    void copyBets();
    void clearBets();
    void clearTally();
    // Marks a whole bet (enterBet) in place of the marks held, forecasts its costs and takes the
    // stake, as the punter would; false when the forecast was refused, with its alert. CALC is left
    // to the caller.
    bool enterBetWithStake(const Bet& bet, double dollars);
    // Asks before closing; true when the window is to close.
    bool confirmExit();

    // --- Forecast and stake ---------------------------------------------------------------------
    // Replaces and binds the forecast table, sets the units caption to "Perc To Invest" and the
    // percentage field spec, and marks the selections unchanged. Needs the counts first.
    void showForecasts();
    void usePercentSpec();
    void useUnitsSpec();
    // Takes forecast row `row` (1 to 200) as the stake, as a double click on it does (CheckFailed
    // cleared first); any other row takes nothing.
    void takeForecastRow(int row);
    // Takes a stake in dollars with the percentage it buys of the forecast's base cost. Needs a
    // forecast for the selections as they stand; throws std::logic_error otherwise.
    void takeStake(double dollars);
    // A double click on the bet list: asks, then deletes record `row` (or the current one when
    // `row` is no record); the bets after it move up a number. A bet the book recorded is marked
    // void there. CheckFailed is cleared first, as every double click does.
    void deleteTallyRecord(int row);

    // --- What the window shows ------------------------------------------------------------------
    bool vexterChosen() const { return ticketType() == TicketType::Vexter; }
    bool allWaysChosen() const { return ticketType() == TicketType::AllWays; }
    bool quaddieChosen() const { return betType() == BetType::Quaddie; }
    bool trebleChosen() const { return betType() == BetType::Treble; }
    BetType betType() const { return session_.betType(); }
    TicketType ticketType() const { return session_.ticketType(); }
    const Choice& toteChooser() const { return session_.tote(); }
    const Choice& meetingChooser() const { return session_.meeting(); }
    // The counts of the last forecast: After Vexter (0 for All Ways) and All Ways.
    long long afterVexterCombinations() const;
    long long allWaysCombinations() const { return session_.forecastAllWays(); }
    double dollarsToInvest() const { return session_.dollars(); } // the stake CALC takes
    double unitsToInvest() const { return session_.percentage(); }
    const std::optional<FieldSpec>& unitsFieldSpec() const { return unitsSpec_; }
    const std::string& unitsCaption() const { return unitsCaption_; }
    bool fourthLegShown() const { return !legLocked(QuaddieLegs); } // FTLEG4 and ONCLEARFOURTH
    std::string resultsText() const { return results_->text(); }
    ResultsText& results() { return *results_; }

    // The forecast shown by BBFORECASTCOSTS, 200 rows; nullptr while the grid is detached.
    const std::vector<ForecastRow>* forecastRows() const {
        return session_.forecastRows().empty() ? nullptr : &session_.forecastRows();
    }
    // Counts the forecasts made: a new one replaces the rows shown.
    int forecastNumber() const { return forecastNumber_; }

    // The bet list's footer: "0" at first and after Clear Tally, else TallyTotal in the invested
    // picture.
    std::string investedFooter() const;
    // The split CALC would write for forecast row `row`, changing nothing; nullopt while no
    // forecast is shown for the selections as they stand, outside the rows and below $1.
    std::optional<TicketSplit> previewForecastRow(int row) const { return session_.previewForecastRow(row); }
    // The cursor's colour: that of the state of the runner under it (the not-selected grey while
    // no runner has had the cursor).
    Rgb highlightColour() const;
    // Results text or tally records that closing the window would throw away.
    bool holdsBets() const;
    // The window is being closed by the platform: asks the Exit question when it holds bets; true
    // when it may close.
    bool confirmClose();
    // The look of the runners of a leg: those of 1 to 12, or of 13 to 24 (`high`).
    ColumnLook columnLook(int leg, bool high) const;

    int BetCounter() const { return static_cast<int>(tally().size()); }
    int TicketCount() const { return ticketCount_; }
    // The running total of the bets in the tally, in whole dollars.
    double TallyTotal() const { return static_cast<double>(tally().total()); }
    // The bets calculated, in the order of the bet list.
    const Tally& tally() const { return session_.tally(); }
    TallyRecord tallyRecord(int record) const {
        return TallyRecord::of(tally(), static_cast<std::size_t>(record));
    }
    const std::string& LastMessage() const { return lastMessage_; }
    // The ticket lines that the last completed CALC appended to the results.
    const std::vector<std::string>& lastBetLines() const { return lastBetLines_; }
    // How the last completed CALC split its stake; empty again once the costs are forecast.
    const TicketSplit& lastSplit() const { return lastSplit_; }

private:
    // A runner the race card scratched or does not have takes no mark: the status bar says why.
    bool refuseMark(int leg, int runner);
    void refuse(const Refusal& refusal);
    void refuseCalc(const Refusal& refusal);
    void tellTally(TallyEdit edit);
    void tell(Aspect aspect);

    BetHost& host_;
    BetSession session_{ChangeRule::Form};
    BetBuilderObserver* observer_ = nullptr;
    StringResultsText ownResults_;
    ResultsText* results_ = &ownResults_;

    bool checkFailed_ = false;
    std::optional<FieldSpec> unitsSpec_;
    std::string unitsCaption_ = "Units To Invest";
    int forecastNumber_ = 0;
    std::optional<RunnerCell> cursor_;
    bool footerReset_ = true; // the footer shows "0" until the tally next changes
    int ticketCount_ = 0;
    std::string lastMessage_;
    std::vector<std::string> lastBetLines_;
    TicketSplit lastSplit_;
};

} // namespace norq
