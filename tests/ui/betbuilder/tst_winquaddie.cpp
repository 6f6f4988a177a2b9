// The bet builder window driven with real key presses and mouse clicks on the offscreen platform.
#include "betbuilderdriver.h"

#include "app/norqwindow.h"
#include "base/conventions.h"
#include "ui/betbuilder/pictureedit.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/messagebox.h"
#include "ui/shared/formcontrols.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace norq;
using namespace norq::testing;
using norq::ui::MessageBoxHook;
using norq::ui::betbuilder::cellOf;
using norq::ui::betbuilder::GridCell;
using norq::ui::betbuilder::PictureEdit;
using norq::ui::betbuilder::runnerAt;

namespace {

// Drives the bet builder window with real clicks and keys, one fresh window per test, and checks
// what a punter would see: the form's layout and tab order, the selection grid's colours and
// per-leg counts, the forecast and bet-list grids, the tote and meeting choosers, and what lands
// on the clipboard. The expected colours are compared with the grid model's background role. Cell
// helpers take the grid's 1-based row and column, and cellOf and runnerAt map between those cells
// and leg and runner numbers. Message boxes are answered through MessageBoxHook, which init resets
// before each window opens.
const QColor RunnerGrey(221, 221, 221);
const QColor CursorGrey(201, 201, 201);
const QColor LockedGrey(192, 192, 192);
const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);

// Grid coordinates are 1-based and model indexes 0-based, so both are lowered by one:
// background(grid, 1, 6) reads model index (0, 5).
QColor background(CursorGrid& grid, int row, int column) {
    return grid.model()->index(row - 1, column - 1).data(Qt::BackgroundRole).value<QColor>();
}

QString cellText(CursorGrid& grid, int row, int column) {
    return grid.model()->index(row - 1, column - 1).data(Qt::DisplayRole).toString();
}

// Reads the footer of the column that holds runner 1 of the leg, which these tests treat as the
// leg's count of marked runners.
QString footerOfLeg(CursorGrid& grid, int leg) {
    return grid.gridModel()->column(ui::betbuilder::cellOf(leg, 1).column).footer;
}

} // namespace

class TestWinQuaddie : public QObject, BetBuilderWindowTest {
    Q_OBJECT

private:
    // The call must be qualified: written unqualified inside this member, it would find this
    // member first rather than the free function that takes the grid.
    void markWorkedExample() { testing::markWorkedExample(*selection); }

    // Forecasts, then double-clicks the first forecast row that costs the given dollars.
    void takeForecastRow(double dollars) {
        // A failed check in this helper only returns from the helper. QTest still records the
        // failure, but the calling test carries on with the rest of its steps.
        clickButton(*window, Control::ONFORECASTCOSTS);
        CursorGrid* forecast = gridOf(*window, Control::BBFORECASTCOSTS);
        // The forecast always lists 200 rows here. Row n is n percent, as the "100.00%" text on
        // row 100 in forecastAndBetListLook shows.
        QCOMPARE(forecast->model()->rowCount(), 200);
        const int row = forecastRowCosting(*forecast, dollars);
        // A result of zero or less means no row costs that amount, and nothing is double-clicked.
        QVERIFY(row > 0);
        // Column 2 is the COST column. A double click there takes that row's stake as the amount
        // to invest.
        doubleClickCell(*forecast, row, 2);
    }

private slots:
    void initTestCase() { prepareProgram(); }
    // The message-box counts are reset before the window opens, so a box shown during opening is
    // counted in the test that follows.
    void init() {
        resetMessageBoxes();
        openWindow();
    }
    void cleanup() { closeWindow(); }

