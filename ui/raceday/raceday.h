#pragma once

#include "engine/raceday.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norq::ui {

// The race day the bet builders work on: the race card the punter opened, its file and the race of
// the bets' first leg. The shell owns one; every bet builder and Graded Quaddie window, open or
// new, reads it through ChildWindowHost::raceDay(). Without a card it holds nothing and the
// windows work as they do without one.
class RaceDay : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool hasCard() const { return card_.has_value(); }
    // The open card; nullptr without one.
    const RaceCard* card() const { return card_ ? &*card_ : nullptr; }
    // The file as it was chosen; empty without a card.
    QString file() const { return file_; }
    // The race of the first leg; 0 without a card.
    int firstRace() const { return firstRace_; }
    // The races of a bet of `legs` legs, one per leg from the first race, or the refusal when one
    // is not on the card (see legRaces); the refusal "no race card is open" without a card.
    std::variant<std::vector<Race>, std::string> legRaces(int legs) const;
    // What the status bar shows: "Card MR 2026-12-12, legs from race 5"; empty without a card.
    QString summary() const;

    // Reads a card; the refusal names the file, the place in it and the rule.
    static std::variant<RaceCard, std::string> read(const QString& path);

    // Takes the card read from the file, with its bets' first leg in race `firstRace`.
    void open(RaceCard card, const QString& file, int firstRace);

    // What reading the card again did: the refusal, and nothing changed; or the runners it newly
    // scratched, the marks the windows took off for them and the bets of their tallies that hold
    // them.
    struct Reloaded {
        std::string refusal;
        std::vector<Scratching> scratched;
        std::vector<ScratchedMark> unmarked;
        std::vector<AffectedBet> affected;
    };
    // Reads the same file again. A card that no longer reads, or no longer has the first race,
    // changes nothing. Otherwise the new card is taken, cardChanged() and then scratched() are
    // emitted, and whatever the windows report with unmarked() and affectedBets() while they handle
    // scratched() is returned.
    Reloaded reload();

    // For a window handling scratched(): the marks of its legs that the card scratches (none when
    // a leg's race is not on the card), and, once it has taken them off, its report of them.
    std::vector<ScratchedMark> scratchedMarks(const std::vector<Leg>& legs) const;
    void unmarked(const std::vector<ScratchedMark>& marks);
    // For a window handling scratched(): the bets of its tally that hold the runners, as
    // norq::affectedBets() finds them with firstRace().
    void affectedBets(const std::vector<AffectedBet>& bets);

signals:
    // A card was opened or read again.
    void cardChanged();
    // A card read again scratches these runners, which it did not before. A window takes off its
    // marks of them and reports them with unmarked(). Bets already in a tally stay as they are; a
    // window reports those that hold the runners with affectedBets().
    void scratched(const std::vector<norq::Scratching>& runners);

private:
    std::optional<RaceCard> card_;
    QString file_;
    int firstRace_ = 0;
    std::vector<ScratchedMark> unmarked_;
    std::vector<AffectedBet> affected_;
};

} // namespace norq::ui
