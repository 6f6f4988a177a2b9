/*
 * Tests for the scratchings dialog. The card is built by races(), with race 6 (leg 2) having its
 * runner 7 scratched. Each test either drives the real dialog through whenModalAppears or queues
 * an answer on ScratchingsHook. It then compares what the hook recorded with the domain's
 * substitutedBet, substitutedCover, collectChance and scratchingsReport. showScratchings returns
 * whether a rebuild was chosen, and returns false when nothing is scratched even if true was
 * queued.
 */
#include "engine/chance.h"
#include "engine/payoff.h"
#include "engine/scratchingsreport.h"
#include "engine/suggestcard.h"
#include "ui/scratchings/scratchingsdialog.h"
#include "ui/support/modal.h"
#include "ui/support/placedbet.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace norq;
using norq::testing::placedQuaddie;
using norq::testing::unnamedControls;
using norq::testing::whenModalAppears;
using norq::ui::ScratchingsHook;

namespace {

// Races 5 to 8 of twelve runners each, runner r at $(r + 1.5); in race 6 every runner at `race6Price`
// (none: no prices) and runner 7, the leg's Top Rater, scratched: on the tie runner 1 substitutes.
std::vector<Race> races(std::optional<double> race6Price = 2.5) {
    std::vector<Race> out;
    // Races are numbered 5 to 8, so card[1] is race 6, the bet's leg 2.
    for (int number = 5; number <= 8; ++number) {
        Race race{number, "Race " + std::to_string(number), std::nullopt, {}};
        for (int r = 1; r <= 12; ++r) {
            const bool six = number == 6;
            race.runners.push_back({r, "Horse " + std::to_string(number) + "-" + std::to_string(r),
                                    six && r != 7 ? race6Price : std::optional<double>(r + 1.5),
                                    six && r == 7});
        }
        out.push_back(race);
    }
    return out;
}

// Produces one chance array per leg, taken from legChances of the card, in the form collectChance
// expects.
std::vector<std::array<double, MaxRunners>> chances(const std::vector<Race>& card) {
    std::vector<std::array<double, MaxRunners>> out;
    for (const LegChances& c : legChances(card)) {
        out.push_back(c.value());
    }
    return out;
}

} // namespace

class TestScratchingsDialog : public QObject {
    Q_OBJECT

private slots:
    // The hook's queued answer and history would otherwise carry over from the previous test.
    void init() {
        ScratchingsHook::clearNextAnswer();
        ScratchingsHook::resetHistory();
    }

