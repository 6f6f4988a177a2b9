// The bet suggestion against brute force: over small random pools every bet of the rule is built
// (every subset of every leg, every Top Rater, every structure of one or two terms), its chance
// summed over the combinations it covers, and its fit found with the engine's split at every
// budget, which must never be lost as the budget rises. The suggestion, the smallest budget and the
// frontier must be the enumeration's. Chances are multiples of 1/64, so every sum is exact and ties
// are ties.
#include "combinations.h"

#include "engine/structure.h"
#include "engine/suggest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

using namespace norq;
using norq::test::forEachCombination;

namespace {

struct Weighed {
    Bet bet;
    double chance = 0.0;
    long long combinations = 0;
    int tickets = 0;
    long long firstFit = 0; // 0: fits no budget up to the one asked for
    long long order = 0;    // structures: their place in the list
    bool fitsProbe = false; // at the smallest budget the suggestion names
    bool fitsBeforeProbe = false;
};

// Leg by leg the runners ascending, then the Top Rater.
bool earlier(const Weighed& a, const Weighed& b) {
    if (a.bet.ticket == TicketType::Structure) {
        return a.order < b.order;
    }
    for (int k = 1; k <= a.bet.legCount(); ++k) {
        const auto ra = runnerList(a.bet.leg(k).runners());
        const auto rb = runnerList(b.bet.leg(k).runners());
        if (ra != rb) {
            return ra < rb;
        }
        if (a.bet.leg(k).topRater() != b.bet.leg(k).topRater()) {
            return a.bet.leg(k).topRater() < b.bet.leg(k).topRater();
        }
    }
    return false;
}

bool better(const Weighed& a, const Weighed& b) {
    if (a.chance != b.chance) {
        return a.chance > b.chance;
    }
    if (a.combinations != b.combinations) {
        return a.combinations < b.combinations;
    }
    if (a.tickets != b.tickets) {
        return a.tickets < b.tickets;
    }
    return earlier(a, b);
}

// What CALC does with the budget: no stake below $1, no ticket at $0 or under the minimum flexi.
bool fits(const std::vector<long>& tickets, long long budget, long long hundredths) {
    if (budget < 1) {
        return false;
    }
    const TicketSplit split = splitStake(tickets, static_cast<double>(budget));
    for (std::size_t j = 0; j < tickets.size(); ++j) {
        const long long stake = split.stakes[j];
        if (stake < 1 || stake * 10'000 < hundredths * tickets[j]) {
            return false;
        }
    }
    return true;
}

// Every structure of one or two terms, in the suggestion's order.
std::vector<std::string> everyStructure(int legs) {
    std::vector<std::string> terms;
    for (const char* grades : {"a", "b", "c", "ab", "ac", "bc", "abc"}) {
        for (const char* comparison : {">=", "<=", "="}) {
            for (int k = 0; k <= legs; ++k) {
                terms.push_back(std::string(grades) + comparison + std::to_string(k));
            }
        }
    }
    std::vector<std::string> all = terms;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        for (std::size_t u = t + 1; u < terms.size(); ++u) {
            all.push_back(terms[t] + "," + terms[u]);
        }
    }
    return all;
}

class BruteForce {
public:
    // Every budget is tried when `everyBudget`; otherwise the first that fits is found by bisection,
    // which relies on the claim that the other cases check.
    BruteForce(const SuggestRequest& request, long long probe, bool everyBudget)
        : request_(request), probe_(probe), everyBudget_(everyBudget) {}

    std::vector<Weighed> all() {
        std::vector<Weighed> bets;
        if (request_.rule == SuggestRule::Structure) {
            Bet bet = emptyBet(request_.type, TicketType::Structure);
            for (std::size_t k = 0; k < request_.pool.size(); ++k) {
                for (const PoolRunner& c : request_.pool[k]) {
                    bet.legs[k].mark(c.runner, c.grade);
                }
            }
            long long order = 0;
            for (const std::string& text : everyStructure(bet.legCount())) {
                bet.structure = text;
                const Structure structure = parseStructure(text, bet.legCount());
                weigh(bets, bet, order++, [&](const std::vector<Grade>& grades, const std::vector<int>&) {
                    return structure.covers(grades);
                });
            }
            return bets;
        }
        choose(bets,
               emptyBet(request_.type,
                        request_.rule == SuggestRule::Vexter ? TicketType::Vexter : TicketType::AllWays),
               0);
        return bets;
    }

private:
    // Every runner set of leg k on (with every Top Rater for Vexter).
    void choose(std::vector<Weighed>& bets, Bet bet, std::size_t k) {
        if (k == request_.pool.size()) {
            std::vector<int> tops;
            for (const Leg& leg : bet.legs) {
                tops.push_back(leg.topRater().value_or(0));
            }
            weigh(bets, bet, 0, [&](const std::vector<Grade>&, const std::vector<int>& winners) {
                // All Ways covers every combination, Vexter those won by a Top Rater somewhere.
                bool covered = bet.ticket == TicketType::AllWays;
                for (std::size_t k = 0; k < winners.size(); ++k) {
                    covered = covered || winners[k] == tops[k];
                }
                return covered;
            });
            return;
        }
        const auto& pool = request_.pool[k];
        const bool vexter = bet.ticket == TicketType::Vexter;
        for (unsigned subset = 1; subset < 1U << pool.size(); ++subset) {
            if (vexter && std::popcount(subset) < 2) {
                continue;
            }
            for (std::size_t top = 0; top < pool.size(); ++top) {
                if (vexter ? (subset >> top & 1U) == 0 : top > 0) {
                    continue;
                }
                bet.legs[k].clear();
                for (std::size_t i = 0; i < pool.size(); ++i) {
                    if ((subset >> i & 1U) != 0) {
                        bet.legs[k].mark(pool[i].runner, vexter && i == top ? Grade::A : Grade::B);
                    }
                }
                choose(bets, bet, k + 1);
            }
        }
    }