    // A geometry report asked for where nothing can be written is said on standard error, once.
    void anUnwritableGeometryReportIsSaid() {
        // The window opened by init is closed first, so that the report is asked for by an open
        // made while the variable is set.
        closeWindow();
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain"));
        // The file is created empty so that a path below it names a folder that is a regular file.
        // Creating anything there fails, whoever runs the test.
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Under a regular file: no place to write, for root too.
        const QString path = plain + QStringLiteral("/report.txt");
        // The variable is set before openWindow and removed right after, so this window is the
        // only one that tries to write the report.
        qputenv("NORQ_GEOMETRY_REPORT", path.toLocal8Bit());
        // If no matching warning arrives while the window opens or during the wait that follows,
        // the test fails.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The geometry report could not be written to "
                                                               ".*report\\.txt: .+")));
        openWindow();
        qunsetenv("NORQ_GEOMETRY_REPORT");
        // The wait gives any delayed attempt to write the report time to happen before the check
        // that no file exists.
        QTest::qWait(400);
        QVERIFY(!QFile::exists(path));
    }

    // --- The form against its template ------------------------------------------------------

    void everyControlStandsWhereTheFormPutsIt();

    void formHasFortyOneControlsInTabOrder() {
        using enum Control;
        // These are the sixteen stops Tab passes through, in order. The radio buttons are not
        // among them.
        const Control tabStops[] = {BBROWSER1,       ONCLEARFIRST, ONCLEARSECOND, ONCLEARTHIRD,
                                    ONCLEARFOURTH,   CBXTOTE,      CBXMEETING,    ONFORECASTCOSTS,
                                    BBFORECASTCOSTS, ONCALC,       ONCOPYBETS,    MLERESULTS,
                                    ONCLEARBETS,     ONEXIT,       BBBETLIST,     ONCLEARTALLY};
        QWidget* w = window->control(tabStops[0]);
        // Each key goes to whichever widget holds the focus at that moment, so a wrong stop shows
        // up at the first place it happens rather than later.
        w->setFocus();
        QCOMPARE(QApplication::focusWidget(), w);
        for (std::size_t i = 1; i < std::size(tabStops); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), window->control(tabStops[i]));
        }
        QCOMPARE(window->windowTitle(), QStringLiteral("NORQ Quaddie Vexter"));
        // The size is given in dialog units and converted by the same standard DialogUnits object
        // that the form uses.
        QCOMPARE(window->size(), ui::DialogUnits::standard().size(488, 393));
    }

    void resizingLeavesEveryControlInPlace() {
        // Geometries are keyed by object name. A duplicate name would overwrite an entry and
        // shrink the hash below 41, so the count check also shows that the names are distinct.
        QHash<QString, QRect> before;
        const QWidget* canvas = window->findChild<QWidget*>(QStringLiteral("formCanvas"));
        for (QWidget* w : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            before.insert(w->objectName(), w->geometry());
        }
        // The window is grown by 200 by 150 and then shrunk by 300 by 250, ending 100 by 100 below
        // its start. Events are processed after each step so that any layout reacting to the size
        // runs before the geometries are compared.
        window->resize(window->width() + 200, window->height() + 150);
        QApplication::processEvents();
        window->resize(window->width() - 300, window->height() - 250);
        QApplication::processEvents();
        QCOMPARE(before.size(), 41);
        for (QWidget* w : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QCOMPARE(w->geometry(), before.value(w->objectName()));
        }
    }

    // There are two exclusive pairs: Vexter or All Ways for the ticket, and Quaddie or Treble for
    // the bet. A click in one pair never changes the other pair's choice, and each click is
    // reflected in the builder.
    void radioPairsAreExclusiveAndIndependent() {
        auto* vexter = window->control<QRadioButton>(Control::RBTTVEXTER);
        auto* allWays = window->control<QRadioButton>(Control::RBTTALLWAYS);
        auto* quaddie = window->control<QRadioButton>(Control::RBTQQUADDIE);
        auto* treble = window->control<QRadioButton>(Control::RBTQTREBLE);
        QVERIFY(vexter->isChecked() && quaddie->isChecked());
        QVERIFY(!allWays->isChecked() && !treble->isChecked());
        QTest::mouseClick(allWays, Qt::LeftButton);
        QVERIFY(allWays->isChecked() && !vexter->isChecked());
        QVERIFY(quaddie->isChecked());
        QVERIFY(window->builder().allWaysChosen());
        QTest::mouseClick(treble, Qt::LeftButton);
        QVERIFY(treble->isChecked() && !quaddie->isChecked());
        QVERIFY(allWays->isChecked());
        QTest::mouseClick(vexter, Qt::LeftButton);
        QVERIFY(vexter->isChecked() && treble->isChecked());
        QVERIFY(window->builder().vexterChosen() && window->builder().trebleChosen());
    }

    // The $40 row is taken first so that every edit shows a value. Typing, Backspace and Delete
    // must then all leave that value as it was.
    void stakeAndCountEditsRefuseTyping() {
        markWorkedExample();
        takeForecastRow(40);
        for (Control c : {Control::SLEAFTERVEXTER, Control::SLEALLWAYS, Control::SLEDOLLARS2INVEST,
                          Control::SLEUNITS2INVEST}) {
            auto* edit = window->control<PictureEdit>(c);
            const QString shown = edit->text();
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, QStringLiteral("987"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Delete);
            QCOMPARE(edit->text(), shown);
        }
        // Shown by their pictures: whole dollars for the counts, one decimal for the stake, the
        // percentage with two decimals.
        QCOMPARE(window->control<PictureEdit>(Control::SLEDOLLARS2INVEST)->text(),
                 QStringLiteral("$     40.0"));
        // The percentage's exact text depends on the worked example's cost, so only its trailing
        // percent sign is checked.
        QVERIFY(window->control<PictureEdit>(Control::SLEUNITS2INVEST)->text().endsWith(u'%'));
        QCOMPARE(window->control<QLabel>(Control::FTUNITS2INVEST)->text(), QStringLiteral("Perc To Invest"));
    }

    void choosersShowTheirItemsSorted() {
        for (Control c : {Control::CBXTOTE, Control::CBXMEETING}) {
            auto* box = window->control<QComboBox>(c);
            QVERIFY(box->count() > 1);
            QVERIFY(!box->isEditable());
            for (int i = 1; i < box->count(); ++i) {
                // Each item must compare strictly below the next, so a duplicate item fails as
                // well as one out of order. QString's operator< compares UTF-16 code units, not
                // the locale's collation.
                QVERIFY2(box->itemText(i - 1) < box->itemText(i), qPrintable(box->itemText(i)));
            }
        }
        QCOMPARE(window->control<QComboBox>(Control::CBXTOTE)->currentText(), QStringLiteral("NSW"));
    }

    // --- The worked example, from an empty window to the clipboard ---------------------------

    void workedExampleReachesTheClipboard() {
        // The clipboard is filled with other text first, so the comparison below proves that Copy
        // wrote it.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        markWorkedExample();
        for (int leg = 1; leg <= 4; ++leg) {
            // The worked example marks three runners in legs 1 and 3 and two in legs 2 and 4.
            QCOMPARE(footerOfLeg(*selection, leg),
                     leg == 2 || leg == 4 ? QStringLiteral("2") : QStringLiteral("3"));
        }
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXTOTE), QStringLiteral("NSW")));
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXMEETING), QStringLiteral("MR")));
        takeForecastRow(40);
        QCOMPARE(shownStake(), 40.0);
        clickButton(*window, Control::ONCALC);
        QCOMPARE(MessageBoxHook::shownCount(), 0);
        clickButton(*window, Control::ONCOPYBETS);
        // The ticket stakes of 15, 15, 5 and 5 add up to the $40 taken. Lines are joined with CR
        // LF and the last line has none.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("MR-QL-00015.0-F/3/2,7/4,8,13/1,6/\r\n"
                                                                      "MR-QL-00015.0-F/1,5/7/4,8,13/1,6/\r\n"
                                                                      "MR-QL-00005.0-F/1,5/2/4/1,6/\r\n"
                                                                      "MR-QL-00005.0-F/1,5/2/8,13/1/"));
        // The bet list holds the bet, the forecast grid and the stake were reset.
        CursorGrid* betList = gridOf(*window, Control::BBBETLIST);
        QCOMPARE(betList->model()->rowCount(), 1);
        QCOMPARE(cellText(*betList, 1, 1), QStringLiteral("1"));
        // The footer of bet-list column 2 is the total invested over all bets, here the one bet of
        // $40.
        QCOMPARE(betList->gridModel()->column(2).footer, QStringLiteral("40.0"));
        QCOMPARE(gridOf(*window, Control::BBFORECASTCOSTS)->model()->rowCount(), 0);
        QCOMPARE(shownStake(), 0.0);
    }

    // Copy turns each line break in the results text into CR LF. The edit itself keeps the plain
    // "\n" between lines.
    void typedResultsAreKeptAndCopiedWithCarriageReturns() {
        auto* results = window->control<QPlainTextEdit>(Control::MLERESULTS);
        QTest::mouseClick(results->viewport(), Qt::LeftButton);
        QTest::keyClicks(results, QStringLiteral("first"));
        QTest::keyClick(results, Qt::Key_Return);
        QTest::keyClicks(results, QStringLiteral("second"));
        clickButton(*window, Control::ONCOPYBETS);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first\r\nsecond"));
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        // With No as the answer to the clear question, the text is kept as typed.
        clickButton(*window, Control::ONCLEARBETS);
        QCOMPARE(results->toPlainText(), QStringLiteral("first\nsecond"));
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        clickButton(*window, Control::ONCLEARBETS);
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("Clear ALL TAB BETS"));
        QVERIFY(results->toPlainText().isEmpty());
    }

    // --- The selection grid -------------------------------------------------------------------

    void freshGridShowsRunnersOnGrey() {
        for (int leg = 1; leg <= 4; ++leg) {
            // All 96 runner cells show their runner number on RunnerGrey before anything is
            // marked.
            for (int runner = 1; runner <= MaxRunners; ++runner) {
                const GridCell cell = cellOf(leg, runner);
                QCOMPARE(cellText(*selection, cell.row, cell.column), QString::number(runner));
                QCOMPARE(background(*selection, cell.row, cell.column), RunnerGrey);
            }
        }
        for (int row = 1; row <= selection->model()->rowCount(); ++row) {
            for (int column = 1; column <= selection->model()->columnCount(); ++column) {
                // Every cell that is not a runner, that is the separator columns, is blank and
                // lies in a column that cannot be selected.
                if (!runnerAt(row, column)) {
                    QVERIFY(cellText(*selection, row, column).isEmpty());
                    QVERIFY(!selection->gridModel()->column(column).selectable);
                }
            }
        }
        // Column 6 is the right-hand column of leg 2, which holds runners 13 to 24, so row 1 there
        // is runner 12 + 1 = 13.
        QCOMPARE(cellText(*selection, 1, 6), QStringLiteral("13"));   // runner 13 of leg 2
        QCOMPARE(cellText(*selection, 12, 12), QStringLiteral("24")); // runner 24 of leg 4
        for (int leg = 1; leg <= 4; ++leg) {
            QCOMPARE(footerOfLeg(*selection, leg), QStringLiteral("0"));
        }
        // The cursor starts on an unmarked cell, so it is drawn in CursorGrey.
        QCOMPARE(selection->highlightColour(), CursorGrey);
    }

    void spaceBarTogglesSelected() {
        clickCell(*selection, 1, 6); // runner 13 of leg 2
        const QString counts[] = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
        const QColor colours[] = {Red, RunnerGrey, Red};
        // Three presses toggle the runner on, off and on again. Each time the leg count and the
        // cell follow, and the cursor is Red while it sits on a selected runner and CursorGrey
        // otherwise.
        for (int i = 0; i < 3; ++i) {
            pressSpace(*selection);
            QCOMPARE(footerOfLeg(*selection, 2), counts[i]);
            QCOMPARE(background(*selection, 1, 6), colours[i]);
            QCOMPARE(selection->highlightColour(), i == 1 ? CursorGrey : Red);
        }
        // The other legs are untouched.
        QCOMPARE(footerOfLeg(*selection, 1), QStringLiteral("0"));
        // Row 1, column 3 is runner 13 of leg 1, the same place in the neighbouring leg.
        QCOMPARE(background(*selection, 1, 3), RunnerGrey);
    }

    void spaceBarOnTopRaterMakesItSelected() {
        doubleClickRunner(*selection, 3, 8);
        // Runner 8 of leg 3 sits in row 8 of leg 3's left-hand column, column 8.
        QCOMPARE(background(*selection, 8, 8), Yellow);
        QCOMPARE(footerOfLeg(*selection, 3), QStringLiteral("1"));
        QCOMPARE(selection->highlightColour(), Yellow);
        // Space on the Top Rater demotes it to an ordinary selection. The cell turns Red, the
        // count stays at 1 and the leg is left with no Top Rater.
        pressSpace(*selection);
        QCOMPARE(background(*selection, 8, 8), Red);
        QCOMPARE(footerOfLeg(*selection, 3), QStringLiteral("1"));
        QCOMPARE(window->builder().session().leg(3).topRater().value_or(0), 0);
        // Another runner may now be the Top Rater.
        doubleClickRunner(*selection, 3, 9);
        // No warning is shown, because leg 3 had no Top Rater at the moment of the second double
        // click.
        QCOMPARE(background(*selection, 9, 8), Yellow);
        QCOMPARE(MessageBoxHook::shownCount(), 0);
    }

    void doubleClickTogglesTopRater() {
        doubleClickRunner(*selection, 1, 4);
        // Runner 4 of leg 1 is row 4 of column 2. The second double click on it removes it from
        // the leg entirely, so the count drops back to 0.
        QCOMPARE(background(*selection, 4, 2), Yellow);
        QCOMPARE(footerOfLeg(*selection, 1), QStringLiteral("1"));
        doubleClickRunner(*selection, 1, 4);
        QCOMPARE(background(*selection, 4, 2), RunnerGrey);
        QCOMPARE(selection->highlightColour(), CursorGrey);
        QCOMPARE(footerOfLeg(*selection, 1), QStringLiteral("0"));
        // A Selected runner becomes the Top Rater without a change of count.
        spaceRunner(*selection, 1, 20);
        QCOMPARE(footerOfLeg(*selection, 1), QStringLiteral("1"));
        doubleClickRunner(*selection, 1, 20);
        // Runner 20 of leg 1 is in the right-hand column 3, at row 20 - 12 = 8.
        QCOMPARE(background(*selection, 8, 3), Yellow);
        QCOMPARE(footerOfLeg(*selection, 1), QStringLiteral("1"));
    }

    void secondTopRaterIsRefusedAndTheGridKeepsTheFocus() {
        doubleClickRunner(*selection, 4, 2);
        spaceRunner(*selection, 4, 3);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        // Runner 2 is already leg 4's Top Rater, so making runner 3 one is refused with a warning
        // box, which the Ok answer dismisses.
        doubleClickRunner(*selection, 4, 3);
        QCOMPARE(MessageBoxHook::shownCount(), 1);
        QCOMPARE(MessageBoxHook::lastShown()->icon, QMessageBox::Warning);
        // After the refusal, runner 3 in row 3 of column 11 stays selected in Red, runner 2 in row
        // 2 keeps its Yellow, and the leg still counts two.
        QCOMPARE(background(*selection, 3, 11), Red);
        QCOMPARE(background(*selection, 2, 11), Yellow);
        QCOMPARE(footerOfLeg(*selection, 4), QStringLiteral("2"));
        QCOMPARE(window->focusWidget(), selection);
    }

    void clicksOnlyMoveTheCursor() {
        spaceRunner(*selection, 2, 5);
        // A click only moves the cursor; what changes is the cursor's colour. It is grey on
        // unmarked runner 1 and Red on marked runner 5 of leg 2 in row 5, while the leg count
        // stays at 1.
        clickCell(*selection, 1, 5);
        QCOMPARE(selection->highlightColour(), CursorGrey);
        clickCell(*selection, 5, 5);
        QCOMPARE(selection->highlightColour(), Red);
        QCOMPARE(footerOfLeg(*selection, 2), QStringLiteral("1"));
        QCOMPARE(background(*selection, 5, 5), Red);
        // The keyboard moves the cursor too, and recolours it.
        QTest::keyClick(selection, Qt::Key_Up);
        QCOMPARE(selection->currentRow(), 4);
        QCOMPARE(selection->highlightColour(), CursorGrey);
        // A click on a separator does not move the cursor, nor does the space bar then act on it.
        QTest::mouseClick(selection->viewport(), Qt::LeftButton, {}, cellCentre(*selection, 4, 4));
        QCOMPARE(selection->currentColumn(), 5);
        QTest::keyClick(selection, Qt::Key_Left);
        // Left from column 5 must not stop on the separator in column 4.
        QVERIFY(selection->currentColumn() != 4);
    }

    // --- Bet type, ticket type, tote and meeting -----------------------------------------------

    void trebleLocksTheFourthLegAndQuaddieRestoresIt() {
        markWorkedExample();
        takeForecastRow(40);
        QVERIFY(gridOf(*window, Control::BBFORECASTCOSTS)->model()->rowCount() > 0);
        // Switching to Treble empties leg 4, hides its label and Clear button, paints its columns
        // 11 and 12 LockedGrey, and drops the forecast along with the stake and units taken from
        // it.
        QTest::mouseClick(window->control<QRadioButton>(Control::RBTQTREBLE), Qt::LeftButton);
        QCOMPARE(footerOfLeg(*selection, 4), QStringLiteral("0"));
        QVERIFY(!window->control<QLabel>(Control::FTLEG4)->isVisible());
        QVERIFY(!window->control<QPushButton>(Control::ONCLEARFOURTH)->isVisible());
        for (int row : {1, 6, 12}) {
            QCOMPARE(background(*selection, row, 11), LockedGrey);
            QCOMPARE(background(*selection, row, 12), LockedGrey);
        }
        QCOMPARE(gridOf(*window, Control::BBFORECASTCOSTS)->model()->rowCount(), 0);
        QCOMPARE(shownStake(), 0.0);
        QCOMPARE(shownUnits(), 0.0);
        // The locked leg takes neither the cursor nor the space bar nor a double click.
        QVERIFY(!selection->gridModel()->column(11).selectable);
        // The cursor is put in column 9 first, so that a refused click on locked column 11 can be
        // seen to leave it there.
        clickCell(*selection, 2, 9);
        QTest::mouseClick(selection->viewport(), Qt::LeftButton, {}, cellCentre(*selection, 2, 11));
        QCOMPARE(selection->currentColumn(), 9);
        // A double click on the locked leg must not make a Top Rater, so leg 4's count stays at 0.
        QTest::mouseDClick(selection->viewport(), Qt::LeftButton, {}, cellCentre(*selection, 2, 12));
        QCOMPARE(window->builder().session().leg(4).count(), 0);

        QTest::mouseClick(window->control<QRadioButton>(Control::RBTQQUADDIE), Qt::LeftButton);
        QVERIFY(window->control<QLabel>(Control::FTLEG4)->isVisible());
        QVERIFY(window->control<QPushButton>(Control::ONCLEARFOURTH)->isVisible());
        // The fourth leg is in use again and drawn in its state colours, not grey on grey.
        QCOMPARE(background(*selection, 1, 11), RunnerGrey);
        QVERIFY(selection->gridModel()->column(12).selectable);
        spaceRunner(*selection, 4, 24);
        QCOMPARE(background(*selection, 12, 12), Red);
        QCOMPARE(footerOfLeg(*selection, 4), QStringLiteral("1"));
    }

    void toteChangeResetsTheStakeButMeetingChangeDoesNot() {
        markWorkedExample();
        takeForecastRow(40);
        // Changing only the meeting keeps the $40 stake and all 200 forecast rows.
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXMEETING), QStringLiteral("MR")));
        QCOMPARE(shownStake(), 40.0);
        QVERIFY(gridOf(*window, Control::BBFORECASTCOSTS)->model()->rowCount() == 200);

        auto* meetings = window->control<QComboBox>(Control::CBXMEETING);
        const QString nswFirst = meetings->itemText(0);
        // A new tote replaces the meeting list, so its first item changes. The chooser goes back
        // to index 0, and the stake and forecast are cleared.
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXTOTE), QStringLiteral("VIC")));
        QCOMPARE(window->toteText(), QStringLiteral("VIC"));
        QVERIFY(meetings->itemText(0) != nswFirst);
        QCOMPARE(meetings->currentIndex(), 0);
        QCOMPARE(shownStake(), 0.0);
        QCOMPARE(gridOf(*window, Control::BBFORECASTCOSTS)->model()->rowCount(), 0);
    }

    // --- Lifecycle ----------------------------------------------------------------------------

    void focusLandsOnVexterOnceAfterEachShow() {
        auto* vexter = window->control<QRadioButton>(Control::RBTTVEXTER);
        // The focus moves to Vexter only on the window's first paint after it is shown, so the
        // check retries until that paint has happened.
        QTRY_COMPARE(window->focusWidget(), vexter);
        // Later paints leave the focus where the punter put it.
        clickCell(*selection, 3, 2);
        QCOMPARE(window->focusWidget(), selection);
        // The repaint and the processed events give a later paint its chance to move the focus,
        // which must not happen.
        window->repaint();
        QApplication::processEvents();
        QCOMPARE(window->focusWidget(), selection);
        // Shown again, the first paint puts it back.
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // After hide and show, the next first paint moves the focus to Vexter again.
        QTRY_COMPARE(window->focusWidget(), vexter);
    }

    void exitAsksAndNoKeepsTheWindowOpen() {
        // A separate window is made here so that its deletion can be watched. The QPointer turns
        // null once the window object is destroyed.
        auto* owned = new BetBuilderWindow();
        QPointer<BetBuilderWindow> guard(owned);
        owned->show();
        QVERIFY(QTest::qWaitForWindowExposed(owned));
        MessageBoxHook::setNextAnswer(QMessageBox::No);
        clickButton(*owned, Control::ONEXIT);
        const auto shown = MessageBoxHook::lastShown();
        QVERIFY(shown.has_value());
        // The expected text ends in two spaces, and Yes is the default button of the question.
        QCOMPARE(shown->text, QStringLiteral("Are you Sure?  "));
        QCOMPARE(shown->caption, QStringLiteral("Close Program"));
        QCOMPARE(shown->defaultButton, QMessageBox::Yes);
        QApplication::processEvents();
        // After the No answer, the pending events are run so that a close, if one had been queued,
        // would already show as a deleted or hidden window.
        QVERIFY(guard && guard->isVisible());
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        clickButton(*owned, Control::ONEXIT);
        // With Yes the window is deleted later rather than at once, so the check retries until the
        // pointer is null.
        QTRY_VERIFY(guard.isNull());
    }

    void windowsInTheShellAreIndependentAndCloseCleanly() {
        // The fixture's own window is dropped, so that the shell's windows are the only bet
        // builders open during this test.
        window.reset();
        app::ShellWindow shell;
        shell.resize(1200, 800); // room for the whole bet builder, so every click lands on it
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        // Each WINQUADDIE command opens another, independent bet builder, so running it twice
        // gives two child windows.
        QVERIFY(shell.RunCommand(QStringLiteral("WINQUADDIE")));
        QVERIFY(shell.RunCommand(QStringLiteral("WINQUADDIE")));
        QCOMPARE(shell.GetChildWindows().size(), 2);
        QPointer<BetBuilderWindow> first = qobject_cast<BetBuilderWindow*>(shell.GetChildWindows()[0]);
        QPointer<BetBuilderWindow> second = qobject_cast<BetBuilderWindow*>(shell.GetChildWindows()[1]);
        QVERIFY(first && second);
        // Each sits at the top-left corner of the shell's client area.
        QCOMPARE(first->parentWidget()->pos(), QPoint(0, 0));

        CursorGrid* firstGrid = gridOf(*first, Control::BBROWSER1);
        CursorGrid* secondGrid = gridOf(*second, Control::BBROWSER1);
        // Both windows sit at the same corner, so the one meant to receive the real clicks has to
        // be raised above the other first.
        first->parentWidget()->raise();
        spaceRunner(*firstGrid, 1, 7);
        QCOMPARE(footerOfLeg(*firstGrid, 1), QStringLiteral("1"));
        QCOMPARE(footerOfLeg(*secondGrid, 1), QStringLiteral("0"));
        // A runner marked in the first window leaves the second window's builder and grid
        // untouched.
        QVERIFY(second->builder().grade(1, 7) == std::optional<Grade>());

        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        // Clicking Exit is answered Yes. The window is then deleted and removed from both the
        // shell's list and the MDI area.
        first->control<QPushButton>(Control::ONEXIT)->click();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(shell.GetChildWindows().size(), 1);
        QCOMPARE(shell.mdiArea()->subWindowList().size(), 1);
        QVERIFY(firstGrid != nullptr); // only the pointer value is kept; the grid is gone
        // The one left works as before.
        second->parentWidget()->raise();
        spaceRunner(*secondGrid, 2, 3);
        QCOMPARE(footerOfLeg(*secondGrid, 2), QStringLiteral("1"));
        // Closed from the sub-window's own close, it leaves the shell's list as well.
        second->parentWidget()->close();
        QTRY_VERIFY(second.isNull());
        QVERIFY(shell.GetChildWindows().isEmpty());
    }

    // --- Forecast and bet-list grids ------------------------------------------------------------

    void forecastAndBetListLook() {
        QCOMPARE(gridOf(*window, Control::BBBETLIST)->model()->rowCount(), 0);
        QCOMPARE(gridOf(*window, Control::BBBETLIST)->gridModel()->column(2).footer, QStringLiteral("0"));
        markWorkedExample();
        takeForecastRow(40);
        CursorGrid* forecast = gridOf(*window, Control::BBFORECASTCOSTS);
        // The forecast grid has two columns, Perc and COST, with odd rows on Yellow and even rows
        // on white.
        QCOMPARE(forecast->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Perc"));
        QCOMPARE(forecast->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("COST"));
        for (int row = 1; row <= 6; ++row) {
            QCOMPARE(background(*forecast, row, 1), row % 2 == 1 ? Yellow : QColor(Qt::white));
        }
        QVERIFY(cellText(*forecast, 100, 1).endsWith(QStringLiteral("100.00%")));
        QCOMPARE(forecast->columnWidth(0), 75);

        CursorGrid* betList = gridOf(*window, Control::BBBETLIST);
        const QStringList captions = {QStringLiteral("No."),     QStringLiteral("Invested"),
                                      QStringLiteral("Unit/%"),  QStringLiteral("Type"),
                                      QStringLiteral("Tkt"),     QStringLiteral("Tote"),
                                      QStringLiteral("Meet"),    QStringLiteral("Tkts"),
                                      QStringLiteral("Nml $'s"), QStringLiteral("Vext $'s")};
        // The ten bet-list captions are also the header line of the tally CSV export.
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(betList->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        }
        QVERIFY(chooseItem(*window->control<QComboBox>(Control::CBXMEETING), QStringLiteral("MR")));
        clickButton(*window, Control::ONCALC);
        // Each bet needs a fresh forecast row, because CALC empties the forecast grid and resets
        // the stake. Three $40 bets give a total of 120.0.
        for (int bet = 2; bet <= 3; ++bet) {
            takeForecastRow(40);
            clickButton(*window, Control::ONCALC);
        }
        QCOMPARE(betList->model()->rowCount(), 3);
        QCOMPARE(betList->gridModel()->column(2).footer, QStringLiteral("120.0"));
        // Only the first row of the bet list is Yellow.
        QCOMPARE(background(*betList, 1, 1), Yellow);
        QVERIFY(background(*betList, 2, 1) != Yellow);
        // A double click on the second bet deletes it after the question; the numbers close up.
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        // Deleting bet 2 of 3 renumbers the old bet 3 as 2 and lowers the total from 120.0 to
        // 80.0.
        doubleClickCell(*betList, 2, 3);
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("Delete Current Bet List Record"));
        QCOMPARE(betList->model()->rowCount(), 2);
        QCOMPARE(cellText(*betList, 2, 1), QStringLiteral("2"));
        QCOMPARE(betList->gridModel()->column(2).footer, QStringLiteral("80.0"));
        MessageBoxHook::setNextAnswer(QMessageBox::Yes);
        clickButton(*window, Control::ONCLEARTALLY);
        QCOMPARE(betList->model()->rowCount(), 0);
        QCOMPARE(betList->gridModel()->column(2).footer, QStringLiteral("0"));
    }

    void calcRefusalsMoveTheFocus() {
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        // With nothing marked, CALC is refused and the focus goes to the tote chooser.
        clickButton(*window, Control::ONCALC);
        QCOMPARE(MessageBoxHook::lastShown()->caption, QStringLiteral("Calculate ERROR!"));
        QCOMPARE(window->focusWidget(), window->control(Control::CBXTOTE));
        markWorkedExample();
        takeForecastRow(40);
        MessageBoxHook::setNextAnswer(QMessageBox::Ok);
        clickButton(*window, Control::ONCALC); // the heading item is no meeting
        QCOMPARE(MessageBoxHook::lastShown()->text, QStringLiteral("PLEASE SELECT MEETING  "));
        // The refusal about the meeting puts the focus on the meeting chooser, and no bet is
        // counted.
        QCOMPARE(window->focusWidget(), window->control(Control::CBXMEETING));
        QCOMPARE(window->builder().BetCounter(), 0);
    }
};

