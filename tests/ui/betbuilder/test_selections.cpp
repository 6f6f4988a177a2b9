/*
 * Exercises the bet builder's marking rules through its public calls, with a RecordingHost
 * capturing the alerts and focus changes the builder sends. Each test gets a fresh fixture with
 * its own host and builder, so marks never carry from one test to the next. Runners are marked
 * with toggleSelected (the space bar) and toggleTopRater (the double click), and the helpers read
 * grades, counts and the Top Rater back from the builder's session. The later tests check what
 * forecastCosts refuses, how clearing a leg treats the change flag, and that out-of-range legs and
 * runners throw.
 */
#include "recordinghost.h"

#include "ui/betbuilder/betbuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace norq;
using norq::test::RecordingHost;

namespace {

// Tail that the forecast's refusal messages end with; the tests below compare the whole alert
// text, so it must match exactly, CR LF pairs included.
const std::string TryAgain = "\r\n\r\n                       PLEASE TRY AGAIN!\r\n";

// host is declared before b, so by the language's member order it is already constructed when b is
// built from it.
struct Selections : testing::Test {
    RecordingHost host;
    BetBuilder b{host};

    std::optional<Grade> grade(int leg, int runner) const { return b.grade(leg, runner); }
    int marked(int leg) const { return b.session().leg(leg).count(); }
    // value_or(0) turns "no Top Rater" into 0, which never names a runner because runner 0 is out
    // of range.
    int topRater(int leg) const { return b.session().leg(leg).topRater().value_or(0); }
    // Gives each listed runner the space bar, then double-clicks top; a top of 0 or less leaves
    // the leg without a Top Rater, and a top that is also listed is first Selected, then promoted.
    void mark(int leg, std::initializer_list<int> runners, int top) {
        for (int r : runners) {
            b.toggleSelected(leg, r);
        }
        if (top > 0) {
            b.toggleTopRater(leg, top);
        }
    }
};

} // namespace

TEST_F(Selections, SpaceBarAndDoubleClickFollowTheirRules) {
    b.toggleSelected(2, 5);
    EXPECT_EQ(grade(2, 5), Grade::B);
    b.toggleSelected(2, 5);
    EXPECT_EQ(grade(2, 5), std::nullopt);
    EXPECT_EQ(marked(2), 0);
    // A Selected runner becomes Top Rater without changing the count, and a second double click
    // unmarks it.
    b.toggleSelected(1, 7);
    // A double click on a Selected runner promotes it in place, so the leg still counts one mark.
    b.toggleTopRater(1, 7);
    EXPECT_EQ(marked(1), 1);
    EXPECT_EQ(topRater(1), 7);
    b.toggleTopRater(1, 7);
    EXPECT_EQ(marked(1), 0);
    // The space bar on a Top Rater makes it Selected and frees the leg for another.
    b.toggleTopRater(1, 20);
    b.toggleSelected(1, 20);
    EXPECT_EQ(grade(1, 20), Grade::B);
    EXPECT_EQ(topRater(1), 0);
    b.toggleTopRater(1, 3);
    EXPECT_EQ(topRater(1), 3);
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_TRUE(b.session().selectionsChanged());
}

// Leg 4 already has 14 as its Top Rater, so promoting 2 must be refused: both grades stay as they
// were, checkFailed is set, exactly one alert carries the caption and text compared below, and
// focus returns to the runner grid.
TEST_F(Selections, SecondTopRaterIsRefusedWithTheMessage) {
    mark(4, {2}, 14);
    b.toggleTopRater(4, 2);
    EXPECT_EQ(grade(4, 2), Grade::B);
    EXPECT_EQ(grade(4, 14), Grade::A);
    EXPECT_EQ(marked(4), 2);
    EXPECT_TRUE(b.checkFailed());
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
    mark(3, {4}, 5);
    mark(4, {4}, 5);
    // A successful forecast clears the change flag, and the ASSERT depends on that before the leg
    // is cleared.
    b.forecastCosts();
    ASSERT_FALSE(b.session().selectionsChanged());
    b.clearFirstLeg();
    EXPECT_EQ(marked(1), 0);
    EXPECT_EQ(topRater(1), 0);
    EXPECT_EQ(grade(2, 5), Grade::A);
    EXPECT_EQ(marked(2), 2);
    EXPECT_FALSE(b.session().selectionsChanged());
    EXPECT_EQ(b.forecastRows(), nullptr); // the reset after a change sets the forecast aside
}

// Each forecast raises at most one alert. With nothing marked, every leg also lacks runners, yet
// only the Top Rater check is reported, and it names all four legs.
TEST_F(Selections, TheForecastNamesEveryLegThatFailsOneCheck) {
    b.forecastCosts();
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, "You have NOT selected a TOP RATER in Leg/s [ 1, 2, 3, 4 ]   " + TryAgain);
    EXPECT_EQ(host.alerts[0].caption, "ERROR! Top Rater Not Selected");
    EXPECT_TRUE(b.checkFailed());

    mark(1, {1}, 2);
    mark(2, {}, 9); // a Top Rater alone
    mark(3, {13, 24}, 1);
    mark(4, {1}, 2);
    // Clears the first alert so that the size check counts only what the second forecast reports.
    host.alerts.clear();
    b.forecastCosts();
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, "You have NOT selected enough Runners in Leg/s [ 2 ]   " + TryAgain);
    // Every leg now has a Top Rater, so the report moves on to the minimum-runners check, and only
    // leg 2 (one runner) fails it.
    EXPECT_EQ(host.alerts[0].caption, "ERROR! Minmum Runners Not Selected");

    // All Ways takes one runner a leg; a Treble leaves the fourth leg out.
    host.alerts.clear();
    b.setTicketType(TicketType::AllWays);
    b.forecastCosts();
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_FALSE(b.checkFailed());
    b.setTicketType(TicketType::Vexter);
    b.toggleSelected(2, 3);
    b.setBetType(BetType::Treble);
    b.forecastCosts();
    EXPECT_TRUE(host.alerts.empty());
    // Legs 1 to 3 now have 2, 2 (9 and 3) and 3 runners, so 2*3 + 1*3 + 1*1 gives 10.
    EXPECT_EQ(b.afterVexterCombinations(), 2 * 3 + 1 * 3 + 1 * 1); // 1 x n2 x n3 + (n1 - 1) x n3 + ...
}

// At these calls legs run from 1 to 4 and runners from 1 to 24; each value outside those ranges
// throws std::out_of_range.
TEST_F(Selections, OperationsRefuseLegsAndRunnersOutOfRange) {
    EXPECT_THROW(b.toggleSelected(0, 1), std::out_of_range);
    EXPECT_THROW(b.toggleSelected(5, 1), std::out_of_range);
    EXPECT_THROW(b.toggleTopRater(1, 25), std::out_of_range);
    EXPECT_THROW(b.toggleTopRater(1, 0), std::out_of_range);
    EXPECT_THROW(b.clearLeg(9), std::out_of_range);
    EXPECT_THROW(b.grade(0, 1), std::out_of_range);
    EXPECT_EQ(marked(1), 0); // nothing changed on the way
}
