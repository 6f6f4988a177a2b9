#pragma once

#include "engine/racecard.h"
#include "ui/foundation/dialoghook.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace norq::ui {

// Which race the bets' first leg is: a modal question listing the card's races (number and name),
// the given race chosen at first, and OK and Cancel. Enter answers OK, Escape Cancel. Returns the
// race, or nothing when the question was cancelled.
std::optional<int> KitAskFirstRace(QWidget* owner, const RaceCard& card, int preselected);

struct FirstRaceShown {
    QString caption;
    QList<int> races; // as offered, in order
    int preselected = 0;
    std::optional<int> answer;
};

// Test hooks (see DialogHook): an advance answer of nothing, or of a race not on the card, answers
// Cancel. Without one, a test may choose in the real dialog's list.
class FirstRaceHook : public DialogHook<std::optional<int>, FirstRaceShown> {};

} // namespace norq::ui
