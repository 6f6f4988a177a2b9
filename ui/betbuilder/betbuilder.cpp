#include "betbuilder.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "bethost.h"
#include "engine/totes.h"

#include <algorithm>

namespace norq {

namespace {

Rgb cursorColourFor(SelectionState state) {
    switch (state) {
    case SelectionState::Selected:
        return colours::Red;
    case SelectionState::TopRater:
        return colours::Yellow;
    case SelectionState::NotSelected:
        break;
    }
    return colours::CursorGrey;
}

} // namespace

// --- Chooser -----------------------------------------------------------------------------------

void Chooser::fill(const std::vector<std::string>& list) {
    items = list;
    std::sort(items.begin(), items.end());
    current = -1;
}

void Chooser::selectItem(int item) {
    current = item >= 1 && item <= static_cast<int>(items.size()) ? item - 1 : -1;
}

bool Chooser::selectText(std::string_view text) {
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

// --- Selection colours -------------------------------------------------------------------------

CellColours stateColours(SelectionState state) {
    using namespace colours;
    switch (state) {
    case SelectionState::Selected:
        return {Black, Red, White, Red, White, std::nullopt};
    case SelectionState::TopRater:
        return {Black, Yellow, Blue, Yellow, Blue, std::nullopt};
    case SelectionState::NotSelected:
        break;
    }
    return {Black, RunnerGrey, White, RunnerGrey, White, std::nullopt};
}

// --- Construction ------------------------------------------------------------------------------

BetBuilder::BetBuilder(BetHost& host) : host_(host), engine_(host) {
    setUp();
}

void BetBuilder::setResultsText(ResultsText* results) {
    results_ = results != nullptr ? results : &ownResults_;
}

const std::vector<std::string>& BetBuilder::initialTotes() {
    return toteList();
}

const std::vector<std::string>& BetBuilder::initialMeetings() {
    return *meetingList("NSW");
}

void BetBuilder::fillMeetings(std::string_view tote) {
    if (const auto* meetings = meetingList(tote)) {
        meeting_.fill(*meetings);
    }
    meeting_.selectItem(1);
    tell(Aspect::Form);
}

void BetBuilder::setUp() {
    bet_ = BetType::Quaddie;
    ticket_ = TicketType::Vexter;
    tote_.fill(initialTotes());
    tote_.selectItem(1);
    meeting_.fill(initialMeetings());
    meeting_.selectItem(1);
    engine_.setSelectionsChanged(true);
    tell(Aspect::Form);
}

void BetBuilder::resetAfterChange() {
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

// --- Bet and ticket type, tote and meeting ----------------------------------------------------

void BetBuilder::setBetType(BetType bet) {
    bet_ = bet;
    // A Treble locks the fourth leg (drawn locked grey); a Quaddie draws it in its state colours.
    tell(Aspect::SelectionGrid);
    if (bet == BetType::Treble) {
        clearFourthLeg();
    }
    resetAfterChange();
}

void BetBuilder::setTicketType(TicketType ticket) {
    ticket_ = ticket;
    resetAfterChange();
}

void BetBuilder::toteSelected(std::string_view tote) {
    tote_.selectText(tote);
    fillMeetings(tote);
    resetAfterChange();
}

void BetBuilder::meetingSelected(std::string_view meeting) {
    meeting_.selectText(meeting);
    tell(Aspect::Form);
}

// --- Selections --------------------------------------------------------------------------------

bool BetBuilder::legLocked(int leg) const {
    return bet_ == BetType::Treble && leg == QuaddieLegs;
}

void BetBuilder::toggleSelected(int leg, int runner) {
    engine_.setSelectionsChanged(true);
    if (legLocked(leg)) {
        return;
    }
    cursor_ = Runner{leg, runner};
    engine_.toggleSelected(leg, runner);
    tell(Aspect::SelectionGrid);
}

void BetBuilder::toggleTopRater(int leg, int runner) {
    engine_.setCheckFailed(false);
    engine_.setSelectionsChanged(true);
    if (!legLocked(leg)) {
        cursor_ = Runner{leg, runner};
        // A refusal has already alerted, set CheckFailed and given the focus to the selection grid.
        if (engine_.toggleTopRater(leg, runner)) {
            tell(Aspect::SelectionGrid);
        }
    }
}

void BetBuilder::spaceOffRunner() {
    engine_.setSelectionsChanged(true);
}

void BetBuilder::doubleClickOffData(bool selectionGrid) {
    engine_.setCheckFailed(false);
    if (selectionGrid) {
        engine_.setSelectionsChanged(true);
    }
}

void BetBuilder::cursorOn(int leg, int runner) {
    engine_.state(leg, runner); // checks the runner
    cursor_ = Runner{leg, runner};
    tell(Aspect::SelectionGrid);
}

Rgb BetBuilder::highlightColour() const {
    return cursor_ ? cursorColourFor(engine_.state(cursor_->leg, cursor_->runner)) : colours::CursorGrey;
}

void BetBuilder::clearLeg(int leg) {
    engine_.clearLeg(leg);
    tell(Aspect::SelectionGrid);
    resetAfterChange();
}

ColumnLook BetBuilder::columnLook(int leg, bool high) const {
    BetEngine::legIndex(leg); // checks the leg
    if (!legLocked(leg)) {
        return {};
    }
    // The first column of a locked leg keeps white numbers; the second hides them.
    return {false, colours::LockedGrey, high ? colours::LockedGrey : colours::White};
}

bool BetBuilder::confirmExit() {
    return host_.KitMessageYesNo(AreYouSure, CloseProgramCaption, 1);
}

bool BetBuilder::holdsBets() const {
    return !results_->isBlank() || !tally_.empty();
}

bool BetBuilder::confirmClose() {
    return !holdsBets() || confirmExit();
}

} // namespace norq
