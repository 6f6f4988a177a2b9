/*
 * Holds the bet builder window's logic as plain state. Routed events (radio clicks, chooser
 * changes, and space or double clicks on grid cells) update the engine's selections and this
 * object's fields, then tell the observer which aspect to redraw. The selection grid has twelve
 * columns, three per leg: one separator and two runner columns. runnerCellAt maps a grid cell to
 * its leg, runner and data column, and CALCFOOTER keeps each leg's marked count under the leg's
 * first data column. Changes of bet, ticket or tote go through INITAFTERCHANGE, which detaches the
 * forecast and zeroes the stake. SETUP, run by the constructor, restores the default bet, ticket,
 * tote and meeting.
 */
#include "betbuilder.h"

#include "bethost.h"
#include "conventions.h"
#include "totes.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace norq {

namespace {

constexpr std::string_view CloseProgramCaption = "Close Program";

bool isSeparatorColumn(int gridColumn) {
    // Columns 1, 4, 7 and 10 leave remainder 1; they separate the legs and never hold runners.
    return gridColumn % 3 == 1;
}

Rgb cursorColourFor(int state) {
    // The cursor is red on a selected runner, yellow on a Top Rater and grey on any other cell.
    return state == Selected ? colours::Red
                             : (state == TopRaterState ? colours::Yellow : colours::CursorGrey);
}

} // namespace

// --- Chooser -----------------------------------------------------------------------------------

void Chooser::fill(const std::vector<std::string>& list) {
    items = list;
    std::sort(items.begin(), items.end());
    // Filling always leaves nothing chosen until selectItem or selectText picks an item.
    current = -1;
}

void Chooser::selectItem(int item) {
    // Item 0 or any item past the end chooses nothing rather than failing.
    current = item >= 1 && item <= static_cast<int>(items.size()) ? item - 1 : -1;
}

bool Chooser::selectText(std::string_view text) {
    // An exact match against the sorted items; unknown text returns false and keeps the current
    // choice.
    const auto it = std::find(items.begin(), items.end(), text);
    if (it == items.end()) {
        return false;
    }
    current = static_cast<int>(it - items.begin());
    return true;
}

std::string Chooser::text() const {
    return current >= 0 ? items[static_cast<std::size_t>(current)] : std::string();
}

bool StringResultsText::isBlank() const {
    return conventions::trim(text_).empty();
}

// --- Selection grid geometry and colours -------------------------------------------------------

std::optional<RunnerCell> runnerCellAt(int row, int gridColumn) {
    if (row < 1 || row > SelectionRecords || gridColumn < 1 || gridColumn > SelectionGridColumns ||
        isSeparatorColumn(gridColumn)) {
        return std::nullopt;
    }
    // Worked cases: column 2 gives leg 1 and data column 1; column 3 gives leg 1, data column 2,
    // runner row + SelectionRecords; column 12 gives leg 4 and data column 8.
    const int leg = (gridColumn + 1) / 3;
    const bool second = gridColumn % 3 == 0; // runners 13 to 24
    return RunnerCell{leg, second ? row + SelectionRecords : row, 2 * leg - 1 + (second ? 1 : 0)};
}

CellColours stateColours(int state) {
    using namespace colours;
    switch (state) {
    case Selected:
        return {Black, Red, White, Red, White, std::nullopt};
    case TopRaterState:
        return {Black, Yellow, Blue, Yellow, Blue, std::nullopt};
    default:
        return {Black, RunnerGrey, White, RunnerGrey, White, std::nullopt};
    }
}

// --- Construction ------------------------------------------------------------------------------

BetBuilder::BetBuilder(BetHost& host) : host_(host), engine_(host) {
    // The selection grid: a leg's marked count shows under its first runner column.
    for (int column = 1; column <= 8; column += 2) {
        // Data columns 1, 3, 5 and 7 are the first runner columns of legs 1 to 4; the even ones
        // keep empty footers.
        footers_[static_cast<std::size_t>(column - 1)] = "0";
    }
    for (int c = 1; c <= SelectionGridColumns; ++c) {
        // Separator columns are never selectable, so the space and double-click handlers stop
        // there.
        columnLooks_[static_cast<std::size_t>(c - 1)].selectable = !isSeparatorColumn(c);
    }
    highlight_ = colours::CursorGrey;
    // The bet list.
    tallyServer_ = std::make_unique<MemoryTable>(tallyStructure());
    investedFooter_ = "0";
    SETUP();
}

