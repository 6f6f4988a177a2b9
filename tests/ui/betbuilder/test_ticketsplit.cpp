#include "recordinghost.h"

#include "base/conventions.h"
#include "engine/betsession.h"
#include "ui/betbuilder/betbuilder.h"

#include <gtest/gtest.h>

#include <random>

using namespace norq;
using norq::test::RecordingHost;

namespace {

// The Vexter terms of a Quaddie with these runner counts.
std::vector<long> vexterTerms(long n1, long n2, long n3, long n4) {
    return {n2 * n3 * n4, (n1 - 1) * n3 * n4, (n1 - 1) * (n2 - 1) * n4, (n1 - 1) * (n2 - 1) * (n3 - 1)};
}

// c x T / V rounded half up for a stake of `cents` / 100 dollars, in plain 64-bit integers.
long long halfUpOfCents(long c, long v, long long cents) {
    return (2 * c * cents + 100 * v) / (200 * v);
}

// Marks runners 1 to n of every leg of a Quaddie with runner 1 the Top Rater.
void markFirstRunners(BetBuilder& builder, int n) {
    for (int leg = 1; leg <= 4; ++leg) {
        builder.toggleTopRater(leg, 1);
        for (int r = 2; r <= n; ++r) {
            builder.toggleSelected(leg, r);
        }
    }
}

} // namespace

TEST(TicketSplit, TheLargeStakeOfTheReviewRoundsExactly) {
    // 24 runners in every leg: V = 24^4 - 23^4 = 51935; ticket 1's share is 9,632,399.49999...
    RecordingHost host;
    BetBuilder b(host);
    markFirstRunners(b, 24);
    b.forecastCosts();
    ASSERT_EQ(b.afterVexterCombinations(), 51935);
    Bet bet = b.session().bet();
    bet.tote = "NSW";
    bet.meeting = "MR";
    const PlacedBet placed = placeBet(bet, betTickets(bet), 36187693, 0.0);
    EXPECT_TRUE(placed.lines[0].starts_with("MR-QL-9632399.0-F/1/")) << placed.lines[0];
    const TicketSplit& s = placed.split.stakes;
    EXPECT_EQ(s.stakes, (std::vector<long long>{9632399, 9231050, 8846422, 8477822}));
    EXPECT_EQ(s.total, 36187693);
    EXPECT_EQ(s.difference, 0.0);
    EXPECT_TRUE(s.zeroTickets.empty());
    EXPECT_EQ(s.oversizeTickets(), (std::vector<int>{1, 2, 3, 4})); // each over a bet slip's 5 digits
    EXPECT_EQ(placed.total(), 36187693);
}

