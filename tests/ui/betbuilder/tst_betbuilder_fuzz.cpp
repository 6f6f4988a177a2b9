// Random punter: thousands of random key presses, clicks and double clicks on one bet builder window,
// every question answered at random, and the window's invariants checked after each event.
#include "betbuilderdriver.h"

#include "base/conventions.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/messagebox.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include <random>

using namespace norq;
using namespace norq::testing;
using norq::ui::MessageBoxHook;

namespace {

using enum Control;
// The buttons drawn at random in the catch-all branch of randomEvent. ONFORECASTCOSTS and ONCALC
// also have branches of their own, so they come up more often than the other buttons.
constexpr Control PushButtons[] = {ONCLEARFIRST, ONCLEARSECOND, ONCLEARTHIRD, ONCLEARFOURTH, ONFORECASTCOSTS,
                                   ONCALC,       ONCOPYBETS,    ONCLEARBETS,  ONCLEARTALLY,  ONEXIT};
constexpr Control RadioButtons[] = {RBTTVEXTER, RBTTALLWAYS, RBTQQUADDIE, RBTQTREBLE};
// Space is listed three times, so it takes 3 of the 10 draws (30% of grid key presses) against 10%
// for each other key. Runners are therefore marked often.
constexpr Qt::Key GridKeys[] = {Qt::Key_Space, Qt::Key_Space, Qt::Key_Space, Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_Up,    Qt::Key_Down,  Qt::Key_Home,  Qt::Key_End,  Qt::Key_A};

// The number of events for the run: 20000 unless NORQ_FUZZ_EVENTS is set. A value that toInt
// cannot read gives 0, so no events run and the final check that a bet was calculated fails.
int eventCount() {
    const QByteArray value = qgetenv("NORQ_FUZZ_EVENTS");
    return value.isEmpty() ? 20000 : value.toInt();
}

} // namespace

class TestBetBuilderFuzz : public QObject {
    Q_OBJECT

    std::mt19937 random_;
    // The QPointer turns null once the window is deleted, which is how the run detects that Exit
    // closed it.
    QPointer<BetBuilderWindow> window_;
    // Counts the steps after which the builder's BetCounter grew while the window stayed open.
    int calcs_ = 0;
    int windowsOpened_ = 0;

