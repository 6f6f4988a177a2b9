// The bet builder by keyboard alone, and its form in a window of any size: Enter on a grid's cell
// does what a double click does, Tab reaches the grids and the radio-button pairs, Enter presses
// a focused button, the focused grid and results box show a frame and the grid rings its cursor,
// digits typed on the forecast find a row, and a small window scrolls its form.

#include "betbuilderdriver.h"
#include "ui/foundation/contrast.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/messagebox.h"

#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>

using namespace norq;
using namespace norq::testing;
using norq::ui::MessageBoxHook;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), k, modifiers);
}

// Tabs on until the control has the focus; false after a round without it.
bool tabTo(const QWidget* control) {
    for (int i = 0; i < 60 && focused() != control; ++i) {
        key(Qt::Key_Tab);
    }
    return focused() == control;
}

} // namespace

class TestBetBuilderKeyboard : public QObject, BetBuilderWindowTest {
    Q_OBJECT

private:
    std::optional<Grade> stateOf(int leg, int runner) const { return window->builder().grade(leg, runner); }

    // Puts the selection grid's cursor on a runner with the arrow keys, from wherever it is.
    void walkTo(int leg, int runner) {
        const auto target = ui::betbuilder::cellOf(leg, runner);
        for (int i = 0; i < 30 && selection->currentRow() != target.row; ++i) {
            key(selection->currentRow() < target.row ? Qt::Key_Down : Qt::Key_Up);
        }
        for (int i = 0; i < 30 && selection->currentColumn() != target.column; ++i) {
            key(selection->currentColumn() < target.column ? Qt::Key_Right : Qt::Key_Left);
        }
        QCOMPARE(selection->currentRow(), target.row);
        QCOMPARE(selection->currentColumn(), target.column);
    }

    // The worked example marked with the space bar and Enter, meeting MR chosen with the arrows,
    // the forecast made and its $40 row taken with Enter.
    void forecastWorkedExampleByKeyboard() {
        QVERIFY(tabTo(window->control(Control::BBROWSER1)));
        for (const WorkedLeg& leg : workedExample()) {
            for (int runner : leg.selected) {
                walkTo(leg.leg, runner);
                key(Qt::Key_Space);
            }
            walkTo(leg.leg, leg.topRater);
            key(Qt::Key_Return);
            QCOMPARE(stateOf(leg.leg, leg.topRater), std::optional(Grade::A));
        }
        QVERIFY(tabTo(window->control(Control::CBXMEETING)));
        auto* meeting = window->control<QComboBox>(Control::CBXMEETING);
        const int mr = meeting->findText(QStringLiteral("MR"));
        while (meeting->currentIndex() < mr) {
            key(Qt::Key_Down);
        }
        QCOMPARE(window->meetingText(), QStringLiteral("MR"));
        QVERIFY(tabTo(window->control(Control::ONFORECASTCOSTS)));
        key(Qt::Key_Return);
        QVERIFY(tabTo(window->control(Control::BBFORECASTCOSTS)));
        CursorGrid* forecast = gridOf(*window, Control::BBFORECASTCOSTS);
        QCOMPARE(forecast->model()->rowCount(), 200);
        while (window->builder().forecastRows()->at(std::size_t(forecast->currentRow() - 1)).cost != 40.0) {
            const int row = forecast->currentRow();
            key(Qt::Key_Down);
            QVERIFY(forecast->currentRow() > row);
        }
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(shownStake(), 40.0);
    }

private slots:
    void initTestCase() { prepareProgram(); }
    void init() {
        resetMessageBoxes();
        openWindow();
        QTRY_COMPARE(focused(), window->control(Control::RBTTVEXTER));
    }
    void cleanup() { closeWindow(); }

    void enterOnRunnerTogglesTopRaterAsDoubleClickDoes() {
        QVERIFY(tabTo(window->control(Control::BBROWSER1)));
        walkTo(2, 7);
        key(Qt::Key_Return);
        QCOMPARE(stateOf(2, 7), std::optional(Grade::A));
        QCOMPARE(selection->highlightColour(), QColor(255, 255, 0));
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(stateOf(2, 7), std::optional<Grade>());
        // A second Top Rater in the leg is refused as a double click is, and the grid keeps focus.
        key(Qt::Key_Return);
        walkTo(2, 20);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        key(Qt::Key_Return);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(stateOf(2, 20), std::optional<Grade>());
        QCOMPARE(focused(), selection);
        // The arrows cross the blank columns between the legs.
        walkTo(1, 13);
        key(Qt::Key_Right);
        QCOMPARE(selection->currentColumn(), ui::betbuilder::cellOf(2, 1).column);
    }

