// Rules of the bet builder window seen through the real window: the cursor's colour always matches
// the runner under it, a new forecast drops an old stake, the choosers' lists keep to their height,
// and closing a window that holds bets asks first.
#include "betbuilderdriver.h"

#include "app/norqwindow.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/messagebox.h"
#include "ui/shared/chooserbox.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace norq;
using namespace norq::testing;
using norq::ui::ChooserBox;
using norq::ui::MessageBoxHook;

namespace {

// The cursor's colour for the state of a runner cell, read from the cell's own background.
QColor expectedHighlight(CursorGrid& grid) {
    const QModelIndex current = grid.currentIndex();
    const QColor cell = current.data(Qt::BackgroundRole).value<QColor>();
    // Red and yellow backgrounds pass through to the cursor unchanged, and any other background
    // goes to grey. A cell with no background gives an invalid QColor, which equals neither. So a
    // yellow Top Rater cell gives yellow and a plain runner gives 201,201,201.
    if (cell == QColor(255, 0, 0) || cell == QColor(255, 255, 0)) {
        return cell;
    }
    return QColor(201, 201, 201);
}

// Puts a calculated bet into the window: results text and one tally record.
void calculateABet(BetBuilderWindow& window) {
    BetBuilder& b = window.builder();
    // Each entry names a leg, the runners toggled Selected in it, and the one runner toggled as
    // that leg's Top Rater, so every one of the four legs gets at least one selection.
    const struct {
        int leg;
        std::vector<int> selected;
        int topRater;
    } legs[] = {{1, {1, 5}, 3}, {2, {2}, 7}, {3, {8, 13}, 4}, {4, {6}, 1}};
    for (const auto& leg : legs) {
        for (int runner : leg.selected) {
            b.toggleSelected(leg.leg, runner);
        }
        b.toggleTopRater(leg.leg, leg.topRater);
    }
    // The meeting, the costed forecast and a taken forecast row all come before calculate(); the
    // single tally record checked below depends on this order.
    b.meetingSelected("MR");
    b.forecastCosts();
    b.takeForecastRow(125);
    b.calculate();
    // On failure QVERIFY returns only from this void helper, so the test is marked failed but its
    // caller keeps running.
    QVERIFY(b.tally().size() == 1); // no alert stopped it
}

} // namespace

// Mixes in BetBuilderWindowTest, whose openWindow(), window, selection and closeWindow() serve the
// single-window tests; the closing tests build their own shell through openInShell().
class TestWinQuaddieRules : public QObject, BetBuilderWindowTest {
    Q_OBJECT

    // An MDI shell with one bet builder window in it.
    struct ShellWithWindow {
        // The shell is declared first, so it is destroyed after the pointers. The QPointers go
        // null when their widgets are deleted, and the tests use that to see that a window really
        // closed.
        app::ShellWindow shell;
        QPointer<BetBuilderWindow> window;
        QPointer<QMdiSubWindow> sub;
    };
    // Returns nullptr when the shell never shows or the WINQUADDIE command fails, so every caller
    // QVERIFYs the result before touching it.
    std::unique_ptr<ShellWithWindow> openInShell(bool withBets) {
        auto s = std::make_unique<ShellWithWindow>();
        s->shell.resize(1200, 800);
        s->shell.show();
        if (!QTest::qWaitForWindowExposed(&s->shell) || !s->shell.RunCommand(QStringLiteral("WINQUADDIE"))) {
            return nullptr;
        }
        // The new window is taken as the last child of the shell, and its MDI sub-window is taken
        // as the window's parent widget.
        s->window = qobject_cast<BetBuilderWindow*>(s->shell.GetChildWindows().constLast());
        s->sub = qobject_cast<QMdiSubWindow*>(s->window->parentWidget());
        // A calculated bet makes the window hold bets, and that is what makes closing ask first.
        if (withBets) {
            calculateABet(*s->window);
        }
        return s;
    }

private slots:
    void initTestCase() { prepareProgram(); }
    // Message box answers and history are reset before each test, so a count or preset answer
    // never leaks from one test into the next.
    void init() { resetMessageBoxes(); }
    void cleanup() { closeWindow(); }

    // --- The cursor's colour ------------------------------------------------------------------

