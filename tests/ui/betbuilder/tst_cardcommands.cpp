// The race card's commands in both bet windows, by their keys in the shell: Suggest a Bet… (Use
// marks what the dialog showed and takes its budget as the stake) and Scratchings… (Rebuild adds
// the bet over the runners that remain to the tally, or is refused as CALC refuses it).
#include "app/norqwindow.h"
#include "engine/suggestcard.h"
#include "ui/betbuilder/winquaddie.h"
#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/foundation/messagebox.h"
#include "ui/graded/wingraded.h"
#include "ui/raceday/raceday.h"
#include "ui/scratchings/scratchingsdialog.h"
#include "ui/shared/formcontrols.h"
#include "ui/suggest/suggestdialog.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <type_traits>

using namespace norq;
using norq::ui::MessageBoxHook;
using norq::ui::ScratchingsHook;
using norq::ui::SuggestHook;

namespace {

// Four races of six runners, each with a price; `scratched` names runners out, "race:runner".
RaceCard card(const QStringList& scratched = {}) {
    // Each race becomes one JSON object. The price is number plus race, so runner 1 of race 1
    // costs 2 and runner 6 of race 4 costs 10. The scratched flag is added only when `scratched`
    // holds the matching "race:runner", e.g. "2:3" for runner 3 of race 2.
    QStringList races;
    for (int race = 1; race <= 4; ++race) {
        QStringList runners;
        for (int number = 1; number <= 6; ++number) {
            runners << QStringLiteral(R"({"number": %1, "name": "Runner %2-%1", "price": %3%4})")
                           .arg(number)
                           .arg(race)
                           .arg(number + race)
                           .arg(scratched.contains(QStringLiteral("%1:%2").arg(race).arg(number))
                                    ? QStringLiteral(R"(, "scratched": true)")
                                    : QString());
        }
        races << QStringLiteral(R"({"race": %1, "runners": [%2]})").arg(race).arg(runners.join(u','));
    }
    return parseRaceCard(
        QStringLiteral(R"({"meeting": "MR", "races": [%1]})").arg(races.join(u',')).toStdString(),
        "card.json");
}

// `legs[k]` lists the (runner, grade) pairs of leg k+1 and is indexed straight into `b.legs`, so
// it must hold no more entries than the empty Quaddie has legs. `terms` becomes the structure and
// is empty by default.
Bet bet(TicketType ticket, std::vector<std::vector<std::pair<int, Grade>>> legs, std::string terms = {}) {
    Bet b = emptyBet(BetType::Quaddie, ticket);
    for (std::size_t k = 0; k < legs.size(); ++k) {
        for (const auto& [runner, grade] : legs[k]) {
            b.legs[k].mark(runner, grade);
        }
    }
    b.structure = std::move(terms);
    return b;
}

// Joins the legs line and the structure line with '|', so a whole bet compares against what the
// suggest dialog showed. A bet with no structure ends in a bare '|'.
QString lines(const Bet& bet) {
    return QString::fromStdString(suggestedLegsLine(bet) + '|' + suggestedStructureLine(bet));
}

} // namespace

