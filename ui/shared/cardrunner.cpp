/*
 * Answers what the race card says about a runner, for the selection grids and the status bar,
 * using the session's races indexed by leg. legRace maps legs 1 to N onto races 0 to N-1, and
 * cardStanding classifies a runner from that race. runnerDescription and the chance texts build
 * the words the windows show, and cardRaces copies consecutive races from a race day's card.
 */
#include "cardrunner.h"

#include "base/conventions.h"
#include "ui/raceday/raceday.h"

namespace norq::ui {
namespace {

// Legs are 1-based, and any leg outside 1 to races.size() gives null. For example, with 3 races,
// leg 4 gives null and so Uncarded.
const Race* legRace(const BetSession& session, int leg) {
    const std::vector<Race>& races = session.races();
    return leg >= 1 && static_cast<std::size_t>(leg) <= races.size()
               ? &races[static_cast<std::size_t>(leg - 1)]
               : nullptr;
}

} // namespace

CardStanding cardStanding(const BetSession& session, int leg, int runner) {
    const Race* race = legRace(session, leg);
    if (race == nullptr) {
        return CardStanding::Uncarded;
    }
    // A runner number the race does not list gives null, which is reported as NotInField.
    const Runner* found = race->runner(runner);
    if (found == nullptr) {
        return CardStanding::NotInField;
    }
    return found->scratched ? CardStanding::Scratched : CardStanding::Runs;
}

std::vector<Race> cardRaces(const RaceDay* day) {
    std::vector<Race> races;
    const RaceCard* card = day != nullptr ? day->card() : nullptr;
    // Stops at QuaddieLegs or at the first race the card lacks, so the races stay consecutive. For
    // example, first race 5 with no race 7 on the card gives two races.
    for (int leg = 0; card != nullptr && leg < QuaddieLegs; ++leg) {
        const Race* race = card->race(day->firstRace() + leg);
        if (race == nullptr) {
            break;
        }
        races.push_back(*race);
    }
    return races;
}

QString runnerDescription(const BetSession& session, int leg, int runner, const QString& state) {
    QString text = QStringLiteral("Leg %1 runner %2").arg(leg).arg(runner);
    const CardStanding standing = cardStanding(session, leg, runner);
    if (standing == CardStanding::NotInField) {
        return text + QStringLiteral(", not in the field");
    }
    if (standing != CardStanding::Uncarded) {
        // Only Runs or Scratched reach here, and both mean legRace and runner returned non-null
        // for this leg and runner.
        const Runner& found = *legRace(session, leg)->runner(runner);
        text += QStringLiteral(", ") + QString::fromStdString(found.name);
        if (found.price) {
            text += QStringLiteral(", $") +
                    QString::fromStdString(conventions::formatNumber(*found.price, 2, false));
        }
        if (standing == CardStanding::Scratched) {
            // A scratched runner still marked (the card came after the mark) says so too.
            const bool marked = session.leg(leg).marked(runner);
            // A scratched runner that is not marked gets no state word, so the text ends at
            // "scratched".
            return text + QStringLiteral(", scratched") + (marked ? QStringLiteral(", ") + state : QString());
        }
    }
    return text + QStringLiteral(", ") + state;
}

QString chanceText(std::optional<double> chance) {
    // The chance is a fraction scaled to a percentage with one decimal: 0.113 gives "11.3%".
    return chance ? QString::fromStdString(conventions::formatNumber(*chance * 100.0, 1, false)) + u'%'
                  : QStringLiteral("unknown");
}

QString chanceNote(const BetSession& session) {
    // Without races there is no card, so the note is empty and callers can show nothing.
    if (session.races().empty()) {
        return {};
    }
    return QStringLiteral("Chance to collect ") + chanceText(session.chance());
}

QString forecastTip(const BetSession& session, const TicketSplit& split) {
    const QString chance = chanceNote(session);
    // The chance goes on its own line only when chanceNote is not empty.
    return QString::fromStdString(ticketPreview(split)) + (chance.isEmpty() ? QString() : u'\n' + chance);
}

} // namespace norq::ui
