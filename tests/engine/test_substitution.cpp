/*
 * Checks how scratched runners are replaced by their leg's substitute. A random test builds
 * vexterTickets, allWaysTicket and structure bets and scratches some of their runners. It then
 * compares substitutedBet, substitutedCover, collectChance and payoff with a model that rewrites
 * each ticket's combinations by hand. Worked cases fix the substitute chosen from a field, payoff
 * lines with units, dead heats, abandoned legs and refusals. The last two tests read scratchings
 * as the punter writes them and merge a race card's scratchings with the punter's, leg by leg.
 */
#include "base/failure.h"
#include "engine/payoff.h"
#include "engine/racecard.h"
#include "engine/structure.h"
#include "engine/substitution.h"
#include "tests/engine/combinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>

using namespace norq;

namespace {

// Payout numerators, dividend x stake x units, are formed in 128 bits before dividing.
// __extension__ lets the GCC type through pedantic builds.
__extension__ typedef __int128 Wide;
using Combination = std::vector<int>;

// On a PayoffError this records a failure with its text and goes on with a default-built T. The
// static keeps the returned reference valid.
template <class T> const T& ok(const Parsed<T>& parsed) {
    if (const auto* e = std::get_if<PayoffError>(&parsed)) {
        ADD_FAILURE() << e->text;
        static const T none{};
        return none;
    }
    return std::get<T>(parsed);
}

// Legs marking the runners of the sets, to run through their combinations.
std::vector<Leg> legsOf(const std::vector<RunnerSet>& sets) {
    std::vector<Leg> legs(sets.size());
    for (std::size_t k = 0; k < sets.size(); ++k) {
        for (int r : runnerList(sets[k])) {
            legs[k].mark(r);
        }
    }
    return legs;
}

LegScratchings scratch(const std::vector<int>& runners, std::optional<int> substitute) {
    return {runnerSet(runners), substitute};
}

// The first runner given is the leg's only A runner; the rest are B.
Leg leg(const std::vector<int>& runners) {
    Leg l;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        l.mark(runners[i], i == 0 ? Grade::A : Grade::B);
    }
    return l;
}

} // namespace

