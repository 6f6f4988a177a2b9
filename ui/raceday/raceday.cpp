/*
 * Holds the opened race card for the UI and reports changes through signals. open() replaces card,
 * file and first race and emits cardChanged(). reload() rereads the same file; while it emits
 * scratched(), windows report through unmarked() and affectedBets(), and reload() collects those
 * reports and hands them back.
 */
#include "raceday.h"

#include <QFile>

#include <utility>

namespace norq::ui {

std::variant<std::vector<Race>, std::string> RaceDay::legRaces(int legs) const {
    if (!card_) {
        return std::string("no race card is open");
    }
    return norq::legRaces(*card_, firstRace_, legs);
}

QString RaceDay::summary() const {
    return card_ ? QString::fromStdString(cardSummary(*card_, firstRace_)) : QString();
}

std::variant<RaceCard, std::string> RaceDay::read(const QString& path) {
    try {
        // encodeName turns the path into the local file-name encoding; only CardError becomes a
        // refusal, and other exceptions propagate.
        return readRaceCard(QFile::encodeName(path).toStdString());
    } catch (const CardError& error) {
        return std::string(error.what());
    }
}

void RaceDay::open(RaceCard card, const QString& file, int firstRace) {
    card_ = std::move(card);
    file_ = file;
    firstRace_ = firstRace;
    emit cardChanged();
}

RaceDay::Reloaded RaceDay::reload() {
    Reloaded outcome;
    if (!card_) {
        outcome.refusal = "no race card is open";
        return outcome;
    }
    auto read = RaceDay::read(file_);
    if (auto* refusal = std::get_if<std::string>(&read)) {
        outcome.refusal = std::move(*refusal);
        return outcome;
    }
    RaceCard& card = std::get<RaceCard>(read);
    // Checked before anything is replaced, so a refused reload leaves the open card as it was.
    if (card.race(firstRace_) == nullptr) {
        // The windows' first leg would have no race.
        outcome.refusal = card.file + ": " + std::get<std::string>(norq::legRaces(card, firstRace_, 1));
        return outcome;
    }
    // The old card is compared with the new one before the new one replaces it.
    outcome.scratched = newScratchings(*card_, card);
    card_ = std::move(card);
    emit cardChanged();
    // Cleared after cardChanged() and before scratched(), so only reports made while handling
    // scratched() are returned.
    unmarked_.clear();
    affected_.clear();
    if (!outcome.scratched.empty()) {
        emit scratched(outcome.scratched);
    }
    // std::exchange hands the collected reports back and leaves both lists empty for the next
    // reload.
    outcome.unmarked = std::exchange(unmarked_, {});
    outcome.affected = std::exchange(affected_, {});
    return outcome;
}

std::vector<ScratchedMark> RaceDay::scratchedMarks(const std::vector<Leg>& legs) const {
    const auto races = legRaces(static_cast<int>(legs.size()));
    const auto* found = std::get_if<std::vector<Race>>(&races);
    // When a leg's race is not on the card, no marks are returned.
    return found != nullptr ? norq::scratchedMarks(*found, legs) : std::vector<ScratchedMark>{};
}

void RaceDay::unmarked(const std::vector<ScratchedMark>& marks) {
    unmarked_.insert(unmarked_.end(), marks.begin(), marks.end());
}

void RaceDay::affectedBets(const std::vector<AffectedBet>& bets) {
    affected_.insert(affected_.end(), bets.begin(), bets.end());
}

} // namespace norq::ui
