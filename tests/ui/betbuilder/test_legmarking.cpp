#include "recordinghost.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/legmarking.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace norq;
using norq::test::RecordingHost;
using norq::test::SelectionsChangedText;

namespace {

using LegStates = std::array<std::optional<Grade>, 24>;

struct LegMarking : testing::Test {
    RecordingHost host;
    BetBuilder b{host};

    LegStates states(int leg) const {
        LegStates s{};
        for (int r = 1; r <= 24; ++r) {
            s[static_cast<std::size_t>(r - 1)] = b.grade(leg, r);
        }
        return s;
    }
    int marked(int leg) const {
        int n = 0;
        for (std::optional<Grade> s : states(leg)) {
            n += s != std::optional<Grade>() ? 1 : 0;
        }
        return n;
    }
    // A random leg: some runners Selected, perhaps one Top Rater.
    void scramble(std::mt19937& random, int leg) {
        std::uniform_int_distribution<int> runner(1, 24);
        const int presses = std::uniform_int_distribution<int>(0, 30)(random);
        for (int i = 0; i < presses; ++i) {
            b.toggleSelected(leg, runner(random));
        }
        if (random() % 2 == 0) {
            b.toggleTopRater(leg, runner(random));
        }
    }
};

// Every marking, from many random legs: the runners wanted are marked, the rest are not, the Top
// Rater stays (a clear takes it too, as the leg's Clear button does), the counts agree with the
// states, the other legs are untouched, and a marking counts as changing the selections exactly
// when a runner changed.
TEST_F(LegMarking, MarksTheFieldAndKeepsTheTopRaterFromAnyStart) {
    std::mt19937 random(20261207);
    for (int round = 0; round < 300; ++round) {
        const int leg = 1 + round % 4;
        for (int k = 1; k <= 4; ++k) {
            scramble(random, k);
        }
        const int topRater = b.session().leg(leg).topRater().value_or(0);
        const LegStates before = states(leg);
        std::array<LegStates, 4> others{};
        for (int k = 1; k <= 4; ++k) {
            others[static_cast<std::size_t>(k - 1)] = states(k);
        }
        b.session().setSelectionsChanged(false);

        const int kind = round % 3;
        int last = 0;
        if (kind == 0) {
            last = std::uniform_int_distribution<int>(1, 24)(random);
            selectRunnersUpTo(b, leg, last);
        } else if (kind == 1) {
            last = 24;
            selectAllRunners(b, leg);
        } else {
            b.clearLeg(leg);
        }
        const bool cleared = kind == 2;

        const LegStates after = states(leg);
        for (int r = 1; r <= 24; ++r) {
            const std::optional<Grade> s = after[static_cast<std::size_t>(r - 1)];
            if (r == topRater && !cleared) {
                EXPECT_EQ(s, std::optional(Grade::A)) << "round " << round;
            } else {
                EXPECT_EQ(s, r <= last ? std::optional(Grade::B) : std::optional<Grade>())
                    << "round " << round << " runner " << r;
            }
        }
        EXPECT_EQ(b.session().leg(leg).topRater().value_or(0), cleared ? 0 : topRater);
        EXPECT_EQ(b.session().leg(leg).count(), marked(leg)) << "round " << round;
        if (!cleared) {
            EXPECT_EQ(b.session().selectionsChanged(), after != before) << "round " << round;
        }
        for (int k = 1; k <= 4; ++k) {
            if (k != leg) {
                EXPECT_EQ(states(k), others[static_cast<std::size_t>(k - 1)]);
            }
        }
        if (round % 7 == 6) {
            for (int k = 1; k <= 4; ++k) {
                b.clearLeg(k);
            }
        }
    }
    EXPECT_FALSE(host.alerts.empty()); // second Top Raters were refused along the way
}

TEST_F(LegMarking, TheFourthLegOfATrebleIsNotOffered) {
    EXPECT_TRUE(legMarkingOffered(b, 4));
    b.setBetType(BetType::Treble);
    for (int leg = 1; leg <= 3; ++leg) {
        EXPECT_TRUE(legMarkingOffered(b, leg));
    }
    EXPECT_FALSE(legMarkingOffered(b, 4));
    b.session().setSelectionsChanged(false);
    selectAllRunners(b, 4);
    selectRunnersUpTo(b, 4, 10);
    EXPECT_EQ(marked(4), 0);
    EXPECT_EQ(b.session().leg(4).count(), 0);
    EXPECT_FALSE(b.session().selectionsChanged());

    b.setBetType(BetType::Quaddie);
    EXPECT_TRUE(legMarkingOffered(b, 4));
    selectRunnersUpTo(b, 4, 10);
    EXPECT_EQ(b.session().leg(4).count(), 10);
}

TEST_F(LegMarking, LegsAndFieldSizesOutsideTheirRangeAreRefused) {
    EXPECT_THROW(selectAllRunners(b, 0), std::out_of_range);
    EXPECT_THROW(b.clearLeg(5), std::out_of_range);
    EXPECT_THROW(selectRunnersUpTo(b, 1, 0), std::out_of_range);
    EXPECT_THROW(selectRunnersUpTo(b, 1, 25), std::out_of_range);
    EXPECT_EQ(marked(1), 0);
    EXPECT_EQ(b.session().leg(1).count(), 0);
}

// The field size first offered: the leg's highest marked runner, a Top Rater as much as a
// Selected one; 12 for a leg with none.
TEST_F(LegMarking, TheFieldSizeOfferedIsTheHighestMarkedRunner) {
    EXPECT_EQ(fieldSizeSuggestion(b, 1), 12);
    b.toggleSelected(1, 5);
    b.toggleSelected(1, 9);
    EXPECT_EQ(fieldSizeSuggestion(b, 1), 9);
    b.toggleTopRater(1, 17);
    EXPECT_EQ(fieldSizeSuggestion(b, 1), 17);
    b.toggleSelected(2, 3);
    EXPECT_EQ(fieldSizeSuggestion(b, 2), 3);
    EXPECT_EQ(fieldSizeSuggestion(b, 3), 12);
    b.toggleTopRater(1, 17);
    EXPECT_EQ(fieldSizeSuggestion(b, 1), 9);
}

// A marking after a forecast makes it stale, as the space bar does: CALC asks for a new one.
TEST_F(LegMarking, AMarkingAfterAForecastNeedsANewForecast) {
    for (int leg = 1; leg <= 4; ++leg) {
        selectRunnersUpTo(b, leg, 3);
        b.toggleTopRater(leg, 1);
    }
    b.meetingSelected(b.meetingChooser().items.back());
    b.forecastCosts();
    ASSERT_FALSE(b.session().selectionsChanged());
    b.takeForecastRow(10);
    selectRunnersUpTo(b, 2, 5);
    b.calculate();
    ASSERT_FALSE(host.alerts.empty());
    EXPECT_EQ(host.alerts.back().text, SelectionsChangedText);
    EXPECT_EQ(b.BetCounter(), 0);

    // A marking that changes nothing leaves the forecast standing.
    b.forecastCosts();
    b.takeForecastRow(10);
    selectRunnersUpTo(b, 2, 5);
    b.calculate();
    EXPECT_EQ(b.BetCounter(), 1) << host.alerts.back().text;
}

} // namespace
