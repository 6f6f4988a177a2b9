// The race card in the shell: File, Open Race Card (Ctrl+O) and Reload Race Card (Ctrl+R), the
// card in the status bar, and the race day every window reads through its host.

#include "app/app.h"
#include "app/norqwindow.h"
#include "app/shellstatusbar.h"
#include "ui/foundation/filedialog.h"
#include "ui/foundation/messagebox.h"
#include "ui/raceday/firstracequestion.h"
#include "ui/raceday/raceday.h"
#include "ui/support/modal.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using norq::ui::FileDialogHook;
using norq::ui::FirstRaceHook;
using norq::ui::MessageBoxHook;
using norq::ui::RaceDay;

namespace {

// A card of meeting MR with eight runners a race, by default races 1, 2 and 5 to 8: the first race
// a Quaddie fits from is 5. Runner 2 of race 6 is scratched; `scratched` names more runners,
// "race:runner".
QByteArray cardJson(const QStringList& scratched = {}, const QList<int>& numbers = {1, 2, 5, 6, 7, 8}) {
    QStringList races;
    for (const int race : numbers) {
        QStringList runners;
        for (int number = 1; number <= 8; ++number) {
            const bool out = (race == 6 && number == 2) ||
                             scratched.contains(QStringLiteral("%1:%2").arg(race).arg(number));
            runners << QStringLiteral(R"({"number": %1, "name": "Runner %2-%1", "price": %3%4})")
                           .arg(number)
                           .arg(race)
                           .arg(number + 1)
                           .arg(out ? QStringLiteral(R"(, "scratched": true)") : QString());
        }
        races << QStringLiteral(R"({"race": %1, "runners": [%2]})").arg(race).arg(runners.join(u','));
    }
    return QStringLiteral(R"({"meeting": "MR", "date": "2026-12-12", "races": [%1]})")
        .arg(races.join(u','))
        .toUtf8();
}

// A window as the bet builders keep the race day: its marks, one leg per race from the first, and
// the marks a card read again scratches taken off and reported, with its tally's bets that hold them.
struct MarkingWindow {
    MarkingWindow(RaceDay& day, std::vector<norq::Leg> marks, const std::string& title,
                  const std::vector<std::vector<norq::Leg>>& bets)
        : legs(std::move(marks)) {
        for (const auto& betLegs : bets) {
            norq::PlacedBet placed;
            placed.bet.legs = betLegs;
            tally.add(placed);
        }
        QObject::connect(&day, &RaceDay::scratched, &day,
                         [this, &day, title](const std::vector<norq::Scratching>& runners) {
                             const std::vector<norq::ScratchedMark> off = day.scratchedMarks(legs);
                             for (const norq::ScratchedMark& mark : off) {
                                 legs[static_cast<std::size_t>(mark.leg - 1)].unmark(mark.runner);
                             }
                             day.unmarked(off);
                             day.affectedBets(norq::affectedBets(title, tally, day.firstRace(), runners));
                         });
    }
    std::vector<norq::Leg> legs;
    norq::Tally tally;
};

norq::Leg leg(std::initializer_list<int> runners) {
    norq::Leg leg;
    for (const int runner : runners) {
        leg.mark(runner);
    }
    return leg;
}

} // namespace