TEST(TicketSplit, ExactHalvesRoundUpAndTheirNeighboursEachWay) {
    // One ticket: k + 0.5 rounds to k + 1, a cent either side to k and k + 1, at every size.
    for (long long k = 0; k < 1'000'000'000; k = k * 3 + 1) {
        const double whole = static_cast<double>(k);
        EXPECT_EQ(roundedShare(1, 1, whole + 0.5), k + 1) << k;
        EXPECT_EQ(roundedShare(1, 1, whole + 0.49), k) << k;
        EXPECT_EQ(roundedShare(1, 1, whole + 0.51), k + 1) << k;
    }
    // Two equal tickets of an odd stake: each share is an exact half.
    for (long long t = 1; t < 2'000'000'000; t = t * 7 + 2) {
        const double dollars = static_cast<double>(t | 1);
        EXPECT_EQ(roundedShare(1, 2, dollars), (t | 1) / 2 + 1) << t;
    }
    // Real Vexter terms, cent and whole-dollar stakes up to a billion dollars against plain integer
    // arithmetic, at random and where the share lies within 1/(2V) of a half (2 c T mod 2 V is
    // V - 1, V or V + 1).
    std::mt19937_64 random(20261207);
    int nearHalves = 0;
    for (const auto& terms : {vexterTerms(24, 24, 24, 24), vexterTerms(23, 17, 24, 19),
                              vexterTerms(3, 2, 3, 2), vexterTerms(8, 2, 3, 2), vexterTerms(24, 2, 24, 2)}) {
        long v = 0;
        for (long c : terms) {
            v += c;
        }
        for (long c : terms) {
            for (int i = 0; i < 5000; ++i) {
                const long long cents = static_cast<long long>(random() % 100'000'000'000ULL) + 100;
                for (long long m : {cents, cents - cents % 100}) {
                    ASSERT_EQ(roundedShare(c, v, static_cast<double>(m) / 100.0), halfUpOfCents(c, v, m))
                        << c << "/" << v << " of " << m << " cents";
                }
            }
            // The residues repeat within 2 V steps of T.
            for (long long t = 999'999'999; t > 999'999'999 - 2 * v; --t) {
                const long long rem = (2 * c * t) % (2 * v);
                if (rem == v - 1 || rem == v || rem == v + 1) {
                    ++nearHalves;
                    ASSERT_EQ(roundedShare(c, v, static_cast<double>(t)), (2 * c * t + v) / (2 * v)) << t;
                }
            }
        }
    }
    EXPECT_GT(nearHalves, 20);
}

TEST(TicketSplit, SmallerStakesRoundAsTheyAlwaysDid) {
    // The rounding the tickets had before: the share in floating point, then half up with a
    // tolerance of 1e-12 of the value. Below a million dollars it never differs from the exact one.
    auto before = [](long c, long v, double dollars) {
        const double share = (static_cast<double>(c) * 100.0 / static_cast<double>(v)) * (dollars / 100.0);
        return static_cast<long long>(conventions::roundHalfUp(share));
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<long> runners(2, 24);
    for (int bet = 0; bet < 40; ++bet) {
        const auto terms = vexterTerms(runners(random), runners(random), runners(random), runners(random));
        long v = 0;
        for (long c : terms) {
            v += c;
        }
        for (long c : terms) {
            for (int t = 1; t <= 2000; ++t) {
                ASSERT_EQ(roundedShare(c, v, t), before(c, v, t)) << c << "/" << v << " of " << t;
            }
            for (int i = 0; i < 2000; ++i) {
                const double dollars = static_cast<double>(random() % 1'000'000 + 1);
                ASSERT_EQ(roundedShare(c, v, dollars), before(c, v, dollars))
                    << c << "/" << v << " of " << dollars;
            }
        }
    }
}

TEST(TicketSplit, ZeroTicketsAndADifferentTotalAreReported) {
    // A $3 row on an 82-combination Vexter (8, 2, 3 and 2 runners): tickets of 0, 2, 1 and 1.
    const TicketSplit s = splitStake(vexterTerms(8, 2, 3, 2), 3);
    EXPECT_EQ(s.stakes, (std::vector<long long>{0, 2, 1, 1}));
    EXPECT_EQ(s.zeroTickets, std::vector<int>{1});
    EXPECT_EQ(s.total, 4);
    EXPECT_EQ(s.difference, 1.0);
    EXPECT_TRUE(s.warns());
    EXPECT_EQ(ticketWarnings(s), (std::vector<std::string>{"ticket 1 rounds to $0 and is not a bet",
                                                           "the tickets total $4 for a stake of $3"}));
    EXPECT_EQ(ticketWarningLine(s),
              "Ticket 1 rounds to $0 and is not a bet; the tickets total $4 for a stake of $3");
    EXPECT_EQ(ticketPreview(s), "Tickets: $0, $2, $1, $1 = $4; ticket 1 would be $0");

    // Two runners a leg for $7: 4, 2, 1 and 0, totalling the stake; for $2 three tickets are $0.
    const TicketSplit seven = splitStake(vexterTerms(2, 2, 2, 2), 7);
    EXPECT_EQ(ticketWarnings(seven), std::vector<std::string>{"ticket 4 rounds to $0 and is not a bet"});
    EXPECT_EQ(ticketPreview(splitStake(vexterTerms(2, 2, 2, 2), 2)),
              "Tickets: $1, $1, $0, $0 = $2; tickets 3 and 4 would be $0");
    EXPECT_EQ(ticketPreview(splitStake({5, 1, 1, 1}, 1)),
              "Tickets: $1, $0, $0, $0 = $1; tickets 2, 3 and 4 would be $0");
    // Ten dollars: 5, 3, 1, 1 total the stake; no warning.
    const TicketSplit ten = splitStake(vexterTerms(2, 2, 2, 2), 10);
    EXPECT_FALSE(ten.warns());
    EXPECT_TRUE(ticketWarnings(ten).empty());
    EXPECT_EQ(ticketWarningLine(ten), "");
    // A stake with cents on one ticket, and amounts in thousands.
    const TicketSplit cents = splitStake({36}, 40.5);
    EXPECT_EQ(cents.stakes, std::vector<long long>{41});
    EXPECT_EQ(cents.difference, 0.5);
    EXPECT_EQ(ticketWarnings(cents), std::vector<std::string>{"the tickets total $41 for a stake of $40.50"});
    EXPECT_EQ(ticketPreview(splitStake({1, 1}, 2'000'001)), "Tickets: $1,000,001, $1,000,001 = $2,000,002");
    // A stake of exactly 0 gives every ticket $1, as the generators write it.
    EXPECT_EQ(splitStake({3, 1}, 0).stakes, (std::vector<long long>{1, 1}));

    EXPECT_THROW(splitStake({}, 3), std::invalid_argument);
    EXPECT_THROW(splitStake({0, 0}, 3), std::invalid_argument);
    EXPECT_THROW(roundedShare(1, 0, 3), std::invalid_argument);
    EXPECT_THROW(roundedShare(1, 1, -3), std::invalid_argument);
}

TEST(TicketSplit, APreviewIsWhatCalcWritesAndChangesNothing) {
    RecordingHost host;
    BetBuilder b(host);
    // The worked example: V = 32; row 125 costs $40.
    for (auto [leg, runners, top] :
         {std::tuple{1, std::vector{1, 5}, 3}, std::tuple{2, std::vector{2}, 7},
          std::tuple{3, std::vector{8, 13}, 4}, std::tuple{4, std::vector{6}, 1}}) {
        for (int r : runners) {
            b.toggleSelected(leg, r);
        }
        b.toggleTopRater(leg, top);
    }
    b.meetingSelected("MR");
    EXPECT_FALSE(b.previewForecastRow(125).has_value()); // no forecast yet
    b.forecastCosts();
    ASSERT_NE(b.forecastRows(), nullptr);
    const auto row = b.previewForecastRow(125);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(ticketPreview(*row), "Tickets: $15, $15, $5, $5 = $40");
    EXPECT_EQ(b.dollarsToInvest(), 0.0);
    EXPECT_EQ(ticketPreview(*b.previewForecastRow(10)),
              "Tickets: $1, $1, $0, $0 = $2; tickets 3 and 4 would be $0");
    EXPECT_FALSE(b.previewForecastRow(1).has_value()); // $0: CALC refuses it
    EXPECT_FALSE(b.previewForecastRow(0).has_value());
    EXPECT_FALSE(b.previewForecastRow(201).has_value());

    b.takeForecastRow(125);
    b.calculate();
    ASSERT_EQ(b.BetCounter(), 1);
    EXPECT_EQ(b.lastSplit().stakes, row->stakes);
    EXPECT_EQ(b.lastSplit().total, 40);
    EXPECT_FALSE(b.previewForecastRow(125).has_value()); // CALC detached the forecast
}
