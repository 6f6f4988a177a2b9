// The Suggest a Bet dialog driven through its widgets by keys: what it shows is what suggestBet()
// gives for the same pool, a change of an entry cancels the running search and its answer is never
// shown, and Use hands back the bet and the budget.
#include "engine/chance.h"
#include "engine/suggestcard.h"
#include "ui/charts/chartplugin.h"
#include "ui/foundation/messagebox.h"
#include "ui/suggest/suggestdialog.h"
#include "ui/suggest/suggestrunner.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <thread>

using namespace norq;
using norq::ui::SuggestChoice;
using norq::ui::SuggestDialog;
using norq::ui::SuggestHook;
using norq::ui::SuggestInputs;
using norq::ui::SuggestRunner;

namespace {

// Races 5 to 8; race 6 has runner 2 scratched.
constexpr std::string_view Card = R"({"meeting": "MR", "date": "2026-12-12", "races": [
  {"race": 5, "runners": [{"number": 1, "name": "Silent Knight", "price": 4.2},
    {"number": 3, "name": "Harbour Lights", "price": 2.8}, {"number": 4, "name": "Red Tempest", "price": 7.5},
    {"number": 5, "name": "Long Shot", "price": 21}]},
  {"race": 6, "runners": [{"number": 1, "name": "Copper Coast", "price": 3.6},
    {"number": 2, "name": "Winter Solstice", "price": 5, "scratched": true},
    {"number": 3, "name": "Lucky Strike", "price": 6.5}, {"number": 7, "name": "Golden Wattle", "price": 4.4}]},
  {"race": 7, "runners": [{"number": 1, "name": "Dancing Queen", "price": 2.4},
    {"number": 2, "name": "Star Gazer", "price": 4.8}, {"number": 4, "name": "River Song", "price": 8}]},
  {"race": 8, "runners": [{"number": 1, "name": "Thunder Road", "price": 3.2},
    {"number": 2, "name": "Blue Horizon", "price": 4}, {"number": 6, "name": "Desert Rose", "price": 6},
    {"number": 9, "name": "Last Chance", "price": 15}]}
]})";

// Leg 1 marked (3 graded A, 5 graded C); the others take their whole field.
SuggestInputs inputs() {
    SuggestInputs in;
    in.card = parseRaceCard(Card, "card.json");
    in.firstRace = 5;
    in.marks.resize(4);
    in.marks[0].mark(1);
    in.marks[0].mark(3, Grade::A);
    in.marks[0].mark(5, Grade::C);
    in.tote = "NSW";
    in.meeting = "MR";
    in.budget = 100;
    return in;
}

// The pool worked out here from the card's prices: leg 1's marked runners, the others' runners
// that are not scratched.
SuggestRequest request(SuggestRule rule, long long budget, double minFlexi) {
    const SuggestInputs in = inputs();
    SuggestRequest r{BetType::Quaddie, rule, {}, budget, minFlexi};
    for (int k = 0; k < 4; ++k) {
        const Race& race = *in.card.race(5 + k);
        const RunnerChances chances = *raceChances(race);
        std::vector<PoolRunner> leg;
        for (const Runner& runner : race.runners) {
            const auto grade = in.marks[static_cast<std::size_t>(k)].grade(runner.number);
            if (k == 0 ? grade.has_value() : !runner.scratched) {
                leg.push_back({runner.number, chances[static_cast<std::size_t>(runner.number - 1)],
                               grade.value_or(Grade::B)});
            }
        }
        r.pool.push_back(leg);
    }
    return r;
}

void waitForAnswer(const SuggestDialog& dialog) {
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.searching(), 30000);
}

// The dialog shows the suggestion, its legs and its frontier as the engine finds them.
void compareWithEngine(const SuggestDialog& dialog, const SuggestRequest& r) {
    const Suggestion expected = suggestBet(r);
    QVERIFY(expected.bet.has_value());
    const ui::SuggestShown shown = dialog.shown();
    QCOMPARE(shown.legs.toStdString(), suggestedLegsLine(expected.bet->bet));
    QCOMPARE(shown.structure.toStdString(), suggestedStructureLine(expected.bet->bet));
    QCOMPARE(shown.figures.toStdString(), suggestedFiguresLine(*expected.bet));
    QVERIFY(shown.problem.isEmpty());
    QCOMPARE(shown.frontier.size(), static_cast<qsizetype>(expected.frontier.size()));
    QCOMPARE(dialog.findChild<QTableView*>(QStringLiteral("SuggestedLegs"))->model()->rowCount(), 4);
    QVERIFY2(dialog.chart() != nullptr, qPrintable(ui::charts::chartPluginProblem()));
    const FrontierStep& last = expected.frontier.back();
    QCOMPARE(dialog.chart()->suggestionPoint(),
             std::optional<QPointF>(QPointF(static_cast<double>(last.budget), last.chance * 100.0)));
}

void key(QWidget* widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, k, modifiers);
}

} // namespace

