#include "recordinghost.h"

#include "ui/betbuilder/betengine.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace norq;
using norq::test::RecordingHost;

namespace {

const std::string TryAgain = "\r\n\r\n                       PLEASE TRY AGAIN!\r\n";

struct Selections : testing::Test {
    RecordingHost host;
    BetEngine engine{host};

    void mark(int leg, std::initializer_list<int> runners, int topRater) {
        for (int r : runners) {
            engine.toggleSelected(leg, r);
        }
        if (topRater > 0) {
            engine.toggleTopRater(leg, topRater);
        }
    }
};

} // namespace

TEST_F(Selections, SpaceBarTogglesSelectedAndCounts) {
    EXPECT_EQ(engine.toggleSelected(2, 5), SelectionState::Selected);
    EXPECT_EQ(engine.MarkedCount(2), 1);
    EXPECT_EQ(engine.toggleSelected(2, 5), SelectionState::NotSelected);
    EXPECT_EQ(engine.MarkedCount(2), 0);
    EXPECT_EQ(engine.toggleSelected(2, 5), SelectionState::Selected);
    EXPECT_EQ(engine.MarkedCount(2), 1);
    EXPECT_TRUE(engine.SelectionsChanged());
}

TEST_F(Selections, TopRaterToggleFollowsItsRules) {
    engine.setSelectionsChanged(false);
    engine.toggleSelected(1, 7);
    // A Selected runner becomes Top Rater without changing the count ...
    EXPECT_EQ(engine.toggleTopRater(1, 7), SelectionState::TopRater);
    EXPECT_EQ(engine.MarkedCount(1), 1);
    EXPECT_EQ(engine.TopRater(1), 7);
    // ... and a second double click makes it Not Selected.
    EXPECT_EQ(engine.toggleTopRater(1, 7), SelectionState::NotSelected);
    EXPECT_EQ(engine.MarkedCount(1), 0);
    EXPECT_EQ(engine.TopRater(1), 0);
    // A Not Selected runner becomes Top Rater and counts.
    EXPECT_EQ(engine.toggleTopRater(1, 20), SelectionState::TopRater);
    EXPECT_EQ(engine.MarkedCount(1), 1);
    // The space bar on a Top Rater makes it Selected and frees the leg for another.
    EXPECT_EQ(engine.toggleSelected(1, 20), SelectionState::Selected);
    EXPECT_EQ(engine.TopRater(1), 0);
    EXPECT_EQ(engine.MarkedCount(1), 1);
    EXPECT_EQ(engine.toggleTopRater(1, 3), SelectionState::TopRater);
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(Selections, SecondTopRaterIsRefusedWithTheMessage) {
    engine.toggleTopRater(4, 14);
    engine.toggleSelected(4, 2);
    EXPECT_EQ(engine.toggleTopRater(4, 2), std::nullopt);
    EXPECT_EQ(engine.state(4, 2), SelectionState::Selected);
    EXPECT_EQ(engine.state(4, 14), SelectionState::TopRater);
    EXPECT_EQ(engine.MarkedCount(4), 2);
    EXPECT_TRUE(engine.CheckFailed());
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].caption, "ERROR! Top Rater Selected Twice.");
    EXPECT_EQ(host.alerts[0].text,
              "You have already selected Number ( 14 ) \r\nas yout Top Rater for Leg No: 4\r\n\r\n"
              "Will RESET this selection to its Previous\r\nSTATE. Please de-select your previous "
              "Top\r\nRater first, if you want this selection to\r\nbe your Top Rater for this Leg.");
    EXPECT_EQ(host.focused.back(), Control::BBROWSER1);
}

