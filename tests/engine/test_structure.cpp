// Graded structures against exact models: every combination of the marked runners is enumerated
// and must be held once or not at all as the terms say; the number of tickets must be the minimum
// that a plain exhaustive search over grade-pattern products finds; the split must match exact
// rational arithmetic.
#include "combinations.h"

#include "base/failure.h"
#include "engine/refusal.h"
#include "engine/structure.h"
#include "engine/structuregrid.h"
#include "engine/ticket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <set>

using namespace norq;
using norq::test::forEachCombination;

namespace {

// One term as the random test writes it: grade letters in either case, a comparison coded as
// below, and a count of winners. text() turns terms into what parseStructure reads.
struct RandomTerm {
    std::string letters; // as the punter might write them
    int comparison = 0;  // 0 >=, 1 <=, 2 =
    int count = 0;
};

// Whether the winners' grades satisfy the terms, counted from scratch.
bool satisfies(const std::vector<RandomTerm>& terms, const std::vector<Grade>& grades) {
    // Every term must hold. Each term counts the winners whose grade letter it names in either
    // case. With the terms a>=1,c<=0 and grades A, B, the counts are 1 and 0, so both terms hold.
    for (const RandomTerm& term : terms) {
        int n = 0;
        for (const Grade g : grades) {
            const char lower = static_cast<char>('a' + static_cast<int>(g));
            const char upper = static_cast<char>('A' + static_cast<int>(g));
            n += term.letters.find(lower) != std::string::npos ||
                 term.letters.find(upper) != std::string::npos;
        }
        const bool holds = term.comparison == 0   ? n >= term.count
                           : term.comparison == 1 ? n <= term.count
                                                  : n == term.count;
        if (!holds) {
            return false;
        }
    }
    return true;
}

std::string text(const std::vector<RandomTerm>& terms) {
    std::string t;
    for (const RandomTerm& term : terms) {
        t += (t.empty() ? "" : ",") + term.letters +
             (term.comparison == 0   ? ">="
              : term.comparison == 1 ? "<="
                                     : "=") +
             std::to_string(term.count);
    }
    return t;
}

// One to three terms. The mask set, 1 to 7, picks a non-empty subset of the three grades, and each
// letter's case is a coin toss. The count runs from 0 to the leg count, so terms covering nothing
// or everything are drawn too.
std::vector<RandomTerm> randomTerms(std::mt19937& random, int legs) {
    std::vector<RandomTerm> terms(std::uniform_int_distribution(1, 3)(random));
    for (RandomTerm& term : terms) {
        const int set = std::uniform_int_distribution(1, 7)(random);
        for (int g = 0; g < 3; ++g) {
            if ((set >> g & 1) != 0) {
                term.letters += static_cast<char>((random() & 1) != 0 ? 'a' + g : 'A' + g);
            }
        }
        term.comparison = std::uniform_int_distribution(0, 2)(random);
        term.count = std::uniform_int_distribution(0, legs)(random);
    }
    return terms;
}

// Legs of 1 to `maxRunners` runners with grades drawn from `gradesUsed` grades (a leg of one
// grade now and then).
std::vector<Leg> randomLegs(std::mt19937& random, int legs, int maxRunners, int gradesUsed) {
    std::vector<Leg> result(static_cast<std::size_t>(legs));
    for (Leg& leg : result) {
        const int count = std::uniform_int_distribution(1, maxRunners)(random);
        // first stays within 0 to 3 - gradesUsed, so first plus an offset below gradesUsed is a
        // grade value from 0 to 2. With gradesUsed 2, a leg uses A and B or B and C.
        const int first = std::uniform_int_distribution(0, 3 - gradesUsed)(random);
        while (leg.count() < count) {
            const int runner = std::uniform_int_distribution(1, MaxRunners)(random);
            leg.mark(runner,
                     static_cast<Grade>(first + std::uniform_int_distribution(0, gradesUsed - 1)(random)));
        }
    }
    return result;
}

std::vector<Grade> gradesOf(const std::vector<Leg>& legs, const std::vector<int>& winners) {
    std::vector<Grade> grades;
    for (std::size_t k = 0; k < legs.size(); ++k) {
        grades.push_back(*legs[k].grade(winners[k]));
    }
    return grades;
}

// The fewest disjoint grade-pattern products covering exactly the covered patterns, by iterative
// deepening over every product through the first open pattern. Grids of up to 64 patterns.
class ExhaustiveMinimum {
public:
    // Patterns are the grade sequences the legs allow, built leg by leg with the last leg varying
    // fastest: legs with {A, B} and {C} give AC, BC. Bit i of every mask stands for patterns[i],
    // hence the limit of 64.
    ExhaustiveMinimum(const std::vector<Leg>& legs, const std::vector<RandomTerm>& terms) {
        std::vector<std::vector<Grade>> present;
        for (const Leg& leg : legs) {
            present.emplace_back();
            for (const Grade g : {Grade::A, Grade::B, Grade::C}) {
                if (leg.graded(g).any()) {
                    present.back().push_back(g);
                }
            }
        }
        std::vector<std::vector<Grade>> patterns{{}};
        for (const auto& grades : present) {
            std::vector<std::vector<Grade>> longer;
            for (const auto& p : patterns) {
                for (const Grade g : grades) {
                    longer.push_back(p);
                    longer.back().push_back(g);
                }
            }
            patterns = std::move(longer);
        }
        small_ = patterns.size() <= 64;
        if (!small_) {
            return;
        }
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            if (satisfies(terms, patterns[i])) {
                covered_ |= std::uint64_t{1} << i;
            }
        }
        // Every product of non-empty grade sets whose patterns are all covered.
        std::vector<unsigned> choice(present.size(), 1);
        // choice[k] is a mask over the grades present in leg k, never empty. A product's cells are
        // the patterns whose grade in every leg is chosen. It is kept only if all its cells are
        // covered.
        for (;;) {
            std::uint64_t cells = 0;
            for (std::size_t i = 0; i < patterns.size(); ++i) {
                bool in = true;
                for (std::size_t k = 0; k < present.size(); ++k) {
                    const auto place = std::find(present[k].begin(), present[k].end(), patterns[i][k]);
                    in = in && (choice[k] >> (place - present[k].begin()) & 1) != 0;
                }
                cells |= in ? std::uint64_t{1} << i : 0;
            }
            if ((cells & ~covered_) == 0) {
                products_.push_back(cells);
            }
            // Advances the choices like an odometer: a leg whose mask reaches 2^n goes back to 1
            // and carries to the next leg. When every leg has gone back, all products have been
            // seen. Two legs of two grades give 3 x 3 = 9 products.
            std::size_t k = 0;
            while (k < present.size() && ++choice[k] == 1U << present[k].size()) {
                choice[k++] = 1;
            }
            if (k == present.size()) {
                break;
            }
        }
        for (const std::uint64_t p : products_) {
            largest_ = std::max(largest_, std::popcount(p));
        }
    }