    // The real dialog, read through its widgets, against the domain's substituted bet; Alt+R rebuilds.
    void showsTheSubstitutedBetAndRebuildsByKey() {
        const PlacedBet bet = placedQuaddie();
        std::vector<Race> card = races();
        card[1].runners[0].price = 3.0; // runner 1 no longer shortest: runner 2 ($2.50) is
        // Only leg 2 has a scratching here: runner 7, with runner 2 substituting. Legs 1, 3 and 4
        // are left empty.
        const SubstitutedBet after = substitutedBet(bet.split, {{}, {runnerSet({7}), 2}, {}, {}});
        const SubstitutedCover cover = substitutedCover(after);

        QStringList missing;
        QStringList scratched;
        QStringList tickets;
        bool requested = false;
        bool ticketsByKey = false;
        whenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<ui::ScratchingsDialog*>(modal);
            QVERIFY(dialog != nullptr);
            for (auto* table : dialog->findChildren<QTableView*>()) {
                new QAbstractItemModelTester(table->model(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest, dialog);
            }
            // The flag records that the rebuild signal was emitted while the dialog was open.
            connect(dialog, &ui::ScratchingsDialog::rebuildRequested, this, [&] { requested = true; });
            missing = unnamedControls(*dialog);
            const QAbstractItemModel* runners =
                dialog->findChild<QTableView*>(QStringLiteral("ScratchedRunners"))->model();
            // Each scratched row is recorded as column 1 and column 2 joined by '>'.
            for (int row = 0; row < runners->rowCount(); ++row) {
                scratched << runners->index(row, 1).data().toString() + u'>' +
                                 runners->index(row, 2).data().toString();
            }
            const QAbstractItemModel* changed =
                dialog->findChild<QTableView*>(QStringLiteral("ChangedTickets"))->model();
            for (int row = 0; row < changed->rowCount(); ++row) {
                // Each changed ticket is recorded as column 0 and column 2 joined by ':'.
                tickets << changed->index(row, 0).data().toString() + u':' +
                               changed->index(row, 2).data().toString();
            }
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Alt+T must put focus on the ChangedTickets table.
            QTest::keyClick(dialog, Qt::Key_T, Qt::AltModifier);
            ticketsByKey =
                dialog->focusWidget() == dialog->findChild<QTableView*>(QStringLiteral("ChangedTickets"));
            // Alt+R clicks the rebuild button, which closes the dialog.
            QTest::keyClick(dialog, Qt::Key_R, Qt::AltModifier);
            // A button's shortcut clicks it after a short animation.
            if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000)) {
                dialog->reject(); // fails below rather than hangs
            }
        });
        // The result is true because rebuild was chosen by key.
        QVERIFY(ui::showScratchings(nullptr, bet, card));
        QVERIFY(requested);
        QVERIFY(ticketsByKey);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
        // The only scratched runner is 7, and its substitute is 2, the shortest price after runner
        // 1's change.
        QCOMPARE(scratched, QStringList{QStringLiteral("7 Horse 6-7>2 Horse 6-2")});

        QStringList expected;
        // Tickets are numbered from 1, and only changed tickets are listed, each with its runners
        // after substitution.
        for (std::size_t i = 0; i < after.tickets.size(); ++i) {
            if (after.tickets[i].changed()) {
                expected << QString::number(i + 1) + u':' +
                                QString::fromStdString(ticketRunnersText(after.tickets[i].after()));
            }
        }
        QCOMPARE(tickets, expected);
        // Ticket 1 took 7 and 2 in leg 2 (2 now twice, 6 combinations); ticket 2's leg of 7 alone
        // becomes 2, which tickets 3 and 4 hold (9 and 3 combinations).
        QCOMPARE(cover.paidTwice, 18);
        const auto shown = ScratchingsHook::lastShown();
        QVERIFY(shown && shown->rebuild);
        QVERIFY2(
            shown->paidTwice.startsWith(QStringLiteral("Paid twice or more: 18 combinations, carrying ") +
                                        QString::fromStdString(centsText(cover.paidTwiceCents))),
            qPrintable(shown->paidTwice));
        // With no scratchings, substitutedBet leaves the bet as it was, which gives the "before"
        // chance.
        const double before = collectChance(substitutedBet(bet.split, {}), chances(card));
        QCOMPARE(shown->chance,
                 QStringLiteral("Chance to collect: %1 before, %2 after.")
                     .arg(QString::fromStdString(chancePercentText(before)),
                          QString::fromStdString(chancePercentText(collectChance(after, chances(card))))));

        // The report's words, as norq-bet prints them.
        const ScratchingsReport report = scratchingsReport(bet.split, card, cardScratchings(card));
        QCOMPARE(QString::fromStdString(scratchingsLines(report, card).front()),
                 QStringLiteral(
                     "ticket 1: leg 2 runner 7 (Horse 6-7) scratched, substitute 2 (Horse 6-2) held twice"));
        QCOMPARE(QString::fromStdString(scratchingsLines(report, card).back()),
                 QStringLiteral("paid twice: 18 combinations"));
    }

    // Without prices in the race nor a declared substitute, the substitute is unknown, and so is every
    // figure after; a declared one is used. Rebuild is offered
    // while a runner is scratched, known substitute or not.
    void unknownSubstituteIsShownAsUnknown() {
        const PlacedBet bet = placedQuaddie();
        // Rebuilding needs no substitute: it is offered.
        ScratchingsHook::setNextAnswer(true);
        QVERIFY(ui::showScratchings(nullptr, bet, races(std::nullopt)));
        auto shown = ScratchingsHook::lastShown();
        // Each row reads leg | runner | substitute. With no prices in race 6, no substitute can be
        // chosen.
        QCOMPARE(shown->scratched, QStringList{QStringLiteral("2 | 7 Horse 6-7 | unknown")});
        // No ticket can be shown as changed while its substitute is unknown.
        QVERIFY(shown->tickets.isEmpty());
        QCOMPARE(shown->chance, QStringLiteral("Chance to collect: unknown before, unknown after."));
        QVERIFY(shown->paidTwice.startsWith(
            QStringLiteral("Leg 2 runner 7 is scratched and its substitute is unknown")));

        std::vector<Race> card = races(std::nullopt);
        card[1].substitute = 9; // ticket 1 holds 9 in leg 2: twice
        ScratchingsHook::setNextAnswer(false);
        // With false queued, no rebuild is taken and the call returns false.
        QVERIFY(!ui::showScratchings(nullptr, bet, card));
        shown = ScratchingsHook::lastShown();
        QCOMPARE(shown->scratched, QStringList{QStringLiteral("2 | 7 Horse 6-7 | 9 Horse 6-9")});
        // The row shows the ticket, its runners before and after, the runner now held twice, and
        // an amount.
        QVERIFY(shown->tickets.front().startsWith(
            QStringLiteral("1 | 3/2,7,9/4,6/1,8,11 | 3/2,9/4,6/1,8,11 | 9 x2 in leg 2 | $")));

        // Three races for four legs: no chances.
        ScratchingsHook::setNextAnswer(false);
        ui::showScratchings(nullptr, bet, {card.begin(), card.begin() + 3});
        QCOMPARE(ScratchingsHook::lastShown()->chance,
                 QStringLiteral("Chance to collect: unknown before, unknown after."));

        // runners[6] is runner 7. Clearing its flag leaves nothing scratched.
        card[1].runners[6].scratched = false;
        ScratchingsHook::setNextAnswer(true);
        // Even with true queued, rebuild is not offered when nothing is scratched, so the call
        // returns false.
        QVERIFY(!ui::showScratchings(nullptr, bet, card));
        QVERIFY(ScratchingsHook::lastShown()->scratched.isEmpty());
    }
};

// This creates the QApplication and runs each private slot as a test.
QTEST_MAIN(TestScratchingsDialog)
#include "tst_scratchingsdialog.moc"