TEST_F(Selections, ClearingALegResetsItAloneAndKeepsTheChangeFlag) {
    mark(1, {1, 2}, 3);
    mark(2, {4}, 5);
    engine.setSelectionsChanged(false);
    engine.clearLeg(1);
    EXPECT_EQ(engine.MarkedCount(1), 0);
    EXPECT_EQ(engine.TopRater(1), 0);
    for (int r = 1; r <= 24; ++r) {
        EXPECT_EQ(engine.state(1, r), SelectionState::NotSelected);
    }
    EXPECT_EQ(engine.state(2, 5), SelectionState::TopRater);
    EXPECT_EQ(engine.MarkedCount(2), 2);
    EXPECT_FALSE(engine.SelectionsChanged());
}

TEST_F(Selections, CheckTopRatersListsEveryLegInOneMessage) {
    engine.checkTopRaters(BetType::Quaddie, TicketType::Vexter);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, "You have NOT selected a TOP RATER in Leg/s [ 1, 2, 3, 4 ]   " + TryAgain);
    EXPECT_EQ(host.alerts[0].caption, "ERROR! Top Rater Not Selected");
    EXPECT_TRUE(engine.CheckFailed());

    mark(2, {}, 4);
    mark(4, {}, 4);
    host.alerts.clear();
    engine.checkTopRaters(BetType::Quaddie, TicketType::Vexter);
    EXPECT_EQ(host.alerts.at(0).text, "You have NOT selected a TOP RATER in Leg/s [ 1, 3 ]   " + TryAgain);

    host.alerts.clear();
    engine.checkTopRaters(BetType::Quaddie, TicketType::AllWays);
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(Selections, TrebleChecksIgnoreTheFourthLeg) {
    mark(1, {1}, 2);
    mark(2, {1}, 2);
    mark(3, {1}, 2);
    engine.checkTopRaters(BetType::Treble, TicketType::Vexter);
    engine.checkSelections(BetType::Treble, TicketType::Vexter);
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_FALSE(engine.CheckFailed());
    EXPECT_EQ(engine.RunnerCount(3), 2);
}

TEST_F(Selections, CheckSelectionsCountsAndNamesShortLegs) {
    mark(1, {1}, 2);
    mark(2, {}, 9); // a Top Rater alone
    mark(3, {13, 24}, 1);
    mark(4, {1}, 2);
    engine.checkSelections(BetType::Quaddie, TicketType::Vexter);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, "You have NOT selected enough Runners in Leg/s [ 2 ]   " + TryAgain);
    EXPECT_EQ(host.alerts[0].caption, "ERROR! Minmum Runners Not Selected");
    EXPECT_EQ(engine.RunnerCount(1), 2);
    EXPECT_EQ(engine.RunnerCount(2), 1);
    EXPECT_EQ(engine.RunnerCount(3), 3);

    // A check resets nothing: CheckFailed stays set until the forecast's resetChecks() clears it.
    engine.checkSelections(BetType::Quaddie, TicketType::Vexter);
    EXPECT_TRUE(engine.CheckFailed());
    host.alerts.clear();
    engine.resetChecks();
    engine.checkSelections(BetType::Quaddie, TicketType::AllWays); // one runner a leg is enough
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_FALSE(engine.CheckFailed());
}

TEST_F(Selections, InitialiseResetsTheWorkingStateOnly) {
    mark(1, {1}, 2);
    engine.setCheckFailed(true);
    engine.resetChecks();
    EXPECT_FALSE(engine.CheckFailed());
    EXPECT_EQ(engine.TopRater(1), 2);
    EXPECT_EQ(engine.MarkedCount(1), 2);
}

TEST_F(Selections, OperationsRefuseLegsAndRunnersOutOfRange) {
    EXPECT_THROW(engine.toggleSelected(0, 1), std::out_of_range);
    EXPECT_THROW(engine.toggleSelected(5, 1), std::out_of_range);
    EXPECT_THROW(engine.toggleTopRater(1, 25), std::out_of_range);
    EXPECT_THROW(engine.toggleTopRater(1, 0), std::out_of_range);
    EXPECT_THROW(engine.clearLeg(9), std::out_of_range);
    EXPECT_THROW(engine.TopRater(0), std::out_of_range);
    EXPECT_EQ(engine.MarkedCount(1), 0); // nothing changed on the way
}
