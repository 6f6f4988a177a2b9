#pragma once

#include "betengine.h"
#include "engine/refusal.h"
#include "engine/ticket.h"
#include "tallyrecord.h"
#include "ui/shared/colours.h"
#include "ui/shared/confirmtexts.h"
#include "ui/shared/control.h"
#include "ui/shared/fieldspec.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norq {

class BetHost;

// A drop-down list with the sorted style: it shows its items sorted whatever the order of filling.
struct Chooser {
    std::vector<std::string> items;
    int current = -1; // 0-based into items; -1 when nothing is chosen

    void fill(const std::vector<std::string>& list);
    void selectItem(int item); // item 1 is the first shown
    bool selectText(std::string_view text);
    std::string text() const;
};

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
// the two highlighted forms; the last background is left to the grid (nullopt).
using CellColours = std::array<std::optional<Rgb>, 6>;
CellColours stateColours(SelectionState state);

// The bet builder window's logic, held as plain values: every field, radio button, chooser,
// caption and table that the window shows. It speaks in legs, runners, bet and ticket types; the
// window translates its controls and grid cells into these calls and shows what the builder
// holds; the command line and the tests call it the same way.
class BetBuilder {
public:
    explicit BetBuilder(BetHost& host);
    BetBuilder(const BetBuilder&) = delete;
    BetBuilder& operator=(const BetBuilder&) = delete;

    void setObserver(BetBuilderObserver* observer) { observer_ = observer; }
    // Replaces the results box; the text it holds becomes the results text.
    void setResultsText(ResultsText* results);

    BetEngine& engine() { return engine_; }
    const BetEngine& engine() const { return engine_; }

    // --- Set-up and the reset after a change --------------------------------------------------
    static const std::vector<std::string>& initialTotes();
    static const std::vector<std::string>& initialMeetings();
    // Refills the meeting chooser with the tote's list (a name that is no tote keeps the items)
    // and chooses its first item.
    void fillMeetings(std::string_view tote);
    // Quaddie, Vexter, no Top Raters, the first tote and meeting; marks the selections changed.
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
    // Adds the bet just calculated (and, when the book recorded it, its id there) to the tally.
    void appendToTally(PlacedBet placed, std::int64_t bookId);
    // A double click on the bet list: asks, then deletes record `row` (or the current one when
    // `row` is no record); the bets after it move up a number. A bet the book recorded is marked
    // void there. CheckFailed is cleared first, as every double click does.
    void deleteTallyRecord(int row);

    // --- What the window shows ------------------------------------------------------------------
    bool vexterChosen() const { return ticket_ == TicketType::Vexter; }
    bool allWaysChosen() const { return ticket_ == TicketType::AllWays; }
    bool quaddieChosen() const { return bet_ == BetType::Quaddie; }
    bool trebleChosen() const { return bet_ == BetType::Treble; }
    BetType betType() const { return bet_; }
    TicketType ticketType() const { return ticket_; }
    const Chooser& toteChooser() const { return tote_; }
    const Chooser& meetingChooser() const { return meeting_; }
    long long afterVexterCombinations() const { return engine_.VexterCombinations(); }
    long long allWaysCombinations() const { return engine_.AllWaysCombinations(); }
    // The combinations the stake buys a share of: the After Vexter count, or the All Ways count.
    long long baseCombinations() const {
        return ticket_ == TicketType::Vexter ? afterVexterCombinations() : allWaysCombinations();
    }
    double dollarsToInvest() const { return dollars_; } // the stake CALC takes
    double unitsToInvest() const { return units_; }
    const std::optional<FieldSpec>& unitsFieldSpec() const { return unitsSpec_; }
    const std::string& unitsCaption() const { return unitsCaption_; }
    bool fourthLegShown() const { return !legLocked(QuaddieLegs); } // FTLEG4 and ONCLEARFOURTH
    std::string resultsText() const { return results_->text(); }
    ResultsText& results() { return *results_; }

    // The forecast shown by BBFORECASTCOSTS, 200 rows; nullptr while the grid is detached.
    const std::vector<ForecastRow>* forecastRows() const { return forecastBound_ ? &forecast_ : nullptr; }
    // Counts the forecasts made: a new one replaces the rows shown.
    int forecastNumber() const { return forecastNumber_; }

    // The bet list's footer: "0" at first and after Clear Tally, else TallyTotal in the invested
    // picture.
    std::string investedFooter() const;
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

    int BetCounter() const { return static_cast<int>(tally_.size()); }
    int TicketCount() const { return ticketCount_; }
    // The running total of the bets in the tally, in whole dollars.
    double TallyTotal() const { return static_cast<double>(tally_.total()); }
    // The bets calculated, in the order of the bet list.
    const Tally& tally() const { return tally_; }
    TallyRecord tallyRecord(int record) const {
        return TallyRecord::of(tally_, static_cast<std::size_t>(record));
    }
    const std::string& LastMessage() const { return lastMessage_; }
    // The ticket lines that the last completed CALC appended to the results.
    const std::vector<std::string>& lastBetLines() const { return lastBetLines_; }
    // How the last completed CALC split its stake; empty again once the costs are forecast.
    const TicketSplit& lastSplit() const { return lastSplit_; }

private:
    void count();
    void refuseCalc(const Refusal& refusal);
    void tellTally(TallyEdit edit);
    void tell(Aspect aspect);

    BetHost& host_;
    BetEngine engine_;
    BetBuilderObserver* observer_ = nullptr;
    StringResultsText ownResults_;
    ResultsText* results_ = &ownResults_;

    BetType bet_ = BetType::Quaddie;
    TicketType ticket_ = TicketType::Vexter;
    Chooser tote_;
    Chooser meeting_;
    double dollars_ = 0.0;
    double units_ = 0.0;
    std::optional<FieldSpec> unitsSpec_;
    std::string unitsCaption_ = "Units To Invest";

    std::vector<ForecastRow> forecast_;
    bool forecastBound_ = false;
    int forecastNumber_ = 0;

    std::optional<Runner> cursor_;

    Tally tally_;
    bool footerReset_ = true; // the footer shows "0" until the tally next changes
    int ticketCount_ = 0;
    std::string lastMessage_;
    std::vector<std::string> lastBetLines_;
    TicketSplit lastSplit_;
};

} // namespace norq
