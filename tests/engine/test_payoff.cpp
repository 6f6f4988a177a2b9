/*
 * Checks the payoff of a bet split into tickets against a race result and dividends: parsing
 * results and dividend lists, finding each winning combination and the one ticket that holds it,
 * its flexi percentage, and its payout in cents rounded down, plus the money and percentage texts
 * and the coverage summary. The random test recomputes every payout with 128-bit integers as
 * floor(dividend × stake / combinations) and checks that no two tickets hold one combination.
 * Results write a dead heat as "1+2" and an abandoned leg as "ALL", which makes every marked
 * runner of that leg a winner. Errors come back as a PayoffError inside Parsed, which ok and
 * kindOf unwrap.
 */
#include "engine/payoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace norq;

namespace {

// 128-bit integers keep dividend × stake and the floor check exact.
__extension__ typedef __int128 Wide;

// Gives the parsed value, or records a test failure and returns a default T so the test can carry
// on.
template <class T> const T& ok(const Parsed<T>& parsed) {
    if (const auto* e = std::get_if<PayoffError>(&parsed)) {
        ADD_FAILURE() << e->text;
        static const T none{};
        return none;
    }
    return std::get<T>(parsed);
}

// Expects an error; when there is none the failure is recorded and Malformed is returned.
template <class T> PayoffErrorKind kindOf(const Parsed<T>& parsed) {
    const auto* e = std::get_if<PayoffError>(&parsed);
    EXPECT_NE(e, nullptr);
    return e ? e->kind : PayoffErrorKind::Malformed;
}

// Marks the runners in order, the first as A and the rest as B, so the first listed is the Top
// Rater.
Leg leg(const std::vector<int>& runners) {
    Leg l;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        l.mark(runners[i], i == 0 ? Grade::A : Grade::B);
    }
    return l;
}

// A Vexter Quaddie, Top Raters first: 1,2,3 / 4,5 / 6,7 / 8,9 for $30.
Split sampleSplit() {
    // Legs of 3, 2, 2 and 2 make 24 combinations; the Vexter leaves out the 2 × 1 × 1 × 1 = 2 with
    // no Top Rater winning, leaving tickets of 8, 8, 4 and 2.
    return splitTickets(vexterTickets({leg({1, 2, 3}), leg({4, 5}), leg({6, 7}), leg({8, 9})}), 30);
}

