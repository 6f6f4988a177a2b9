/*
 * Checks the combination counts, the ticket lines and the stake split of placed bets, along with
 * the tote tables, for bets marked through the bet builder the way a user marks them. MarkedBet
 * sets the bet and ticket types, marks each leg, and forecasts. generate then copies the session's
 * bet into a local Bet, sets its tote and meeting, builds the tickets with betTickets and places
 * them with placeBet, keeping the PlacedBet for total. The worked example and the two-runner legs
 * give fixed expectations in each tote's format. The random VexterSplit test enumerates what each
 * Vexter ticket covers and shows the tickets partition exactly the combinations a Top Rater wins.
 */
#include "recordinghost.h"

#include "engine/betsession.h"
#include "engine/totes.h"
#include "ui/betbuilder/betbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

using namespace norq;
using norq::test::RecordingHost;

namespace {

// Runners are listed in click order; topRater is marked only if it also appears in runners, and 0
// means the leg has none.
struct MarkedLeg {
    std::vector<int> runners;
    int topRater = 0;
};

// Marks the legs through the space bar and double click and forecasts the costs.
struct MarkedBet {
    RecordingHost host;
    BetBuilder builder{host};

    // Legs are numbered k + 1 by their position. The Top Rater is double-clicked straight from Not
    // Selected and every other runner gets the space bar. The types are set before any marking,
    // and a failed forecast leaves its alert in host for the test to inspect.
    MarkedBet(std::vector<MarkedLeg> legs, BetType b = BetType::Quaddie, TicketType t = TicketType::Vexter) {
        builder.setBetType(b);
        builder.setTicketType(t);
        for (std::size_t k = 0; k < legs.size(); ++k) {
            for (int r : legs[k].runners) {
                if (r == legs[k].topRater) {
                    builder.toggleTopRater(static_cast<int>(k + 1), r);
                } else {
                    builder.toggleSelected(static_cast<int>(k + 1), r);
                }
            }
        }
        builder.forecastCosts();
    }
    // Reads 0 for an All Ways ticket type, as the Counts test expects.
    long long vexterCount() const { return builder.afterVexterCombinations(); }
    long long allWaysCount() const { return builder.allWaysCombinations(); }

    // The bet placed as CALC places it; its lines.
    std::vector<std::string> generate(double dollars, const std::string& tote, const std::string& meeting) {
        Bet b = builder.session().bet();
        b.tote = tote;
        b.meeting = meeting;
        std::vector<Ticket> tickets = betTickets(b);
        // placed is overwritten on each call, so total() reports only the latest generate.
        placed = placeBet(std::move(b), std::move(tickets), dollars, 0.0);
        return placed.lines;
    }
    // Converted to double so it compares directly with dollar amounts.
    double total() const { return static_cast<double>(placed.total()); }

    PlacedBet placed;
};

// Runners 1 and 2, with 1 as the Top Rater.
MarkedLeg twoRunners() {
    return {{1, 2}, 1};
}

// Leg sizes are 3, 2, 3 and 2, with Top Raters 3, 7, 4 and 1. The Vexter count is 2*3*2 + 2*3*2 +
// 2*1*2 + 2*1*2 = 32, and All Ways is 3*2*3*2 = 36.
std::vector<MarkedLeg> workedExample() {
    return {{{1, 3, 5}, 3}, {{2, 7}, 7}, {{4, 8, 13}, 4}, {{1, 6}, 1}};
}

} // namespace

// With two runners in every leg the Vexter count is 2^4 - 1 = 15 against 16 All Ways, and for a
// Treble it is 2^3 - 1 = 7 against 8.
TEST(Counts, TwoRunnersEveryLeg) {
    MarkedBet q({twoRunners(), twoRunners(), twoRunners(), twoRunners()});
    EXPECT_EQ(q.vexterCount(), 15);
    EXPECT_EQ(q.allWaysCount(), 16);
    MarkedBet t({twoRunners(), twoRunners(), twoRunners()}, BetType::Treble);
    EXPECT_EQ(t.vexterCount(), 7);
    EXPECT_EQ(t.allWaysCount(), 8);
    MarkedBet a({twoRunners(), twoRunners(), twoRunners(), twoRunners()}, BetType::Quaddie,
                TicketType::AllWays);
    EXPECT_EQ(a.vexterCount(), 0);
    EXPECT_EQ(a.allWaysCount(), 16);
}

