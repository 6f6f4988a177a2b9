// Forecast costs, taking a stake, CALC, and copying and clearing the results.
#include "betbuilder.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "bethost.h"
#include "engine/betsession.h"
#include "engine/refusal.h"
#include "engine/totes.h"

namespace norq {

namespace {

constexpr std::string_view CRLF = "\r\n";

} // namespace

// --- Forecast ----------------------------------------------------------------------------------

void BetBuilder::forecastCosts() {
    engine_.resetChecks();
    lastSplit_ = TicketSplit{};
    engine_.checkTopRaters(bet_, ticket_);
    if (!engine_.CheckFailed()) {
        engine_.checkSelections(bet_, ticket_);
    }
    if (!engine_.CheckFailed()) {
        // A stake taken from an earlier forecast never outlives it: the next CALC needs a row of
        // this one.
        dollars_ = 0.0;
        units_ = 0.0;
        count();
        showForecasts();
    }
    if (engine_.CheckFailed()) {
        host_.focus(Control::BBROWSER1);
    }
}

void BetBuilder::count() {
    engine_.countCombinations(bet_, ticket_);
    tell(Aspect::Form);
}

void BetBuilder::showForecasts() {
    const long long base = baseCombinations();
    if (base < 1) {
        throw StateFailure("DISPLAYFORECASTS: the base cost is " + std::to_string(base) +
                           "; count the selections first");
    }
    forecast_ = forecast(base);
    forecastBound_ = true;
    ++forecastNumber_;
    unitsCaption_ = "Perc To Invest";
    usePercentSpec();
    engine_.setSelectionsChanged(false);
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
    engine_.setCheckFailed(false);
    const std::vector<ForecastRow>* rows = forecastRows();
    if (rows == nullptr || row < 1 || static_cast<std::size_t>(row) > rows->size()) {
        return;
    }
    const ForecastRow& taken = (*rows)[static_cast<std::size_t>(row - 1)];
    dollars_ = taken.cost;
    units_ = taken.percentage;
    tell(Aspect::Form);
}

void BetBuilder::takeStake(double dollars) {
    const long long base = baseCombinations();
    if (forecastRows() == nullptr || engine_.SelectionsChanged() || base < 1) {
        throw StateFailure("takeStake: forecast the costs of the selections first");
    }
    if (!(dollars >= 0.0) || dollars > MaxStake) {
        throw ArgumentFailure("takeStake: the stake must be a number from 0 to " +
                              conventions::formatWhole(static_cast<long long>(MaxStake)));
    }
    dollars_ = dollars;
    units_ = stakePercentage(dollars, base);
    tell(Aspect::Form);
}

// --- CALC --------------------------------------------------------------------------------------

void BetBuilder::refuseCalc(const Refusal& refusal) {
    lastMessage_ = refusal.text;
    host_.KitMessageAlert(refusal.text, refusal.title);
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
    engine_.setCheckFailed(false);
    const std::string tote = tote_.text();
    const std::string meeting = meeting_.text();
    if (const auto refusal = checkCalc({engine_.SelectionsChanged(), tote, meeting, dollars_, units_})) {
        refuseCalc(*refusal);
        return;
    }
    count();
    Bet bet = engine_.bet(bet_, ticket_);
    bet.tote = tote;
    bet.meeting = meeting;
    std::vector<Ticket> tickets = betTickets(bet);
    PlacedBet placed = placeBet(std::move(bet), std::move(tickets), dollars_, units_);
    lastSplit_ = placed.split.stakes;
    lastBetLines_ = placed.lines;
    ticketCount_ = static_cast<int>(placed.lines.size());
    std::string added;
    for (const std::string& line : placed.lines) {
        if (!added.empty() || !results_->isBlank()) {
            added += CRLF;
        }
        added += line;
    }
    // The book keeps the bet before its lines are shown, so no bet the punter saw is lost.
    const std::int64_t bookId = host_.recordBet(placed);
    results_->append(added);
    appendToTally(std::move(placed), bookId);
    resetAfterChange();
}

void BetBuilder::copyBets() {
    host_.setClipboardText(results_->text());
}

void BetBuilder::clearBets() {
    if (host_.KitMessageYesNo(AreYouSure, ClearBetsCaption, 1)) {
        results_->setText("");
    }
}

} // namespace norq