// Every combination of one runner per leg, sorted: the lexicographic order, found independently.
std::vector<std::vector<int>> allCombinations(const std::vector<std::vector<int>>& legs) {
    // Starts from one empty prefix and extends each by every runner of the next leg: legs {1,2}
    // and {3} give {1,3} and {2,3}; sorting gives the order payoff must list them in.
    std::vector<std::vector<int>> out{{}};
    for (const auto& runners : legs) {
        std::vector<std::vector<int>> next;
        for (const auto& prefix : out) {
            for (int r : runners) {
                next.push_back(prefix);
                next.back().push_back(r);
            }
        }
        out = std::move(next);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(Payoff, RandomSplitsAndResultsPayWhatExactArithmeticSays) {
    std::mt19937 random(1812);
    // Draws an integer from 0 to n - 1.
    auto below = [&](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    int covered = 0;
    int deadHeats = 0;
    int abandoned = 0;
    for (int round = 0; round < 400; ++round) {
        const int legCount = 3 + below(2);
        std::vector<Leg> legs;
        std::vector<std::vector<int>> marked;
        for (int k = 0; k < legCount; ++k) {
            std::vector<int> field(MaxRunners);
            std::iota(field.begin(), field.end(), 1);
            std::shuffle(field.begin(), field.end(), random);
            // Keeps 2 to 7 distinct runners, the shuffled first becoming the Top Rater before the
            // sorted copy is kept.
            field.resize(static_cast<std::size_t>(2 + below(6)));
            legs.push_back(leg(field)); // the first is the Top Rater
            std::sort(field.begin(), field.end());
            marked.push_back(field);
        }
        const bool vexter = below(3) != 0;
        // Whole dollars from 1 to 3000, half the time with cents added.
        const double dollars = 1 + below(3000) + (below(2) != 0 ? below(100) / 100.0 : 0.0);
        const Split split =
            splitTickets(vexter ? vexterTickets(legs) : std::vector<Ticket>{allWaysTicket(legs)}, dollars);

        // Winners mostly from the marked runners, sometimes a dead heat or an abandoned leg.
        Result result;
        std::vector<std::vector<int>> winners;
        for (int k = 0; k < legCount; ++k) {
            LegResult lr;
            const auto& m = marked[static_cast<std::size_t>(k)];
            // One leg in eight is abandoned, so every marked runner of it wins.
            if (below(8) == 0) {
                lr.abandoned = true;
                winners.push_back(m);
                ++abandoned;
            } else {
                // One leg in five draws 2 or 3 winners; equal draws set the same bit, so a heat
                // can end with one winner.
                const int heat = below(5) == 0 ? 2 + below(2) : 1;
                deadHeats += heat > 1 ? 1 : 0;
                for (int w = 0; w < heat; ++w) {
                    // Three draws in four take a marked runner, the rest any runner, so some
                    // results fall outside the bet; bit r - 1 stands for runner r.
                    lr.winners.set(static_cast<std::size_t>(
                        below(4) != 0 ? m[static_cast<std::size_t>(below(static_cast<int>(m.size())))] - 1
                                      : below(MaxRunners)));
                }
                winners.push_back(runnerList(lr.winners));
            }
            result.legs.push_back(lr);
        }
        // The result must read back equal from its own text.
        ASSERT_EQ(ok(parseResult(resultText(result))), result) << resultText(result);

        const std::vector<std::vector<int>> expected = allCombinations(winners);
        std::vector<Cents> dividends;
        const int dividendCase = below(3); // none, one for all, one each
        for (std::size_t n = 0; dividendCase > 0 && n < (dividendCase == 1 ? 1 : expected.size()); ++n) {
            // One dividend in ten is raised by 1,000,000,000,000 cents to test large payouts.
            dividends.push_back(below(2'000'000) + (below(10) == 0 ? Cents{1'000'000'000'000} : 0));
        }
        const Payoff p = ok(payoff(split, result, dividends));
        ASSERT_EQ(p.combinations.size(), expected.size());
        Wide total = 0;
        for (std::size_t n = 0; n < expected.size(); ++n) {
            const WinningCombination& c = p.combinations[n];
            ASSERT_EQ(c.runners, expected[n]);
            std::optional<int> scanned;
            for (std::size_t t = 0; t < split.tickets.size(); ++t) {
                if (split.tickets[t].holds(expected[n])) {
                    // A second ticket holding the same combination would mean overlapping tickets.
                    ASSERT_FALSE(scanned) << "tickets overlap";
                    scanned = static_cast<int>(t + 1);
                }
            }
            ASSERT_EQ(c.ticket, scanned);
            covered += scanned ? 1 : 0;
            if (dividends.empty()) {
                EXPECT_FALSE(c.payout);
                continue;
            }
            const Cents dividend = dividends.size() == 1 ? dividends[0] : dividends[n];
            EXPECT_EQ(c.dividend, dividend);
            Wide cents = 0;
            if (scanned) {
                const auto t = static_cast<std::size_t>(*scanned - 1);
                const Wide stake = split.stakes.stakes[t];
                const Wide combinations = split.tickets[t].combinations();
                // dividend (cents) x flexi fraction, a rational number, then its floor.
                const Wide numerator = Wide(dividend) * stake;
                cents = numerator / combinations;
                // Confirms cents is the floor: cents × combinations ≤ numerator < (cents + 1) ×
                // combinations.
                ASSERT_TRUE(cents * combinations <= numerator && numerator < (cents + 1) * combinations);
                // Flexi is in hundredths of a percent: $11 on 8 combinations gives 11 × 10,000 / 8
                // = 13,750, written "137.50%".
                EXPECT_EQ(c.flexi(), static_cast<long long>(stake * 10'000 / combinations));
            }
            EXPECT_EQ(c.payout, static_cast<Cents>(cents));
            total += cents;
        }
        // With no dividends there is no total, otherwise the sum of the floored payouts.
        EXPECT_EQ(p.total,
                  dividends.empty() ? std::nullopt : std::optional<Cents>(static_cast<Cents>(total)));
    }
    // The random results reached every case.
    EXPECT_GT(covered, 200);
    EXPECT_GT(deadHeats, 50);
    EXPECT_GT(abandoned, 50);
}

TEST(Payoff, DeadHeatPaysEachCombinationOnItsOwnTicket) {
    // Tickets of 8, 8, 4 and 2 combinations at $11, $11, $5 and $3.
    const Split split = sampleSplit();
    ASSERT_EQ(split.stakes.stakes, (std::vector<long long>{11, 11, 5, 3}));
    // The dead heat in leg 1 gives 1/5/7/9 and 2/5/7/9, paying $100.00 and $200 (10,000 and 20,000
    // cents).
    const Payoff p = ok(payoff(split, ok(parseResult("1+2/5/7/9")), ok(parseDividends("100.00,200"))));
    ASSERT_EQ(p.combinations.size(), 2U);
    EXPECT_EQ(p.combinations[0].runners, (std::vector<int>{1, 5, 7, 9}));
    // Top Rater 1 wins leg 1, so ticket 1 (1 × 2 × 2 × 2 = 8 combinations at $11) holds it.
    EXPECT_EQ(p.combinations[0].ticket, 1);
    EXPECT_EQ(flexiText(p.combinations[0].flexi()), "137.50%");
    EXPECT_EQ(p.combinations[0].payout, 13750);        // $100 x 11 / 8
    EXPECT_EQ(p.combinations[1].ticket, std::nullopt); // no Top Rater wins: the Vexter leaves it out
    EXPECT_EQ(p.combinations[1].payout, 0);
    EXPECT_EQ(p.total, 13750);
    // Without dividends the line gives only the ticket and its flexi.
    EXPECT_EQ(payoffLine(ok(payoff(split, ok(parseResult("1/5/7/9")))).combinations[0]),
              "1/5/7/9: ticket 1, 137.50%");
}

TEST(Payoff, AbandonedLegMakesEachRunnerOfTheBetAWinner) {
    // ALL in leg 2 makes 4 and 5 winners, so the combinations are 2/4/6/8 and 2/5/6/8.
    const Payoff p = ok(payoff(sampleSplit(), ok(parseResult("2/ALL/6/8")), ok(parseDividends("33.33"))));
    ASSERT_EQ(p.combinations.size(), 2U);
    EXPECT_EQ(combinationText(p.combinations[0].runners), "2/4/6/8");
    EXPECT_EQ(p.combinations[0].ticket, 2);    // 2,3/4/6,7/8,9 at $11 for 8
    EXPECT_EQ(p.combinations[0].payout, 4582); // $45.82875 rounded down
    EXPECT_EQ(combinationText(p.combinations[1].runners), "2/5/6/8");
    EXPECT_EQ(p.combinations[1].ticket, 3); // 2,3/5/6/8,9 at $5 for 4
    // 3333 cents × 5 / 4 = 4166.25, floored to 4166.
    EXPECT_EQ(p.combinations[1].payout, 4166);
    EXPECT_EQ(p.total, 4582 + 4166);
    EXPECT_EQ(payoffLine(p.combinations[0]), "2/4/6/8: ticket 2, 137.50% of $33.33 = $45.82");
}

TEST(Payoff, ResultOutsideTheBetIsNotCovered) {
    // Runner 24 is not marked in leg 1, so no ticket holds the combination and it pays 0.
    const Payoff p = ok(payoff(sampleSplit(), ok(parseResult("24/4/6/8")), {1000}));
    ASSERT_EQ(p.combinations.size(), 1U);
    EXPECT_EQ(p.combinations[0].ticket, std::nullopt);
    EXPECT_EQ(p.combinations[0].flexi(), 0);
    EXPECT_EQ(p.total, 0);
    EXPECT_EQ(payoffLine(p.combinations[0]), "24/4/6/8: not covered");
}

TEST(Payoff, BadResultsAndDividendsAreRefusedByKind) {
    const Split split = sampleSplit();
    // Runner numbers above the allowed range, zero, negative or too long to read are out of range
    // rather than malformed.
    EXPECT_EQ(kindOf(parseResult("25/1/1/1")), PayoffErrorKind::RunnerOutOfRange);
    EXPECT_EQ(kindOf(parseResult("1/0/1/1")), PayoffErrorKind::RunnerOutOfRange);
    EXPECT_EQ(kindOf(parseResult("1/-3/1/1")), PayoffErrorKind::RunnerOutOfRange);
    EXPECT_EQ(kindOf(parseResult("1/99999999999/1/1")), PayoffErrorKind::RunnerOutOfRange);
    for (const char* bad :
         {"", "1//1/1", "1/3+/1/1", "1/3+3/1/1", "1/x/1/1", "1/3.5/1/1", "alle/1/1/1", "1/all+3/1/1"}) {
        EXPECT_EQ(kindOf(parseResult(bad)), PayoffErrorKind::Malformed) << bad;
    }
    // A three-leg result against the four-leg split is refused by its leg count.
    EXPECT_EQ(kindOf(payoff(split, ok(parseResult("1/4/6")))), PayoffErrorKind::LegCount);
    // From the texts as given: the first problem found, blank dividends meaning none.
    EXPECT_EQ(kindOf(payoff(split, "1/4/25/8", "x")), PayoffErrorKind::RunnerOutOfRange);
    EXPECT_EQ(kindOf(payoff(split, "1/4/6/8", "-2")), PayoffErrorKind::NegativeDividend);
    EXPECT_EQ(ok(payoff(split, "1/4/6/8", " ")).total, std::nullopt);

    // Dividends are dollars with up to two decimals: "1234.5" is 123,450 cents and "0.07" is 7.
    EXPECT_EQ(ok(parseDividends("1234.5, 0.07,12")), (std::vector<Cents>{123450, 7, 1200}));
    EXPECT_EQ(kindOf(parseDividends("-1.50")), PayoffErrorKind::NegativeDividend);
    // Three decimals, a point without digits on both sides, exponents and stray "$" are refused.
    for (const char* bad : {"", "1,,2", "1.234", "1.", ".5", "1e3", "$$5", "5$", "1,234.50x"}) {
        EXPECT_EQ(kindOf(parseDividends(bad)), PayoffErrorKind::Malformed) << bad;
    }
    // Three winning combinations take one dividend or three.
    const Result heat = ok(parseResult("1+2+3/4/6/8"));
    // Three combinations take one dividend for all or exactly three.
    EXPECT_EQ(kindOf(payoff(split, heat, {100, 200})), PayoffErrorKind::DividendCount);
    EXPECT_EQ(kindOf(payoff(split, heat, {100, 200, 300, 400})), PayoffErrorKind::DividendCount);
    EXPECT_EQ(kindOf(payoff(split, heat, {100, -1, 300})), PayoffErrorKind::NegativeDividend);
    // $1, $2 and $3 at 137.5% each: $1.375, $2.75 and $4.125, each rounded down.
    EXPECT_EQ(ok(payoff(split, heat, {100, 200, 300})).total, 137 + 275 + 412);
}

// Dividends written plainly or as the program writes money ("$1,234.50"): the command line's list
// refuses exactly the lists that a thousands separator could have written, naming the amount meant,
// and a dialog's field takes each written amount as one.
TEST(Payoff, DividendsAreNeverGuessedFromAThousandsSeparator) {
    // The command-line list is comma-separated, so a grouped amount is refused with the ungrouped
    // form named.
    EXPECT_EQ(std::get<PayoffError>(parseDividends("1,234.50")).text,
              "\"1,234.50\" looks like one dividend written with a thousands separator: write 1234.50");
    EXPECT_EQ(std::get<PayoffError>(parseDividends("8.10, $12,500,000")).text,
              "\"$12,500,000\" looks like one dividend written with a thousands separator: write 12500000");
    // The dialog field takes spaces or semicolons between dividends, so a comma inside one is read
    // as grouping.
    EXPECT_EQ(std::get<PayoffError>(parseDividendField("12.40,8.10")).text,
              "\"12.40,8.10\" is not one dividend: separate several with spaces or semicolons");
    for (const char* bad : {"1,23", "1234,567", ",123", "$1,234,5.00"}) {
        EXPECT_EQ(kindOf(parseDividendField(bad)), PayoffErrorKind::Malformed) << bad;
    }
    // A field of separators alone is an empty list.
    EXPECT_EQ(ok(parseDividendField(" ; ")), std::vector<Cents>{});

    // A list looks grouped when a run of two or more of its items, less a "$", is its own digits
    // grouped in threes from the decimal point.
    auto looksGrouped = [](const std::vector<std::string>& items) {
        for (std::size_t first = 0; first < items.size(); ++first) {
            std::string run = items[first].starts_with('$') ? items[first].substr(1) : items[first];
            for (std::size_t last = first + 1; last < items.size(); ++last) {
                run += "," + items[last];
                // Only the part before the decimal point is checked for grouping.
                const std::string whole = run.substr(0, run.find('.'));
                std::string digits = whole, regrouped;
                std::erase(digits, ',');
                for (std::size_t i = 0; i < digits.size(); ++i) {
                    // Puts a comma before each group of three counted from the right: "12500000"
                    // becomes "12,500,000", which equals the run "$12", "500", "000" joined, so
                    // that list looks grouped.
                    regrouped += (i > 0 && (digits.size() - i) % 3 == 0 ? "," : "") + digits.substr(i, 1);
                }
                if (whole.find(',') != std::string::npos && regrouped == whole &&
                    std::all_of(digits.begin(), digits.end(), ::isdigit)) {
                    return true;
                }
            }
        }
        return false;
    };
    std::mt19937 rng(31);
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<Cents> values(1 + rng() % 4);
        std::vector<std::string> items;
        std::string list, field;
        for (Cents& v : values) {
            // Half the values are whole dollars below $1,200, the rest any amount below
            // $2,000,000.00.
            v = rng() % 2 ? static_cast<Cents>(rng() % 1200) * 100 : static_cast<Cents>(rng() % 200'000'000);
            const std::string digits = std::to_string(v / 100);
            // A whole-dollar value is sometimes written bare, otherwise as centsText without its
            // "$", with grouping commas removed.
            std::string plain = v % 100 == 0 && rng() % 2 ? digits : centsText(v).substr(1);
            std::erase(plain, ',');
            items.push_back(std::string(rng() % 4 == 0 ? "$" : "") + plain);
            list += (list.empty() ? "" : ",") + items.back();
            const char* separators[] = {" ", "; ", ";", "  "};
            // The field mixes its separators and writes each value either grouped with "$" or
            // plain.
            field += (field.empty() ? "" : separators[rng() % 4]) + (rng() % 2 ? centsText(v) : plain);
        }
        // The field must always read back the values, since its separators never clash with
        // grouping.
        EXPECT_EQ(ok(parseDividendField(field)), values) << field;
        EXPECT_EQ(ok(parseDividends(dividendsText(values))), values);
        if (looksGrouped(items)) {
            ++refused;
            const Parsed<std::vector<Cents>> parsed = parseDividends(list);
            const auto* e = std::get_if<PayoffError>(&parsed);
            ASSERT_NE(e, nullptr) << list;
            EXPECT_NE(e->text.find("written with a thousands separator"), std::string::npos) << list;
        } else {
            EXPECT_EQ(ok(parseDividends(list)), values) << list;
        }
    }
    EXPECT_GT(refused, 200); // both ways are taken often
    EXPECT_LT(refused, 3000);
}

TEST(Payoff, MoneyAndPercentagesAreWrittenWithTheConventions) {
    // 125% of $1,234.50 is $1,543.125: rounded down.
    EXPECT_EQ(ticketReturn(123450, 5, 4), 154312);
    EXPECT_EQ(centsText(154312), "$1,543.12");
    // 5/4 gives 12,500 hundredths, "125.00%"; 2/3 is truncated to "66.66%", not rounded up.
    EXPECT_EQ(flexiText(flexiHundredths(5, 4)), "125.00%");
    EXPECT_EQ(flexiText(flexiHundredths(1, 3)), "33.33%");
    EXPECT_EQ(flexiText(flexiHundredths(2, 3)), "66.66%");
    EXPECT_EQ(centsText(MaxCents), "$1,000,000,000,000,000.00");
    // Twice the largest amount does not fit, so the return is none.
    EXPECT_EQ(ticketReturn(MaxCents, 2, 1), std::nullopt);
}

TEST(Payoff, CoverageCountsWhatTheVexterLeavesOut) {
    PlacedBet placed;
    placed.bet.legs = {leg({1, 2, 3}), leg({4, 5}), leg({6, 7}), leg({8, 9})};
    placed.split = splitTickets(vexterTickets(placed.bet.legs), 40);
    // Legs of 3, 2, 2 and 2 mark 24 combinations, 2 without a Top Rater winning, leaving 22
    // covered.
    const Coverage c = coverage(placed);
    EXPECT_EQ(c.marked, 3 * 2 * 2 * 2);
    EXPECT_EQ(c.uncovered, 2 * 1 * 1 * 1);
    EXPECT_EQ(c.covered, 22);
    EXPECT_EQ(c.description, "2 combinations in which no leg is won by its Top Rater.");
    // $3 leaves ticket 1 at $0: its combinations are no bet.
    placed.bet.legs = {leg({1, 2, 3, 4, 5, 6, 7, 8}), leg({1, 2}), leg({1, 2, 3}), leg({1, 2})};
    placed.split = splitTickets(vexterTickets(placed.bet.legs), 3);
    ASSERT_EQ(placed.split.stakes.stakes[0], 0);
    const Coverage zero = coverage(placed);
    EXPECT_EQ(zero.unstaked, placed.split.tickets[0].combinations());
    // The Vexter leaves out 7 × 1 × 2 × 1 = 14; covered, unstaked and uncovered must add up to the
    // 96 marked.
    EXPECT_EQ(zero.uncovered, 7 * 1 * 2 * 1);
    EXPECT_EQ(zero.covered + zero.unstaked + zero.uncovered, zero.marked);
    EXPECT_EQ(zero.description, "14 combinations in which no leg is won by its Top Rater. 12 combinations on "
                                "tickets written at $0, which are not bets.");
    placed.bet.ticket = TicketType::AllWays;
    placed.split = splitTickets({allWaysTicket(placed.bet.legs)}, 40);
    // The All Ways ticket holds every marked combination, so none is left uncovered.
    EXPECT_EQ(coverage(placed).uncovered, 0);
}
