// All Ways and Vexter: every vector of runners per leg, each leg taking its most likely candidates
// (see suggest.h for why that is exact).
#include "suggestsearch.h"

#include <algorithm>
#include <array>

namespace norq::suggestdetail {

namespace {

constexpr long long Radix = MaxRunners + 1; // an id holds one count per leg in this base

// A leg's candidates in the order they join the bet as it takes more of them.
struct LegOrder {
    std::vector<int> runners;
    std::vector<double> chances;
    std::vector<double> sums; // sums[n]: the chance of the first n
    int withChance = 0;       // candidates whose chance is above 0

    int size() const { return static_cast<int>(runners.size()); }
};

class CountSearch final : public RuleSearch {
public:
    explicit CountSearch(const SuggestRequest& request)
        : type_(request.type), vexter_(request.rule == SuggestRule::Vexter), least_(vexter_ ? 2 : 1) {
        for (const std::vector<PoolRunner>& pool : request.pool) {
            noChance_ = noChance_ || std::none_of(pool.begin(), pool.end(),
                                                  [](const PoolRunner& c) { return c.chance > 0.0; });
        }
        for (std::vector<PoolRunner> pool : request.pool) {
            // When some leg has no chance at all, every bet collects 0 and the lowest numbers win.
            std::sort(pool.begin(), pool.end(), [this](const PoolRunner& a, const PoolRunner& b) {
                if (!noChance_ && a.chance != b.chance) {
                    return a.chance > b.chance;
                }
                return a.runner < b.runner;
            });
            LegOrder leg;
            leg.sums.push_back(0.0);
            for (const PoolRunner& c : pool) {
                leg.runners.push_back(c.runner);
                leg.chances.push_back(c.chance);
                leg.sums.push_back(leg.sums.back() + c.chance);
                leg.withChance += c.chance > 0.0 ? 1 : 0;
            }
            legs_.push_back(std::move(leg));
        }
    }

    bool run(Frontier& frontier, long long hundredths, const Watch& watch) override {
        const int first = legs_.front().size();
        for (int n = least_; n <= first; ++n) {
            if (watch.cancelled()) {
                return false;
            }
            counts_[0] = n;
            visit(1, frontier, hundredths);
            watch.report(n - least_ + 1, first - least_ + 1);
        }
        return true;
    }

    bool earlier(long long id, long long other) const override {
        const Choice a = choose(id);
        const Choice b = choose(other);
        for (std::size_t k = 0; k < legs_.size(); ++k) {
            if (a.runners[k] != b.runners[k]) {
                return a.runners[k] < b.runners[k];
            }
            if (a.topRaters[k] != b.topRaters[k]) {
                return a.topRaters[k] < b.topRaters[k];
            }
        }
        return false;
    }

    Bet bet(long long id) const override {
        const Choice choice = choose(id);
        Bet bet = emptyBet(type_, vexter_ ? TicketType::Vexter : TicketType::AllWays);
        for (std::size_t k = 0; k < legs_.size(); ++k) {
            for (const int runner : choice.runners[k]) {
                bet.legs[k].mark(runner, runner == choice.topRaters[k] ? Grade::A : Grade::B);
            }
        }
        return bet;
    }

private:
    struct Choice {
        std::vector<std::vector<int>> runners; // per leg, ascending
        std::vector<int> topRaters;            // per leg; 0 for All Ways
    };

    // Fixes the count of each leg from `leg` on, then weighs the bet.
    void visit(std::size_t leg, Frontier& frontier, long long hundredths) {
        if (leg == legs_.size()) {
            frontier.offer(weigh(hundredths));
            return;
        }
        for (int n = least_; n <= legs_[leg].size(); ++n) {
            counts_[leg] = n;
            visit(leg + 1, frontier, hundredths);
        }
    }

    Option weigh(long long hundredths) const {
        const std::size_t legs = legs_.size();
        Option option;
        double all = 1.0;
        double noTopRater = 1.0;
        long long id = 0;
        for (std::size_t k = legs; k-- > 0;) {
            const LegOrder& leg = legs_[k];
            const double sum = leg.sums[static_cast<std::size_t>(counts_[k])];
            all *= sum;
            noTopRater *= sum - leg.chances.front();
            id = id * Radix + counts_[k];
        }
        option.id = id;
        std::array<long long, QuaddieLegs> tickets{};
        if (vexter_) {
            // Ticket j: the others before leg j, the Top Rater in it, every runner after it.
            long long before = 1;
            for (std::size_t j = 0; j < legs; ++j) {
                long long after = 1;
                for (std::size_t k = j + 1; k < legs; ++k) {
                    after *= counts_[k];
                }
                tickets[j] = before * after;
                option.combinations += tickets[j];
                before *= counts_[j] - 1;
            }
            option.chance = all - noTopRater;
            option.tickets = static_cast<int>(legs);
        } else {
            tickets[0] = 1;
            for (std::size_t k = 0; k < legs; ++k) {
                tickets[0] *= counts_[k];
            }
            option.combinations = tickets[0];
            option.chance = all;
            option.tickets = 1;
        }
        option.smallestBudget = smallestFit(tickets.data(), option.tickets, hundredths);
        return option;
    }

    Choice choose(long long id) const {
        Choice choice;
        for (const LegOrder& leg : legs_) {
            const auto n = static_cast<std::ptrdiff_t>(id % Radix);
            id /= Radix;
            std::vector<int> runners(leg.runners.begin(), leg.runners.begin() + n);
            std::sort(runners.begin(), runners.end());
            choice.runners.push_back(std::move(runners));
            choice.topRaters.push_back(vexter_ ? leg.runners.front() : 0);
        }
        if (!vexter_ || noChance_) {
            return choice;
        }
        // A leg whose only runner with a chance is its Top Rater leaves no combination uncovered
        // that could collect, and frees every other leg's Top Rater: take the lowest numbers that
        // keep one such leg.
        const auto alone = [this](std::size_t k) {
            return legs_[k].withChance == 1;
        };
        bool kept = false;
        for (std::size_t k = 0; k < legs_.size(); ++k) {
            bool later = false;
            for (std::size_t j = k + 1; j < legs_.size(); ++j) {
                later = later || alone(j);
            }
            if (kept || later) {
                choice.topRaters[k] = choice.runners[k].front();
            }
            kept = kept || (alone(k) && choice.topRaters[k] == legs_[k].runners.front());
        }
        return choice;
    }

    BetType type_;
    bool vexter_;
    int least_;
    bool noChance_ = false;
    std::vector<LegOrder> legs_;
    std::array<int, QuaddieLegs> counts_{};
};

} // namespace

std::unique_ptr<RuleSearch> countSearch(const SuggestRequest& request) {
    return std::make_unique<CountSearch>(request);
}

} // namespace norq::suggestdetail