TEST(Tickets, WorkedQuaddieInEveryFormat) {
    MarkedBet b(workedExample());
    EXPECT_EQ(b.vexterCount(), 32);
    EXPECT_EQ(b.allWaysCount(), 36);
    // $40 over 32 combinations gives shares of 12, 12, 4 and 4 combinations, which are $15, $15,
    // $5 and $5. Ticket j holds leg j to its Top Rater, puts every earlier leg on its other
    // runners, and leaves the later legs whole.
    EXPECT_EQ(
        b.generate(40, "NSW", "MR"),
        (std::vector<std::string>{"MR-QL-00015.0-F/3/2,7/4,8,13/1,6/", "MR-QL-00015.0-F/1,5/7/4,8,13/1,6/",
                                  "MR-QL-00005.0-F/1,5/2/4/1,6/", "MR-QL-00005.0-F/1,5/2/8,13/1/"}));
    EXPECT_EQ(b.total(), 40.0);
    // A fresh bet for each tote; these totes write the first ticket exactly as NSW does.
    for (const char* tote : {"UNI", "VIC", "THE TOTE"}) {
        MarkedBet other(workedExample(), BetType::Quaddie, TicketType::Vexter);
        EXPECT_EQ(other.generate(40, tote, "MR").front(), "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/") << tote;
    }
    MarkedBet oz(workedExample(), BetType::Quaddie, TicketType::Vexter);
    const auto lines = oz.generate(40, "OZBET", "MR");
    // OZBET uses its own layout: the meeting and a letter (H for this Quaddie, T for a Treble
    // below), runners joined by ".", legs by "..", and the stake unpadded before F.
    EXPECT_EQ(lines.front(), "MRH 3..2.7..4.8.13..1.6..15F");
    EXPECT_EQ(lines.back(), "MRH 1.5..2..8.13..1..5F");
}

// With topRater cleared every runner gets the space bar, and All Ways puts the whole stake on a
// single ticket; the Treble drops leg 4.
TEST(Tickets, WorkedAllWaysAndTreble) {
    std::vector<MarkedLeg> legs = workedExample();
    for (MarkedLeg& l : legs) {
        l.topRater = 0;
    }
    MarkedBet a(legs, BetType::Quaddie, TicketType::AllWays);
    EXPECT_EQ(a.generate(36, "OZBET", "MR"), std::vector<std::string>{"MRH 1.3.5..2.7..4.8.13..1.6..36F"});
    MarkedBet an(legs, BetType::Quaddie, TicketType::AllWays);
    EXPECT_EQ(an.generate(36, "NSW", "MR"),
              std::vector<std::string>{"MR-QL-00036.0-F/1,3,5/2,7/4,8,13/1,6/"});
    MarkedBet at(legs, BetType::Treble, TicketType::AllWays);
    EXPECT_EQ(at.generate(6, "NSW", "BR"), std::vector<std::string>{"BR-TL-00006.0-F/1,3,5/2,7/4,8,13/"});

    // Sizes 2, 3 and 2 with Top Raters 2, 4 and 6 give 3*2 + 1*2 + 1*2*1 = 10 combinations, so $20
    // splits into $12, $4 and $4.
    const std::vector<MarkedLeg> treble = {{{2, 9}, 2}, {{1, 4, 11}, 4}, {{6, 15}, 6}};
    MarkedBet t(treble, BetType::Treble);
    EXPECT_EQ(t.vexterCount(), 10);
    EXPECT_EQ(t.generate(20, "NSW", "BR"),
              (std::vector<std::string>{"BR-TL-00012.0-F/2/1,4,11/6,15/", "BR-TL-00004.0-F/9/4/6,15/",
                                        "BR-TL-00004.0-F/9/1,11/6/"}));
    EXPECT_EQ(t.total(), 20.0);
    MarkedBet tz(treble, BetType::Treble, TicketType::Vexter);
    EXPECT_EQ(tz.generate(20, "OZBET", "BR").front(), "BRT 2..1.4.11..6.15..12F");
}

