/*
 * Holds one bet under construction and derives everything else from it on demand. bet() builds a
 * Bet from the legs, terms, tote and meeting. plan() works out that bet's tickets and keeps them
 * until the bet changes, and refusal(), summary(), forecastCosts() and calc() all read through
 * these two. The flow is marks and terms, then forecastCosts(), then a stake from
 * takeForecastRow() or takeStake(), then calc(), which records the bet, adds it to the tally and
 * drops the stake. Under ChangeRule::Every a change of selections sets changed_ and drops the
 * stake, which blocks stakes and splits until the next forecast.
 */
#include "betsession.h"

#include "base/conventions.h"
#include "base/failure.h"
#include "betrecorder.h"
#include "chance.h"
#include "structure.h"
#include "totes.h"

#include <algorithm>

namespace norq {

namespace {

// The size fieldSizeSuggestion() offers when the leg has no marked runner.
constexpr int DefaultFieldSize = 12;

// Selects the first item after sorting; on an empty list current is 0 but text() still gives an
// empty string, because it checks the range.
Choice sortedChoice(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return Choice{std::move(items), 0};
}

// "a>=2,c<=1": the two counts as terms. A count that holds for every combination (at least 0, at
// most every leg) is left out; with both left out, the bet takes every combination.
std::string countTerms(int atLeastA, int atMostC, int legs) {
    std::string terms;
    if (atLeastA > 0) {
        terms = "a>=" + std::to_string(atLeastA);
    }
    if (atMostC < legs) {
        terms += (terms.empty() ? "" : ",") + std::string("c<=") + std::to_string(atMostC);
    }
    // For example, 1 and 4 on a four-leg bet give "a>=1", 2 and 1 give "a>=2,c<=1", and 0 and 4
    // give "a>=0", a term that every combination meets.
    return terms.empty() ? "a>=0" : terms;
}

// The -1 for a missing text is passed on to chooseTote() or chooseMeeting(), and both ignore an
// index out of range.
int indexOf(const Choice& choice, std::string_view text) {
    const auto at = std::find(choice.items.begin(), choice.items.end(), text);
    return at == choice.items.end() ? -1 : static_cast<int>(at - choice.items.begin());
}

} // namespace

// Any out-of-range current, such as -1 for no choice, gives an empty string.
std::string Choice::text() const {
    return current >= 0 && current < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(current)]
                                                                    : std::string();
}

// Cycle goes unmarked, then B, then A, then C, then unmarked again. The final return keeps the
// grade for a value outside the listed actions.
std::optional<Grade> gradeAfter(std::optional<Grade> grade, GradeAction action) {
    switch (action) {
    case GradeAction::A:
        return Grade::A;
    case GradeAction::B:
        return Grade::B;
    case GradeAction::C:
        return Grade::C;
    case GradeAction::Toggle:
        return grade ? std::nullopt : std::optional<Grade>(Grade::B);
    case GradeAction::Unmark:
        return std::nullopt;
    case GradeAction::Cycle:
        if (!grade) {
            return Grade::B;
        }
        if (*grade == Grade::B) {
            return Grade::A;
        }
        return *grade == Grade::A ? std::optional<Grade>(Grade::C) : std::nullopt;
    }
    return grade;
}

// The stake is split across the tickets first, because the bet-slip lines are written from that
// split.
PlacedBet placeBet(Bet bet, std::vector<Ticket> tickets, double dollars, double percentage) {
    Split split = splitTickets(std::move(tickets), dollars);
    std::vector<std::string> lines = betSlipLines(split, bet.type, bet.tote, bet.meeting);
    return PlacedBet{std::move(bet), std::move(split), dollars, percentage, std::move(lines)};
}

// For legs of 3, 2, 4 and 1 runners this gives 24. A leg with no runners makes it 0.
long long allWaysCount(const std::vector<Leg>& legs) {
    long long product = 1;
    for (const Leg& leg : legs) {
        product *= leg.count();
    }
    return product;
}

// tote_ is set in the initialiser list because the meeting list is looked up by the tote's text.
// Both lists are sorted and start on their first item.
BetSession::BetSession(ChangeRule rule) : rule_(rule), tote_(sortedChoice(toteList())) {
    meeting_ = sortedChoice(*meetingList(tote_.text()));
}