class TestSuggestDialog : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SuggestRunner::setSearch({}); }

    void showsTheEnginesSuggestionAndUsesIt() {
        SuggestDialog dialog(inputs());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* table : {"SuggestedLegs", "Frontier"}) {
            new QAbstractItemModelTester(dialog.findChild<QTableView*>(QLatin1String(table))->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest, &dialog);
        }
        waitForAnswer(dialog);
        compareWithEngine(dialog, request(SuggestRule::Vexter, 100, 1.0));

        // A budget typed digit by digit, then All Ways chosen from the list by keys.
        key(&dialog, Qt::Key_B, Qt::AltModifier);
        key(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("37"));
        key(&dialog, Qt::Key_R, Qt::AltModifier);
        key(QApplication::focusWidget(), Qt::Key_Up);
        waitForAnswer(dialog);
        compareWithEngine(dialog, request(SuggestRule::AllWays, 37, 1.0));

        // Every control the keyboard reaches has a name for a screen reader (the parts of a table or a
        // spin box are read as the whole).
        for (const QWidget* w : dialog.findChildren<QWidget*>()) {
            const QWidget* parent = w->parentWidget();
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&dialog) &&
                qobject_cast<const QAbstractScrollArea*>(parent) == nullptr &&
                qobject_cast<const QAbstractSpinBox*>(parent) == nullptr) {
                QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
            }
        }

        QSignalSpy used(&dialog, &SuggestDialog::used);
        key(&dialog, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(used.size(), 1); // a mnemonic clicks as the button is seen to go down and up
        QVERIFY(dialog.result() == QDialog::Accepted && dialog.choice().has_value());
        const SuggestChoice& choice = *dialog.choice();
        Bet expected = suggestBet(request(SuggestRule::AllWays, 37, 1.0)).bet->bet;
        expected.tote = "NSW";
        expected.meeting = "MR";
        QCOMPARE(choice.bet, expected);
        QCOMPARE(choice.budget, 37);
    }

    // The first search holds on until it is cancelled and the next one has answered, then answers as
    // if it had found something: the change that cancelled it is what the dialog shows.
    void aChangeCancelsTheRunningSearch() {
        std::atomic<int> calls = 0;
        std::atomic<bool> sawCancel = false;
        std::atomic<bool> freshDone = false;
        const auto until = [](const std::atomic<bool>& flag) {
            for (int i = 0; i < 3000 && !flag; ++i) { // a bound, not a timing: 30 s at most
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        SuggestRunner::setSearch([&](const SuggestRequest& r, const SearchControl& control) {
            if (calls++ > 0) {
                Suggestion fresh = suggestBet(r, control);
                freshDone = true;
                return fresh;
            }
            until(*control.cancel);
            sawCancel = control.cancel->load();
            until(freshDone);
            Suggestion stale = suggestBet(r);
            stale.frontier.clear();
            return stale;
        });
        SuggestDialog dialog(inputs());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.searching());
        key(&dialog, Qt::Key_F, Qt::AltModifier);
        key(QApplication::focusWidget(), Qt::Key_Up); // 1.50%
        waitForAnswer(dialog);
        // The stale answer arrives last.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QVERIFY(sawCancel);
        QCOMPARE(calls.load(), 2);
        compareWithEngine(dialog, request(SuggestRule::Vexter, 100, 1.5));
    }

    // Through the test hook: a budget no structure of the marked runners fits names the smallest
    // that does, and Use is not offered; the question before replacing marks is the window's.
    void noFitAndTheHooks() {
        const Suggestion none = suggestBet(request(SuggestRule::Structure, 5, 100.0));
        QVERIFY(!none.bet && none.smallestBudget.has_value());
        SuggestHook::setNextAnswer({5, 100.0, SuggestRule::Structure, true});
        QCOMPARE(ui::showSuggestBet(nullptr, inputs()), std::nullopt);
        const auto shown = SuggestHook::lastShown();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->problem.toLower().toStdString(), noFitText(5, 10'000, none.smallestBudget));

        SuggestHook::setNextAnswer({*none.smallestBudget, 100.0, SuggestRule::Structure, true});
        const auto choice = ui::showSuggestBet(nullptr, inputs());
        QVERIFY(choice.has_value());
        QCOMPARE(choice->bet.ticket, TicketType::Structure);
        QCOMPARE(choice->budget, *none.smallestBudget);

        // A marked runner that is scratched gives no pool: the card's refusal, and nothing to use.
        SuggestInputs scratched = inputs();
        scratched.marks[1].mark(2);
        SuggestHook::setNextAnswer({});
        QCOMPARE(ui::showSuggestBet(nullptr, scratched), std::nullopt);
        QCOMPARE(SuggestHook::lastShown()->problem.toLower().toStdString(), scratchedText(2, 2, 6));

        ui::MessageBoxHook::setNextAnswer(QMessageBox::No);
        QVERIFY(!ui::confirmReplaceMarks(nullptr));
        QCOMPARE(ui::MessageBoxHook::lastShown()->text, QString::fromUtf8(ui::ReplaceMarksQuestion.data()));
    }
};

QTEST_MAIN(TestSuggestDialog)
#include "tst_suggestdialog.moc"