class TestCardCommands : public QObject {
    Q_OBJECT

private:
    // Triggers the shell's action named by `command`, takes the first child window of type
    // `Window`, and picks meeting item 1. The Graded window chooses it by index, while the other
    // builder is handed the chooser's item. Each test gets a new shell, so each window type is
    // found at most once per test.
    template <class Window> Window* open(const char* command) {
        shell_->findChild<QAction*>(QString::fromLatin1(command))->trigger();
        auto* window = shell_->findChild<Window*>();
        window->activateWindow();
        if constexpr (std::is_same_v<Window, graded::GradedWindow>) {
            window->builder().chooseMeeting(1); // the first meeting after the heading
        } else {
            window->builder().meetingSelected(window->builder().meetingChooser().items.at(1));
        }
        return window;
    }
    // The stake box is found by its object name and trimmed, so a padded "40" still compares
    // equal.
    QString dollars(QWidget* window) const {
        return window->findChild<QLineEdit*>(QStringLiteral("SLEDOLLARS2INVEST"))->text().trimmed();
    }

private slots:
    // Registers both windows once before any test, so their commands exist as shell actions for
    // `open`.
    void initTestCase() {
        ui::betbuilder::registerBetBuilderWindow();
        graded::registerGradedWindow();
    }
    // Resets each hook's history so `shownCount` counts only this test's dialogs, then opens the
    // four-race card in a fresh, exposed shell.
    void init() {
        MessageBoxHook::resetHistory();
        SuggestHook::resetHistory();
        ScratchingsHook::resetHistory();
        shell_ = new ShellWindow;
        shell_->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell_));
        shell_->raceDay()->open(card(), QStringLiteral("card.json"), 1);
    }
    // Queues Yes for any box that deleting the shell raises, then clears the answer so the next
    // test starts with none queued.
    void cleanup() {
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        delete shell_;
        MessageBoxHook::clearNextAnswer();
    }

    // Use marks in the window what the dialog showed, the window's own rule, and the budget is the
    // stake CALC takes. The Graded Quaddie keeps the grades given and asks before replacing them.
    void suggestUseMarksTheBetAndTakesTheBudget() {
        auto* builder = open<ui::betbuilder::BetBuilderWindow>("WINQUADDIE");
        // The 60 in the answer comes back as the window's dollars to invest and, after CALC, as
        // the stake of tally bet 1.
        SuggestHook::setNextAnswer({60, std::nullopt, std::nullopt, true});
        QTest::keyClick(builder->control<QWidget>(Control::BBROWSER1), Qt::Key_G,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(SuggestHook::shownCount(), 1);
        QVERIFY(!SuggestHook::lastShown()->legs.isEmpty());
        QCOMPARE(lines(builder->builder().session().bet()), SuggestHook::lastShown()->legs + u'|');
        QCOMPARE(builder->builder().dollarsToInvest(), 60.0);
        // The window held no marks, so Use replaces nothing and asks nothing.
        QCOMPARE(MessageBoxHook::shownCount(), 0);
        builder->control<QPushButton>(Control::ONCALC)->click();
        QCOMPARE(builder->builder().tally().size(), 1u);
        QCOMPARE(builder->builder().tally().bet(1).placed.stake, 60.0);

        auto* graded = open<graded::GradedWindow>("WINGRADED");
        // Marks are entered first so the suggestion has grades to replace. `graded_` keeps a copy
        // of them for the check after Use.
        enterBet(graded->builder(), bet(TicketType::Structure, {{{1, Grade::A}, {2, Grade::B}, {3, Grade::C}},
                                                                {{1, Grade::A}, {4, Grade::B}},
                                                                {{2, Grade::A}, {5, Grade::C}},
                                                                {{1, Grade::A}, {6, Grade::B}}}));
        const std::vector<Leg> graded_ = graded->builder().bet().legs;
        SuggestHook::setNextAnswer({40, std::nullopt, std::nullopt, true});
        // Yes answers the replace-marks question checked on the next line.
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        QTest::keyClick(graded->selectionGrid(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(MessageBoxHook::lastShown()->text, QString::fromUtf8(ui::ReplaceMarksQuestion));
        const auto shown = SuggestHook::lastShown();
        QVERIFY(!shown->structure.isEmpty());
        QCOMPARE(lines(graded->builder().bet()), shown->legs + u'|' + shown->structure);
        // Each runner the Graded window holds after Use must keep the grade it had in `graded_`;
        // leg n is index n-1 there.
        for (int leg = 1; leg <= QuaddieLegs; ++leg) {
            for (int runner : runnerList(graded->builder().leg(leg).runners())) {
                QCOMPARE(graded->builder().leg(leg).grade(runner),
                         graded_[static_cast<std::size_t>(leg - 1)].grade(runner));
            }
        }
        QCOMPARE(dollars(graded), QStringLiteral("40"));
        graded->calculate();
        QCOMPARE(graded->builder().tally().size(), 1u);
        QCOMPARE(graded->builder().tally().bet(1).placed.stake, 40.0);
    }

    // Rebuild adds the same rule and stake over the runners left as a new bet, the old one kept; a
    // Vexter leg whose Top Rater is scratched is refused with CALC's alert and adds nothing.
    void scratchingsRebuildAddsTheBetOverTheRunnersLeft() {
        // The Vexter is staked at 30 and placed as bet 1. The card is then reloaded with runner 3
        // of race 2 scratched, a runner leg 2 (legs[1]) holds.
        auto* builder = open<ui::betbuilder::BetBuilderWindow>("WINQUADDIE");
        const Bet vexter = bet(TicketType::Vexter, {{{1, Grade::A}, {2, Grade::B}},
                                                    {{1, Grade::A}, {3, Grade::B}, {4, Grade::B}},
                                                    {{2, Grade::A}, {5, Grade::B}},
                                                    {{1, Grade::A}, {6, Grade::B}}});
        QVERIFY(builder->builder().enterBetWithStake(vexter, 30));
        builder->control<QPushButton>(Control::ONCALC)->click();
        shell_->raceDay()->open(card({QStringLiteral("2:3")}), QStringLiteral("card.json"), 1);

        auto* betList = builder->control<ui::CursorGrid>(Control::BBBETLIST);
        betList->setFocus();
        // Row 1 of the bet list is bet 1, the bet Ctrl+K rebuilds.
        betList->setCurrentCell(1, 1);
        ScratchingsHook::setNextAnswer(true);
        MessageBoxHook::setNextAnswer(QMessageBox::Yes); // replace the window's marks
        QTest::keyClick(betList, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(ScratchingsHook::shownCount(), 1);
        QCOMPARE(ScratchingsHook::lastShown()->scratched.size(), 1);
        const Tally& tally = builder->builder().tally();
        QCOMPARE(tally.size(), 2u);
        QCOMPARE(tally.bet(1).placed.bet.legs, vexter.legs);
        // The expected bet 2 is the Vexter with runner 3 taken off leg 2, at the same stake of 30.
        Bet left = vexter;
        left.legs[1].unmark(3);
        QCOMPARE(tally.bet(2).placed.bet.legs, left.legs);
        QCOMPARE(tally.bet(2).placed.stake, 30.0);

        // This reload scratches runner 1 of race 1, the A runner of leg 1, so the Vexter can no
        // longer be rebuilt.
        shell_->raceDay()->open(card({QStringLiteral("1:1")}), QStringLiteral("card.json"), 1);
        for (int leg = 1; leg <= QuaddieLegs; ++leg) {
            builder->builder().clearLeg(leg); // nothing to replace: the alert is the one box
        }
        // A separate BetSession gets the same remaining runners, so its forecast text is the alert
        // the window must show.
        const auto races = shell_->raceDay()->legRaces(QuaddieLegs);
        BetSession refused;
        enterBet(refused, remainingRunners(vexter, std::get<std::vector<Race>>(races)));
        ScratchingsHook::setNextAnswer(true);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        QTest::keyClick(betList, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(MessageBoxHook::lastShown()->text, QString::fromStdString(refused.forecastCosts()->text));
        // The refused rebuild leaves the tally at its two bets.
        QCOMPARE(tally.size(), 2u);

        auto* graded = open<graded::GradedWindow>("WINGRADED");
        // The structure "a>=1" is staked at 25 through the forecast and placed as bet 1. The
        // reload then scratches runner 6 of race 4, which leg 4 (legs[3]) holds.
        const Bet structure = bet(TicketType::Structure,
                                  {{{2, Grade::A}, {3, Grade::B}},
                                   {{1, Grade::A}, {3, Grade::C}},
                                   {{2, Grade::B}},
                                   {{4, Grade::B}, {6, Grade::C}}},
                                  "a>=1");
        enterBet(graded->builder(), structure);
        graded->builder().forecastCosts();
        graded->builder().takeStake(25);
        graded->calculate();
        shell_->raceDay()->open(card({QStringLiteral("4:6")}), QStringLiteral("card.json"), 1);
        ScratchingsHook::setNextAnswer(true);
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        // In the Graded window, Ctrl+K is pressed on the tally view, not on a bet list.
        QTest::keyClick(graded->tallyView(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(graded->builder().tally().size(), 2u);
        Bet gradedLeft = structure;
        gradedLeft.legs[3].unmark(6);
        // Bet 2 is the structure less runner 6 of leg 4, with bet 1's structure text and the same
        // stake of 25.
        QCOMPARE(graded->builder().tally().bet(2).placed.bet.legs, gradedLeft.legs);
        QCOMPARE(graded->builder().tally().bet(2).placed.bet.structure,
                 graded->builder().tally().bet(1).placed.bet.structure);
        QCOMPARE(graded->builder().tally().bet(2).placed.stake, 25.0);
    }

private:
    // Created in `init` and deleted in `cleanup`, so each test runs in its own shell.
    ShellWindow* shell_ = nullptr;
};

// The moc include is needed because `Q_OBJECT` is declared in this .cpp file.
QTEST_MAIN(TestCardCommands)
#include "tst_cardcommands.moc"