void BetBuilder::setResultsText(ResultsText* results) {
    // Passing nullptr returns to the builder's own string box.
    results_ = results != nullptr ? results : &ownResults_;
}

const std::vector<std::string>& BetBuilder::FILLTOTESINIT() {
    return toteList();
}

const std::vector<std::string>& BetBuilder::FILLMEETINGSINIT() {
    return *meetingList("NSW");
}

void BetBuilder::FILLMEETINGS(std::string_view tote) {
    // A tote with no list leaves the items as they were, but the first item is still chosen below.
    if (const auto* meetings = meetingList(tote)) {
        meeting_.fill(*meetings);
    }
    meeting_.selectItem(1);
    tell(Aspect::Form);
}

void BetBuilder::SETUP() {
    bet_ = BetType::Quaddie;
    ticket_ = TicketType::Vexter;
    engine_.resetTopRaters();
    tote_.fill(FILLTOTESINIT());
    tote_.selectItem(1);
    meeting_.fill(FILLMEETINGSINIT());
    meeting_.selectItem(1);
    engine_.setSelectionsChanged(true);
    tell(Aspect::Form);
}

void BetBuilder::INITAFTERCHANGE() {
    forecastBound_ = false;
    dollars_ = 0.0;
    units_ = 0.0;
    tell(Aspect::Forecast);
    tell(Aspect::Form);
}

void BetBuilder::tell(Aspect aspect) {
    if (observer_ != nullptr) {
        observer_->changed(aspect);
    }
}

// --- Routed events -----------------------------------------------------------------------------

bool BetBuilder::BUTTONCLICK(std::string_view controlName) {
    std::string name(controlName);
    // Names are compared upper-cased, so "rbtqTreble" matches too.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name == "RBTQTREBLE") {
        bet_ = BetType::Treble;
        // Index 10 and 11 are grid columns 11 and 12, the fourth leg's runner columns: they are
        // locked and drawn grey.
        columnLooks_[10] = {false, colours::LockedGrey, colours::White};
        columnLooks_[11] = {false, colours::LockedGrey, colours::LockedGrey};
        tell(Aspect::SelectionGrid);
        // The fourth leg's marks and footer are cleared, so a Treble never carries fourth-leg
        // runners.
        ONCLEARFOURTH();
        fourthLegShown_ = false;
        INITAFTERCHANGE();
        return true;
    }
    if (name == "RBTQQUADDIE") {
        bet_ = BetType::Quaddie;
        // The fourth leg is in use again, so it is drawn in its state colours, not locked grey.
        columnLooks_[10] = ColumnLook{};
        columnLooks_[11] = ColumnLook{};
        tell(Aspect::SelectionGrid);
        fourthLegShown_ = true;
        INITAFTERCHANGE();
        return true;
    }
    if (name == "RBTTVEXTER" || name == "RBTTALLWAYS") {
        ticket_ = name == "RBTTVEXTER" ? TicketType::Vexter : TicketType::AllWays;
        INITAFTERCHANGE();
        return true;
    }
    return false;
}

void BetBuilder::toteSelected(std::string_view tote) {
    // The result of selectText is not checked; the meetings are refilled from the given name
    // either way.
    tote_.selectText(tote);
    FILLMEETINGS(tote);
    INITAFTERCHANGE();
}

void BetBuilder::meetingSelected(std::string_view meeting) {
    meeting_.selectText(meeting);
    tell(Aspect::Form);
}

void BetBuilder::EVENTHANDLER_SPACE(int row, int gridColumn) {
    // The change flag is set before the cell is checked, so a space on a separator or locked
    // column also sets it.
    engine_.setSelectionsChanged(true);
    const auto cell = runnerCellAt(row, gridColumn);
    // Also refuses the locked fourth-leg columns while a Treble is chosen.
    if (!cell || !columnLook(gridColumn).selectable) {
        return;
    }
    // The runner's new state picks the cursor colour, and the leg's footer gets its new marked
    // count.
    const int after = engine_.toggleSelected(cell->leg, cell->runner);
    highlight_ = cursorColourFor(after);
    CALCFOOTER(2 * cell->leg - 1, engine_.MarkedCount(cell->leg));
}