    template <class Covers>
    void weigh(std::vector<Weighed>& bets, const Bet& bet, long long order, Covers covers) {
        Weighed w{bet, 0.0, 0, 0, 0, order, false, false};
        std::vector<Grade> grades(bet.legs.size());
        std::vector<bool> covered;
        forEachCombination(bet.legs, [&](const std::vector<int>& winners) {
            double product = 1.0;
            for (std::size_t k = 0; k < winners.size(); ++k) {
                grades[k] = *bet.legs[k].grade(winners[k]);
                product *= chanceOf(k, winners[k]);
            }
            covered.push_back(covers(grades, winners));
            if (covered.back()) {
                w.chance += product;
                ++w.combinations;
            }
        });
        if (w.combinations == 0) {
            return; // CALC refuses a structure that covers nothing
        }
        // Structures that cover the same combinations are the same bet with the same tickets: the
        // earliest stands for the others, as it wins their ties (the tickets checked for one in 25).
        const auto seen = seen_.find(covered);
        if (seen != seen_.end() && ++alike_ % 25 != 0) {
            return;
        }
        std::vector<long> tickets;
        for (const Ticket& ticket : betTickets(bet)) {
            tickets.push_back(static_cast<long>(ticket.combinations()));
        }
        if (seen != seen_.end()) {
            EXPECT_EQ(seen->second, tickets) << bet.structure;
            return;
        }
        if (bet.ticket == TicketType::Structure) {
            seen_.emplace(covered, tickets);
        }
        w.tickets = static_cast<int>(tickets.size());
        ASSERT_EQ(std::accumulate(tickets.begin(), tickets.end(), 0L), w.combinations);
        if (everyBudget_) {
            for (long long b = 1; b <= request_.budget; ++b) {
                const bool fit = fits(tickets, b, hundredths());
                ASSERT_TRUE(fit || w.firstFit == 0)
                    << "a bet that fits $" << w.firstFit << " must fit $" << b;
                if (fit && w.firstFit == 0) {
                    w.firstFit = b;
                }
            }
        } else if (fits(tickets, request_.budget, hundredths())) {
            long long low = 0; // fits no budget up to low, fits high
            long long high = request_.budget;
            while (high - low > 1) {
                const long long mid = (low + high) / 2;
                (fits(tickets, mid, hundredths()) ? high : low) = mid;
            }
            w.firstFit = high;
        }
        w.fitsProbe = fits(tickets, probe_, hundredths());
        w.fitsBeforeProbe = fits(tickets, probe_ - 1, hundredths());
        bets.push_back(std::move(w));
    }

    double chanceOf(std::size_t leg, int runner) const {
        for (const PoolRunner& c : request_.pool[leg]) {
            if (c.runner == runner) {
                return c.chance;
            }
        }
        return -1.0;
    }

    long long hundredths() const { return std::llround(request_.minFlexi * 100.0); }

    const SuggestRequest& request_;
    long long probe_;
    bool everyBudget_;
    std::map<std::vector<bool>, std::vector<long>> seen_; // structures: covered combinations, tickets
    long long alike_ = 0;
};

