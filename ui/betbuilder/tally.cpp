// The tally of the bets calculated: one record per CALC, the running total in the footer.
#include "betbuilder.h"

#include "bethost.h"
#include "engine/conventions.h"

namespace norq {

namespace {

constexpr std::string_view ClearTallyCaption = "Clear the Bets TALLY";
constexpr std::string_view DeleteRecordCaption = "Delete Current Bet List Record";

std::string investedText(double total) {
    return std::string(conventions::trim(conventions::formatPicture(total, InvestedPicture)));
}

} // namespace

std::vector<FieldDef> tallyStructure() {
    using enum FieldType;
    return {{"BetNo", Numeric, 2, 0},     {"TtlInv", Numeric, 10, 1},   {"UnitPerc", Numeric, 7, 2},
            {"BetType", Character, 1, 0}, {"TktType", Character, 1, 0}, {"Tote", Character, 8, 0},
            {"Meeting", Character, 3, 0}, {"Tkts", Numeric, 2, 0},      {"Normal", Numeric, 10, 1},
            {"Vexter", Numeric, 10, 1}};
}

std::vector<FieldValue> TallyRecord::values() const {
    return {static_cast<double>(betNo),
            invested,
            unitPerc,
            std::string(bet == BetType::Quaddie ? "Q" : "T"),
            std::string(ticket == TicketType::AllWays ? "A" : "V"),
            tote,
            meeting,
            static_cast<double>(tickets),
            normal,
            vexter};
}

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
    r.normal = static_cast<double>(allWaysTicket(bet.legs).combinations());
    r.vexter =
        bet.ticket == TicketType::Vexter ? static_cast<double>(combinations(placed.split.tickets)) : 0.0;
    return r;
}

std::string BetBuilder::investedFooter() const {
    return footerReset_ ? std::string("0") : investedText(static_cast<double>(tally_.total()));
}

void BetBuilder::writeTallyRecord(std::size_t number) {
    MemoryTable& t = *tallyServer_;
    t.goTo(number);
    t.putRecord(TallyRecord::of(tally_, number).values());
}

void BetBuilder::UPDATEBETLIST(PlacedBet placed, std::int64_t bookId) {
    const std::size_t number = tally_.add(std::move(placed), bookId);
    if (tallyServer_->append()) {
        writeTallyRecord(number);
    }
    footerReset_ = false;
    tell(Aspect::BetListFooter);
}

void BetBuilder::ONCLEARTALLY() {
    if (!host_.KitMessageYesNo(AreYouSure, ClearTallyCaption, 1)) {
        return;
    }
    tallyServer_->deleteAll();
    tally_.clear();
    engine_.setBetTotal(0.0);
    footerReset_ = true;
    tell(Aspect::BetListFooter);
}

void BetBuilder::deleteTallyRecord(int row) {
    engine_.setCheckFailed(false);
    if (!host_.KitMessageYesNo(AreYouSure, DeleteRecordCaption, 1)) {
        return;
    }
    MemoryTable& t = *tallyServer_;
    if (tally_.empty() || t.recordCount() == 0) {
        return;
    }
    if (row >= 1 && static_cast<std::size_t>(row) <= t.recordCount()) {
        t.goTo(static_cast<std::size_t>(row));
    }
    if (t.recNo() == 0 || t.eof()) {
        return;
    }
    const std::size_t current = t.recNo();
    const std::optional<TallyEntry> taken = tally_.remove(current);
    if (!taken) {
        return;
    }
    if (taken->bookId != 0) {
        host_.voidBet(taken->bookId);
    }
    // The bets after the deleted one move up a number, so the numbers stay 1, 2, 3 ...
    for (std::size_t r = current; r <= tally_.size(); ++r) {
        t.goTo(r + 1);
        t.put("BetNo", static_cast<double>(r));
    }
    t.goTo(current);
    t.deleteCurrent();
    footerReset_ = false;
    tell(Aspect::BetListFooter);
}

} // namespace norq