    void wholeBetByKeyboardAndEnterInTheBetListDeletesAfterItsQuestion() {
        forecastWorkedExampleByKeyboard();
        QVERIFY(tabTo(window->control(Control::ONCALC)));
        key(Qt::Key_Return);
        QCOMPARE(window->resultsText().count(QStringLiteral("MR-QL-")), 4);
        QVERIFY(tabTo(window->control(Control::ONCOPYBETS)));
        key(Qt::Key_Return);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("MR-QL-00015.0-F/3/2,7/4,8,13/1,6/\r\nMR-QL-00015.0-F/1,5/7/4,8,13/1,6/\r\n"
                                "MR-QL-00005.0-F/1,5/2/4/1,6/\r\nMR-QL-00005.0-F/1,5/2/8,13/1/"));

        QVERIFY(tabTo(window->control(Control::BBBETLIST)));
        CursorGrid* betList = gridOf(*window, Control::BBBETLIST);
        QCOMPARE(betList->model()->rowCount(), 1);
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        key(Qt::Key_Return);
        QCOMPARE(betList->model()->rowCount(), 1);
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        key(Qt::Key_Return);
        QCOMPARE(betList->model()->rowCount(), 0);
        QCOMPARE(MessageBoxHook::shownCount(), 2);
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("Are you Sure?  "));
    }

    void tabReachesThePressedRadioButtonOfEachPairAndArrowsChangeIt() {
        key(Qt::Key_Tab);
        QCOMPARE(focused(), window->control(Control::RBTQQUADDIE)); // not All Ways: one stop per pair
        key(Qt::Key_Down);
        QCOMPARE(focused(), window->control(Control::RBTQTREBLE));
        QVERIFY(window->builder().trebleChosen());
        QVERIFY(!window->control<QWidget>(Control::FTLEG4)->isVisible());
        key(Qt::Key_Up);
        QVERIFY(window->builder().quaddieChosen());
        key(Qt::Key_Backtab);
        QCOMPARE(focused(), window->control(Control::RBTTVEXTER));
        key(Qt::Key_Down);
        QVERIFY(window->builder().allWaysChosen());
        QVERIFY(window->control<QRadioButton>(Control::RBTTALLWAYS)->isChecked());
        QVERIFY(!window->control<QRadioButton>(Control::RBTTVEXTER)->isChecked());
        key(Qt::Key_Tab);
        QCOMPARE(focused(), window->control(Control::RBTQQUADDIE));
    }

    void enterPressesTheFocusedButton() {
        QVERIFY(tabTo(window->control(Control::ONEXIT)));
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        key(Qt::Key_Return);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("Close Program"));
        QVERIFY(window->isVisible());
    }

    void theFocusedGridAndResultsBoxShowAFrame() {
        for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(selection),
                                          window->control<QAbstractScrollArea>(Control::MLERESULTS)}) {
            const QColor frame = area->palette().color(QPalette::Highlight);
            const auto frameShown = [&] {
                QApplication::processEvents();
                const QImage image = area->viewport()->grab().toImage();
                const QPoint points[] = {{0, image.height() / 2},
                                         {image.width() - 1, image.height() / 2},
                                         {image.width() / 2, 0},
                                         {image.width() / 2, image.height() - 1}};
                int shown = 0;
                for (const QPoint& p : points) {
                    shown += QColor(image.pixel(p)) == frame ? 1 : 0;
                }
                return shown;
            };
            QCOMPARE(frameShown(), 0);
            QVERIFY(tabTo(area));
            QCOMPARE(frameShown(), 4);
            key(Qt::Key_Tab);
            QCOMPARE(frameShown(), 0);
        }
    }

    // The cursor of the focused selection grid is ringed in a colour that stands out from it, in
    // every state and among cells of its own colour; the cursor's colour inside stays as it was,
    // and the ring goes with the focus.
    void theFocusedGridRingsItsCursor() {
        QVERIFY(tabTo(selection));
        for (int runner : {4, 5, 6}) {
            walkTo(1, runner);
            key(Qt::Key_Space);
        }
        walkTo(1, 17);
        key(Qt::Key_Return);
        const auto cornerAndInside = [&] {
            QApplication::processEvents();
            const QImage image = selection->viewport()->grab().toImage();
            const QRect cell = selection->cellRect(selection->currentRow(), selection->currentColumn());
            return std::pair{QColor(image.pixel(cell.center().x(), cell.top())),
                             QColor(image.pixel(cell.left() + 4, cell.top() + 4))};
        };
        for (int runner : {5, 17, 20}) { // Selected among Selected, Top Rater, Not Selected
            walkTo(1, runner);
            const QColor cursor = selection->highlightColour();
            const auto [ring, inside] = cornerAndInside();
            QCOMPARE(inside, cursor);
            QVERIFY2(ui::contrastRatio(ring, cursor) >= 3.0,
                     qPrintable(
                         QStringLiteral("runner %1: %2 on %3").arg(runner).arg(ring.name(), cursor.name())));
        }
        key(Qt::Key_Tab);
        const auto [ring, inside] = cornerAndInside();
        QCOMPARE(ring, selection->highlightColour());
        QCOMPARE(inside, selection->highlightColour());
    }

    // Digits typed on the forecast grid go to the first row costing at least that many dollars; a
    // pause starts a new number.
    void typedDollarsFindTheForecastRow() {
        forecastWorkedExampleByKeyboard();
        CursorGrid* forecast = gridOf(*window, Control::BBFORECASTCOSTS);
        QCOMPARE(focused(), forecast);
        const std::vector<ForecastRow>& rows = *window->builder().forecastRows();
        const auto firstCosting = [&](double dollars) {
            for (std::size_t row = 1; row <= rows.size(); ++row) {
                if (rows[row - 1].cost >= dollars) {
                    return static_cast<int>(row);
                }
            }
            return 0;
        };
        const auto pause = [] {
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
        };
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(forecast->currentRow(), 1);
        QTest::keyClicks(forecast, QStringLiteral("40"));
        QCOMPARE(forecast->currentRow(), firstCosting(40));
        QCOMPARE(rows[std::size_t(forecast->currentRow() - 1)].cost, 40.0);
        pause();
        QTest::keyClicks(forecast, QStringLiteral("2"));
        QCOMPARE(forecast->currentRow(), firstCosting(2));
        QTest::keyClicks(forecast, QStringLiteral("5"));
        QCOMPARE(forecast->currentRow(), firstCosting(25));
        QVERIFY(firstCosting(25) > firstCosting(2));
        // More than any row costs, or no number: the cursor stays.
        const int row = forecast->currentRow();
        QCOMPARE(firstCosting(25000), 0);
        QTest::keyClicks(forecast, QStringLiteral("000"));
        QCOMPARE(forecast->currentRow(), row);
        pause();
        QTest::keyClicks(forecast, QStringLiteral("x"));
        QCOMPARE(forecast->currentRow(), row);
        // Enter takes the row found, as ever.
        key(Qt::Key_Return);
        QCOMPARE(shownStake(), rows[std::size_t(row - 1)].cost);
    }

    // Tab goes round the form's controls and nothing else: after Clear Tally it comes back to the
    // Vexter button, with no stop in between on something that shows no focus.
    void everyTabStopIsAControlOfTheForm() {
        QSet<const QWidget*> controls;
        for (const ui::ControlSpec& spec : ui::formControls()) {
            controls.insert(window->control(spec.control));
        }
        QStringList stops;
        for (int i = 0; i < 40; ++i) {
            key(Qt::Key_Tab);
            QVERIFY2(controls.contains(focused()),
                     qPrintable(QStringLiteral("after %1: %2 %3")
                                    .arg(stops.join(u' '),
                                         QString::fromLatin1(focused()->metaObject()->className()),
                                         focused()->objectName())));
            stops.append(focused()->objectName());
            if (focused() == window->control(Control::RBTTVEXTER)) {
                break;
            }
        }
        QCOMPARE(stops.constLast(), QStringLiteral("RBTTVEXTER"));
        QCOMPARE(stops.value(stops.size() - 2), QStringLiteral("ONCLEARTALLY"));
    }

    void aSmallWindowScrollsItsFormALargeOneShowsItAtItsSize() {
        auto* area = window->findChild<QScrollArea*>();
        QWidget* canvas = area->widget();
        const QSize form = ui::DialogUnits::standard().size(488, 393);
        QCOMPARE(canvas->size(), form);

        window->resize(form.width() / 2, form.height() / 2);
        QApplication::processEvents();
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(canvas->size(), form);
        // A control out of sight is scrolled to when it takes the focus.
        QVERIFY(tabTo(window->control(Control::ONCLEARTALLY)));
        QWidget* tally = focused();
        QVERIFY(area->viewport()->rect().contains(
            QRect(tally->mapTo(area->viewport(), QPoint(0, 0)), tally->size())));

        window->resize(form.width() + 200, form.height() + 100);
        QApplication::processEvents();
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QCOMPARE(canvas->geometry(), QRect(QPoint(0, 0), form));
    }
};

QTEST_MAIN(TestBetBuilderKeyboard)
#include "tst_betbuilder_keyboard.moc"
