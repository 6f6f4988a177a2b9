/*
 * Each punter action here updates the BetSession and then tells the observer which Aspect to
 * redraw; there is no redraw without an observer. Bet type, ticket type, tote and leg clears end
 * with resetAfterChange, which sets the forecast aside and redraws Forecast, then Form. Marking
 * checks legLocked first, then refuseMark, which asks the session why a runner takes no mark and
 * puts that on the host's status bar. The cursor is kept as a RunnerCell, so its colour is worked
 * out again from the grade under it at each redraw.
 */
#include "betbuilder.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "bethost.h"
#include "ui/shared/gradelook.h"

namespace norq {

namespace {

Rgb cursorColourFor(std::optional<Grade> grade) {
    // A marked runner lends the cursor its grade's background; an unmarked one gives the
    // not-selected grey.
    return grade ? gradeLook(grade).background : colours::CursorGrey;
}

} // namespace

bool StringResultsText::isBlank() const {
    return conventions::trim(text_).empty();
}

// --- Selection colours -------------------------------------------------------------------------

CellColours stateColours(std::optional<Grade> grade) {
    const GradeLook look = gradeLook(grade);
    // Highlighted, the runner keeps its colour and its number turns white, blue on the Top Rater's
    // yellow.
    const Rgb highlighted = grade == Grade::A ? colours::Blue : colours::White;
    // Only the text colour changes when highlighted; both highlighted backgrounds keep the grade's
    // own, so a Top Rater (A) shows blue text on its background and a B shows white.
    return {look.text, look.background, highlighted, look.background, highlighted, std::nullopt};
}

const char* stateWord(std::optional<Grade> grade) {
    if (!grade) {
        return "Not Selected";
    }
    return *grade == Grade::A ? "Top Rater" : "Selected";
}

// --- Construction ------------------------------------------------------------------------------

BetBuilder::BetBuilder(BetHost& host) : host_(host) {
    setUp();
}

void BetBuilder::setResultsText(ResultsText* results) {
    // A null box falls back to the builder's own string, so results_ is never null for resultsText
    // and holdsBets.
    results_ = results != nullptr ? results : &ownResults_;
}

void BetBuilder::setUp() {
    session_.setBetType(BetType::Quaddie);
    session_.setTicketType(TicketType::Vexter);
    session_.chooseTote(0);
    session_.setSelectionsChanged(true);
    tell(Aspect::Form);
}

void BetBuilder::resetAfterChange() {
    // The forecast is set aside before either redraw, so both views see it gone.
    session_.setForecastAside();
    tell(Aspect::Forecast);
    tell(Aspect::Form);
}

void BetBuilder::tell(Aspect aspect) {
    if (observer_ != nullptr) {
        observer_->changed(aspect);
    }
}

std::optional<Grade> BetBuilder::grade(int leg, int runner) const {
    checkRunner(runner);
    return session_.leg(leg).grade(runner);
}

long long BetBuilder::afterVexterCombinations() const {
    // An All Ways forecast reports 0 After Vexter; a Vexter one reports the session's base count.
    return session_.forecastTicketType() == TicketType::Vexter ? session_.base() : 0;
}

// --- Bet and ticket type, tote and meeting ----------------------------------------------------

void BetBuilder::setBetType(BetType bet) {
    session_.setBetType(bet);
    // A Treble locks the fourth leg (drawn locked grey); a Quaddie draws it in its state colours.
    tell(Aspect::SelectionGrid);
    if (bet == BetType::Treble) {
        clearFourthLeg();
    }
    resetAfterChange();
}

void BetBuilder::setTicketType(TicketType ticket) {
    session_.setTicketType(ticket);
    resetAfterChange();
}

void BetBuilder::toteSelected(std::string_view tote) {
    session_.chooseTote(tote);
    tell(Aspect::Form);
    resetAfterChange();
}

void BetBuilder::meetingSelected(std::string_view meeting) {
    session_.chooseMeeting(meeting);
    tell(Aspect::Form);
}

// --- Selections --------------------------------------------------------------------------------

bool BetBuilder::legLocked(int leg) const {
    session_.leg(leg); // checks the leg
    // A leg numbered past the session's leg count is locked: with a count of 3, only leg 4.
    return leg > session_.legCount();
}

void BetBuilder::toggleSelected(int leg, int runner) {
    session_.setSelectionsChanged(true);
    if (legLocked(leg)) {
        return;
    }
    // Selected -> not selected; not selected or Top Rater -> Selected (the leg loses its Top Rater).
    const bool selected = grade(leg, runner) == Grade::B;
    // The cursor moves even when the mark is then refused, so refuseMark's redraw colours the
    // refused runner.
    cursor_ = RunnerCell{leg, runner};
    // Only a new mark is checked; taking a B off is never refused.
    if (!selected && refuseMark(leg, runner)) {
        return;
    }
    session_.grade(leg, runner, selected ? GradeAction::Unmark : GradeAction::B);
    tell(Aspect::SelectionGrid);
}

void BetBuilder::toggleTopRater(int leg, int runner) {
    checkFailed_ = false;
    session_.setSelectionsChanged(true);
    if (legLocked(leg)) {
        return;
    }
    cursor_ = RunnerCell{leg, runner};
    if (grade(leg, runner) != Grade::A && refuseMark(leg, runner)) {
        return;
    }
    // A Top Rater is simply unmarked; any other runner goes through markTopRater, whose refusal
    // skips the redraw.
    if (grade(leg, runner) == Grade::A) {
        session_.grade(leg, runner, GradeAction::Unmark);
    } else if (const auto refusal = session_.markTopRater(leg, runner)) {
        refuse(*refusal);
        return;
    }
    tell(Aspect::SelectionGrid);
}

bool BetBuilder::refuseMark(int leg, int runner) {
    const std::optional<std::string> why = session_.markRefusal(leg, runner);
    if (why) {
        host_.statusMessage(*why);
        tell(Aspect::SelectionGrid); // the cursor's colour
    }
    return why.has_value();
}

void BetBuilder::spaceOffRunner() {
    session_.setSelectionsChanged(true);
}

void BetBuilder::doubleClickOffData(bool selectionGrid) {
    checkFailed_ = false;
    if (selectionGrid) {
        session_.setSelectionsChanged(true);
    }
}

void BetBuilder::cursorOn(int leg, int runner) {
    grade(leg, runner); // checks the runner
    cursor_ = RunnerCell{leg, runner};
    tell(Aspect::SelectionGrid);
}

Rgb BetBuilder::highlightColour() const {
    return cursor_ ? cursorColourFor(grade(cursor_->leg, cursor_->runner)) : colours::CursorGrey;
}

void BetBuilder::clearLeg(int leg) {
    session_.clearLeg(leg);
    tell(Aspect::SelectionGrid);
    resetAfterChange();
}

void BetBuilder::takeOffMarks(const std::vector<ScratchedMark>& marks) {
    for (const ScratchedMark& mark : marks) {
        session_.grade(mark.leg, mark.runner, GradeAction::Unmark);
    }
    // An empty list leaves SelectionsChanged alone and redraws nothing.
    if (!marks.empty()) {
        session_.setSelectionsChanged(true);
        tell(Aspect::SelectionGrid);
    }
}

ColumnLook BetBuilder::columnLook(int leg, bool high) const {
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
    // Whitespace-only results text counts as blank, so only real text or tally records hold bets.
    return !results_->isBlank() || !tally().empty();
}

bool BetBuilder::confirmClose() {
    // Short-circuits: with nothing held, the Exit question is never asked.
    return !holdsBets() || confirmExit();
}

} // namespace norq