    bool small() const { return small_; }

    // Tries 0, 1, 2 and so on and returns the first count that fits, which is the minimum. It
    // ends, because each covered pattern alone is a kept product, so popcount(covered_) tickets
    // always fit.
    int minimum() const {
        for (int tickets = 0;; ++tickets) {
            if (fits(covered_, tickets)) {
                return tickets;
            }
        }
    }

private:
    // Whether the open patterns split into at most `tickets` disjoint kept products. The lowest
    // open pattern must lie in some product, so only products through it and wholly inside open
    // are tried, each recursing on what is left with one ticket fewer. At 0 tickets with patterns
    // left, the size bound fails first.
    bool fits(std::uint64_t open, int tickets) const {
        if (open == 0) {
            return true;
        }
        if (std::popcount(open) > tickets * largest_) {
            return false;
        }
        // Negating an unsigned value isolates its lowest set bit: 0b1100 gives 0b0100.
        const std::uint64_t first = open & -open;
        for (const std::uint64_t p : products_) {
            if ((p & first) != 0 && (p & ~open) == 0 && fits(open & ~p, tickets - 1)) {
                return true;
            }
        }
        return false;
    }

    bool small_ = false;
    std::uint64_t covered_ = 0;
    std::vector<std::uint64_t> products_;
    int largest_ = 0;
};

// c x T / V rounded half up for a stake of `cents` / 100 dollars.
long long exactShare(long long c, long long v, long long cents) {
    // Shares come in whole dollars: c x cents / (100 v) plus one half, floored. For 3 of 8
    // combinations at 3000 cents: (18000 + 800) / 1600 = 11, so $11.25 becomes $11.
    return (2 * c * cents + 100 * v) / (200 * v);
}

Leg gradedLeg(int a, int b, int c) {
    // Runners are numbered from 1, A runners first, then B, then C: gradedLeg(1, 2, 3) marks 1 as
    // A, 2 and 3 as B, and 4 to 6 as C.
    Leg leg;
    int runner = 1;
    for (const auto& [count, grade] : {std::pair{a, Grade::A}, {b, Grade::B}, {c, Grade::C}}) {
        for (int i = 0; i < count; ++i) {
            leg.mark(runner++, grade);
        }
    }
    return leg;
}

} // namespace