// --- Bet and ticket type, runners --------------------------------------------------------------

void BetSession::setBetType(BetType type) {
    // Setting the same type again returns early, so it does not count as a change and drop the
    // stake.
    if (type == type_) {
        return;
    }
    type_ = type;
    selectionsAltered();
}

void BetSession::setTicketType(TicketType ticket) {
    if (ticket != ticket_) {
        ticket_ = ticket;
        selectionsAltered();
    }
}

// Accepts legs 1 to 4 whatever the bet type. Callers check the bet's own leg count separately.
Leg& BetSession::legAt(int leg) {
    if (leg < 1 || leg > QuaddieLegs) {
        throw BoundFailure("leg " + std::to_string(leg) + " is not 1 to 4");
    }
    return legs_[static_cast<std::size_t>(leg - 1)];
}

const Leg& BetSession::leg(int leg) const {
    return const_cast<BetSession*>(this)->legAt(leg);
}

// checkRunner() and legAt() run before the locked-leg check, so a bad runner or a leg above 4
// throws rather than returning false. Only a new grade is checked against markRefusal(), so a
// scratched runner can still be unmarked.
bool BetSession::grade(int leg, int runner, GradeAction action) {
    checkRunner(runner);
    Leg& marked = legAt(leg);
    if (leg > legCount()) {
        return false; // the fourth leg of a Treble is locked
    }
    const std::optional<Grade> before = marked.grade(runner);
    const std::optional<Grade> after = gradeAfter(before, action);
    if (after == before || (after && markRefusal(leg, runner))) {
        return false;
    }
    if (after) {
        marked.mark(runner, *after);
    } else {
        marked.unmark(runner);
    }
    selectionsAltered();
    return true;
}

void BetSession::setRaces(std::vector<Race> races) {
    // Races after the fourth are dropped.
    races.resize(std::min<std::size_t>(races.size(), QuaddieLegs));
    races_ = std::move(races);
}

std::optional<std::string> BetSession::markRefusal(int leg, int runner) const {
    checkRunner(runner);
    // A leg with no race on the card refuses nothing.
    if (leg < 1 || static_cast<std::size_t>(leg) > races_.size()) {
        return std::nullopt;
    }
    const Race& race = races_[static_cast<std::size_t>(leg - 1)];
    const Runner* found = race.runner(runner);
    if (found == nullptr) {
        return notInFieldText(race.number, runner);
    }
    return found->scratched ? std::optional(scratchedText(runner, leg, race.number)) : std::nullopt;
}

std::optional<double> BetSession::chance() const {
    // The refusal is checked before plan(), so terms that do not parse, or a structure that covers
    // nothing, give nullopt here rather than an exception.
    if (races_.size() < static_cast<std::size_t>(legCount()) || refusal()) {
        return std::nullopt;
    }
    return chances(plan().tickets).bet;
}

// Without races this returns a default BetChance and works out no ticket chances.
BetChance BetSession::chances(const std::vector<Ticket>& tickets) const {
    if (races_.empty()) {
        return {};
    }
    return betChance(tickets, legChances(races_));
}

// Whatever grade() returns is not passed on, so a nullopt here does not mean the runner's grade
// changed.
std::optional<Refusal> BetSession::markTopRater(int leg, int runner) {
    checkRunner(runner);
    if (const std::optional<int> top = legAt(leg).topRater(); top && *top != runner) {
        return topRaterTwice(*top, leg);
    }
    grade(leg, runner, GradeAction::A);
    return std::nullopt;
}

void BetSession::clearLeg(int leg) {
    // Counts as a change even when the leg held no marks.
    legAt(leg).clear();
    selectionsAltered();
}

