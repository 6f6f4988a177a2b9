#pragma once

#include "betengine.h"
#include "fieldspec.h"
#include "memorytable.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norq {

class BetHost;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb RunnerGrey{221, 221, 221}; // a runner that is not selected
inline constexpr Rgb CursorGrey{201, 201, 201}; // the cursor on a runner that is not selected
inline constexpr Rgb LockedGrey{192, 192, 192}; // the fourth leg while a Treble is chosen
} // namespace colours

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
    Forecast,      // the forecast table was replaced, bound or detached
    SelectionGrid, // footers, cursor colour, column looks of the selection grid
    BetListFooter, // the "Invested" footer
};

class BetBuilderObserver {
public:
    virtual ~BetBuilderObserver() = default;
    virtual void changed(Aspect aspect) = 0;
};

enum class Grid { BBROWSER1, BBFORECASTCOSTS, BBBETLIST };
enum class CurrentAction { None, Mouse, Keyboard };

// How a column of the selection grid is drawn besides its cells' own colours.
struct ColumnLook {
    bool selectable = true;
    std::optional<Rgb> background; // overrides the cell colours when set
    std::optional<Rgb> text;
};

// A cell of the selection grid: grid columns 2, 3, 5, 6, 8, 9, 11 and 12 hold runners.
struct RunnerCell {
    int leg = 0;
    int runner = 0;
    int dataColumn = 0; // COL1..COL8
};
std::optional<RunnerCell> runnerCellAt(int row, int gridColumn);

// The six colours of a runner cell in a given state: text and background as normally drawn, then
// the two highlighted forms; the last background is left to the grid (nullopt).
using CellColours = std::array<std::optional<Rgb>, 6>;
CellColours stateColours(int state);

// The question every destructive command asks first, with Yes as the default button.
inline constexpr std::string_view AreYouSure = "Are you Sure?  ";

inline constexpr int SelectionGridColumns = 12;
inline constexpr int ForecastRows = 200;