// Shares are 8, 4, 2 and 1 fifteenths. $10 gives 5.33, 2.67, 1.33 and 0.67, which round to 5, 3, 1
// and 1. $7 gives 3.73, 1.87, 0.93 and 0.47, which round to 4, 2, 1 and 0, and that zero ticket is
// still written as 00000.0.
TEST(Tickets, StakesRoundHalvesUpAndTotalTheRoundedStakes) {
    struct Case {
        double dollars;
        std::vector<double> stakes;
        double total;
    };
    for (const Case& c :
         {Case{30, {16, 8, 4, 2}, 30}, Case{10, {5, 3, 1, 1}, 10}, Case{7, {4, 2, 1, 0}, 7}}) {
        MarkedBet b({twoRunners(), twoRunners(), twoRunners(), twoRunners()});
        const auto lines = b.generate(c.dollars, "NSW", "AR");
        for (int j = 1; j <= 4; ++j) {
            std::ostringstream expected;
            // Pads the whole-dollar stake with zeros to five digits, as the NSW head writes it.
            expected << "AR-QL-" << std::string(5 - std::to_string(int(c.stakes[j - 1])).size(), '0')
                     << int(c.stakes[j - 1]) << ".0-F/";
            EXPECT_TRUE(lines[std::size_t(j - 1)].starts_with(expected.str())) << lines[std::size_t(j - 1)];
        }
        EXPECT_EQ(b.total(), c.total);
    }
}

// The single All Ways ticket shows the rounding at the head: 15.5 rounds up to 16 for NSW, and
// 15.49 rounds down to 15 for OZBET.
TEST(Tickets, HeadsAndTailsOfEachTote) {
    MarkedBet b({twoRunners(), twoRunners(), twoRunners()}, BetType::Treble, TicketType::AllWays);
    EXPECT_TRUE(b.generate(15.5, "NSW", "MR").front().starts_with("MR-TL-00016.0-F/"));
    const std::string oz = b.generate(15.49, "OZBET", "MR").front();
    EXPECT_TRUE(oz.starts_with("MRT ") && oz.ends_with("..15F")) << oz;
    // A stake of six digits is written whole.
    EXPECT_TRUE(b.generate(123456, "NSW", "MR").front().starts_with("MR-TL-123456.0-F/"));
    // Reflects only the last generate, the $123456 one.
    EXPECT_EQ(b.total(), 123456.0);
}

// Runners are clicked as 20, 14, 2, yet each leg is written in ascending order: ticket 1 has only
// the Top Rater 14, and ticket 2 has 2 and 20 with leg 2's Top Rater 1.
TEST(Tickets, LegsListRunnersInAscendingOrder) {
    MarkedBet b({{{20, 14, 2}, 14}, twoRunners(), twoRunners(), twoRunners()});
    const auto lines = b.generate(15, "NSW", "MR");
    EXPECT_TRUE(lines[0].ends_with("-F/14/1,2/1,2/1,2/")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("-F/2,20/1/1,2/1,2/")) << lines[1];
}

// Each meeting list opens with its tote's name between "**", which isHeadingItem recognises. NSW
// and VIC hold the same meetings after that heading, an unknown tote gets nullptr, and
// separatorsFor still answers for an unknown name.
TEST(Totes, ListsAndSeparators) {
    EXPECT_EQ(toteList(), (std::vector<std::string>{"NSW", "OZBET", "UNI", "VIC", "THE TOTE"}));
    const std::pair<const char*, std::size_t> sizes[] = {
        {"NSW", 29}, {"OZBET", 17}, {"UNI", 30}, {"VIC", 29}, {"THE TOTE", 13}};
    for (const auto& [tote, n] : sizes) {
        ASSERT_NE(meetingList(tote), nullptr);
        EXPECT_EQ(meetingList(tote)->size(), n) << tote;
        EXPECT_EQ(meetingList(tote)->front(), std::string("**") + tote + "**");
    }
    EXPECT_TRUE(std::equal(meetingList("NSW")->begin() + 1, meetingList("NSW")->end(),
                           meetingList("VIC")->begin() + 1));
    EXPECT_EQ(meetingList("QLD"), nullptr);
    EXPECT_TRUE(isHeadingItem("**THE TOTE**"));
    EXPECT_FALSE(isHeadingItem("TAS1"));
    EXPECT_EQ(separatorsFor("OZBET").leg, "..");
    EXPECT_EQ(separatorsFor("anything").runner, ",");
}

