#include "betengine.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "bethost.h"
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

int BetEngine::legIndex(int leg) {
    if (leg < 1 || leg > QuaddieLegs) {
        throw BoundFailure("leg " + num(leg) + " is outside 1 to 4");
    }
    return leg - 1;
}

int BetEngine::slotIndex(int slot) {
    if (slot < 1 || slot > QuaddieLegs) {
        throw BoundFailure("ticket " + num(slot) + " is outside 1 to 4");
    }
    return slot - 1;
}

BetEngine::BetEngine(BetHost& host) : host_(host) {}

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
    checkRunner(runner);
    const std::optional<Grade> grade = legs_[legIndex(leg)].grade(runner);
    if (!grade) {
        return SelectionState::NotSelected;
    }
    return *grade == Grade::A ? SelectionState::TopRater : SelectionState::Selected;
}

SelectionState BetEngine::toggleSelected(int leg, int runner) {
    Leg& marks = legs_[legIndex(leg)];
    const SelectionState before = state(leg, runner);
    selectionsChanged_ = true;
    // A Top Rater becomes a plain runner: the leg loses its Top Rater.
    if (before == SelectionState::Selected) {
        marks.unmark(runner);
        return SelectionState::NotSelected;
    }
    marks.mark(runner, Grade::B);
    return SelectionState::Selected;
}

std::optional<SelectionState> BetEngine::toggleTopRater(int leg, int runner) {
    Leg& marks = legs_[legIndex(leg)];
    const SelectionState before = state(leg, runner);
    selectionsChanged_ = true;
    if (before == SelectionState::TopRater) {
        marks.unmark(runner);
        return SelectionState::NotSelected;
    }
    if (const std::optional<int> top = marks.topRater()) {
        checkFailed_ = true;
        const Refusal refusal = topRaterTwice(*top, leg);
        host_.KitMessageAlert(refusal.text, refusal.title);
        host_.focus(Control::BBROWSER1);
        return std::nullopt;
    }
    marks.mark(runner, Grade::A);
    return SelectionState::TopRater;
}

void BetEngine::clearLeg(int leg) {
    legs_[legIndex(leg)].clear();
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
        b.leg(leg) = legs_[legIndex(leg)];
    }
    return b;
}

void BetEngine::CHECKSELECTIONS(BetType bet, TicketType ticket) {
    for (int k = 0; k < QuaddieLegs; ++k) {
        runnerCount_[k] = legs_[k].count();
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

void BetEngine::countCombinations(BetType bet, TicketType ticket) {
    allWaysCombinations_ = 1;
    vexterCombinations_ = 0;
    for (int leg = 1; leg <= legsOf(bet); ++leg) {
        allWaysCombinations_ *= runnerCount_[leg - 1];
        if (ticket == TicketType::Vexter) {
            vexterCombinations_ += vexterTerm(bet, leg);
        }
    }
}

void BetEngine::requireGeneratorInput(std::string_view op, int legs, bool vexter) const {
    const std::string who(op);
    for (int leg = 1; leg <= legs; ++leg) {
        const int k = leg - 1;
        const Leg& marks = legs_[static_cast<std::size_t>(k)];
        if (runnerCount_[k] != marks.count()) {
            throw StateFailure(who + ": the runner count of leg " + num(leg) +
                               " is out of date; check the selections first");
        }
        if (marks.count() < (vexter ? 2 : 1)) {
            throw StateFailure(who + ": leg " + num(leg) + " has too few runners");
        }
        if (vexter && !marks.topRater()) {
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
            topRaterText_[leg - 1] = num(TopRater(leg));
        }
    }
    for (int leg = 1; leg <= legs; ++leg) {
        const int top = TopRater(leg);
        for (const int n : runnerList(legs_[static_cast<std::size_t>(leg - 1)].runners())) {
            if (vexter && n != top) {
                othersText_[leg - 1] += num(n) + runnerSeparator_;
            }
            legText_[leg - 1] += num(n) + runnerSeparator_;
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
    std::array<long long, QuaddieLegs> stake{};
    for (std::size_t j = 0; j < split_.stakes.size(); ++j) {
        stake[j] = split_.stakes[j];
    }
    for (std::string& suffix : ticketSuffix_) {
        suffix.clear();
    }
    if (currentTote_ == "OZBET") {
        betCode_ = treble ? "T " : "H ";
        for (int j = 0; j < QuaddieLegs; ++j) {
            ticketPrefix_[j] = std::string(meeting) + betCode_;
            ticketSuffix_[j] = num(stake[j]) + "F";
        }
    } else {
        // NSW, UNI, VIC, THE TOTE and any other name.
        betCode_ = treble ? "-TL-" : "-QL-";
        for (int j = 0; j < QuaddieLegs; ++j) {
            ticketPrefix_[j] = std::string(meeting) + betCode_ + slipStakeDigits(stake[j]) + ".0-F/";
        }
    }
}

} // namespace norq