// Checks are made after legAt(), so a leg above 4 throws, while a locked leg or a bad `last` does
// nothing. With `last` 8, unmarked runners 1 to 8 that may be marked become B, graded ones keep
// their grade, and 9 to 24 are unmarked.
void BetSession::markField(int leg, int last) {
    Leg& marked = legAt(leg);
    if (leg > legCount() || last < 1 || last > MaxRunners) {
        return;
    }
    // The copy lets only an actual change of marks reset the forecast.
    const Leg before = marked;
    for (int runner = 1; runner <= MaxRunners; ++runner) {
        if (runner > last) {
            marked.unmark(runner);
        } else if (!marked.marked(runner) && !markRefusal(leg, runner)) {
            marked.mark(runner, Grade::B);
        }
    }
    if (!(marked == before)) {
        selectionsAltered();
    }
}

int BetSession::fieldSizeSuggestion(int leg) const {
    const std::vector<int> runners = runnerList(this->leg(leg).runners());
    // Takes the last runner that runnerList() gives as the highest marked runner.
    return runners.empty() ? DefaultFieldSize : runners.back();
}

void BetSession::selectionsAltered() {
    // Under ChangeRule::Form nothing happens here; the form sets changed_ itself through
    // setSelectionsChanged().
    if (rule_ == ChangeRule::Every) {
        changed_ = true;
        dollars_ = 0.0;
        percentage_ = 0.0;
    }
}

// --- A graded structure's terms ----------------------------------------------------------------

void BetSession::setAtLeastA(int legs) {
    // Clamped to the leg count at the time of setting, so 5 on a Quaddie stores 4.
    atLeastA_ = std::clamp(legs, 0, legCount());
    selectionsAltered();
}

void BetSession::setAtMostC(int legs) {
    atMostC_ = std::clamp(legs, 0, legCount());
    selectionsAltered();
}

void BetSession::setFreeTerms(std::string terms) {
    freeTerms_ = std::move(terms);
    selectionsAltered();
}

bool BetSession::freeTermsTaken() const {
    // Whitespace-only text counts as blank, and then the counts apply.
    return !conventions::trim(freeTerms_).empty();
}

std::string BetSession::structureTerms() const {
    return freeTermsTaken() ? std::string(conventions::trim(freeTerms_))
                            : countTerms(atLeastA(), atMostC(), legCount());
}

// --- The bet as it stands ----------------------------------------------------------------------

Bet BetSession::bet() const {
    Bet bet = emptyBet(type_, ticket_);
    // Copies only the bet type's legs, so a Treble leaves the fourth leg behind.
    std::copy_n(legs_.begin(), legCount(), bet.legs.begin());
    if (ticket_ == TicketType::Structure) {
        bet.structure = structureTerms();
        try {
            bet.structure = structureText(parseStructure(bet.structure, legCount()));
        } catch (const StructureError&) {
            // Kept as typed: the refusal quotes it.
        }
    }
    bet.tote = tote_.text();
    bet.meeting = meeting_.text();
    return bet;
}

const TicketPlan& BetSession::plan() const {
    // The key leaves out tote and meeting, so choosing them never works out the tickets again. If
    // parsing or covering throws, neither plannedFor_ nor plan_ is updated, so the next call tries
    // again.
    Bet key = bet();
    key.tote.clear();
    key.meeting.clear();
    if (plannedFor_ != key) {
        if (key.ticket == TicketType::Structure) {
            StructureCover cover = coverStructure(key.legs, parseStructure(key.structure, key.legCount()));
            plan_ = TicketPlan{std::move(cover.tickets), cover.proven};
        } else {
            plan_ = TicketPlan{betTickets(key), true};
        }
        plannedFor_ = std::move(key);
    }
    return plan_;
}

std::optional<Refusal> BetSession::refusal() const {
    // The checks run in order: top raters, then runners, then, for a structure only, whether the
    // plan yields any tickets.
    const Bet b = bet();
    if (auto refusal = checkTopRaters(b)) {
        return refusal;
    }
    if (auto refusal = checkRunners(b)) {
        return refusal;
    }
    if (b.ticket != TicketType::Structure) {
        return std::nullopt;
    }
    try {
        // A StructureError from plan() is caught below, so checkStructure() supplies the words.
        if (!plan().tickets.empty()) {
            return std::nullopt;
        }
    } catch (const StructureError&) {
    }
    return checkStructure(b); // the refusal's words for terms that do not parse or cover nothing
}

