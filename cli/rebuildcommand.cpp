// A bet of the book rebuilt over the runners a race card has left.
#include "rebuildcommand.h"

#include "betreport.h"
#include "commandline.h"

#include "engine/betrecorder.h"
#include "engine/racecard.h"

#include <ostream>

namespace norq::cli {

namespace {

// Records into the book already open.
class OpenBookRecorder : public BetRecorder {
public:
    explicit OpenBookRecorder(book::Book& book) : book_(book) {}
    // Returns whatever id the book assigns to the recorded bet.
    std::int64_t recordBet(const PlacedBet& bet, std::optional<double> chance) override {
        return book_.record(bet, chance);
    }
    // Voiding is a no-op, so nothing recorded through this recorder is withdrawn from the book.
    void voidBet(std::int64_t /*id*/) override {}

private:
    book::Book& book_;
};

// The bet's settings and its runners that the races have not scratched, as norq-bet takes them.
Options rebuiltOptions(const book::Entry& entry, const std::vector<Race>& races) {
    Options o;
    o.bet = entry.bet.type;
    o.ticket = entry.bet.ticket;
    o.structure = entry.bet.ticket == TicketType::Structure ? entry.bet.structure : std::string();
    o.tote = entry.bet.tote;
    o.meeting = entry.bet.meeting;
    o.stake = static_cast<double>(entry.stakeTaken) / 100.0;
    for (std::size_t k = 0; k < entry.bet.legs.size(); ++k) {
        const Leg& leg = entry.bet.legs[k];
        std::vector<LegEntry> entries;
        for (int runner : runnerList(leg.runners())) {
            // Runners are skipped when scratched, read from the bitset at runner-1; a leg with no
            // matching race keeps all its runners.
            if (k < races.size() && races[k].scratched().test(static_cast<std::size_t>(runner - 1))) {
                continue;
            }
            // This dereference relies on every runner of the leg having a grade. Grade A runners
            // are the ones marked as Top Rater.
            const Grade grade = *leg.grade(runner);
            entries.push_back({runner, grade == Grade::A, grade});
        }
        o.legs.push_back(std::move(entries));
    }
    return o;
}

} // namespace

// Checks run in a fixed order: race option, card file, bet lookup, open status, leg races, card
// legs, then the bet builder. Bad input returns Malformed and rule or state problems return
// Refused.
int rebuildBet(book::Book& book, std::int64_t id, const std::string& cardFile, const std::string& raceText,
               std::ostream& out, std::ostream& err) {
    const auto race = parseRaceOption(raceText);
    if (const auto* error = std::get_if<UsageError>(&race)) {
        err << "norq-bet: " << error->reason << '\n';
        return Malformed;
    }
    RaceCard card;
    try {
        card = readRaceCard(cardFile);
    } catch (const CardError& error) {
        err << "norq-bet: " << error.what() << '\n';
        return Malformed;
    }
    const std::optional<book::Entry> entry = book.find(id);
    if (!entry) {
        // A missing bet throws rather than returning an exit code, so the caller decides how it is
        // reported.
        throw book::BookError(book::BookError::Kind::NotFound,
                              "there is no bet " + std::to_string(id) + " in the book");
    }
    if (entry->status != book::Status::Open) {
        err << "norq-bet: bet " << id << " is " << book::statusText(entry->status)
            << "; only an open bet is rebuilt\n";
        return Refused;
    }
    // The card must supply as many races from the given race on as the bet type has legs.
    auto races = legRaces(card, std::get<int>(race), legsOf(entry->bet.type));
    if (const auto* refusal = std::get_if<std::string>(&races)) {
        err << "norq-bet: " << *refusal << '\n';
        return Refused;
    }
    Options options = rebuiltOptions(*entry, std::get<std::vector<Race>>(races));
    // The card and race are set only after rebuiltOptions, and cardLegs and runBet read them.
    options.card = cardFile;
    options.race = std::get<int>(race);
    auto legs = cardLegs(options, card);
    if (const auto* refusal = std::get_if<Refusal>(&legs)) {
        err << "norq-bet: " << oneLine(refusal->alert) << '\n';
        return Refused;
    }
    const CardLegs& onCard = std::get<CardLegs>(legs);
    // The new bet is recorded into the same open book the old one was read from.
    OpenBookRecorder recorder(book);
    auto rebuilt = runBet(options, &recorder, &onCard);
    if (const auto* refusal = std::get_if<Refusal>(&rebuilt)) {
        err << "norq-bet: " << oneLine(refusal->alert) << '\n';
        return Refused;
    }
    if (const auto* error = std::get_if<UsageError>(&rebuilt)) {
        err << "norq-bet: " << error->reason << '\n';
        return Malformed;
    }
    const BetReport& report = std::get<BetReport>(rebuilt);
    const std::string rebuiltAs = "rebuilt as bet " + std::to_string(*report.bookId);
    // The old note is kept and the link is appended, so "late mail" becomes "late mail; rebuilt as
    // bet 12"; the old bet's status is not changed.
    book.setNote(id, entry->note.empty() ? rebuiltAs : entry->note + "; " + rebuiltAs);
    // Messages go to err, so out carries only the text report.
    err << "norq-bet: recorded as bet " << *report.bookId << '\n';
    for (const std::string& warning : report.warnings) {
        err << "warning: " << warning << '\n';
    }
    return finish(textReport(report), out, err, Done);
}

} // namespace norq::cli