TEST(Structure, TicketsHoldExactlyTheCoveredCombinationsOnceAndAreFewest) {
    // The fixed seed keeps the cases the same on every run. The four shapes give 100 + 200 + 1200
    // + 1200 = 2700 cases, checked at the end.
    std::mt19937 random(17);
    int cases = 0;
    int minimaChecked = 0;
    for (const auto& [legCount, maxRunners, rounds] :
         {std::tuple{1, 8, 100}, {2, 6, 200}, {3, 5, 1200}, {4, 4, 1200}}) {
        for (int round = 0; round < rounds; ++round) {
            const int gradesUsed = std::uniform_int_distribution(1, 3)(random);
            const std::vector<Leg> legs = randomLegs(random, legCount, maxRunners, gradesUsed);
            const std::vector<RandomTerm> terms = randomTerms(random, legCount);
            const Structure structure = parseStructure(text(terms), legCount);
            ASSERT_EQ(parseStructure(structureText(structure), legCount), structure);
            SCOPED_TRACE(text(terms));
            const StructureCover cover = coverStructure(legs, structure);
            ASSERT_TRUE(cover.proven);
            const std::vector<Ticket>& tickets = cover.tickets;
            long long covered = 0;
            // Every combination of the marked runners must be held by exactly one ticket when the
            // terms want its grades, and by none otherwise. So the tickets are disjoint and cover
            // exactly what the terms ask.
            forEachCombination(legs, [&](const std::vector<int>& winners) {
                const bool wanted = satisfies(terms, gradesOf(legs, winners));
                const auto holders = std::count_if(tickets.begin(), tickets.end(),
                                                   [&](const Ticket& t) { return t.holds(winners); });
                ASSERT_EQ(holders, wanted ? 1 : 0);
                covered += wanted ? 1 : 0;
            });
            ASSERT_EQ(combinations(tickets), covered);
            const ExhaustiveMinimum exhaustive(legs, terms);
            // The exhaustive minimum is checked only where the patterns fit in 64 bits.
            // minimaChecked shows that most cases still get it.
            if (exhaustive.small()) {
                ASSERT_EQ(static_cast<int>(tickets.size()), exhaustive.minimum());
                ++minimaChecked;
            }
            if (!tickets.empty()) {
                // A stake from $1.00 to $100,000.00 in whole cents. Each ticket's stake must equal
                // its exact share, and the difference is zero just when the shares add up to the
                // stake.
                const long long cents = std::uniform_int_distribution<long long>(100, 10'000'000)(random);
                const Split split = splitTickets(tickets, static_cast<double>(cents) / 100.0);
                long long total = 0;
                for (std::size_t i = 0; i < tickets.size(); ++i) {
                    ASSERT_EQ(split.stakes.stakes[i], exactShare(tickets[i].combinations(), covered, cents));
                    total += split.stakes.stakes[i];
                }
                EXPECT_EQ(split.stakes.total, total);
                EXPECT_EQ(split.stakes.difference == 0.0, total * 100 == cents);
            }
            ++cases;
        }
    }
    EXPECT_EQ(cases, 2700);
    EXPECT_GT(minimaChecked, 2000);
}

TEST(Structure, KnownMinimaWithEveryGradeInEveryLeg) {
    const std::vector<Leg> four(4, gradedLeg(2, 3, 2));
    const std::vector<Leg> three(3, gradedLeg(1, 2, 3));
    const int choose[] = {1, 4, 6, 4, 1};
    for (int k = 0; k <= 4; ++k) {
        // Four legs of two A, three B and two C runners: at least k A winners of four takes C(4,
        // k) tickets, the numbers in choose.
        EXPECT_EQ(structureTickets(four, parseStructure("a>=" + std::to_string(k), 4)).size(),
                  static_cast<std::size_t>(choose[k]));
    }
    EXPECT_EQ(structureTickets(four, parseStructure("a>=2,c<=1", 4)).size(), 12U);
    EXPECT_EQ(structureTickets(four, parseStructure("a>=1,c<=1", 4)).size(), 12U);
    EXPECT_EQ(structureTickets(three, parseStructure("a>=1,c<=1", 3)).size(), 6U);
}

