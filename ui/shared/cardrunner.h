#pragma once

#include "engine/betsession.h"
#include "ui/shared/statusnote.h"

#include <QString>

#include <optional>
#include <vector>

namespace norq::ui {

class RaceDay;

// What the race card says of a runner in both windows' selection grids.
enum class CardStanding {
    Uncarded,   // no card, or no race for the leg: the cell is as it always was
    Runs,       // in the field and not scratched
    Scratched,  // shown in its own colours, takes no mark
    NotInField, // shown empty, takes no mark
};

CardStanding cardStanding(const BetSession& session, int leg, int runner);

// The races of the legs from the race day's first race, as many as the card has in a row (at most
// four); none without a card or a race day.
std::vector<Race> cardRaces(const RaceDay* day);

// A runner cell's tool-tip and accessible name: "Leg 2 runner 7, Top Rater" without a card, with
// one "Leg 2 runner 7, Silent Knight, $4.20, Top Rater", "Leg 2 runner 7, Bold Venture, $11.00,
// scratched" or "Leg 2 runner 19, not in the field". `state` is the window's word for the
// runner's grade.
QString runnerDescription(const BetSession& session, int leg, int runner, const QString& state);

// A chance as the windows show it: "11.3%", or "unknown".
QString chanceText(std::optional<double> chance);

// What the status bar says after a change of marks with a card open: "Chance to collect 11.3%",
// or "Chance to collect unknown" while the bet cannot be forecast or a race lacks prices; empty
// without a card.
QString chanceNote(const BetSession& session);

// A forecast row's tool-tip, "Tickets: $15, $15, $5, $5 = $40", with a card open followed by the
// bet's chance on a line of its own.
QString forecastTip(const BetSession& session, const TicketSplit& split);

// A window's chance note, given again only once the bet changed: a move of the cursor leaves the
// note of a CALC standing.
class ChanceNote {
public:
    void follow(ChildWindowHost* host, StatusNote& note, const BetSession& session) {
        if (!session.races().empty() && shown_ != session.bet()) {
            shown_ = session.bet();
            note.show(host, chanceNote(session), true);
        }
    }
    // A new card: the next change shows the chance afresh.
    void forget() { shown_.reset(); }

private:
    std::optional<Bet> shown_; // the bet whose chance the note gave last
};

} // namespace norq::ui