// The bet builder window's logic, held as plain values: every field, radio button, chooser,
// caption, footer and table that the window shows. The window owns one, forwards every event to it
// and shows what it holds; the command line and the tests drive it the same way.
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
    static const std::vector<std::string>& FILLTOTESINIT();
    static const std::vector<std::string>& FILLMEETINGSINIT();
    // Refills the meeting chooser with the tote's list (a name that is no tote keeps the items)
    // and chooses its first item.
    void FILLMEETINGS(std::string_view tote);
    void SETUP();
    void INITAFTERCHANGE();

    // --- Routed events ------------------------------------------------------------------------
    // A click on a radio button, by control name; false for any other control.
    bool BUTTONCLICK(std::string_view controlName);
    // The tote chooser's selection changed to the item with that text (refills the meetings).
    void toteSelected(std::string_view tote);
    // The meeting chooser's selection changed: nothing else is reset.
    void meetingSelected(std::string_view meeting);
    // The space bar on the selection grid's current cell.
    void EVENTHANDLER_SPACE(int row, int gridColumn);
    void CELLSELECT(Grid grid, CurrentAction action, int row, int gridColumn);
    void CELLDOUBLECLICK(Grid grid, int row, int gridColumn);

    // --- Push buttons ---------------------------------------------------------------------------
    void ONCLEARFIRST() { clearLeg(1); }
    void ONCLEARSECOND() { clearLeg(2); }
    void ONCLEARTHIRD() { clearLeg(3); }
    void ONCLEARFOURTH() { clearLeg(4); }
    void ONFORECASTCOSTS();
    void ONCALC();
    void ONCOPYBETS();
    void ONCLEARBETS();
    void ONCLEARTALLY();
    // Asks before closing; true when the window is to close.
    bool ONEXIT();

    // --- Forecast and stake ---------------------------------------------------------------------
    void DISPLAYFORECASTS();
    void SETFSPERCENT();
    void SETFSUNITS();
    // Takes forecast row `row` (1 to 200) as the stake, as a double click on it does.
    void takeForecastRow(int row);
    // Takes a stake in dollars with the percentage it buys of the forecast's base cost. Needs a
    // forecast for the selections as they stand; throws std::logic_error otherwise.
    void takeStake(double dollars);
    void UPDATEBETLIST();
    void deleteTallyRecord(int row);
    void CALCFOOTER(int dataColumn, int value);
    CellColours CHECKCONDITIONINIT(int dataColumn, int record) const;

    // --- What the window shows ------------------------------------------------------------------
    bool RBTTVEXTER() const { return ticket_ == TicketType::Vexter; }
    bool RBTTALLWAYS() const { return ticket_ == TicketType::AllWays; }
    bool RBTQQUADDIE() const { return bet_ == BetType::Quaddie; }
    bool RBTQTREBLE() const { return bet_ == BetType::Treble; }
    BetType betType() const { return bet_; }
    TicketType ticketType() const { return ticket_; }
    const Chooser& CBXTOTE() const { return tote_; }
    const Chooser& CBXMEETING() const { return meeting_; }
    double SLEAFTERVEXTER() const { return afterVexter_; }
    double SLEALLWAYS() const { return allWays_; }
    double SLEDOLLARS2INVEST() const { return dollars_; }
    double SLEUNITS2INVEST() const { return units_; }
    const std::optional<FieldSpec>& unitsFieldSpec() const { return unitsSpec_; }
    const std::string& FTUNITS2INVEST() const { return unitsCaption_; }
    bool fourthLegShown() const { return fourthLegShown_; } // FTLEG4 and ONCLEARFOURTH
    std::string MLERESULTS() const { return results_->text(); }
    ResultsText& results() { return *results_; }

    MemoryTable& SelectionServer() { return engine_.SelectionServer(); }
    // The forecast table shown by BBFORECASTCOSTS; nullptr while the grid is detached.
    MemoryTable* ForecastServer() { return forecastBound_ ? forecastServer_.get() : nullptr; }
    MemoryTable& TallyServer() { return *tallyServer_; }

    const std::string& footer(int dataColumn) const; // selection grid footer; "" when none
    const std::string& investedFooter() const { return investedFooter_; }
    Rgb highlightColour() const { return highlight_; }
    const ColumnLook& columnLook(int gridColumn) const;

    int BetCounter() const { return betCounter_; }
    int TicketCount() const { return ticketCount_; }
    double DollarsToInvest() const { return dollarsToInvest_; }
    const std::string& LastMessage() const { return lastMessage_; }
    // The ticket lines that the last completed CALC appended to the results.
    const std::vector<std::string>& lastBetLines() const { return lastBetLines_; }

private:
    void clearLeg(int leg);
    void count();
    void generate();
    bool refuseCalc(std::string_view text, std::string_view focus);
    void toggledTopRater(int row, int gridColumn);
    void setInvestedFooter(std::string text);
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
    double afterVexter_ = 0.0;
    double allWays_ = 0.0;
    double dollars_ = 0.0;
    double units_ = 0.0;
    std::optional<FieldSpec> unitsSpec_;
    std::string unitsCaption_ = "Units To Invest";
    bool fourthLegShown_ = true;

    std::unique_ptr<MemoryTable> forecastServer_;
    bool forecastBound_ = false;
    std::unique_ptr<MemoryTable> tallyServer_;

    std::array<std::string, 8> footers_;
    std::string investedFooter_ = "0";
    Rgb highlight_ = colours::CursorGrey;
    std::array<ColumnLook, SelectionGridColumns> columnLooks_{};

    int betCounter_ = 0;
    int ticketCount_ = 0;
    double dollarsToInvest_ = 0.0;
    std::string lastMessage_;
    std::vector<std::string> lastBetLines_;
};

// The structures of the forecast and tally tables.
std::vector<FieldDef> forecastStructure();
std::vector<FieldDef> tallyStructure();

} // namespace norq
