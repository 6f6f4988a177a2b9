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

TallyRecord TallyRecord::read(const MemoryTable& table, std::size_t record) {
    std::size_t field = 0;
    auto number = [&] {
        return std::get<double>(table.value(record, ++field));
    };
    auto text = [&] {
        return std::get<std::string>(table.value(record, ++field));
    };
    TallyRecord r;
    r.betNo = static_cast<int>(number());
    r.invested = number();
    r.unitPerc = number();
    r.bet = text() == "T" ? BetType::Treble : BetType::Quaddie;
    r.ticket = text() == "A" ? TicketType::AllWays : TicketType::Vexter;
    r.tote = text();
    r.meeting = text();
    r.tickets = static_cast<int>(number());
    r.normal = number();
    r.vexter = number();
    return r;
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
    const TallyRecord record{betCounter_,           engine_.BetTotal(), units_,       bet_,     ticket_,
                             engine_.CurrentTote(), meeting_.text(),    ticketCount_, allWays_, afterVexter_};
    t.putRecord(record.values());
    tallyTotal_ += record.invested;
    setInvestedFooter(investedText(tallyTotal_));
}

void BetBuilder::ONCLEARTALLY() {
    if (!host_.KitMessageYesNo(AreYouSure, ClearTallyCaption, 1)) {
        return;
    }
    tallyServer_->deleteAll();
    tallyTotal_ = 0.0;
    engine_.setBetTotal(0.0);
    betCounter_ = 0;
    setInvestedFooter("0");
}

void BetBuilder::deleteTallyRecord(int row) {
    engine_.setCheckFailed(false);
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
    tallyTotal_ -= t.number("TtlInv");
    setInvestedFooter(investedText(tallyTotal_));
    t.deleteCurrent();
}

} // namespace norq
