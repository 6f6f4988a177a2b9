// The domain's tickets against brute force: every combination of the marked runners is enumerated
// and must be held by exactly the tickets the rule says, for 3, 4 and 6 legs.
#include "combinations.h"

#include "engine/refusal.h"
#include "engine/ticket.h"

#include <gtest/gtest.h>

#include <random>

using namespace norq;
using norq::test::forEachCombination;

namespace {

// Marks 2 to maxRunners runners per leg with the default grade, then grades one of them, drawn
// uniformly, A.
std::vector<Leg> randomLegs(std::mt19937& random, int legs, int maxRunners) {
    std::vector<Leg> result(static_cast<std::size_t>(legs));
    for (Leg& leg : result) {
        const int count = std::uniform_int_distribution(2, maxRunners)(random);
        while (leg.count() < count) {
            leg.mark(std::uniform_int_distribution(1, MaxRunners)(random));
        }
        const std::vector<int> runners = runnerList(leg.runners());
        leg.mark(runners[std::uniform_int_distribution<std::size_t>(0, runners.size() - 1)(random)],
                 Grade::A);
    }
    return result;
}

} // namespace

TEST(Domain, VexterTicketsHoldEachCombinationWonByATopRaterOnce) {
    std::mt19937 random(16);
    for (const int legCount : {3, 4, 6}) {
        for (int round = 0; round < 60; ++round) {
            // Six legs keep at most 4 runners each so the brute force stays at 4^6 = 4096
            // combinations; 7^4 = 2401 for four legs.
            const std::vector<Leg> legs = randomLegs(random, legCount, legCount == 6 ? 4 : 7);
            const std::vector<Ticket> tickets = vexterTickets(legs);
            long long covered = 0;
            forEachCombination(legs, [&](const std::vector<int>& winners) {
                bool topRaterWins = false;
                for (std::size_t k = 0; k < legs.size(); ++k) {
                    topRaterWins = topRaterWins || winners[k] == *legs[k].topRater();
                }
                int holders = 0;
                for (const Ticket& t : tickets) {
                    holders += t.holds(winners) ? 1 : 0;
                }
                // A combination a Top Rater wins is held by exactly one ticket and any other by
                // none, so the Vexter's tickets never overlap.
                ASSERT_EQ(holders, topRaterWins ? 1 : 0);
                covered += holders;
            });
            // The tickets' combination count must equal the combinations held, and the All Ways
            // ticket's count the product of the legs' sizes.
            EXPECT_EQ(combinations(tickets), covered);
            EXPECT_EQ(allWaysTicket(legs).combinations(), [&] {
                long long n = 0;
                forEachCombination(legs, [&](const std::vector<int>&) { ++n; });
                return n;
            }());
        }
    }
}

// Leg 1 marks 1, 3, 14 with Top Rater 3, leg 2 marks 5, 7 with 7, and leg 3 marks 2, 4 with 2.
TEST(Domain, BetSlipLinesFollowTheTote) {
    Bet bet = emptyBet(BetType::Treble, TicketType::Vexter);
    for (const auto& [leg, runners, top] : std::vector<std::tuple<int, std::vector<int>, int>>{
             {1, {1, 3, 14}, 3}, {2, {5, 7}, 7}, {3, {2, 4}, 2}}) {
        for (const int r : runners) {
            bet.leg(leg).mark(r, r == top ? Grade::A : Grade::B);
        }
    }
    // Ticket combinations 4, 4 and 2 of 10.
    const Split split = splitTickets(betTickets(bet), 40);
    // $40 shared by combinations gives $16, $16 and $8; each line lists a leg's runners, the Top
    // Rater where the ticket takes only it.
    EXPECT_EQ(betSlipLines(split, bet.type, "NSW", "MR"),
              (std::vector<std::string>{"MR-TL-00016.0-F/3/5,7/2,4/", "MR-TL-00016.0-F/1,14/7/2,4/",
                                        "MR-TL-00008.0-F/1,14/5/2/"}));
    EXPECT_EQ(betSlipLine(split.tickets[0], BetType::Quaddie, "OZBET", "MR", 123456),
              "MRH 3..5.7..2.4..123456F");
}

// Only leg 2 of the Quaddie is marked, so the refusal text must list legs 1, 3 and 4.
TEST(Domain, RefusalsNameTheLegs) {
    Bet bet = emptyBet(BetType::Quaddie, TicketType::Vexter);
    bet.leg(2).mark(4, Grade::A);
    bet.leg(2).mark(5);
    const auto topRaters = checkSelections(bet);
    ASSERT_TRUE(topRaters);
    EXPECT_EQ(topRaters->kind, RefusalKind::NoTopRater);
    EXPECT_NE(topRaters->text.find("[ 1, 3, 4 ]"), std::string::npos);
    bet.ticket = TicketType::AllWays;
    const auto runners = checkSelections(bet);
    ASSERT_TRUE(runners);
    EXPECT_EQ(runners->kind, RefusalKind::TooFewRunners);
    EXPECT_NE(runners->text.find("[ 1, 3, 4 ]"), std::string::npos);
    // The meeting code "**NSW**" is refused as no meeting, while "MR" passes.
    EXPECT_EQ(checkCalc({false, "NSW", "**NSW**", 40, 10})->kind, RefusalKind::NoMeeting);
    EXPECT_FALSE(checkCalc({false, "NSW", "MR", 40, 10}));
}

TEST(Domain, AStakeOverTheBetSlipsFiveDigitsIsWarned) {
    // Tickets of 1, 1 and 2 combinations: $50,000, $50,000 and $100,000 of $200,000.
    const TicketSplit split = splitStake({1, 1, 2}, 200'000);
    // $200,000 over 4 combinations is $50,000 each, so ticket 3 with 2 combinations takes
    // $100,000.
    ASSERT_EQ(split.stakes, (std::vector<long long>{50'000, 50'000, 100'000}));
    EXPECT_TRUE(split.warns());
    EXPECT_EQ(ticketWarnings(split),
              std::vector<std::string>{"ticket 3 takes $100,000, more than the bet slip's 5 digits hold"});
    // $199,996 over 4 is $49,999 each, so ticket 3 takes $99,998, which fits in five digits.
    EXPECT_FALSE(splitStake({1, 1, 2}, 199'996).warns());
}