    void trebleMovesTheCursorOffLegFourInTheRightColour() {
        openWindow();
        // A double-click makes the runner leg 4's Top Rater, which colours the cursor yellow.
        doubleClickRunner(*selection, 4, 21); // leg 4's Top Rater, under the cursor
        QCOMPARE(selection->highlightColour(), QColor(255, 255, 0));
        clickButton(*window, Control::RBTQTREBLE);
        // The grid position is mapped back to a runner. A null result means the cursor sits on no
        // runner, and the QVERIFY below rejects that as well as a cursor still on leg 4.
        const auto runner = ui::betbuilder::runnerAt(selection->currentRow(), selection->currentColumn());
        QVERIFY(runner && runner->leg != 4);
        QCOMPARE(selection->highlightColour(), QColor(201, 201, 201));
        // Checking both the literal and expectedHighlight shows that the cursor and the cell under
        // it agree.
        QCOMPARE(selection->highlightColour(), expectedHighlight(*selection));
        // Back to Quaddie and on to a Selected runner: the cursor shows red.
        clickButton(*window, Control::RBTQQUADDIE);
        // Pressing space marks the runner Selected, which turns the cursor red.
        spaceRunner(*selection, 3, 2);
        QCOMPARE(selection->highlightColour(), QColor(255, 0, 0));
        QCOMPARE(selection->highlightColour(), expectedHighlight(*selection));
    }

    void clearingTheLegUnderTheCursorGreysIt() {
        openWindow();
        doubleClickRunner(*selection, 2, 7);
        QCOMPARE(selection->highlightColour(), QColor(255, 255, 0));
        // Clearing leg 2 removes the Top Rater under the cursor, so the cell and the cursor both
        // fall back to grey.
        clickButton(*window, Control::ONCLEARSECOND);
        QCOMPARE(selection->highlightColour(), QColor(201, 201, 201));
        QCOMPARE(selection->highlightColour(), expectedHighlight(*selection));
        spaceRunner(*selection, 2, 7);
        QCOMPARE(selection->highlightColour(), QColor(255, 0, 0));
    }

    // --- A new forecast and the stake -----------------------------------------------------------

