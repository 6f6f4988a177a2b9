// The tally of the bets calculated: one record per CALC, the running total in the footer.
#include "betbuilder.h"

#include "base/conventions.h"
#include "bethost.h"
#include "engine/betsession.h"

namespace norq {

namespace {

std::string investedText(double total) {
    return std::string(conventions::trim(conventions::formatPicture(total, InvestedPicture)));
}

} // namespace

TallyRecord TallyRecord::of(const Tally& tally, std::size_t number) {
    const PlacedBet& placed = tally.bet(number).placed;
    const Bet& bet = placed.bet;
    TallyRecord r;
    r.betNo = static_cast<int>(number);
    r.invested = static_cast<double>(placed.total());
    r.unitPerc = placed.percentage;
    r.bet = bet.type;
    r.ticket = bet.ticket;
    r.tote = bet.tote;
    r.meeting = bet.meeting;
    r.tickets = static_cast<int>(placed.split.tickets.size());
    r.normal = static_cast<double>(allWaysCount(bet.legs));
    r.vexter =
        bet.ticket == TicketType::Vexter ? static_cast<double>(combinations(placed.split.tickets)) : 0.0;
    return r;
}

std::string BetBuilder::investedFooter() const {
    return footerReset_ ? std::string("0") : investedText(static_cast<double>(tally().total()));
}

void BetBuilder::tellTally(TallyEdit edit) {
    footerReset_ = edit.kind == TallyEdit::Cleared;
    if (observer_ != nullptr) {
        observer_->tallyEdited(edit);
    }
    tell(Aspect::BetListFooter);
}

void BetBuilder::clearTally() {
    if (!host_.KitMessageYesNo(AreYouSure, ClearTallyCaption, 1)) {
        return;
    }
    session_.clearTally();
    tellTally({TallyEdit::Cleared, 0});
}

void BetBuilder::deleteTallyRecord(int row) {
    checkFailed_ = false;
    if (!host_.KitMessageYesNo(AreYouSure, DeleteRecordCaption, 1)) {
        return;
    }
    // A row that is no bet means the bet under the bet list's cursor, which the window passes.
    if (row < 1 || !session_.removeBet(static_cast<std::size_t>(row), &host_)) {
        return;
    }
    // The bets after the deleted one move up a number, so the numbers stay 1, 2, 3 ...
    tellTally({TallyEdit::Removed, row});
}

} // namespace norq
