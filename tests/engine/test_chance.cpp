// The chance that a bet collects against brute force: every combination of the marked runners that
// the bet's rule covers (decided from the rule itself, not from the tickets) adds the product of its
// winners' chances, worked out from the prices from scratch.
#include "combinations.h"

#include "engine/chance.h"
#include "engine/structure.h"
#include "engine/ticket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace norq;
using norq::test::forEachCombination;

namespace {

// Builds a race whose field is a random subset of runners 1 to MaxRunners (each left out one time
// in three), about one in six scratched; when allPriced is false about one runner in forty has no
// price, so some races have no known chances.
Race randomRace(std::mt19937& random, int number, bool allPriced) {
    Race race;
    race.number = number;
    for (int r = 1; r <= MaxRunners; ++r) {
        if (random() % 3 == 0) {
            continue; // not in the field
        }
        Runner runner{r, "Runner " + std::to_string(r), std::nullopt, random() % 6 == 0};
        if (allPriced || random() % 40 != 0) {
            runner.price = std::uniform_real_distribution(1.01, 200.0)(random);
        }
        race.runners.push_back(runner);
    }
    return race;
}

// Each runner's chance, or none when a runner that runs has no price.
std::optional<std::vector<double>> modelChances(const Race& race) {
    // Indexed by runner number with slot 0 unused, so a marked runner outside the field keeps
    // chance 0.
    std::vector<double> chances(MaxRunners + 1, 0.0);
    double total = 0.0;
    for (const Runner& runner : race.runners) {
        // A scratched runner may lack a price, but a runner that runs without one leaves the whole
        // race unknown.
        if (!runner.scratched && !runner.price) {
            return std::nullopt;
        }
        // Chances are the inverse prices normalised: prices 2 and 4 give 0.5 + 0.25 = 0.75, so
        // chances 2/3 and 1/3.
        total += runner.scratched ? 0.0 : 1.0 / *runner.price;
    }
    for (const Runner& runner : race.runners) {
        chances[static_cast<std::size_t>(runner.number)] =
            runner.scratched ? 0.0 : 1.0 / *runner.price / total;
    }
    // The total is 0 when the field is empty or every runner is scratched, and then the race is
    // unknown too.
    return total > 0.0 ? std::optional(chances) : std::nullopt;
}

// Marks 2 to 6 runners per leg, some outside the field, each with a random grade and an A among
// them.
std::vector<Leg> randomLegs(std::mt19937& random, int count) {
    std::vector<Leg> legs(static_cast<std::size_t>(count));
    for (Leg& leg : legs) {
        const int marks = std::uniform_int_distribution(2, 6)(random);
        // Draws again until the leg holds `marks` runners; draws range over every runner number,
        // so some marks fall outside the race's field.
        while (leg.count() < marks) {
            leg.mark(std::uniform_int_distribution(1, MaxRunners)(random),
                     static_cast<Grade>(std::uniform_int_distribution(0, 2)(random)));
        }
        // The first runner runnerList gives is graded A, so each leg has at least one A, and an
        // earlier random A can make more.
        leg.mark(runnerList(leg.runners()).front(), Grade::A);
    }
    return legs;
}

} // namespace

