/*
 * Asks which race of the card holds the bet's first leg. The answer comes from a test hook's
 * advance answer or from a modal question with a combo box, and what was offered and answered is
 * recorded either way. askInDialog() lists every race in card order and keeps each race number as
 * item data.
 */
#include "firstracequestion.h"

#include "ui/foundation/numberdialog.h"

#include <QComboBox>
#include <QDialog>

namespace norq::ui {
namespace {

constexpr char Caption[] = "Open Race Card";
constexpr char Label[] = "The bet's &first leg is:";

QString raceText(const Race& race) {
    QString text = QStringLiteral("Race %1").arg(race.number);
    if (!race.name.empty()) {
        text += QStringLiteral(", ") + QString::fromStdString(race.name);
    }
    return text;
}

std::optional<int> askInDialog(QWidget* owner, const RaceCard& card, int preselected) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("FirstRaceDialog"));
    auto* races = new QComboBox(&dialog);
    races->setObjectName(QStringLiteral("FirstRaceChooser"));
    for (const Race& race : card.races) {
        races->addItem(raceText(race), race.number);
        // When no race matches `preselected`, the combo stays on its first item; when several
        // match, the last one wins.
        if (race.number == preselected) {
            races->setCurrentIndex(races->count() - 1);
        }
    }
    if (!KitRunQuestion(dialog, QString::fromLatin1(Caption), QString::fromLatin1(Label), races)) {
        return std::nullopt;
    }
    // Returns the chosen race's number from its item data, not the row index.
    return races->currentData().toInt();
}

} // namespace

std::optional<int> KitAskFirstRace(QWidget* owner, const RaceCard& card, int preselected) {
    std::optional<int> answer;
    if (const auto given = FirstRaceHook::takeNextAnswer()) {
        // An advance answer that is empty, or that names a race not on the card, becomes nothing,
        // as a cancel does.
        answer = *given && card.race(**given) != nullptr ? *given : std::nullopt;
    } else {
        answer = askInDialog(owner, card, preselected);
    }
    QList<int> races;
    for (const Race& race : card.races) {
        races.append(race.number);
    }
    // The preselected value is recorded as given, even when it is not on the card.
    FirstRaceHook::recordShown({QString::fromLatin1(Caption), races, preselected, answer});
    return answer;
}

} // namespace norq::ui