class TestShellCard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        norq::app::App::applyConventions();
        QVERIFY(dir_.isValid());
    }

    void init() {
        MessageBoxHook::resetHistory();
        FirstRaceHook::resetHistory();
        shell_ = new ShellWindow;
        shell_->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell_));
        shell_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell_));
    }

    void cleanup() {
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        delete shell_;
        MessageBoxHook::clearNextAnswer();
        FileDialogHook::clearNextAnswer();
        FirstRaceHook::clearNextAnswer();
    }

    // By keys, as a punter opens a card: the file, then the first leg's race, offered from the
    // card with the first race a Quaddie fits from chosen. A card that breaks a rule, or a question
    // cancelled, leaves the card that was open.
    void openCardByKeysAndRefuseABadOne() {
        RaceDay* day = norq::ui::ChildWindowHost::of(shell_->mdiArea())->raceDay();
        QCOMPARE(day, shell_->raceDay());
        auto* pane = shell_->shellStatusBar()->findChild<QLabel*>(QStringLiteral("RaceCard"));
        QVERIFY(!pane->isVisibleTo(shell_));
        QAction* reload = shell_->menuItem(27533);
        QVERIFY(!reload->isEnabled());
        QTest::keyClick(shell_, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(shell_->statusBar()->currentMessage().startsWith(QStringLiteral("No race card is open")));

        const QString good = write(QStringLiteral("card.json"), cardJson());
        FileDialogHook::setNextAnswer(good);
        FirstRaceHook::setNextAnswer(5);
        QTest::keyClick(shell_, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(FileDialogHook::lastShown()->caption, QStringLiteral("Open Race Card"));
        QCOMPARE(FirstRaceHook::lastShown()->races, QList<int>({1, 2, 5, 6, 7, 8}));
        QCOMPARE(FirstRaceHook::lastShown()->preselected, 5);
        QVERIFY(day->hasCard());
        QCOMPARE(day->firstRace(), 5);
        QCOMPARE(static_cast<int>(day->card()->races.size()), 6);
        QCOMPARE(shell_->shellStatusBar()->card(), QStringLiteral("Card MR 2026-12-12, legs from race 5"));
        QVERIFY(pane->isVisibleTo(shell_));
        QCOMPARE(pane->accessibleName(), pane->text());
        QVERIFY(reload->isEnabled());
        const norq::RaceCard before = *day->card();

        const QString bad =
            write(QStringLiteral("bad.csv"), "race,number,name,price\n5,1,Silent Knight,\"4,2\"\n");
        FileDialogHook::setNextAnswer(bad);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        shell_->menuItem(27532)->trigger();
        QCOMPARE(MessageBoxHook::lastShown()->text,
                 bad + QStringLiteral(" line 2: price \"4,2\" is not a number"));
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("Open Race Card"));
        QCOMPARE(FirstRaceHook::shownCount(), 1);

        // A card without three races in a row: its first race is offered; the real question is
        // cancelled with Escape.
        FileDialogHook::setNextAnswer(write(QStringLiteral("short.json"), cardJson({}, {3, 5, 6, 9})));
        QString offered;
        norq::testing::whenModalAppears([&offered](QWidget* modal) {
            offered = modal->findChild<QComboBox*>(QStringLiteral("FirstRaceChooser"))->currentText();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        shell_->menuItem(27532)->trigger();
        QCOMPARE(offered, QStringLiteral("Race 3"));
        QCOMPARE(FirstRaceHook::lastShown()->preselected, 3);
        QCOMPARE(*day->card(), before);
        QCOMPARE(day->firstRace(), 5);
        QCOMPARE(shell_->shellStatusBar()->card(), QStringLiteral("Card MR 2026-12-12, legs from race 5"));
    }

    // Ctrl+R reads the same file again: the runners it newly scratches come off every window's
    // marks, listed once in one box; a card that no longer reads, or no longer has the first race,
    // changes nothing.
    void reloadTakesOffNewScratchingsOnce() {
        const QString path = write(QStringLiteral("reload.json"), cardJson({}));
        FileDialogHook::setNextAnswer(path);
        FirstRaceHook::setNextAnswer(5);
        shell_->menuItem(27532)->trigger();
        RaceDay* day = shell_->raceDay();
        QCOMPARE(day->firstRace(), 5);
        MarkingWindow quaddie(*day, {leg({1}), leg({3, 7}), leg({3, 4}), leg({1})}, "Quaddie",
                              {{leg({1}), leg({3, 7}), leg({3}), leg({1})},
                               {leg({1}), leg({1}), leg({4}), leg({1})},
                               {leg({2}), leg({7}), leg({3}), leg({1, 3})}});
        MarkingWindow treble(*day, {leg({2}), leg({7}), leg({1})}, "Treble",
                             {{leg({2}), leg({6, 7}), leg({1})}});

        write(QStringLiteral("reload.json"), cardJson({QStringLiteral("6:7"), QStringLiteral("7:3")}));
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        QTest::keyClick(shell_, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->text,
                 QStringLiteral("Now scratched and unmarked:\n"
                                "Leg 2 runner 7, Runner 6-7\n"
                                "Leg 3 runner 3, Runner 7-3\n\n"
                                "Bets that hold a runner now scratched:\n"
                                "Quaddie bet 1: leg 2 runner 7, Runner 6-7\n"
                                "Quaddie bet 1: leg 3 runner 3, Runner 7-3\n"
                                "Quaddie bet 3: leg 2 runner 7, Runner 6-7\n"
                                "Quaddie bet 3: leg 3 runner 3, Runner 7-3\n"
                                "Treble bet 1: leg 2 runner 7, Runner 6-7"));
        QCOMPARE(shell_->statusBar()->currentMessage(),
                 QStringLiteral("Race card read again: 2 runners newly scratched"));
        QCOMPARE(quaddie.legs, (std::vector<norq::Leg>{leg({1}), leg({3}), leg({4}), leg({1})}));
        QCOMPARE(treble.legs, (std::vector<norq::Leg>{leg({2}), leg({}), leg({1})}));
        QVERIFY(day->card()->race(6)->runner(7)->scratched);

        // Read again unchanged: nothing new, no box.
        QTest::keyClick(shell_, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(shell_->statusBar()->currentMessage(),
                 QStringLiteral("Race card read again: no runner newly scratched"));

        const norq::RaceCard read = *day->card();
        for (const QByteArray& broken :
             {cardJson({QStringLiteral("8:1")}).chopped(3), cardJson({}, {6, 7, 8, 9})}) {
            write(QStringLiteral("reload.json"), broken);
            MessageBoxHook::setNextAnswer(QMessageBox::Ok);
            QTest::keyClick(shell_, Qt::Key_R, Qt::ControlModifier);
            QVERIFY(MessageBoxHook::lastShown()->text.startsWith(path));
            QVERIFY(MessageBoxHook::lastShown()->text.endsWith(QStringLiteral("stays as it was last read.")));
            QCOMPARE(*day->card(), read);
        }
        QVERIFY(MessageBoxHook::lastShown()->text.startsWith(path +
                                                             QStringLiteral(": race 5 is not on the card")));
        QCOMPARE(shell_->shellStatusBar()->card(), QStringLiteral("Card MR 2026-12-12, legs from race 5"));
    }

private:
    QString write(const QString& name, const QByteArray& content) {
        QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            qFatal("cannot write the card");
        }
        return path;
    }

    QTemporaryDir dir_;
    ShellWindow* shell_ = nullptr;
};

QTEST_MAIN(TestShellCard)
#include "tst_shellcard.moc"
