// Forecast costs, taking a stake, CALC, and copying and clearing the results.
#include "betbuilder.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "bethost.h"
#include "engine/refusal.h"

namespace norq {

namespace {

// Separates the bet lines added to the results box.
constexpr std::string_view CRLF = "\r\n";

} // namespace

// --- Forecast ----------------------------------------------------------------------------------

void BetBuilder::refuse(const Refusal& refusal) {
    // Every forecast refusal alerts and marks the check failed, so callers such as
    // enterBetWithStake can stop. It also returns the focus to the selection grid.
    host_.KitMessageAlert(refusal.text, refusal.title);
    checkFailed_ = true;
    host_.focus(Control::BBROWSER1);
}

void BetBuilder::forecastCosts() {
    checkFailed_ = false;
    // Cleared first, so a refused forecast leaves no split from an earlier calculation.
    lastSplit_ = TicketSplit{};
    // A failed check leaves the forecast shown, and the stake taken from it, as they were.
    if (const auto refusal = session_.forecastCosts()) {
        refuse(*refusal);
        return;
    }
    tell(Aspect::Form);
    showForecasts();
}

void BetBuilder::showForecasts() {
    // Each shown forecast gets a new number, and stake entry switches back to percent.
    ++forecastNumber_;
    unitsCaption_ = "Perc To Invest";
    usePercentSpec();
    tell(Aspect::Forecast);
    tell(Aspect::Form);
}

void BetBuilder::usePercentSpec() {
    unitsSpec_ = percentEntrySpec();
    tell(Aspect::Form);
}

void BetBuilder::useUnitsSpec() {
    unitsSpec_ = unitsEntrySpec();
    tell(Aspect::Form);
}

void BetBuilder::takeForecastRow(int row) {
    checkFailed_ = false;
    // The form is told only when the session took the row.
    if (session_.takeForecastRow(row)) {
        tell(Aspect::Form);
    }
}

void BetBuilder::takeStake(double dollars) {
    // A stake needs a forecast of the current selections; a missing forecast, or marks changed
    // since it, throws.
    if (forecastRows() == nullptr || session_.selectionsChanged()) {
        throw StateFailure("takeStake: forecast the costs of the selections first");
    }
    // A stake the session refuses throws, naming the allowed range.
    if (!session_.takeStake(dollars)) {
        throw ArgumentFailure("takeStake: the stake must be a number from 0 to " +
                              conventions::formatWhole(static_cast<long long>(MaxStake)));
    }
    tell(Aspect::Form);
}

bool BetBuilder::enterBetWithStake(const Bet& bet, double dollars) {
    enterBet(session_, bet);
    tell(Aspect::SelectionGrid);
    resetAfterChange();
    forecastCosts();
    // forecastCosts reports a refusal only through checkFailed_, and its alert has already been
    // shown.
    if (checkFailed_) {
        return false;
    }
    takeStake(dollars);
    return true;
}

// --- CALC --------------------------------------------------------------------------------------

void BetBuilder::refuseCalc(const Refusal& refusal) {
    lastMessage_ = refusal.text;
    host_.KitMessageAlert(refusal.text, refusal.title);
    // The focus goes to the control the refusal concerns; any kind not listed sends it to the
    // forecast button.
    switch (refusal.kind) {
    case RefusalKind::SelectionsChanged:
    case RefusalKind::NoTote:
        host_.focus(Control::CBXTOTE);
        break;
    case RefusalKind::NoMeeting:
        host_.focus(Control::CBXMEETING);
        break;
    default:
        host_.focus(Control::ONFORECASTCOSTS);
        break;
    }
}

void BetBuilder::calculate() {
    checkFailed_ = false;
    // The book keeps the bet before its lines are shown, so no bet the punter saw is lost.
    auto result = session_.calc(&host_);
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        refuseCalc(*refusal);
        return;
    }
    const PlacedBet& placed = std::get<PlacedBet>(result);
    lastSplit_ = placed.split.stakes;
    lastBetLines_ = placed.lines;
    ticketCount_ = static_cast<int>(placed.lines.size());
    std::string added;
    for (const std::string& line : placed.lines) {
        // A separator goes before each line except the first one into a blank box. Lines A and B
        // into a blank box add "A\r\nB"; into a box holding text they add "\r\nA\r\nB".
        if (!added.empty() || !results_->isBlank()) {
            added += CRLF;
        }
        added += line;
    }
    results_->append(added);
    tellTally({TallyEdit::Appended, BetCounter()});
    resetAfterChange();
}

void BetBuilder::copyBets() {
    host_.setClipboardText(results_->text());
}

void BetBuilder::clearBets() {
    // Button 1 makes Yes the default; the results are emptied only on Yes.
    if (host_.KitMessageYesNo(AreYouSure, ClearBetsCaption, 1)) {
        results_->setText("");
    }
}

} // namespace norq
