#pragma once

#include "engine/ticket.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

namespace norq::testing {

// A leg of the runners given, the first the Top Rater.
inline Leg topRaterLeg(std::initializer_list<int> runners) {
    Leg l;
    for (const int r : runners) {
        l.mark(r, r == *runners.begin() ? Grade::A : Grade::B);
    }
    return l;
}

// A Vexter Quaddie as CALC places it: Top Raters 3, 7, 4 and 1, $45 (tickets of $14, $14, $14, $5).
inline PlacedBet placedQuaddie() {
    PlacedBet placed;
    placed.bet.meeting = "MR";
    placed.bet.tote = "NSW";
    placed.bet.legs = {topRaterLeg({3, 1, 5, 6}), topRaterLeg({7, 2, 9}), topRaterLeg({4, 6}),
                       topRaterLeg({1, 8, 11})};
    placed.split = splitTickets(betTickets(placed.bet), 45);
    placed.stake = 45;
    placed.lines = betSlipLines(placed.split, placed.bet.type, placed.bet.tote, placed.bet.meeting);
    return placed;
}

// The widgets a punter can reach with the keyboard that have no name for a screen reader.
inline QStringList unnamedControls(const QWidget& dialog) {
    QStringList missing;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const bool reached = w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&dialog);
        if (reached && qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) == nullptr &&
            w->accessibleName().isEmpty()) {
            missing << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        }
    }
    return missing;
}

} // namespace norq::testing
