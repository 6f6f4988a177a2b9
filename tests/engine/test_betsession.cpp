// A graded bet built in a session: grading, the live counts against a brute-force count of
// the combinations, and what the forecast and CALC refuse.
#include "engine/betrecorder.h"
#include "engine/betsession.h"
#include "engine/structure.h"

#include <gtest/gtest.h>

#include <random>

namespace norq {
namespace {

BetSession gradedSession() {
    BetSession session;
    session.setTicketType(TicketType::Structure);
    return session;
}

// Grades the runner with the keys and clicks of the window; each leg gets 1 to 5 runners.
void gradeAtRandom(BetSession& builder, std::mt19937& random) {
    for (int leg = 1; leg <= builder.legCount(); ++leg) {
        const int runners = std::uniform_int_distribution(1, 5)(random);
        for (int i = 0; i < runners; ++i) {
            const int runner = std::uniform_int_distribution(1, MaxRunners)(random);
            const auto action = static_cast<GradeAction>(std::uniform_int_distribution(0, 2)(random));
            builder.grade(leg, runner, action);
        }
    }
}

// Every combination of the marked runners, with the grade of each leg's winner.
void everyCombination(const BetSession& builder, std::vector<int>& winners, std::vector<Grade>& grades,
                      const std::function<void()>& visit) {
    const auto leg = static_cast<int>(winners.size()) + 1;
    if (leg > builder.legCount()) {
        visit();
        return;
    }
    for (const int runner : runnerList(builder.leg(leg).runners())) {
        winners.push_back(runner);
        grades.push_back(*builder.leg(leg).grade(runner));
        everyCombination(builder, winners, grades, visit);
        winners.pop_back();
        grades.pop_back();
    }
}

TEST(GradedSession, ADoubleClickCyclesBAThenCThenUnmarked) {
    BetSession builder = gradedSession();
    std::vector<std::optional<Grade>> seen;
    for (int click = 0; click < 4; ++click) {
        EXPECT_TRUE(builder.grade(2, 7, GradeAction::Cycle));
        seen.push_back(builder.leg(2).grade(7));
    }
    EXPECT_EQ(seen, (std::vector<std::optional<Grade>>{Grade::B, Grade::A, Grade::C, std::nullopt}));
}

TEST(GradedSession, KeysGradeAndSpaceOrDeleteUnmarks) {
    BetSession builder = gradedSession();
    builder.grade(1, 3, GradeAction::C);
    EXPECT_EQ(builder.leg(1).grade(3), Grade::C);
    EXPECT_FALSE(builder.grade(1, 3, GradeAction::C)); // nothing changes
    EXPECT_TRUE(builder.grade(1, 3, GradeAction::Toggle));
    EXPECT_FALSE(builder.leg(1).marked(3));
    EXPECT_TRUE(builder.grade(1, 3, GradeAction::Toggle));
    EXPECT_EQ(builder.leg(1).grade(3), Grade::B);
    EXPECT_TRUE(builder.grade(1, 3, GradeAction::Unmark));
    EXPECT_FALSE(builder.leg(1).marked(3));
    EXPECT_FALSE(builder.grade(1, 3, GradeAction::Unmark));

    builder.setBetType(BetType::Treble);
    EXPECT_FALSE(builder.grade(4, 1, GradeAction::A)); // the fourth leg is locked
    EXPECT_FALSE(builder.leg(4).marked(1));
}

// A Treble limits the counts to its three legs while it is shown; back on a Quaddie the punter's own
// counts, and so the terms and what they cover, hold again.
TEST(GradedSession, TrebleAndBackKeepsThePuntersCounts) {
    BetSession builder;
    builder.setAtLeastA(1);
    builder.setAtMostC(4);
    const std::string quaddieTerms = builder.structureTerms();
    builder.setBetType(BetType::Treble);
    EXPECT_EQ(builder.atMostC(), 3);
    EXPECT_EQ(builder.structureTerms(), "a>=1");
    builder.setBetType(BetType::Quaddie);
    EXPECT_EQ(builder.atMostC(), 4);
    EXPECT_EQ(builder.structureTerms(), quaddieTerms);
}

// The two counts of the form against the combinations themselves: the panel's covered count is the
// number of combinations with at least k legs won by an A and at most m by a C, every one of them
// held by exactly one ticket, and the free text with the same terms gives the same tickets.
TEST(GradedSession, LiveCountsMatchEveryCombination) {
    std::mt19937 random(20261207);
    for (int round = 0; round < 300; ++round) {
        BetSession builder = gradedSession();
        builder.setBetType(round % 2 == 0 ? BetType::Quaddie : BetType::Treble);
        gradeAtRandom(builder, random);
        const int legs = builder.legCount();
        const int k = std::uniform_int_distribution(0, legs)(random);
        const int m = std::uniform_int_distribution(0, legs)(random);
        builder.setAtLeastA(k);
        builder.setAtMostC(m);
        const BetSummary summary = builder.summary();

        long long all = 0;
        long long covered = 0;
        std::vector<int> winners;
        std::vector<Grade> grades;
        everyCombination(builder, winners, grades, [&] {
            ++all;
            const auto as = std::count(grades.begin(), grades.end(), Grade::A);
            const auto cs = std::count(grades.begin(), grades.end(), Grade::C);
            const bool in = as >= k && cs <= m;
            covered += in ? 1 : 0;
            const auto holding = std::count_if(summary.tickets.begin(), summary.tickets.end(),
                                               [&](const Ticket& t) { return t.holds(winners); });
            ASSERT_EQ(holding, in ? 1 : 0) << builder.structureTerms();
        });
        ASSERT_EQ(summary.marked, all);
        ASSERT_EQ(summary.covered, covered) << builder.structureTerms();
        ASSERT_EQ(summary.why.has_value(), covered == 0);

        builder.setFreeTerms("a>=" + std::to_string(k) + " , c<=" + std::to_string(m));
        ASSERT_TRUE(builder.freeTermsTaken());
        ASSERT_EQ(builder.summary().tickets, summary.tickets);
    }
}

TEST(GradedSession, RefusalsNameWhatIsWrong) {
    BetSession builder = gradedSession();
    builder.grade(1, 1, GradeAction::A);
    EXPECT_EQ(builder.forecastCosts()->kind, RefusalKind::TooFewRunners); // legs 2 to 4 are empty
    for (int leg = 2; leg <= 4; ++leg) {
        builder.grade(leg, leg, GradeAction::B);
    }
    builder.setFreeTerms("a>=");
    EXPECT_EQ(builder.forecastCosts()->kind, RefusalKind::StructureMalformed);
    builder.setFreeTerms("a>=2"); // one A runner in all
    EXPECT_EQ(builder.forecastCosts()->kind, RefusalKind::StructureCoversNothing);
    builder.setFreeTerms("");
    EXPECT_EQ(std::get<Refusal>(builder.calc()).kind, RefusalKind::SelectionsChanged);
    ASSERT_FALSE(builder.forecastCosts());
    EXPECT_EQ(std::get<Refusal>(builder.calc()).kind, RefusalKind::NoMeeting); // the tote's heading
    builder.chooseMeeting(1);
    EXPECT_EQ(std::get<Refusal>(builder.calc()).kind, RefusalKind::NoAmount);
    builder.takeForecastRow(100);
    const auto placed = std::get<PlacedBet>(builder.calc());
    EXPECT_EQ(placed.bet.structure, "a>=1");
    EXPECT_EQ(builder.tally().size(), 1U);
    EXPECT_EQ(builder.tally().total(), placed.total());
    // A runner graded afresh asks for a new forecast.
    builder.grade(1, 2, GradeAction::C);
    EXPECT_EQ(std::get<Refusal>(builder.calc()).kind, RefusalKind::SelectionsChanged);
}

// Marking a leg's field is one change, and none when the leg already is that field; a forecast
// row's preview lasts as long as its forecast.
TEST(GradedSession, FieldMarkingKeepsAForecastItDoesNotChange) {
    BetSession builder = gradedSession();
    for (int leg = 1; leg <= 4; ++leg) {
        builder.markField(leg, 3);
    }
    builder.grade(1, 2, GradeAction::A);
    ASSERT_FALSE(builder.forecastCosts());
    ASSERT_TRUE(builder.previewForecastRow(200));
    builder.markField(1, 3);
    EXPECT_FALSE(builder.selectionsChanged());
    EXPECT_EQ(builder.leg(1).grade(2), Grade::A);
    builder.markField(1, 2);
    EXPECT_TRUE(builder.selectionsChanged());
    EXPECT_FALSE(builder.previewForecastRow(200));
    builder.setBetType(BetType::Treble);
    builder.markField(4, MaxRunners); // not a leg of a Treble
    EXPECT_EQ(builder.leg(4).count(), 3);
}

// Under the form's rule only the form says the selections changed: a mark keeps the forecast and the
// stake, and CALC places the bet as marked; setting the forecast aside drops both but keeps its counts.
TEST(FormSession, TheFormSaysWhenTheSelectionsChanged) {
    BetSession builder(ChangeRule::Form);
    builder.setTicketType(TicketType::AllWays);
    for (int leg = 1; leg <= 4; ++leg) {
        builder.markField(leg, 2);
    }
    ASSERT_FALSE(builder.forecastCosts());
    ASSERT_TRUE(builder.takeForecastRow(200));
    builder.grade(1, 3, GradeAction::B);
    EXPECT_FALSE(builder.selectionsChanged());
    EXPECT_GT(builder.dollars(), 0.0);
    ASSERT_TRUE(builder.chooseMeeting("MR"));
    const auto placed = std::get<PlacedBet>(builder.calc());
    EXPECT_EQ(allWaysCount(placed.bet.legs), 24);
    builder.setSelectionsChanged(true);
    EXPECT_TRUE(builder.takeForecastRow(200)); // the forecast stands until set aside ...
    EXPECT_EQ(std::get<Refusal>(builder.calc()).kind, RefusalKind::SelectionsChanged);
    builder.setForecastAside(); // ... which takes the stake with it, but not its counts
    EXPECT_FALSE(builder.takeForecastRow(200));
    EXPECT_EQ(builder.dollars(), 0.0);
    EXPECT_EQ(builder.forecastAllWays(), 16);
    EXPECT_EQ(builder.forecastTicketType(), TicketType::AllWays);
}

} // namespace
} // namespace norq