    void aNewForecastEmptiesTheStakeFields() {
        openWindow();
        // The stake fields are read before any bet, as the empty baseline for the later checks.
        const QString zeroDollars = window->control<QLineEdit>(Control::SLEDOLLARS2INVEST)->text();
        const QString zeroUnits = window->control<QLineEdit>(Control::SLEUNITS2INVEST)->text();
        calculateABet(*window);
        BetBuilder& b = window->builder();
        b.forecastCosts();
        b.takeForecastRow(125);
        QVERIFY(window->control<QLineEdit>(Control::SLEDOLLARS2INVEST)->text() != zeroDollars);
        // Toggling runners 9 to 20 in leg 1 changes the selection, so the next forecast is a new
        // one.
        for (int runner = 9; runner <= 20; ++runner) {
            spaceRunner(*selection, 1, runner);
        }
        clickButton(*window, Control::ONFORECASTCOSTS);
        QCOMPARE(window->control<QLineEdit>(Control::SLEDOLLARS2INVEST)->text(), zeroDollars);
        // The units field is compared by prefix only, not in full.
        QVERIFY(window->control<QLineEdit>(Control::SLEUNITS2INVEST)->text().startsWith(zeroUnits));
        // The answer is preset before the alert that calculate raises when the stake is empty.
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        clickButton(*window, Control::ONCALC);
        // The trailing spaces are part of the alert text and are compared exactly.
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("PLEASE ENTER AMOUNT to INVEST  "));
        QCOMPARE(b.tally().size(), std::size_t{1}); // the first bet only
    }

    // --- The choosers' lists --------------------------------------------------------------------

    void chooserListsKeepToTheirHeight_data() {
        // Each style is a data row, so the popup's geometry is checked under both Fusion and
        // Windows.
        QTest::addColumn<QString>("style");
        QTest::newRow("Fusion") << QStringLiteral("Fusion");
        QTest::newRow("Windows") << QStringLiteral("Windows");
    }
    void chooserListsKeepToTheirHeight() {
        QFETCH(QString, style);
        QStyle* previous = QApplication::style();
        const QString previousName = previous->name();
        // QApplication takes ownership of the new style. The old style's name is kept so that a
        // fresh copy can be installed at the end.
        QApplication::setStyle(QStyleFactory::create(style));
        openWindow();
        auto* meeting = window->control<ChooserBox>(Control::CBXMEETING);
        QVERIFY(meeting != nullptr);
        QCOMPARE(meeting->count(), 29); // the meetings of NSW
        QCOMPARE(meeting->droppedHeight(), ui::DialogUnits::standard().y(72));
        meeting->showPopup();
        QWidget* list = meeting->view()->window();
        QTRY_VERIFY(list->isVisible());
        const QRect box(meeting->mapToGlobal(QPoint(0, 0)), meeting->size());
        const QRect dropped(list->mapToGlobal(QPoint(0, 0)), list->size());
        // The list alone must fit in the dropped height less the box's height. For example, with a
        // box 24 px high and a dropped height of 200, the list may be at most 176 px.
        QVERIFY2(dropped.height() <= meeting->droppedHeight() - box.height(),
                 qPrintable(QStringLiteral("list %1 px high").arg(dropped.height())));
        // QRect::bottom() is the box's last pixel row, so a list that starts on that row still
        // passes.
        QVERIFY(dropped.top() >= box.bottom()); // below the box, not over it
        QVERIFY(meeting->view()->verticalScrollBar()->isVisible());
        QVERIFY(meeting->view()->verticalScrollBar()->maximum() > 0);
        // Integer division of the viewport height by one row's height counts the whole rows shown.
        // A count below the total means the list is cut off and must scroll.
        const int rowsShown = meeting->view()->viewport()->height() / meeting->view()->sizeHintForRow(0);
        QVERIFY(rowsShown >= 1 && rowsShown < meeting->count());
        meeting->hidePopup();
        window.reset();
        QApplication::setStyle(QStyleFactory::create(previousName));
    }

    // --- Closing a window that holds bets -------------------------------------------------------

    void emptyWindowClosesWithoutAsking() {
        auto s = openInShell(false);
        QVERIFY(s);
        s->sub->close();
        QTRY_VERIFY(s->window.isNull());
        QCOMPARE(MessageBoxHook::shownCount(), 0);
    }

    void closeBoxAsksFirst() {
        auto s = openInShell(true);
        QVERIFY(s);
        // This clears the boxes seen while opening and calculating, so the counts below start from
        // zero.
        MessageBoxHook::resetHistory();
        // Answering No keeps the window: it stays open, it is still the only child, and its bets
        // are intact.
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        s->sub->close();
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("Are you Sure?  "));
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("Close Program"));
        QCOMPARE(MessageBoxHook::lastShown()->defaultButton, QMessageBox::Yes);
        QVERIFY(!s->window.isNull());
        QCOMPARE(s->shell.GetChildWindows().size(), 1);
        QVERIFY(s->window->builder().holdsBets());
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        s->sub->close();
        // QTRY_VERIFY waits because the window may be deleted later rather than at once.
        QTRY_VERIFY(s->window.isNull());
        QVERIFY(s->shell.GetChildWindows().isEmpty());
    }

    void ctrlF4AsksFirst() {
        auto s = openInShell(true);
        QVERIFY(s);
        // Ctrl+F4 acts on the active sub-window, so the bet window is made active first.
        s->shell.mdiArea()->setActiveSubWindow(s->sub);
        MessageBoxHook::resetHistory();
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        QTest::keyClick(s->window.data(), Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QVERIFY(!s->window.isNull());
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        QTest::keyClick(s->window.data(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(s->window.isNull());
        // Each key press asks once, so there are two boxes in all.
        QCOMPARE(MessageBoxHook::shownCount(), 2);
    }

    void closeAllStopsAtAWindowThatIsKept() {
        auto s = openInShell(true);
        QVERIFY(s);
        QVERIFY(s->shell.RunCommand(QStringLiteral("WINQUADDIE"))); // a second, empty window
        QPointer<BetBuilderWindow> empty =
            qobject_cast<BetBuilderWindow*>(s->shell.GetChildWindows().constLast());
        MessageBoxHook::resetHistory();
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        // CloseAllChildren returns false because one window is kept. The single box shown comes
        // from the window that holds bets.
        QVERIFY(!s->shell.CloseAllChildren());
        QCOMPARE(MessageBoxHook::shownCount(), 1); // the empty window went without asking
        QTRY_VERIFY(empty.isNull());
        QCOMPARE(s->shell.GetChildWindows().size(), 1);
        // The only survivor is the window that holds bets.
        QCOMPARE(s->shell.GetChildWindows().constFirst(), s->window.data());
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        QVERIFY(s->shell.CloseAllChildren());
        QTRY_VERIFY(s->window.isNull());
    }

    void exitButtonAsksOnce() {
        auto s = openInShell(true);
        QVERIFY(s);
        MessageBoxHook::resetHistory();
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        s->window->control<QPushButton>(Control::ONEXIT)->click();
        QTRY_VERIFY(s->window.isNull());
        // The exit button leads to one question, not one from the button and another from the
        // close.
        QCOMPARE(MessageBoxHook::shownCount(), 1);
    }

    void leavingTheProgramAsksOnlyTheLeaveQuestion() {
        auto s = openInShell(true);
        QVERIFY(s);
        MessageBoxHook::resetHistory();
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        // Closing the shell shows only the leave question, not the per-window question for the bet
        // window.
        QVERIFY(s->shell.close());
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("Are you sure you want to leave?"));
    }
};

// QTEST_MAIN builds the application and runs the private slots, and the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestWinQuaddieRules)
#include "tst_winquaddie_rules.moc"