// The minima and the products the search takes from its tables on legs of every grade, each found
// again by the search alone: every structure over four such legs that covers other counts of A, B
// and C winners (each count between two bounds). The minima are proven from scratch; the products
// are looked for from the proven minimum, which finds the same first partition.
TEST(Structure, KnownMinimaAndCoversAreTheSearchsOwn) {
    using namespace structuredetail;
    constexpr int Legs = 4;
    const std::vector<Leg> legs(Legs, gradedLeg(1, 1, 1));
    std::set<std::uint64_t> seenClasses, seenCounts;
    int minima = 0, covers = 0;
    // The six digits are base 5. For each grade, rest % 5 is the least and rest / 5 % 5 the most
    // winners of that grade; then two digits are dropped. bounds = 20 gives A from 0 to 4 and B
    // and C from 0 to 0, which covers only four A winners.
    for (int bounds = 0; bounds < 15625; ++bounds) { // 5^6: a low and a high bound per grade
        Structure structure;
        for (int g = 0, rest = bounds; g < GradeCount; ++g, rest /= 25) {
            const GradeSet grades = gradeBit(static_cast<Grade>(g));
            structure.terms.push_back({grades, Comparison::AtLeast, rest % 5});
            structure.terms.push_back({grades, Comparison::AtMost, rest / 5 % 5});
        }
        // A structure covering the same counts of A, B and C winners as one seen before is
        // skipped.
        if (!seenCounts.insert(coveredCounts(structure, Legs)).second) {
            continue;
        }
        SCOPED_TRACE(structureText(structure));
        const Grid grid = makeGrid(legs, structure);
        const int known = knownMinimum(grid, structure);
        // A nonzero known minimum whose countsClass is new is proven again by the search from
        // single cells. structureTickets must reach the same count.
        if (known != 0 && seenClasses.insert(countsClass(structure, Legs)).second) {
            const Fewest fewest =
                fewestProducts(grid, structure, singleCells(grid), {1'000'000'000, false, false});
            ASSERT_TRUE(fewest.proven);
            EXPECT_EQ(static_cast<int>(fewest.best.size()), known);
            EXPECT_EQ(static_cast<int>(structureTickets(legs, structure).size()), known);
            ++minima;
        }
        // The products are sorted on both sides, so only the set of products is compared, not
        // their order.
        std::vector<Masks> cover = knownCover(grid, structure);
        if (!cover.empty()) {
            Fewest fewest = fewestProducts(grid, structure, singleCells(grid), {30'000'000, true, false});
            ASSERT_TRUE(fewest.proven);
            std::sort(cover.begin(), cover.end());
            std::sort(fewest.best.begin(), fewest.best.end());
            EXPECT_EQ(cover, fewest.best);
            ++covers;
        }
    }
    EXPECT_GT(minima, 0);
    EXPECT_GT(covers, 0);
}

TEST(Structure, OneARunnerPerLegAndAtLeastOneAIsTheVexterSplitInItsOrder) {
    std::vector<Leg> legs{gradedLeg(1, 3, 0), gradedLeg(1, 1, 0), gradedLeg(1, 4, 0), gradedLeg(1, 2, 0)};
    EXPECT_EQ(structureTickets(legs, parseStructure("A>=1", 4)), vexterTickets(legs));
}

TEST(Structure, TermsThatDoNotParseSayWhere) {
    // Spaces are allowed around terms and operators, and letters may be either case. "Ab" is the
    // grade set 3 and "c" the set 4.
    EXPECT_EQ(parseStructure(" Ab >= 2 , c<=0", 4),
              (Structure{{{3, Comparison::AtLeast, 2}, {4, Comparison::AtMost, 0}}}));
    for (const std::string bad :
         {"", "a", "a>2", "d>=1", "aa>=1", "a>=5", "a>=-1", "a>=1,", ">=1", "a>=1x", "a=>1"}) {
        EXPECT_THROW(parseStructure(bad, 4), StructureError) << bad;
    }
    // Too many legs is an ArgumentFailure, not a StructureError, whether parsing or making
    // tickets.
    EXPECT_THROW(parseStructure("a>=1", MaxStructureLegs + 1), ArgumentFailure);
    EXPECT_THROW(structureTickets(std::vector<Leg>(MaxStructureLegs + 1, gradedLeg(1, 0, 0)),
                                  Structure{{{1, Comparison::AtLeast, 1}}}),
                 ArgumentFailure);
    try {
        parseStructure("a>=2,c<4", 4);
        FAIL();
    } catch (const StructureError& e) {
        // Counted from 0, position 6 in "a>=2,c<4" falls on the "<" of the second term.
        EXPECT_EQ(e.position(), 6U);
        EXPECT_NE(std::string(e.what()).find("term 2"), std::string::npos) << e.what();
    }
}

TEST(Structure, RefusalsNameWhatIsWrong) {
    Bet bet = emptyBet(BetType::Treble, TicketType::Structure);
    // The third leg is empty, so the bet is refused for too few runners. leg(3) then fills that
    // same leg.
    bet.legs = {gradedLeg(1, 1, 0), gradedLeg(0, 2, 0), Leg{}};
    bet.structure = "a>=1";
    EXPECT_EQ(checkSelections(bet)->kind, RefusalKind::TooFewRunners);
    bet.leg(3) = gradedLeg(0, 0, 1);
    EXPECT_FALSE(checkSelections(bet));
    // Only leg 1 has an A runner, so at most one A can win. a>=2 covers nothing, and such a bet
    // gives no tickets.
    bet.structure = "a>=2";
    EXPECT_EQ(checkSelections(bet)->kind, RefusalKind::StructureCoversNothing);
    EXPECT_TRUE(betTickets(bet).empty());
    bet.structure = "a>=";
    EXPECT_EQ(checkSelections(bet)->kind, RefusalKind::StructureMalformed);
}
