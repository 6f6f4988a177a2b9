#include "betengine.h"

#include "bethost.h"
#include "engine/conventions.h"
#include "engine/failure.h"
#include "engine/refusal.h"
#include "engine/ticket.h"
#include "engine/totes.h"
#include "stakepreview.h"

#include <numeric>

namespace norq {

namespace {

std::string num(long long v) {
    return conventions::formatWhole(v);
}

} // namespace

StateField stateFieldOf(int leg, int runner) {
    BetEngine::legIndex(leg);
    BetEngine::checkRunner(runner);
    const bool secondHalf = runner > SelectionRecords;
    return {static_cast<std::size_t>(secondHalf ? runner - SelectionRecords : runner),
            stateFieldOf(runnerFieldOf(leg, secondHalf))};
}

Runner runnerOfField(std::size_t record, std::size_t runnerField) {
    if (record < 1 || record > SelectionRecords || runnerField < 1 || runnerField > RunnerFields) {
        throw BoundFailure("no runner in record " + num(static_cast<long long>(record)) + ", field " +
                           num(static_cast<long long>(runnerField)));
    }
    const bool secondHalf = runnerField % 2 == 0; // runners 13 to 24
    const int r = static_cast<int>(record);
    return {legOfField(runnerField), secondHalf ? r + SelectionRecords : r};
}

std::vector<FieldDef> selectionStructure() {
    std::vector<FieldDef> fields;
    for (std::size_t i = 1; i <= RunnerFields; ++i) {
        fields.push_back({"COL" + num(static_cast<long long>(i)), FieldType::Numeric, 2, 0});
    }
    for (std::size_t i = 1; i <= RunnerFields; ++i) {
        fields.push_back({"COL" + num(static_cast<long long>(i)) + "D", FieldType::Numeric, 2, 0});
    }
    return fields;
}

int BetEngine::legIndex(int leg) {
    if (leg < 1 || leg > LegCount) {
        throw BoundFailure("leg " + num(leg) + " is outside 1 to 4");
    }
    return leg - 1;
}

int BetEngine::slotIndex(int slot) {
    if (slot < 1 || slot > LegCount) {
        throw BoundFailure("ticket " + num(slot) + " is outside 1 to 4");
    }
    return slot - 1;
}

void BetEngine::checkRunner(int runner) {
    if (runner < 1 || runner > RunnerCountPerLeg) {
        throw BoundFailure("runner " + num(runner) + " is outside 1 to 24");
    }
}

BetEngine::BetEngine(BetHost& host)
    : host_(host), selectionServer_(std::make_unique<MemoryTable>(selectionStructure())) {
    // Record r offers runner r in the first column of every leg and runner r + 12 in the second.
    for (int r = 1; r <= SelectionRecords; ++r) {
        selectionServer_->append();
        std::vector<FieldValue> record;
        for (int leg = 1; leg <= LegCount; ++leg) {
            record.emplace_back(static_cast<double>(r));
            record.emplace_back(static_cast<double>(r + SelectionRecords));
        }
        record.resize(2 * RunnerFields, FieldValue(0.0));
        selectionServer_->putRecord(record);
    }
    selectionServer_->goTop();
}

void BetEngine::INITIALISE(std::string_view tote) {
    checkFailed_ = false;
    runnerCount_ = {0, 0, 0, 0};
    split_ = TicketSplit{};
    tickets_.clear();
    for (auto* texts : {&topRaterText_, &othersText_, &legText_, &ticketText_}) {
        for (std::string& t : *texts) {
            t.clear();
        }
    }
    currentTote_ = std::string(tote);
    const Separators s = separatorsFor(tote);
    runnerSeparator_ = s.runner;
    legSeparator_ = s.leg;
}

SelectionState BetEngine::state(int leg, int runner) const {
    const StateField f = stateFieldOf(leg, runner);
    return static_cast<SelectionState>(std::get<double>(selectionServer_->value(f.record, f.field)));
}

void BetEngine::putState(int leg, int runner, SelectionState state) {
    const StateField f = stateFieldOf(leg, runner);
    selectionServer_->goTo(f.record);
    selectionServer_->put(f.field, static_cast<double>(state));
}

SelectionState BetEngine::toggleSelected(int leg, int runner) {
    using enum SelectionState;
    const int k = legIndex(leg);
    const SelectionState before = state(leg, runner);
    selectionsChanged_ = true;
    SelectionState after = Selected;
    if (before == NotSelected) {
        ++markedCount_[k];
    } else if (before == Selected) {
        after = NotSelected;
        --markedCount_[k];
    } else if (topRater_[k] == runner) {
        topRater_[k] = 0;
    }
    putState(leg, runner, after);
    return after;
}

std::optional<SelectionState> BetEngine::toggleTopRater(int leg, int runner) {
    using enum SelectionState;
    const int k = legIndex(leg);
    const SelectionState before = state(leg, runner);
    selectionsChanged_ = true;
    SelectionState after = NotSelected;
    if (before == TopRater) {
        topRater_[k] = 0;
        --markedCount_[k];
    } else if (topRater_[k] == 0) {
        after = TopRater;
        topRater_[k] = runner;
        if (before == NotSelected) {
            ++markedCount_[k];
        }
    } else {
        checkFailed_ = true;
        const Refusal refusal = topRaterTwice(topRater_[k], leg);
        host_.KitMessageAlert(refusal.text, refusal.title);
        host_.focus(Control::BBROWSER1);
        return std::nullopt;
    }
    putState(leg, runner, after);
    return after;
}

void BetEngine::clearLeg(int leg) {
    const int k = legIndex(leg);
    topRater_[k] = 0;
    MemoryTable& t = *selectionServer_;
    t.suspendNotification();
    for (std::size_t r = 1; r <= t.recordCount(); ++r) {
        t.goTo(r);
        for (const bool secondHalf : {false, true}) {
            t.put(stateFieldOf(runnerFieldOf(leg, secondHalf)), 0.0);
        }
    }
    t.goTop();
    t.resumeNotification();
    markedCount_[k] = 0;
}

void BetEngine::CHECKTOPRATERS(BetType bet, TicketType ticket) {
    if (const auto refusal = checkTopRaters(this->bet(bet, ticket))) {
        host_.KitMessageAlert(refusal->text, refusal->title);
        checkFailed_ = true;
    }
}

Bet BetEngine::bet(BetType type, TicketType ticket) const {
    Bet b = emptyBet(type, ticket);
    for (int leg = 1; leg <= b.legCount(); ++leg) {
        for (int r = 1; r <= RunnerCountPerLeg; ++r) {
            const SelectionState s = state(leg, r);
            if (s != SelectionState::NotSelected) {
                b.leg(leg).mark(r, s == SelectionState::TopRater ? Grade::A : Grade::B);
            }
        }
    }
    return b;
}

void BetEngine::CHECKSELECTIONS(BetType bet, TicketType ticket) {
    runnerCount_ = {0, 0, 0, 0};
    {
        TableScan scan(*selectionServer_);
        MemoryTable& t = *selectionServer_;
        for (std::size_t r = 1; r <= t.recordCount(); ++r) {
            t.goTo(r);
            for (std::size_t field = 1; field <= RunnerFields; ++field) {
                if (t.number(stateFieldOf(field)) > 0) {
                    ++runnerCount_[static_cast<std::size_t>(legOfField(field) - 1)];
                }
            }
        }
    }
    if (const auto refusal = checkRunners(this->bet(bet, ticket))) {
        host_.KitMessageAlert(refusal->text, refusal->title);
        checkFailed_ = true;
    }
}

long long BetEngine::vexterTerm(BetType bet, int ticket) const {
    const int legs = legsOf(bet);
    if (ticket < 1 || ticket > legs) {
        throw BoundFailure("Vexter ticket " + num(ticket) + " is outside 1 to " + num(legs));
    }
    // Ticket j: the other runners before leg j, the Top Rater alone in leg j, every runner after.
    long long term = 1;
    for (int leg = 1; leg <= legs; ++leg) {
        const long long n = runnerCount_[leg - 1];
        term *= leg < ticket ? n - 1 : (leg == ticket ? 1 : n);
    }
    return term;
}

void BetEngine::COSTQUADDIE(TicketType ticket) {
    const auto& n = runnerCount_;
    allWaysCombinations_ = static_cast<long long>(n[0]) * n[1] * n[2] * n[3];
    vexterCombinations_ = 0;
    if (ticket == TicketType::Vexter) {
        for (int j = 1; j <= 4; ++j) {
            vexterCombinations_ += vexterTerm(BetType::Quaddie, j);
        }
    }
}

void BetEngine::COSTTREBLE(TicketType ticket) {
    const auto& n = runnerCount_;
    allWaysCombinations_ = static_cast<long long>(n[0]) * n[1] * n[2];
    vexterCombinations_ = 0;
    if (ticket == TicketType::Vexter) {
        for (int j = 1; j <= 3; ++j) {
            vexterCombinations_ += vexterTerm(BetType::Treble, j);
        }
    }
}

void BetEngine::requireGeneratorInput(std::string_view op, int legs, bool vexter) const {
    const std::string who(op);
    for (int leg = 1; leg <= legs; ++leg) {
        const int k = leg - 1;
        if (runnerCount_[k] != markedCount_[k]) {
            throw StateFailure(who + ": the runner count of leg " + num(leg) +
                               " is out of date; check the selections first");
        }
        if (markedCount_[k] < (vexter ? 2 : 1)) {
            throw StateFailure(who + ": leg " + num(leg) + " has too few runners");
        }
        if (vexter && (topRater_[k] == 0 || state(leg, topRater_[k]) != SelectionState::TopRater)) {
            throw StateFailure(who + ": leg " + num(leg) + " has no Top Rater");
        }
    }
}

void BetEngine::vexterStakes(std::string_view op, BetType bet, double dollarsToInvest) {
    const std::vector<long> terms = ticketCombinations(*this, bet, TicketType::Vexter);
    if (vexterCombinations_ <= 0 || vexterCombinations_ != std::accumulate(terms.begin(), terms.end(), 0L)) {
        throw StateFailure(std::string(op) + ": the Vexter count is not that of the selections; count first");
    }
    split_ = splitStake(terms, dollarsToInvest);
}

double BetEngine::TicketStake(int slot) const {
    const auto j = static_cast<std::size_t>(slotIndex(slot));
    return j < split_.shares.size() ? split_.shares[j] : 0.0;
}

void BetEngine::buildLegTexts(int legs, bool vexter) {
    for (auto* texts : {&topRaterText_, &othersText_, &legText_, &ticketText_}) {
        for (std::string& t : *texts) {
            t.clear();
        }
    }
    if (vexter) {
        for (int leg = 1; leg <= legs; ++leg) {
            topRaterText_[leg - 1] = num(topRater_[leg - 1]);
        }
    }
    TableScan scan(*selectionServer_);
    MemoryTable& t = *selectionServer_;
    // First pass runners 1 to 12, second pass 13 to 24: each leg text comes out in ascending order.
    for (int column = 0; column < 2; ++column) {
        for (std::size_t r = 1; r <= t.recordCount(); ++r) {
            t.goTo(r);
            for (int leg = 1; leg <= legs; ++leg) {
                const std::size_t runnerField = runnerFieldOf(leg, column == 1);
                if (t.number(stateFieldOf(runnerField)) <= 0) {
                    continue;
                }
                const int n = static_cast<int>(t.number(runnerField));
                if (vexter && n != topRater_[leg - 1]) {
                    othersText_[leg - 1] += num(n) + runnerSeparator_;
                }
                legText_[leg - 1] += num(n) + runnerSeparator_;
            }
        }
    }
}

void BetEngine::stripFinalSeparators() {
    for (auto* texts : {&topRaterText_, &othersText_, &legText_}) {
        for (std::string& t : *texts) {
            if (t.ends_with(runnerSeparator_)) {
                t.resize(t.size() - runnerSeparator_.size());
            }
        }
    }
}

void BetEngine::VEXTERQUADDIE(double dollarsToInvest, std::string_view tote, std::string_view meeting) {
    vexter("VEXTERQUADDIE", BetType::Quaddie, dollarsToInvest, tote, meeting);
}

void BetEngine::VEXTERTREBLE(double dollarsToInvest, std::string_view tote, std::string_view meeting) {
    vexter("VEXTERTREBLE", BetType::Treble, dollarsToInvest, tote, meeting);
}

void BetEngine::vexter(std::string_view op, BetType bet, double dollarsToInvest, std::string_view tote,
                       std::string_view meeting) {
    const int legs = legsOf(bet);
    requireGeneratorInput(op, legs, true);
    vexterStakes(op, bet, dollarsToInvest);
    INITIALISESTRINGS(bet, tote, meeting);
    buildLegTexts(legs, true);
    stripFinalSeparators();
    writeTickets(bet, TicketType::Vexter, meeting);
}

void BetEngine::writeTickets(BetType type, TicketType ticket, std::string_view meeting) {
    const Bet b = bet(type, ticket);
    tickets_ = betTickets(b);
    for (std::size_t j = 0; j < tickets_.size(); ++j) {
        ticketText_[j] = betSlipLine(tickets_[j], type, currentTote_, meeting, split_.stakes[j]);
    }
}

void BetEngine::ALLWAYS(BetType bet, double dollarsToInvest, std::string_view tote,
                        std::string_view meeting) {
    requireGeneratorInput("ALLWAYS", legsOf(bet), false);
    split_ = splitStake(ticketCombinations(*this, bet, TicketType::AllWays), dollarsToInvest);
    INITIALISESTRINGS(bet, tote, meeting);
    buildLegTexts(4, false);
    stripFinalSeparators();
    writeTickets(bet, TicketType::AllWays, meeting);
}

void BetEngine::INITIALISESTRINGS(BetType bet, std::string_view tote, std::string_view meeting) {
    currentTote_ = std::string(tote);
    const bool treble = bet == BetType::Treble;
    // The stakes as rounded by the split; slots without a ticket are written with 0.
    std::array<long long, LegCount> stake{};
    for (std::size_t j = 0; j < split_.stakes.size(); ++j) {
        stake[j] = split_.stakes[j];
    }
    for (std::string& suffix : ticketSuffix_) {
        suffix.clear();
    }
    if (currentTote_ == "OZBET") {
        betCode_ = treble ? "T " : "H ";
        for (int j = 0; j < LegCount; ++j) {
            ticketPrefix_[j] = std::string(meeting) + betCode_;
            ticketSuffix_[j] = num(stake[j]) + "F";
        }
    } else {
        // NSW, UNI, VIC, THE TOTE and any other name.
        betCode_ = treble ? "-TL-" : "-QL-";
        for (int j = 0; j < LegCount; ++j) {
            ticketPrefix_[j] = std::string(meeting) + betCode_ + slipStakeDigits(stake[j]) + ".0-F/";
        }
    }
    betTotal_ = static_cast<double>(split_.total);
}

} // namespace norq