    // Uniform over 0 to count-1 inclusive, so count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    void openWindow() {
        window_ = new BetBuilderWindow();
        window_->show();
        ++windowsOpened_;
    }

    // A random cell of a grid, separators and rows out of view included.
    void clickGrid(CursorGrid& grid, bool twice) {
        const int rows = grid.model()->rowCount();
        const int columns = grid.model()->columnCount();
        if (rows == 0 || columns == 0) {
            // An empty grid still takes the click, off its cells.
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(3, 3));
            return;
        }
        // Rows and columns are counted from 1 here, as cellCentre takes them. With 12 rows,
        // pick(12) gives 0 to 11, so the rows clicked are 1 to 12.
        const QPoint at = cellCentre(grid, 1 + pick(rows), 1 + pick(columns));
        if (twice) {
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        }
    }

    void randomEvent() {
        BetBuilderWindow& w = *window_;
        CursorGrid& selection = *gridOf(w, Control::BBROWSER1);
        // The value of kind (0 to 99) splits into percentage bands: 25 grid keys, 15 single and 12
        // double clicks on the selection grid, 10 forecast double clicks, 3 bet-list clicks, 7
        // Forecast, 7 Calc, 6 random buttons, 5 radio buttons, 2 tote and 5 meeting arrows, and 3
        // results-box keys.
        const int kind = pick(100);
        if (kind < 25) {
            QTest::keyClick(&selection, GridKeys[pick(std::size(GridKeys))]);
        } else if (kind < 40) {
            clickGrid(selection, false);
        } else if (kind < 52) {
            clickGrid(selection, true);
        } else if (kind < 62) {
            clickGrid(*gridOf(w, Control::BBFORECASTCOSTS), true);
        } else if (kind < 65) {
            // When pick(2) gives 0, twice is true, so about half the bet-list clicks are double
            // clicks.
            clickGrid(*gridOf(w, Control::BBBETLIST), pick(2) == 0);
        } else if (kind < 72) {
            clickButton(w, Control::ONFORECASTCOSTS);
        } else if (kind < 79) {
            clickButton(w, Control::ONCALC);
        } else if (kind < 85) {
            clickButton(w, PushButtons[pick(std::size(PushButtons))]);
        } else if (kind < 90) {
            clickButton(w, RadioButtons[pick(std::size(RadioButtons))]);
        } else if (kind < 97) {
            // The choosers answer the arrow keys as a choice of the next or previous item.
            auto* box = w.control<QComboBox>(kind < 92 ? Control::CBXTOTE : Control::CBXMEETING);
            // One press in three goes up, two in three go down.
            QTest::keyClick(box, pick(3) == 0 ? Qt::Key_Up : Qt::Key_Down);
        } else {
            auto* results = w.control<QPlainTextEdit>(Control::MLERESULTS);
            QTest::keyClick(results, pick(2) == 0 ? Qt::Key_Return : Qt::Key_X);
        }
    }

    void checkInvariants(int step) {
        BetBuilderWindow& w = *window_;
        CursorGrid& selection = *gridOf(w, Control::BBROWSER1);
        // For each of legs 1 to 4, the footer over the leg's first runner column must equal the
        // count of its 24 runners with any grade. No leg may hold more than one Grade::A.
        for (int leg = 1; leg <= 4; ++leg) {
            int marked = 0;
            int topRaters = 0;
            for (int runner = 1; runner <= 24; ++runner) {
                const std::optional<Grade> state = w.builder().grade(leg, runner);
                // Any state unequal to an empty optional is a graded runner.
                marked += state != std::optional<Grade>() ? 1 : 0;
                topRaters += state == std::optional(Grade::A) ? 1 : 0;
            }
            const QString footer =
                selection.gridModel()->column(ui::betbuilder::cellOf(leg, 1).column).footer;
            QVERIFY2(footer == QString::number(marked),
                     qPrintable(QStringLiteral("step %1, leg %2: footer %3, marked %4")
                                    .arg(step)
                                    .arg(leg)
                                    .arg(footer)
                                    .arg(marked)));
            QVERIFY2(topRaters <= 1, qPrintable(QStringLiteral("step %1, leg %2").arg(step).arg(leg)));
        }
        // The cursor always shows the state of the runner it rests on.
        if (const auto runner = ui::betbuilder::runnerAt(selection.currentRow(), selection.currentColumn())) {
            const std::optional<Grade> state = w.builder().grade(runner->leg, runner->runner);
            // A Grade::B runner must show red under the cursor, a Grade::A runner yellow, and an
            // ungraded one grey 201.
            const QColor expected = state == std::optional(Grade::B)   ? QColor(255, 0, 0)
                                    : state == std::optional(Grade::A) ? QColor(255, 255, 0)
                                                                       : QColor(201, 201, 201);
            QVERIFY2(selection.highlightColour() == expected,
                     qPrintable(QStringLiteral("step %1: cursor on leg %2 runner %3 is %4")
                                    .arg(step)
                                    .arg(runner->leg)
                                    .arg(runner->runner)
                                    .arg(selection.highlightColour().name())));
        }
        CursorGrid& betList = *gridOf(w, Control::BBBETLIST);
        const Tally& tally = w.builder().tally();
        // There must be one bet-list row per tally record. Records are numbered from 1, and the
        // first column of row r-1 must show r.
        QCOMPARE(betList.model()->rowCount(), int(tally.size()));
        double invested = 0.0;
        for (std::size_t record = 1; record <= tally.size(); ++record) {
            invested += static_cast<double>(tally.bet(record).placed.total());
            QCOMPARE(betList.model()->index(int(record) - 1, 0).data().toString(), QString::number(record));
        }
        // The footer of column 2 must be the sum of every record's placed total, formatted and
        // trimmed.
        const QString footer = betList.gridModel()->column(2).footer;
        const QString expected = QString::fromStdString(
            std::string(conventions::trim(conventions::formatPicture(invested, "#,###.#"))));
        // A cleared tally shows a plain 0.
        QVERIFY2(
            footer == expected || (invested == 0.0 && footer == QStringLiteral("0")),
            qPrintable(QStringLiteral("step %1: Invested %2, tally %3").arg(step).arg(footer, expected)));
    }

private slots:
    void initTestCase() {
        ui::installFontSubstitutes();
        const QByteArray seed = qgetenv("NORQ_FUZZ_SEED");
        // A fixed default seed makes runs repeat. NORQ_FUZZ_SEED overrides it, and the seed is
        // logged so a failing run can be replayed.
        const unsigned value = seed.isEmpty() ? 20240601u : seed.toUInt();
        qInfo("seed %u", value);
        random_.seed(value);
    }

    void randomEventsKeepTheWindowConsistent() {
        openWindow();
        const int events = eventCount();
        for (int step = 1; step <= events; ++step) {
            // BetCounter is read before the event, so that growth after it counts as a
            // calculation.
            const int before = window_->builder().BetCounter();
            const QMessageBox::StandardButton answers[] = {QMessageBox::Yes, QMessageBox::No,
                                                           QMessageBox::Ok};
            // The answer is set before each event for any message box the event raises. Clearing
            // it afterwards keeps a stale answer from reaching the next event.
            MessageBoxHook::setNextAnswer(answers[pick(3)]);
            randomEvent();
            MessageBoxHook::clearNextAnswer();
            if (window_ && window_->isVisible() && window_->builder().BetCounter() > before) {
                ++calcs_;
            }
            if (!window_ || !window_->isVisible()) {
                // Exit was answered Yes: the window goes, and a new one takes its place.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(window_.isNull());
                openWindow();
            }
            checkInvariants(step);
            // A QVERIFY inside checkInvariants returns only from that helper. This check stops the
            // run at the first failing step, so its message names that step.
            if (QTest::currentTestFailed()) {
                return;
            }
            // Every 1000 steps, other pending events are processed.
            if (step % 1000 == 0) {
                QApplication::processEvents();
            }
        }
        qInfo("%d events, %d bets calculated, %d windows", events, calcs_, windowsOpened_);
        // The run reached the tally, not just the selection grid.
        QVERIFY(calcs_ > 0);
        // Deletes the last open window through the pointer.
        delete window_.data();
    }
};

QTEST_MAIN(TestBetBuilderFuzz)
#include "tst_betbuilder_fuzz.moc"