namespace norq {
namespace {

// With the card's races, a runner its race scratched or does not have takes no grade, the field
// leaves it out, a graded one can still be unmarked, and the chance is known once every leg has a
// race with prices and the bet can be forecast.
TEST(CardSession, RunnersOffTheCardTakeNoMarkAndTheChanceFollowsTheRaces) {
    BetSession session;
    session.setTicketType(TicketType::AllWays);
    session.setBetType(BetType::Treble);
    session.grade(1, 2, GradeAction::B); // marked before the card came
    const auto race = [](int number) {
        Race r{number, {}, std::nullopt, {}};
        for (int runner = 1; runner <= 4; ++runner) {
            r.runners.push_back({runner, "R" + std::to_string(runner), 5.0, number == 5 && runner == 2});
        }
        return r;
    };
    session.setRaces({race(5), race(6)});
    EXPECT_EQ(session.markRefusal(1, 2), "runner 2 of leg 1 (race 5) is scratched");
    EXPECT_EQ(session.markRefusal(2, 5), "race 6 has no runner 5");
    EXPECT_EQ(session.markRefusal(3, 9), std::nullopt); // no race for the leg
    EXPECT_FALSE(session.grade(1, 2, GradeAction::A));
    EXPECT_FALSE(session.grade(2, 5, GradeAction::Toggle));
    session.markField(2, 6);
    EXPECT_EQ(session.leg(2).count(), 4);
    session.grade(1, 1, GradeAction::B);
    session.grade(3, 1, GradeAction::B);
    EXPECT_EQ(session.chance(), std::nullopt); // leg 3 has no race
    session.setRaces({race(5), race(6), race(7)});
    // Runner 2 of race 5 is scratched but still marked: its chance is 0 of the 1/3 left each.
    EXPECT_NEAR(*session.chance(), 1.0 / 3.0 * 1.0 * 1.0 / 4.0, 1e-15);
    EXPECT_TRUE(session.grade(1, 2, GradeAction::Unmark));
    // CALC keeps each bet with its chance as it is then: known with the races, unknown without.
    struct Keeper : BetRecorder {
        std::vector<std::optional<double>> chances;
        std::int64_t recordBet(const PlacedBet& /*bet*/, std::optional<double> chance) override {
            chances.push_back(chance);
            return static_cast<std::int64_t>(chances.size());
        }
        void voidBet(std::int64_t /*id*/) override {}
    } keeper;
    ASSERT_TRUE(session.chooseMeeting("MR"));
    for (const bool withRaces : {true, false}) {
        if (!withRaces) {
            session.setRaces({});
        }
        ASSERT_FALSE(session.forecastCosts());
        ASSERT_TRUE(session.takeForecastRow(100));
        ASSERT_TRUE(std::holds_alternative<PlacedBet>(session.calc(&keeper)));
    }
    ASSERT_EQ(keeper.chances.size(), 2U);
    EXPECT_NEAR(keeper.chances[0].value_or(-1.0), 1.0 / 3.0 * 1.0 * 1.0 / 4.0, 1e-15);
    EXPECT_EQ(keeper.chances[1], std::nullopt);
}

} // namespace
} // namespace norq