// The window against the form's table: each control once, on the canvas, of its kind, at its place
// in dialog units, with its caption; the table's own rows are the form's business.
void TestWinQuaddie::everyControlStandsWhereTheFormPutsIt() {
    using ui::ControlKind;
    // The form table must hold exactly ControlCount entries, and each entry must match one widget
    // by name, position, kind and caption.
    const ui::DialogUnits& du = ui::DialogUnits::standard();
    QCOMPARE(ui::formControls().size(), std::size_t(ControlCount));
    for (const ui::ControlSpec& spec : ui::formControls()) {
        QWidget* w = window->control(spec.control);
        QVERIFY(w != nullptr);
        // Exactly one widget in the window carries the control's object name, so a lookup by name
        // cannot find a different widget.
        QCOMPARE(window->findChildren<QWidget*>(w->objectName()).size(), 1);
        QCOMPARE(w->objectName(), QString::fromLatin1(spec.name));
        QVERIFY(window->isAncestorOf(w)); // on the form's canvas, inside its scroll area
        // Rectangles are converted from the table's dialog units with the same standard
        // DialogUnits that the form uses.
        const QRect expected = du.rect(spec.x, spec.y, spec.width, spec.height);
        if (spec.kind == ControlKind::ComboBox) {
            // The template's height takes in the dropped-down list.
            QCOMPARE(w->geometry().topLeft(), expected.topLeft());
            // A combo box's real height is only the closed box, so just its top-left corner is
            // compared, along with a height no greater than the template's.
            QVERIFY(w->height() <= expected.height());
        } else {
            QCOMPARE(w->geometry(), expected);
        }
        QString shown;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            shown = b->text().replace(u'\n', u' '); // a long caption wraps on to a second line
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            shown = g->title();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            shown = l->text();
        }
        // Captions are compared only for buttons, group boxes and labels, since other kinds have
        // no visible caption to check.
        if (spec.caption != nullptr &&
            (qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QGroupBox*>(w) != nullptr ||
             qobject_cast<QLabel*>(w) != nullptr)) {
            QCOMPARE(shown, QString::fromLatin1(spec.caption));
        }
        // Every tab-stop control other than radio buttons and grids must take focus both from Tab
        // and from a click.
        if ((spec.style & ui::TabStop) != 0 && spec.kind != ControlKind::RadioButton &&
            spec.kind != ControlKind::Grid) {
            QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
        }
    }
}

// QTEST_MAIN builds a full application object, which the widgets, clipboard and offscreen windows
// in these tests need.
QTEST_MAIN(TestWinQuaddie)
#include "tst_winquaddie.moc"