BetSummary BetSession::summary() const {
    const Bet b = bet();
    BetSummary s;
    if (b.ticket == TicketType::Structure) {
        try {
            s.terms = structureText(parseStructure(b.structure, legCount()));
        } catch (const StructureError&) {
        }
    }
    s.why = refusal();
    s.marked = allWaysCount(b.legs);
    // The tickets are still shown when the structure covers nothing, so the panel can show 0 of
    // the marked combinations as covered.
    if (!s.why || s.why->kind == RefusalKind::StructureCoversNothing) {
        const TicketPlan& p = plan();
        s.tickets = p.tickets;
        s.covered = combinations(p.tickets);
        s.proven = p.proven;
    }
    return s;
}

// --- Tote and meeting --------------------------------------------------------------------------

void BetSession::chooseTote(int index) {
    // An index out of range is ignored. A new tote replaces the meeting list with that tote's
    // meetings, sorted, with the first one chosen, and does not count as a change of selections.
    if (index < 0 || index >= static_cast<int>(tote_.items.size())) {
        return;
    }
    tote_.current = index;
    meeting_ = sortedChoice(*meetingList(tote_.text()));
    // The tote decides the bet-slip format: a stake taken stays, as the forecast does not change.
}

void BetSession::chooseMeeting(int index) {
    if (index >= 0 && index < static_cast<int>(meeting_.items.size())) {
        meeting_.current = index;
    }
}

bool BetSession::chooseTote(std::string_view name) {
    // Returns whether the name was found, even though a missing name changes nothing.
    const int index = indexOf(tote_, name);
    chooseTote(index);
    return index >= 0;
}

bool BetSession::chooseMeeting(std::string_view code) {
    const int index = indexOf(meeting_, code);
    chooseMeeting(index);
    return index >= 0;
}

// --- Forecast and stake ------------------------------------------------------------------------

std::optional<Refusal> BetSession::forecastCosts() {
    // Refuses before anything is overwritten, so a refused bet leaves the previous forecast in
    // place.
    if (auto refusal = this->refusal()) {
        return refusal;
    }
    const std::vector<Ticket>& tickets = plan().tickets;
    base_ = combinations(tickets);
    forecastTickets_.clear();
    for (const Ticket& ticket : tickets) {
        // Each ticket's combinations are kept so previewForecastRow() splits over the tickets as
        // they were when forecast.
        forecastTickets_.push_back(static_cast<long>(ticket.combinations()));
    }
    forecast_ = forecast(base_);
    forecastAllWays_ = allWaysCount(bet().legs);
    forecastTicket_ = ticket_;
    // Clears the change flag and the stake, so a stake has to be taken again on the new rows.
    changed_ = false;
    dollars_ = 0.0;
    percentage_ = 0.0;
    return std::nullopt;
}

int BetSession::forecastRowFor(long long dollars) const {
    const auto row = std::find_if(forecast_.begin(), forecast_.end(), [dollars](const ForecastRow& r) {
        // Returns the `row` field of the first row in order whose cost reaches the dollars, not
        // its position in the list.
        return r.cost >= static_cast<double>(dollars);
    });
    return row == forecast_.end() ? 0 : row->row;
}

void BetSession::setForecastAside() {
    // Leaves base_ and changed_ as they are. With no rows, takeStake() fails until forecastCosts()
    // runs again.
    forecast_.clear();
    forecastTickets_.clear();
    dollars_ = 0.0;
    percentage_ = 0.0;
}

const ForecastRow* BetSession::forecastRow(int row) const {
    // Under ChangeRule::Form a change does not hide the rows. `row` is 1-based.
    if ((changed_ && rule_ == ChangeRule::Every) || row < 1 || row > static_cast<int>(forecast_.size())) {
        return nullptr;
    }
    return &forecast_[static_cast<std::size_t>(row - 1)];
}

bool BetSession::takeForecastRow(int row) {
    const ForecastRow* taken = forecastRow(row);
    if (taken == nullptr) {
        return false;
    }
    dollars_ = taken->cost;
    percentage_ = taken->percentage;
    return true;
}

