// The tally of the bets calculated: one record per CALC, the running total in the footer.
#include "betbuilder.h"

#include "bethost.h"
#include "conventions.h"

namespace norq {

namespace {

constexpr std::string_view ClearTallyCaption = "Clear the Bets TALLY";
constexpr std::string_view DeleteRecordCaption = "Delete Current Bet List Record";
constexpr std::string_view InvestedPicture = "#,###.#";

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

void BetBuilder::setInvestedFooter(std::string text) {
    investedFooter_ = std::move(text);
    tell(Aspect::BetListFooter);
}

void BetBuilder::UPDATEBETLIST() {
    MemoryTable& t = *tallyServer_;
    if (!t.append()) {
        return;
    }
    t.putRecord({static_cast<double>(betCounter_), engine_.BetTotal(), units_,
                 std::string(bet_ == BetType::Quaddie ? "Q" : "T"),
                 std::string(ticket_ == TicketType::AllWays ? "A" : "V"), engine_.CurrentTote(),
                 meeting_.text(), static_cast<double>(ticketCount_), allWays_, afterVexter_});
    setInvestedFooter(investedText(engine_.TallyTotal()));
}

void BetBuilder::ONCLEARTALLY() {
    if (!host_.KitMessageYesNo(AreYouSure, ClearTallyCaption, 1)) {
        return;
    }
    tallyServer_->deleteAll();
    engine_.setTallyTotal(0.0);
    engine_.setBetTotal(0.0);
    betCounter_ = 0;
    setInvestedFooter("0");
}

void BetBuilder::deleteTallyRecord(int row) {
    if (!host_.KitMessageYesNo(AreYouSure, DeleteRecordCaption, 1)) {
        return;
    }
    MemoryTable& t = *tallyServer_;
    if (betCounter_ <= 0 || t.recordCount() == 0) {
        return;
    }
    if (row >= 1 && static_cast<std::size_t>(row) <= t.recordCount()) {
        t.goTo(static_cast<std::size_t>(row));
    }
    if (t.recNo() == 0 || t.eof()) {
        return;
    }
    --betCounter_;
    const std::size_t current = t.recNo();
    // The records after the deleted one move up a number, so the numbers stay 1, 2, 3 ...
    for (std::size_t r = current; r <= t.recordCount(); ++r) {
        t.goTo(r);
        t.put("BetNo", t.number("BetNo") - 1.0);
    }
    t.goTo(current);
    engine_.setTallyTotal(engine_.TallyTotal() - t.number("TtlInv"));
    setInvestedFooter(investedText(engine_.TallyTotal()));
    t.deleteCurrent();
}

} // namespace norq