void BetBuilder::CELLSELECT(Grid grid, CurrentAction action, int row, int gridColumn) {
    // Only cursor moves on the selection grid made by mouse or keyboard recolour the cursor.
    if (grid != Grid::BBROWSER1 || action == CurrentAction::None) {
        return;
    }
    const auto cell = runnerCellAt(row, gridColumn);
    if (!cell) {
        return;
    }
    highlight_ = cursorColourFor(engine_.state(cell->leg, cell->runner));
    tell(Aspect::SelectionGrid);
}

void BetBuilder::CELLDOUBLECLICK(Grid grid, int row, int gridColumn) {
    // Cleared first, so only a check failing during this double click moves the focus back to the
    // grid.
    engine_.setCheckFailed(false);
    if (grid == Grid::BBROWSER1) {
        toggledTopRater(row, gridColumn);
    }
    if (engine_.CheckFailed()) {
        host_.setFocus("BBROWSER1");
    }
    // Row and column 0 are excluded, so only forecast data rows are taken as a stake.
    if (grid == Grid::BBFORECASTCOSTS && row > 0 && gridColumn > 0) {
        takeForecastRow(row);
    }
    if (grid == Grid::BBBETLIST) {
        deleteTallyRecord(row);
    }
}

void BetBuilder::toggledTopRater(int row, int gridColumn) {
    engine_.setSelectionsChanged(true);
    const auto cell = runnerCellAt(row, gridColumn);
    if (!cell || !columnLook(gridColumn).selectable) {
        return;
    }
    const int after = engine_.toggleTopRater(cell->leg, cell->runner);
    // A negative state means the engine refused the toggle; highlight and footer stay as they
    // were.
    if (after < 0) {
        return; // refused: the engine has shown why
    }
    highlight_ = after == TopRaterState ? colours::Yellow : colours::CursorGrey;
    CALCFOOTER(2 * cell->leg - 1, engine_.MarkedCount(cell->leg));
}

void BetBuilder::clearLeg(int leg) {
    engine_.clearLeg(leg);
    // A leg's footer sits in data column 2 * leg - 1, so leg 3's count goes to column 5.
    CALCFOOTER(2 * leg - 1, 0);
    INITAFTERCHANGE();
}

void BetBuilder::CALCFOOTER(int dataColumn, int value) {
    if (dataColumn < 1 || dataColumn > 8) {
        throw std::out_of_range("CALCFOOTER: data column " + conventions::formatWhole(dataColumn) +
                                " is outside 1 to 8");
    }
    footers_[static_cast<std::size_t>(dataColumn - 1)] = conventions::formatWhole(value);
    tell(Aspect::SelectionGrid);
}

CellColours BetBuilder::CHECKCONDITIONINIT(int dataColumn, int record) const {
    if (dataColumn < 1 || dataColumn > 8 || record < 1 || record > SelectionRecords) {
        throw std::out_of_range("CHECKCONDITIONINIT: no runner cell at data column " +
                                conventions::formatWhole(dataColumn) + ", record " +
                                conventions::formatWhole(record));
    }
    // A cell's state is read from its record at data column + 8, so data column 1 reads table
    // column 9.
    const FieldValue& v = engine_.SelectionServer().value(static_cast<std::size_t>(record),
                                                          static_cast<std::size_t>(dataColumn + 8));
    return stateColours(static_cast<int>(std::get<double>(v)));
}

const std::string& BetBuilder::footer(int dataColumn) const {
    if (dataColumn < 1 || dataColumn > 8) {
        throw std::out_of_range("footer: data column outside 1 to 8");
    }
    return footers_[static_cast<std::size_t>(dataColumn - 1)];
}

const ColumnLook& BetBuilder::columnLook(int gridColumn) const {
    if (gridColumn < 1 || gridColumn > SelectionGridColumns) {
        throw std::out_of_range("columnLook: grid column outside 1 to 12");
    }
    return columnLooks_[static_cast<std::size_t>(gridColumn - 1)];
}

bool BetBuilder::ONEXIT() {
    // The argument 1 makes Yes the default button of the question.
    return host_.KitMessageYesNo(AreYouSure, CloseProgramCaption, 1);
}

} // namespace norq