TEST(Chance, IsTheSumOverEveryCoveredCombinationOfItsWinnersChances) {
    // A fixed seed keeps the 3000 rounds the same on every run.
    std::mt19937 random(28);
    const std::vector<std::string> structures = {"a>=1", "a>=2,c<=1", "b<=2", "ab>=3", "c=0", "a=1,b>=1"};
    int known = 0;
    for (int round = 0; round < 3000; ++round) {
        const int legCount = round % 2 == 0 ? 4 : 3;
        std::vector<Race> races;
        for (int k = 0; k < legCount; ++k) {
            // Every fifth round lets runners go unpriced, so the unknown case is reached.
            races.push_back(randomRace(random, 5 + k, round % 5 != 0));
        }
        const std::vector<Leg> legs = randomLegs(random, legCount);
        const int rule = round % 3; // Vexter, All Ways, a graded structure
        const std::string& terms = structures[static_cast<std::size_t>(round) % structures.size()];
        const Structure structure = parseStructure(terms, legCount);
        const std::vector<Ticket> tickets = rule == 0   ? vexterTickets(legs)
                                            : rule == 1 ? std::vector<Ticket>{allWaysTicket(legs)}
                                                        : structureTickets(legs, structure);
        const std::vector<LegChances> chances = legChances(races);
        const BetChance chance = betChance(tickets, chances);
        ASSERT_EQ(chance.tickets.size(), tickets.size());

        std::vector<std::optional<std::vector<double>>> model;
        for (const Race& race : races) {
            model.push_back(modelChances(race));
        }
        // If any race is unknown the bet's chance is unknown, except that no tickets at all give
        // exactly 0, and every ticket's chance is unknown.
        if (std::any_of(model.begin(), model.end(), [](const auto& m) { return !m; })) {
            EXPECT_EQ(chance.bet, tickets.empty() ? std::optional(0.0) : std::nullopt);
            EXPECT_TRUE(std::all_of(chance.tickets.begin(), chance.tickets.end(), [](auto t) { return !t; }));
            continue;
        }
        double expected = 0.0;
        // Walks every choice of one marked runner per leg; a runner outside the field has model
        // chance 0 and adds nothing.
        forEachCombination(legs, [&](const std::vector<int>& winners) {
            std::vector<Grade> grades;
            bool vexter = false;
            double product = 1.0;
            for (std::size_t k = 0; k < winners.size(); ++k) {
                grades.push_back(*legs[k].grade(winners[k]));
                vexter = vexter || winners[k] == legs[k].topRater();
                product *= (*model[k])[static_cast<std::size_t>(winners[k])];
            }
            // The Vexter covers a combination when some leg is won by its Top Rater; All Ways
            // covers every one.
            const bool covered = rule == 0 ? vexter : rule == 1 || structure.covers(grades);
            expected += covered ? product : 0.0;
        });
        ASSERT_TRUE(chance.bet.has_value());
        ASSERT_NEAR(*chance.bet, expected, 1e-12) << terms << " rule " << rule;
        double sum = 0.0;
        for (const auto& ticket : chance.tickets) {
            sum += ticket.value();
        }
        // The tickets' chances must add up to the bet's.
        ASSERT_NEAR(sum, *chance.bet, 1e-12);
        for (std::size_t k = 0; k < races.size(); ++k) {
            for (int r = 1; r <= MaxRunners; ++r) {
                // legChances keeps runner r at slot r - 1, where the model keeps it at slot r.
                ASSERT_NEAR((*chances[k])[static_cast<std::size_t>(r - 1)],
                            (*model[k])[static_cast<std::size_t>(r)], 1e-15);
            }
        }
        ++known;
    }
    // Roughly one round in five may be unknown, so more than half must be checked against the sum.
    EXPECT_GT(known, 1500);
}

TEST(Chance, OfEveryRunnerOfARaceSumsToOneAndIsUnknownWithoutAllPrices) {
    Race race;
    race.runners = {
        {1, "A", 2.0, false}, {2, "B", 4.0, false}, {3, "C", std::nullopt, true}, {5, "D", 4.0, false}};
    // Inverse prices 0.5, 0.25 and 0.25 add to 1, so the chances are the inverses; runner 4 is
    // absent and C is scratched, so slots 3 and 2 hold 0.
    const LegChances chances = raceChances(race);
    ASSERT_TRUE(chances);
    EXPECT_DOUBLE_EQ((*chances)[0], 0.5);
    EXPECT_DOUBLE_EQ((*chances)[1], 0.25);
    EXPECT_EQ((*chances)[2], 0.0);
    EXPECT_DOUBLE_EQ((*chances)[4], 0.25);
    race.runners[2].scratched = false; // now it runs without a price
    EXPECT_EQ(raceChances(race), std::nullopt);
    for (Runner& runner : race.runners) {
        runner.scratched = true;
    }
    // With every runner scratched the total is 0, which also gives no chance.
    EXPECT_EQ(raceChances(race), std::nullopt);
}