bool BetSession::takeStake(double dollars) {
    // This refuses on changed_ under either rule, unlike forecastRow(). The negated comparison
    // also rejects NaN.
    if (changed_ || forecast_.empty() || base_ < 1 || !(dollars >= 0.0) || dollars > MaxStake) {
        return false;
    }
    dollars_ = dollars;
    percentage_ = stakePercentage(dollars, base_);
    return true;
}

std::optional<Split> BetSession::stakeSplit() const {
    // Both plan() calls return the same cached tickets.
    if (changed_ || dollars_ < 1.0 || plan().tickets.empty()) {
        return std::nullopt;
    }
    return splitTickets(plan().tickets, dollars_);
}

std::optional<TicketSplit> BetSession::previewForecastRow(int row) const {
    const ForecastRow* shown = forecastRow(row);
    // The negated comparison rejects NaN as well as costs below $1.
    if (changed_ || shown == nullptr || !(shown->cost >= 1.0) || forecastTickets_.empty()) {
        return std::nullopt;
    }
    return splitStake(forecastTickets_, shown->cost);
}

// --- CALC --------------------------------------------------------------------------------------

std::optional<Refusal> BetSession::calcRefusal() const {
    // Passes the change flag, the tote and meeting texts, the stake and the percentage to
    // checkCalc().
    return checkCalc({changed_, tote_.text(), meeting_.text(), dollars_, percentage_});
}

std::variant<Refusal, PlacedBet> BetSession::calc(BetRecorder* recorder) {
    if (auto refusal = calcRefusal()) {
        return *refusal;
    }
    // The forecast checked the bet; nothing has changed since.
    PlacedBet placed = placeBet(bet(), plan().tickets, dollars_, percentage_);
    // The bet is recorded before it joins the tally. Without a recorder its book id is 0, which
    // removeBet() later treats as having nothing to void.
    tally_.add(placed, recorder != nullptr ? recorder->recordBet(placed, chance()) : 0);
    // Clears the stake, so each stake places one bet.
    dollars_ = 0.0;
    percentage_ = 0.0;
    return placed;
}

std::optional<TallyEntry> BetSession::removeBet(std::size_t number, BetRecorder* recorder) {
    std::optional<TallyEntry> taken = tally_.remove(number);
    // Only bets with a book id are voided, and only when a recorder is given.
    if (taken && taken->bookId != 0 && recorder != nullptr) {
        recorder->voidBet(taken->bookId);
    }
    return taken;
}

GradeAction gradeAction(Grade grade) {
    switch (grade) {
    case Grade::A:
        return GradeAction::A;
    case Grade::C:
        return GradeAction::C;
    case Grade::B:
        break;
    }
    // Grade B and any value outside the listed grades both map to GradeAction::B.
    return GradeAction::B;
}

void enterBet(BetSession& session, const Bet& bet) {
    // The bet type comes first, so legCount() is right before the legs are graded.
    session.setBetType(bet.type);
    session.setTicketType(bet.ticket);
    // Free terms are cleared for a bet that is not a structure.
    session.setFreeTerms(bet.ticket == TicketType::Structure ? bet.structure : std::string());
    if (!bet.tote.empty()) {
        // The tote is chosen before the meeting because choosing a tote replaces the meeting list.
        session.chooseTote(bet.tote);
    }
    if (!bet.meeting.empty()) {
        session.chooseMeeting(bet.meeting);
    }
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        session.clearLeg(leg);
    }
    for (int leg = 1; leg <= bet.legCount(); ++leg) {
        for (const int runner : runnerList(bet.leg(leg).runners())) {
            // Each listed runner is taken to have a grade, which is dereferenced as is. A runner
            // that markRefusal() refuses stays unmarked, with no error.
            session.grade(leg, runner, gradeAction(*bet.leg(leg).grade(runner)));
        }
    }
    // Set under either rule, so even under ChangeRule::Form the old forecast does not stand for
    // the entered bet.
    session.setSelectionsChanged(true);
}

bool holdsMarks(const BetSession& session) {
    // Loops over all four legs, so the leg a Treble sets aside counts too.
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        if (!session.leg(leg).empty()) {
            return true;
        }
    }
    return false;
}

} // namespace norq