SuggestRequest randomRequest(std::mt19937& random, SuggestRule rule) {
    const auto draw = [&](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    SuggestRequest request;
    request.rule = rule;
    request.type = draw(0, 1) == 0 ? BetType::Treble : BetType::Quaddie;
    const int legs = legsOf(request.type);
    // Keep the enumeration small: All Ways and Vexter bets number up to a few hundred.
    const int most = legs == 4 ? 3 : 4;
    for (int k = 0; k < legs; ++k) {
        std::vector<PoolRunner> pool;
        const int size = draw(0, 19) == 0 ? 1 : draw(2, draw(0, 3) == 0 ? 5 : most);
        while (static_cast<int>(pool.size()) < size) {
            const int runner = draw(1, 12);
            if (std::none_of(pool.begin(), pool.end(),
                             [&](const PoolRunner& c) { return c.runner == runner; })) {
                // Multiples of 1/64, a few at 0 and many alike, so that ties happen.
                pool.push_back(
                    {runner, draw(0, 5) == 0 ? 0.0 : draw(1, 12) / 64.0, static_cast<Grade>(draw(0, 2))});
            }
        }
        request.pool.push_back(std::move(pool));
    }
    request.budget = draw(0, 3) == 0 ? draw(0, 12) : draw(1, 90);
    request.minFlexi = (draw(0, 3) == 0 ? draw(1, 10'000) : draw(1, 400)) / 100.0;
    return request;
}

long long bets(const SuggestRequest& request) {
    long long n = 1;
    for (const auto& pool : request.pool) {
        const long long p = static_cast<long long>(pool.size());
        n *= request.rule == SuggestRule::Vexter ? p * (1LL << (p - 1)) - p : (1LL << p) - 1;
    }
    return n;
}

} // namespace

TEST(Suggest, FindsTheBestBetOfEveryBudgetThatBruteForceFinds) {
    std::mt19937 random(30);
    const struct {
        SuggestRule rule;
        int cases;
    } rules[] = {{SuggestRule::AllWays, 800}, {SuggestRule::Vexter, 800}, {SuggestRule::Structure, 16}};
    for (const auto& [rule, cases] : rules) {
        for (int round = 0; round < cases; ++round) {
            SuggestRequest request = randomRequest(random, rule);
            if (rule != SuggestRule::Structure && bets(request) > 400) {
                --round;
                continue;
            }
            SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(rule) << " round " << round);
            const Suggestion suggestion = suggestBet(request);
            ASSERT_FALSE(suggestion.cancelled);
            const int least = rule == SuggestRule::Vexter ? 2 : 1;
            const bool refused = std::any_of(request.pool.begin(), request.pool.end(), [&](const auto& pool) {
                return static_cast<int>(pool.size()) < least;
            });
            ASSERT_EQ(suggestion.refusal.has_value(), refused);
            if (refused) {
                EXPECT_EQ(suggestion.refusal->kind, RefusalKind::TooFewRunners);
                EXPECT_FALSE(suggestion.bet || suggestion.smallestBudget);
                continue;
            }
            ASSERT_TRUE(suggestion.smallestBudget);
            BruteForce brute(request, *suggestion.smallestBudget, round % 4 == 0);
            const std::vector<Weighed> all = brute.all();
            ASSERT_FALSE(testing::Test::HasFatalFailure());

            std::vector<FrontierStep> frontier;
            const Weighed* best = nullptr;
            for (long long b = 1; b <= request.budget; ++b) {
                for (const Weighed& w : all) {
                    if (w.firstFit == b && (best == nullptr || better(w, *best))) {
                        best = &w;
                    }
                }
                if (best != nullptr) {
                    const FrontierStep step{b, best->chance, best->combinations, best->tickets};
                    if (frontier.empty() ||
                        FrontierStep{b, frontier.back().chance, frontier.back().combinations,
                                     frontier.back().tickets} != step) {
                        frontier.push_back(step);
                    }
                }
            }
            // The smallest budget: some bet fits it, none fits a dollar less.
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Weighed& w) { return w.fitsProbe; }));
            EXPECT_TRUE(
                std::none_of(all.begin(), all.end(), [](const Weighed& w) { return w.fitsBeforeProbe; }));
            EXPECT_EQ(suggestion.frontier, frontier);
            ASSERT_EQ(suggestion.bet.has_value(), best != nullptr);
            if (best != nullptr) {
                EXPECT_EQ(suggestion.bet->bet, best->bet);
                EXPECT_EQ(suggestion.bet->chance, best->chance);
                EXPECT_EQ(suggestion.bet->smallestBudget, best->firstFit);
                EXPECT_TRUE(fitsBudget(betTickets(suggestion.bet->bet), request.budget, request.minFlexi));
                EXPECT_GE(suggestion.bet->lowestFlexi, std::llround(request.minFlexi * 100.0));
            }
        }
    }
}

TEST(Suggest, StopsWhenCancelledAndReportsItsProgress) {
    SuggestRequest request;
    for (int k = 0; k < QuaddieLegs; ++k) {
        request.pool.push_back({});
        for (int r = 1; r <= 6; ++r) {
            request.pool.back().push_back({r, r / 21.0, static_cast<Grade>(r % GradeCount)});
        }
    }
    request.budget = 100;
    for (const SuggestRule rule : {SuggestRule::Vexter, SuggestRule::Structure}) {
        request.rule = rule;
        std::atomic<bool> cancel = false;
        long long last = 0;
        long long total = 0;
        SearchControl control{&cancel, [&](long long done, long long of) {
                                  EXPECT_EQ(done, last + 1);
                                  last = done;
                                  total = of;
                                  cancel = done == 2;
                              }};
        EXPECT_TRUE(suggestBet(request, control).cancelled);
        EXPECT_EQ(last, 2);
        control.cancel = nullptr;
        last = 0;
        const Suggestion whole = suggestBet(request, control);
        EXPECT_FALSE(whole.cancelled);
        EXPECT_EQ(last, total);
        EXPECT_TRUE(whole.bet);
    }
}