// For random selections, enumerate the combinations each Vexter ticket covers and check that the
// tickets are disjoint, cover exactly the combinations won by at least one Top Rater, and that
// their sizes are the terms of the count.
TEST(VexterSplit, TicketsPartitionTheCombinationsWithATopRaterWinner) {
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 rng(20261207);
    for (int round = 0; round < 300; ++round) {
        // Every third round is a Treble.
        const BetType bet = round % 3 == 0 ? BetType::Treble : BetType::Quaddie;
        const int legs = legsOf(bet);
        std::vector<MarkedLeg> chosen;
        for (int k = 0; k < legs; ++k) {
            std::vector<int> all(24);
            std::iota(all.begin(), all.end(), 1);
            std::shuffle(all.begin(), all.end(), rng);
            // Two to six runners a leg, and up to all 24 on every 60th round.
            const int n = std::uniform_int_distribution<int>(2, round % 60 == 0 ? 24 : 6)(rng);
            // The first n runners of a shuffle of 1 to 24, so no runner repeats within a leg.
            MarkedLeg leg{{all.begin(), all.begin() + n}, 0};
            // The Top Rater is drawn from the leg's own runners, so the marking is always valid
            // and the forecast raises no alert.
            leg.topRater =
                leg.runners[std::uniform_int_distribution<std::size_t>(0, leg.runners.size() - 1)(rng)];
            chosen.push_back(leg);
        }
        MarkedBet b(chosen, bet);
        ASSERT_TRUE(b.host.alerts.empty());
        const auto lines = b.generate(100, "NSW", "MR");
        // A Vexter bet gives one ticket per leg.
        ASSERT_EQ(lines.size(), std::size_t(legs));

        // Runner numbers 1 to 24 fit in one base-25 digit, so each combination gets a distinct
        // code, and four legs stay below 25^4.
        std::unordered_set<long> covered; // a combination coded in base 25
        long total = 0;
        for (int j = 1; j <= legs; ++j) {
            // "MR-QL-00025.0-F/1,5/7/4,8,13/1,6/": the legs follow the head.
            const std::string& line = lines[std::size_t(j - 1)];
            // Parses the text after "F/", splitting legs on '/' and runners on ','. The trailing
            // '/' adds no empty leg because getline stops at the end.
            std::istringstream body(line.substr(line.find("F/") + 2));
            std::vector<std::vector<int>> ticketLegs;
            for (std::string part; std::getline(body, part, '/');) {
                std::vector<int> runners;
                std::istringstream rs(part);
                for (std::string r; std::getline(rs, r, ',');) {
                    runners.push_back(std::stoi(r));
                }
                ticketLegs.push_back(runners);
            }
            ASSERT_EQ(ticketLegs.size(), std::size_t(legs)) << line;
            long size = 0;
            std::vector<std::size_t> idx(std::size_t(legs), 0);
            // Works like an odometer over idx: the last leg turns fastest and carries leftward,
            // and once k drops below 0 every combination has been visited.
            while (true) {
                long combo = 0;
                for (int k = 0; k < legs; ++k) {
                    combo = combo * 25 + ticketLegs[std::size_t(k)][idx[std::size_t(k)]];
                }
                // insert fails when an earlier ticket already covered this combination.
                ASSERT_TRUE(covered.insert(combo).second) << "ticket " << j << " overlaps another";
                ++size;
                int k = legs - 1;
                while (k >= 0 && ++idx[std::size_t(k)] == ticketLegs[std::size_t(k)].size()) {
                    idx[std::size_t(k)] = 0;
                    --k;
                }
                if (k < 0) {
                    break;
                }
            }
            // Each ticket's enumerated size must equal what the plan reports for it.
            EXPECT_EQ(size, b.builder.session().plan().tickets.at(std::size_t(j - 1)).combinations());
            total += size;
        }
        EXPECT_EQ(total, b.vexterCount());

        // Every combination of the marked runners with at least one Top Rater winning, and no other.
        long expected = 0;
        std::vector<std::size_t> idx(std::size_t(legs), 0);
        // The same odometer over the marked runners, counting every combination in which some
        // leg's runner is that leg's Top Rater.
        while (true) {
            long combo = 0;
            bool topRaterWins = false;
            for (int k = 0; k < legs; ++k) {
                const int r = chosen[std::size_t(k)].runners[idx[std::size_t(k)]];
                combo = combo * 25 + r;
                topRaterWins = topRaterWins || r == chosen[std::size_t(k)].topRater;
            }
            if (topRaterWins) {
                ++expected;
                EXPECT_TRUE(covered.count(combo)) << "a winning combination is not covered";
            }
            int k = legs - 1;
            while (k >= 0 && ++idx[std::size_t(k)] == chosen[std::size_t(k)].runners.size()) {
                idx[std::size_t(k)] = 0;
                --k;
            }
            if (k < 0) {
                break;
            }
        }
        // The covered set already contains every winning combination and is the same size as that
        // set, so it holds nothing else.
        EXPECT_EQ(long(covered.size()), expected);
    }
}