// The model: each ticket's combinations as placed, every scratched runner replaced by its leg's
// substitute, counted with repetition. What a result pays is worked out from it in integer cents.
TEST(Substitution, RandomScratchingsPayWhatEachTicketsSubstitutedProductSays) {
    std::mt19937 random(2911);
    auto below = [&](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    const std::vector<std::string> structures = {"a>=1", "a>=2,c<=1", "ab>=2", "c<=1", "a<=1,b>=1"};
    long long results = 0;
    long long multiUnit = 0;
    long long paidTwice = 0;
    for (int round = 0; round < 400; ++round) {
        const int legCount = 3 + below(2);
        std::vector<Leg> legs;
        for (int k = 0; k < legCount; ++k) {
            // Each leg marks 2 to 4 distinct runners from a shuffled field: the first as A, the
            // others of any grade.
            std::vector<int> field(MaxRunners);
            std::iota(field.begin(), field.end(), 1);
            std::shuffle(field.begin(), field.end(), random);
            Leg l;
            for (int i = 0, n = 2 + below(3); i < n; ++i) {
                l.mark(field[static_cast<std::size_t>(i)], i == 0 ? Grade::A : static_cast<Grade>(below(3)));
            }
            legs.push_back(l);
        }
        // kind picks Vexter tickets, one All Ways ticket or a random structure. A structure can
        // cover nothing and leave no tickets; such a round is skipped.
        const int kind = below(3);
        const std::vector<Ticket> tickets =
            kind == 0 ? vexterTickets(legs)
            : kind == 1
                ? std::vector<Ticket>{allWaysTicket(legs)}
                : structureTickets(
                      legs,
                      parseStructure(
                          structures[static_cast<std::size_t>(below(static_cast<int>(structures.size())))],
                          legCount));
        if (tickets.empty()) {
            continue;
        }
        const Split split = splitTickets(tickets, 1 + below(200));

        // Some runners of some legs scratched, now and then a whole leg; the substitute is often one
        // of the bet's runners.
        std::vector<LegScratchings> scratchings;
        std::vector<RunnerSet> candidates; // the winners tried in each leg
        for (const Leg& l : legs) {
            LegScratchings s;
            const std::vector<int> marked = runnerList(l.runners());
            // In one leg in ten every marked runner is scratched. Otherwise each is scratched with
            // chance 1 in 4.
            const bool whole = below(10) == 0;
            for (int r : marked) {
                s.scratched.set(static_cast<std::size_t>(r - 1), whole || below(4) == 0);
            }
            // Redraws until the substitute is not scratched: two times in three from the marked
            // runners, else from the whole field. Only marked runners are scratched, so a field
            // draw can always succeed.
            do {
                s.substitute = below(3) != 0
                                   ? marked[static_cast<std::size_t>(below(static_cast<int>(marked.size())))]
                                   : 1 + below(MaxRunners);
            } while (s.scratched.test(static_cast<std::size_t>(*s.substitute - 1)));
            candidates.push_back(l.runners() | runnerSet({*s.substitute}));
            scratchings.push_back(s);
        }
        const SubstitutedBet bet = substitutedBet(split, scratchings);
        ASSERT_EQ(bet.tickets.size(), tickets.size());

        // Each ticket's combinations as placed, after the substitutions, with the substitutions made.
        struct Held {
            long long units = 0;
            std::set<Substitution> brought;
        };
        std::vector<std::map<Combination, Held>> model(tickets.size());
        // For each ticket, every combination as placed has each scratched runner turned into its
        // leg's substitute and is counted under the combination it becomes. All Ways 1,2,3 with 2
        // and 3 scratched for 1 holds 1 three times. A substitution is recorded as leg from 1,
        // scratched runner, substitute.
        for (std::size_t t = 0; t < tickets.size(); ++t) {
            test::forEachCombination(legsOf(tickets[t].legs), [&](Combination c) {
                std::set<Substitution> brought;
                for (std::size_t k = 0; k < c.size(); ++k) {
                    if (scratchings[k].scratched.test(static_cast<std::size_t>(c[k] - 1))) {
                        brought.insert({static_cast<int>(k + 1), c[k], *scratchings[k].substitute});
                        c[k] = *scratchings[k].substitute;
                    }
                }
                Held& held = model[t][c];
                ++held.units;
                held.brought.merge(brought);
            });
        }

        // Cover, paid twice and chance over the tickets with a stake.
        std::map<Combination, long long> times;
        // Only tickets with a stake count toward a combination's times; a zero-stake ticket adds
        // 0.
        for (std::size_t t = 0; t < tickets.size(); ++t) {
            for (const auto& [c, held] : model[t]) {
                times[c] += split.stakes.stakes[t] > 0 ? held.units : 0;
            }
        }
        std::vector<std::array<double, MaxRunners>> chances(static_cast<std::size_t>(legCount));
        for (auto& legChances : chances) {
            for (double& p : legChances) {
                p = below(1000) / 4000.0;
            }
        }
        SubstitutedCover expected;
        double chance = 0.0;
        std::vector<Wide> twiceUnits(tickets.size(), 0);
        // covered counts combinations held at all; paidTwice counts those held more than once, by
        // one ticket or several. A ticket's units on such a combination cost its stake over its
        // combinations, truncated to cents per ticket. The chance adds each held combination once,
        // whatever its units.
        for (const auto& [c, n] : times) {
            expected.covered += n > 0 ? 1 : 0;
            expected.paidTwice += n > 1 ? 1 : 0;
            for (std::size_t t = 0; n > 1 && t < tickets.size(); ++t) {
                twiceUnits[t] += model[t].contains(c) ? model[t].at(c).units : 0;
            }
            double p = n > 0 ? 1.0 : 0.0;
            for (std::size_t k = 0; k < c.size(); ++k) {
                p *= chances[k][static_cast<std::size_t>(c[k] - 1)];
            }
            chance += p;
        }
        for (std::size_t t = 0; t < tickets.size(); ++t) {
            expected.paidTwiceCents += static_cast<long long>(twiceUnits[t] * split.stakes.stakes[t] * 100 /
                                                              tickets[t].combinations());
        }
        const SubstitutedCover cover = substitutedCover(bet);
        EXPECT_EQ(cover.covered, expected.covered);
        EXPECT_EQ(cover.paidTwice, expected.paidTwice);
        EXPECT_EQ(cover.paidTwiceCents, expected.paidTwiceCents);
        EXPECT_NEAR(collectChance(bet, chances), chance, 1e-12);
        paidTwice += expected.paidTwice;

        // Every result of the runners tried, one winner per leg.
        test::forEachCombination(legsOf(candidates), [&](const Combination& winners) {
            Result result;
            for (int w : winners) {
                result.legs.push_back({runnerSet({w}), false});
            }
            const Cents dividend = below(500'000);
            const Payoff p = ok(payoff(bet, result, {dividend}));
            ASSERT_FALSE(p.combinations.empty());
            // The payoff must give one line per ticket holding the winners, in ticket order. line
            // steps through them as matching tickets are found.
            std::size_t line = 0;
            Wide total = 0;
            for (std::size_t t = 0; t < tickets.size(); ++t) {
                const auto held = model[t].find(winners);
                if (held == model[t].end()) {
                    continue;
                }
                ASSERT_LT(line, p.combinations.size());
                const WinningCombination& c = p.combinations[line++];
                const long long units = held->second.units;
                // The payout is dividend x stake x units / combinations, truncated to cents. A
                // $100.00 dividend, $11 stake, 8 combinations and 2 units give 10000 x 11 x 2 / 8
                // = 27500.
                const Wide numerator = Wide(dividend) * split.stakes.stakes[t] * units;
                const auto cents = static_cast<Cents>(numerator / tickets[t].combinations());
                EXPECT_EQ(c.runners, winners);
                EXPECT_EQ(c.ticket, static_cast<int>(t + 1));
                EXPECT_EQ(c.units, units);
                EXPECT_EQ(c.payout, cents);
                total += cents;
                multiUnit += units > 1 ? 1 : 0;
                EXPECT_EQ(c.substitutions, std::vector<Substitution>(held->second.brought.begin(),
                                                                     held->second.brought.end()));
            }
            // When no ticket holds the winners, the payoff still has one line, with no ticket and
            // nothing paid.
            if (line == 0) {
                ASSERT_EQ(p.combinations.size(), 1U);
                EXPECT_EQ(p.combinations[0].ticket, std::nullopt);
                EXPECT_EQ(p.combinations[0].payout, 0);
            }
            EXPECT_EQ(p.combinations.size(), std::max<std::size_t>(line, 1));
            EXPECT_EQ(p.total, static_cast<Cents>(total));
            // timesPaid must agree with the model's units over staked tickets, and be 0 where
            // nothing is held.
            EXPECT_EQ(bet.timesPaid(winners), times.contains(winners) ? times.at(winners) : 0);
            ++results;
        });
    }
    // The random bets reached every case, thousands of times.
    EXPECT_GT(results, 20'000);
    EXPECT_GT(multiUnit, 1'000);
    EXPECT_GT(paidTwice, 1'000);
}

TEST(Substitution, KnownCases) {
    // The substitute: declared, else the shortest price left, the lowest number on a tie, else unknown.
    const std::vector<FieldRunner> field = {
        {1, 4.0, false}, {2, 2.5, true}, {3, 3.0, false}, {4, 3.0, false}, {5, std::nullopt, false}};
    // A declared substitute stands even without a price. Without one, runner 2 at 2.5 is scratched
    // and 3 and 4 tie at 3.0, so the lower, 3, is taken. In the last field the only runners left
    // have no price or -1, and none is found.
    EXPECT_EQ(raceSubstitute(field, 5), 5);
    EXPECT_EQ(raceSubstitute(field), 3);
    EXPECT_EQ(raceSubstitute({{1, std::nullopt, false}, {2, 2.0, true}, {3, -1.0, false}}), std::nullopt);

    // A Vexter Quaddie, Top Raters first, $30: tickets 1/4,5/6,7/8,9 and 2,3/4/6,7/8,9 at $11 for 8,
    // 2,3/5/6/8,9 at $5 for 4, 2,3/5/7/8 at $3 for 2.
    const Split vexter =
        splitTickets(vexterTickets({leg({1, 2, 3}), leg({4, 5}), leg({6, 7}), leg({8, 9})}), 30);
    const LegScratchings none;

    // Held already: 3 scratched for 2 doubles 2 on the three tickets that took both.
    const Payoff held =
        ok(payoff(vexter, {scratch({3}, 2), none, none, none}, ok(parseResult("2/4/6/8")), {10000}));
    // Only ticket 2 holds 2/4/6/8. With 3 scratched for 2 it holds it twice, so its $11 over 8,
    // 137.50%, is paid x2.
    ASSERT_EQ(held.combinations.size(), 1U);
    EXPECT_EQ(payoffLine(held.combinations[0]),
              "2/4/6/8: ticket 2, 137.50% x2 of $100.00 = $275.00 (2 for 3 in leg 1)");

    // Another ticket holds the substitute: the Top Rater 1 scratched for 2 pays 2/4/x/x on tickets 1 and 2.
    const SubstitutedBet twice = substitutedBet(vexter, {scratch({1}, 2), none, none, none});
    const Payoff both = ok(payoff(twice, "2/4/6/8", "100"));
    // Ticket 1's line names the substitution that brought it 2/4/6/8. Ticket 2 held it as placed,
    // so its line names none.
    ASSERT_EQ(both.combinations.size(), 2U);
    EXPECT_EQ(payoffLine(both.combinations[0]),
              "2/4/6/8: ticket 1, 137.50% of $100.00 = $137.50 (2 for 1 in leg 1)");
    EXPECT_EQ(payoffLine(both.combinations[1]), "2/4/6/8: ticket 2, 137.50% of $100.00 = $137.50");
    EXPECT_EQ(twice.timesPaid({2, 4, 6, 8}), 2);
    // The dead heat gives 2/4/6/8 at $100 and 2/5/6/8 at $200. Lines go by combination, then
    // ticket: 2/4/6/8 on tickets 1 and 2, then 2/5/6/8 on tickets 1 and 3.
    const Payoff heatTwice = ok(payoff(twice, "2/4+5/6/8", "100.00,200")); // a dividend per combination
    ASSERT_EQ(heatTwice.combinations.size(), 4U);
    EXPECT_EQ(heatTwice.combinations[1].dividend, 10000);
    EXPECT_EQ(heatTwice.combinations[2].dividend, 20000);
    EXPECT_EQ(heatTwice.combinations[3].ticket, 3);
    const SubstitutedCover cover = substitutedCover(twice);
    // Ticket 1 now holds 2/4,5/6,7/8,9: all but 2/5/7/9 also on tickets 2 (4), 3 (2) and 4 (1).
    EXPECT_EQ(cover.paidTwice, 7);
    EXPECT_EQ(cover.paidTwiceCents, 962 + 550 + 250 + 150); // 7 x $11 / 8, 4 x $11 / 8, 2 x $5 / 4, $3 / 2
    // Only ticket 1 held runner 1 in leg 1, so the bet lists a single substitution.
    EXPECT_EQ(twice.substitutions, (std::vector<Substitution>{{1, 1, 2}}));

    // The substitute winning a dead heat, and in an abandoned leg: 7 scratched for 6 in leg 3.
    const std::vector<LegScratchings> leg3 = {none, none, scratch({7}, 6), none};
    const Payoff heat =
        ok(payoff(vexter, leg3, ok(parseResult("1+2/4/6/8")), ok(parseDividends("100.00,200"))));
    // 6 and 7 in leg 3 both become 6, so tickets 1 and 2 hold 1/4/6/8 and 2/4/6/8 twice each, one
    // line per dividend.
    ASSERT_EQ(heat.combinations.size(), 2U);
    EXPECT_EQ(heat.combinations[0].payout, 27500); // $100 x 11 x 2 / 8
    EXPECT_EQ(heat.combinations[1].payout, 55000);
    EXPECT_EQ(heat.total, 82500);
    const Payoff abandoned = ok(payoff(vexter, leg3, ok(parseResult("3/5/all/8")), {10000}));
    ASSERT_EQ(abandoned.combinations.size(), 2U); // 3/5/6/8 on ticket 3 once, on ticket 4 for 7
    EXPECT_EQ(payoffLine(abandoned.combinations[1]),
              "3/5/6/8: ticket 4, 150.00% of $100.00 = $150.00 (6 for 7 in leg 3)");

    // All Ways 1,2,3/4,5/6,7 for $24: 2 and 3 scratched for 1 (held) make 3 units; the whole of leg 2
    // scratched makes 9 hold both of its places.
    const Split allWays = splitTickets({allWaysTicket({leg({1, 2, 3}), leg({4, 5}), leg({6, 7})})}, 24);
    // The 12 combinations at $24 are $2 each, or 200%. After substitution the ticket is 1/9/6,7,
    // and 1/9/6 is held 3 x 2 = 6 times: $10.00 x 2 x 6 = $120.00.
    const SubstitutedBet all = substitutedBet(allWays, {scratch({2, 3}, 1), scratch({4, 5}, 9), {}});
    EXPECT_EQ(all.tickets[0].after(), allWaysTicket({leg({1}), leg({9}), leg({6, 7})}));
    const Payoff six = ok(payoff(all, "1/9/6", "10"));
    EXPECT_EQ(payoffLine(six.combinations.at(0)), "1/9/6: ticket 1, 200.00% x6 of $10.00 = $120.00 (1 for 2 "
                                                  "in leg 1, 1 for 3 in leg 1, 9 for 4 in leg 2, "
                                                  "9 for 5 in leg 2)");
    // 1/9/6 and 1/9/7 are the two combinations held more than once.
    EXPECT_EQ(substitutedCover(all).paidTwice, 2);

    // An unknown substitute is asked for, never guessed.
    const std::vector<LegScratchings> unknown = {none, scratch({5}, std::nullopt), none, none};
    // Tickets 1, 3 and 4 all hold runner 5 in leg 2; it is listed once.
    EXPECT_EQ(unknownSubstitutes(vexter.tickets, unknown), (std::vector<LegRunner>{{2, 5}}));
    const auto refused = payoff(vexter, unknown, ok(parseResult("1/4/6/8")));
    ASSERT_TRUE(std::holds_alternative<PayoffError>(refused));
    EXPECT_EQ(std::get<PayoffError>(refused).text,
              "leg 2 runner 5 is scratched and its substitute is unknown");
    // substitutedBet treats an unknown substitute as an ArgumentFailure, where payoff returns a
    // refusal.
    EXPECT_THROW(substitutedBet(vexter, unknown), ArgumentFailure);
    EXPECT_EQ(substitutionProblem(vexter.tickets, {none, scratch({5}, 5), none, none}),
              "leg 2: the substitute 5 is scratched too");
    // A result naming a scratched runner, here in a dead heat, is refused.
    const auto ran = payoff(vexter, leg3, "1/4/6+7/8", "");
    ASSERT_TRUE(std::holds_alternative<PayoffError>(ran));
    EXPECT_EQ(std::get<PayoffError>(ran).text, "leg 3 of the result: runner 7 is scratched");
}

TEST(Substitution, ScratchingsAreReadAsThePunterGivesThem) {
    // The first text gives scratched runners as leg:runner and the second gives substitutes the
    // same way, for 4 legs. Spaces are ignored. Leg 3 is scratched with no substitute given, so it
    // has none.
    EXPECT_EQ(ok(parseScratchings(" 2:7, 2:9 ,3:1", "2:1", 4)),
              (std::vector<LegScratchings>{{}, scratch({7, 9}, 1), scratch({1}, std::nullopt), {}}));
    EXPECT_TRUE(ok(parseScratchings("", " ", 4)).empty());
    // A wrong separator, a missing runner or a repeat is Malformed. Legs outside 1 to 4, and
    // runners outside the field, even past the range of int, get their own kinds.
    const std::vector<std::pair<std::string, PayoffErrorKind>> bad = {
        {"2-7", PayoffErrorKind::Malformed},
        {"2:", PayoffErrorKind::Malformed},
        {"2:7,2:7", PayoffErrorKind::Malformed},
        {"5:1", PayoffErrorKind::LegCount},
        {"0:1", PayoffErrorKind::LegCount},
        {"2:25", PayoffErrorKind::RunnerOutOfRange},
        {"2:99999999999", PayoffErrorKind::RunnerOutOfRange}};
    for (const auto& [text, kind] : bad) {
        const auto parsed = parseScratchings(text, "", 4);
        ASSERT_TRUE(std::holds_alternative<PayoffError>(parsed)) << text;
        EXPECT_EQ(std::get<PayoffError>(parsed).kind, kind) << text;
    }
    const auto twoSubstitutes = parseScratchings("2:7", "2:1,2:3", 4);
    ASSERT_TRUE(std::holds_alternative<PayoffError>(twoSubstitutes));
    EXPECT_EQ(std::get<PayoffError>(twoSubstitutes).text, "leg 2 has two substitutes");
    EXPECT_EQ(substitutionsText({{2, 7, 1}, {3, 4, 2}}), "2:7>1,3:4>2");
}

// A card gives each leg's scratchings; what the punter gives stands over it, leg by leg and kind
// by kind.
TEST(Substitution, TheCardsScratchingsGiveWayToThePuntersOwn) {
    // Race 5 scratches 2 with no substitute, so the shortest price left, runner 3 at 3.0, decides.
    // Race 6 has no prices and so no substitute. Race 7 declares 9.
    const RaceCard card = parseRaceCard("race,number,name,price,scratched,substitute\n"
                                        "5,1,A,4.0,,\n5,2,B,2.5,yes,\n5,3,C,3.0,,\n"
                                        "6,1,D,,,\n6,7,E,,yes,\n"
                                        "7,1,F,2.0,yes,9\n7,9,G,5.0,,\n",
                                        "card.csv");
    const auto races = std::get<std::vector<Race>>(legRaces(card, 5, 3));
    const std::vector<LegScratchings> fromCard = cardScratchings(races);
    EXPECT_EQ(fromCard,
              (std::vector<LegScratchings>{scratch({2}, 3), scratch({7}, std::nullopt), scratch({1}, 9)}));
    EXPECT_EQ(mergedScratchings(fromCard, {}), fromCard);
    EXPECT_EQ(mergedScratchings({}, fromCard), fromCard);
    const auto given = ok(parseScratchings("1:1", "2:1", 3));
    // The punter's scratched runners for leg 1 replace the card's, 1 for 2, while the card's
    // substitute 3 stays. In leg 2 the card's scratching of 7 stays and the given substitute 1
    // fills its gap.
    EXPECT_EQ(mergedScratchings(fromCard, given),
              (std::vector<LegScratchings>{scratch({1}, 3), scratch({7}, 1), scratch({1}, 9)}));
    // Scratchings for four legs cannot merge with races for three.
    EXPECT_THROW(mergedScratchings(fromCard, ok(parseScratchings("1:1", "", 4))), ArgumentFailure);

    // What the card's scratchings do to a bet, in the punter's words, and its chance before and after.
    const Split split = splitTickets(
        {allWaysTicket({leg({2, 3}), leg({1, 7}), leg({1})}), allWaysTicket({leg({1}), leg({1}), leg({9})})},
        10);
    const SubstitutedBet bet =
        substitutedBet(split, mergedScratchings(fromCard, ok(parseScratchings("", "2:1", 3))));
    // Ticket 1 has one runner of each pair 2,3 and 1,7 scratched, so it holds 3/1/9 2 x 2 = 4
    // times. Ticket 2, 1/1/9, has nothing scratched.
    EXPECT_EQ(changedTicketText(1, bet.tickets[0], races),
              "ticket 1: leg 1 runner 2 (B) scratched, substitute 3 (C) held twice; "
              "leg 2 runner 7 (E) scratched, substitute 1 (D) held twice; leg 3 runner 1 (F) scratched, "
              "substitute 9 (G)");
    EXPECT_FALSE(bet.tickets[1].changed());
    EXPECT_EQ(paidTwiceText(substitutedCover(bet).paidTwice), "paid twice: 1 combination");
    EXPECT_EQ(collectChance(bet, legChances(races)), std::nullopt); // race 6 lacks prices
    std::vector<LegChances> chances = legChances(races);
    chances[1] = RunnerChances{0.25, 0.75};
    EXPECT_NEAR(*collectChance(bet, chances), 0.25, 1e-12); // 3/1/9 and 1/1/9, every runner of 5 and 7 left
    EXPECT_NEAR(*collectChance(substitutedBet(split, {}), chances), 3.0 / 7 * 0.25, 1e-12); // 1/1/9 only
}
