// The window's side of the bet builder without a window: where a cell shows a runner, and how each
// routed event becomes one typed call on the builder.
#include "ui/betbuilder/recordinghost.h"

#include "ui/betbuilder/routing.h"

#include <QTest>

using namespace norq;
using namespace norq::ui::betbuilder;
using norq::test::RecordingHost;
using norq::ui::CurrentAction;

class TestRouting : public QObject {
    Q_OBJECT

private slots:
    // The layout: separators in grid columns 1, 4, 7, 10; runner r in the left column of its leg's
    // pair, runner r + 12 in the right one.
    void cellsAndRunnersMapBothWays() {
        const std::optional<RunnerCell> expected[13] = {
            std::nullopt,     std::nullopt,      RunnerCell{1, 5}, RunnerCell{1, 17}, std::nullopt,
            RunnerCell{2, 5}, RunnerCell{2, 17}, std::nullopt,     RunnerCell{3, 5},  RunnerCell{3, 17},
            std::nullopt,     RunnerCell{4, 5},  RunnerCell{4, 17}};
        for (int column = 0; column <= 12; ++column) {
            QVERIFY2(runnerAt(5, column) == expected[column], qPrintable(QString::number(column)));
        }
        QVERIFY(!runnerAt(0, 2));
        QVERIFY(!runnerAt(13, 2));
        QVERIFY(!runnerAt(1, 13));
        int cells = 0;
        for (int leg = 1; leg <= 4; ++leg) {
            for (int runner = 1; runner <= 24; ++runner) {
                const GridCell cell = cellOf(leg, runner);
                QVERIFY(runnerAt(cell.row, cell.column) == (RunnerCell{leg, runner}));
                ++cells;
            }
        }
        QCOMPARE(cells, 96);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, cellOf(5, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, cellOf(1, 25));
        RecordingHost host;
        const BetBuilder b(host);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, runnerCellColours(b, RunnerCell{0, 1}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, runnerCellColours(b, RunnerCell{1, 25}));
    }

    void radioButtonsChooseTypesAndNothingElseIsOne() {
        RecordingHost host;
        BetBuilder b(host);
        QVERIFY(radioClicked(b, Control::RBTTALLWAYS));
        QVERIFY(b.ticketType() == TicketType::AllWays);
        QVERIFY(radioClicked(b, Control::RBTQTREBLE));
        QVERIFY(b.betType() == BetType::Treble);
        QVERIFY(radioClicked(b, Control::RBTTVEXTER));
        QVERIFY(radioClicked(b, Control::RBTQQUADDIE));
        QVERIFY(b.betType() == BetType::Quaddie && b.ticketType() == TicketType::Vexter);
        QVERIFY(!radioClicked(b, Control::ONCALC));
        QVERIFY(!radioClicked(b, Control::GBXTICKETTYPE));
    }

    void spaceAndCursorActOnTheRunnerUnderTheCursor() {
        RecordingHost host;
        BetBuilder b(host);
        spacePressed(b, 5, 3); // leg 1, runner 17
        QVERIFY(b.grade(1, 17) == std::optional(Grade::B));
        QCOMPARE(b.session().leg(1).count(), 1);
        // Off a runner the space bar only marks the selections changed.
        b.session().setSelectionsChanged(false);
        spacePressed(b, 1, 4);
        spacePressed(b, 0, 0);
        QVERIFY(b.session().selectionsChanged());
        QCOMPARE(b.session().leg(2).count(), 0);
        // Every move on the selection grid recolours the cursor, the program's too; other grids'
        // moves leave it.
        gridCursorMoved(b, Grid::BBROWSER1, CurrentAction::Keyboard, 1, 2);
        QVERIFY(b.highlightColour() == colours::CursorGrey);
        gridCursorMoved(b, Grid::BBFORECASTCOSTS, CurrentAction::Mouse, 5, 3);
        QVERIFY(b.highlightColour() == colours::CursorGrey);
        gridCursorMoved(b, Grid::BBROWSER1, CurrentAction::None, 5, 3);
        QVERIFY(b.highlightColour() == colours::Red);
        gridCursorMoved(b, Grid::BBROWSER1, CurrentAction::Mouse, 1, 2);
        QVERIFY(b.highlightColour() == colours::CursorGrey);
        gridCursorMoved(b, Grid::BBROWSER1, CurrentAction::Mouse, 5, 3);
        QVERIFY(b.highlightColour() == colours::Red);
        gridCursorMoved(b, Grid::BBROWSER1, CurrentAction::Mouse, 5, 4); // a separator
        QVERIFY(b.highlightColour() == colours::Red);
    }

    void doubleClicksGoToTheirGrid() {
        RecordingHost host;
        BetBuilder b(host);
        gridDoubleClicked(b, Grid::BBROWSER1, 1, 6); // leg 2, runner 13
        QCOMPARE(b.session().leg(2).topRater().value_or(0), 13);
        QVERIFY(runnerCellColours(b, RunnerCell{2, 13})[1] == colours::Yellow);
        QVERIFY(runnerCellColours(b, RunnerCell{2, 1})[1] == colours::RunnerGrey);
        // A second Top Rater in the leg is refused and the grid keeps the focus.
        gridDoubleClicked(b, Grid::BBROWSER1, 2, 5);
        QCOMPARE(host.alerts.size(), std::size_t(1));
        QVERIFY(host.focused.back() == Control::BBROWSER1);

        b.setTicketType(TicketType::AllWays);
        for (int leg = 1; leg <= 4; ++leg) {
            b.toggleSelected(leg, 1);
        }
        b.forecastCosts();
        gridDoubleClicked(b, Grid::BBFORECASTCOSTS, 0, 1);
        gridDoubleClicked(b, Grid::BBFORECASTCOSTS, 10, 0);
        QCOMPARE(b.dollarsToInvest(), 0.0);
        gridDoubleClicked(b, Grid::BBFORECASTCOSTS, 200, 2);
        QCOMPARE(b.dollarsToInvest(), 4.0); // base cost 2: 200 % is $4

        b.meetingSelected("MR");
        b.calculate();
        QCOMPARE(b.tally().size(), std::size_t(1));
        gridDoubleClicked(b, Grid::BBBETLIST, 1, 2);
        QCOMPARE(host.questions.back().caption, std::string("Delete Current Bet List Record"));
        QCOMPARE(b.tally().size(), std::size_t(0));
    }
};

QTEST_APPLESS_MAIN(TestRouting)
#include "tst_routing.moc"
