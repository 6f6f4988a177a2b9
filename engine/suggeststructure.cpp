// Structure: every structure of one or two terms over the punter's grades, weighed once per set of
// grade patterns it covers among those the legs have.
#include "suggestsearch.h"

#include "structure.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace norq::suggestdetail {

namespace {

// Grade sets in the order terms are listed: a, b, c, ab, ac, bc, abc.
constexpr std::array<GradeSet, 7> GradeSets{1, 2, 4, 3, 5, 6, 7};
constexpr std::array<Comparison, 3> Comparisons{Comparison::AtLeast, Comparison::AtMost, Comparison::Exactly};

// A set of grade patterns of up to four legs (3^4 = 81 of them): bit p for pattern p, whose digit
// k in base 3 is the grade of leg k's winner.
struct Patterns {
    std::array<std::uint64_t, 2> words{};

    void set(int p) { words[static_cast<std::size_t>(p / 64)] |= std::uint64_t{1} << (p % 64); }
    bool test(int p) const { return (words[static_cast<std::size_t>(p / 64)] >> (p % 64) & 1U) != 0; }
    bool any() const { return (words[0] | words[1]) != 0; }
    Patterns operator&(const Patterns& other) const {
        return {{words[0] & other.words[0], words[1] & other.words[1]}};
    }
    auto operator<=>(const Patterns&) const = default;
};

class StructureSearch final : public RuleSearch {
public:
    explicit StructureSearch(const SuggestRequest& request) : type_(request.type) {
        const int legs = static_cast<int>(request.pool.size());
        std::array<std::array<double, GradeCount>, QuaddieLegs> chance{};
        std::array<std::array<long long, GradeCount>, QuaddieLegs> count{};
        for (std::size_t k = 0; k < request.pool.size(); ++k) {
            Leg leg;
            for (const PoolRunner& c : request.pool[k]) {
                leg.mark(c.runner, c.grade);
                chance[k][static_cast<std::size_t>(c.grade)] += c.chance;
                ++count[k][static_cast<std::size_t>(c.grade)];
            }
            legs_.push_back(leg);
        }
        for (int p = 1; p <= legs; ++p) {
            patterns_ *= GradeCount;
        }
        std::vector<Term> terms;
        for (const GradeSet grades : GradeSets) {
            for (const Comparison comparison : Comparisons) {
                for (int k = 0; k <= legs; ++k) {
                    terms.push_back({grades, comparison, k});
                }
            }
        }
        termPatterns_.resize(terms.size());
        std::vector<Grade> winners(static_cast<std::size_t>(legs));
        for (int p = 0; p < patterns_; ++p) {
            double weight = 1.0;
            long long combinations = 1;
            for (int k = 0, rest = p; k < legs; ++k, rest /= GradeCount) {
                const auto g = static_cast<std::size_t>(rest % GradeCount);
                winners[static_cast<std::size_t>(k)] = static_cast<Grade>(g);
                weight *= chance[static_cast<std::size_t>(k)][g];
                combinations *= count[static_cast<std::size_t>(k)][g];
            }
            weights_.push_back(weight);
            combinations_.push_back(combinations);
            if (combinations > 0) {
                present_.set(p);
            }
            for (std::size_t t = 0; t < terms.size(); ++t) {
                if (Structure{{terms[t]}}.covers(winners)) {
                    termPatterns_[t].set(p);
                }
            }
        }
        for (std::size_t t = 0; t < terms.size(); ++t) {
            structures_.push_back({{terms[t]}});
        }
        for (std::size_t t = 0; t < terms.size(); ++t) {
            for (std::size_t u = t + 1; u < terms.size(); ++u) {
                structures_.push_back({{terms[t], terms[u]}});
                pairs_.emplace_back(t, u);
            }
        }
    }

    bool run(Frontier& frontier, long long hundredths, const Watch& watch) override {
        // The earliest structure of each set of patterns stands for the others.
        std::map<Patterns, std::size_t> seen;
        std::vector<std::pair<std::size_t, Patterns>> classes;
        for (std::size_t s = 0; s < structures_.size(); ++s) {
            const Patterns covered = covers(s) & present_;
            if (covered.any() && seen.emplace(covered, s).second) {
                classes.emplace_back(s, covered);
            }
        }
        const auto total = static_cast<long long>(classes.size());
        for (long long i = 0; i < total; ++i) {
            if (watch.cancelled()) {
                return false;
            }
            const auto& [s, covered] = classes[static_cast<std::size_t>(i)];
            Option option;
            option.id = static_cast<long long>(s);
            for (int p = 0; p < patterns_; ++p) {
                if (covered.test(p)) {
                    option.chance += weights_[static_cast<std::size_t>(p)];
                    option.combinations += combinations_[static_cast<std::size_t>(p)];
                }
            }
            std::vector<long long> tickets;
            for (const Ticket& ticket : structureTickets(legs_, structures_[s])) {
                tickets.push_back(ticket.combinations());
            }
            option.tickets = static_cast<int>(tickets.size());
            option.smallestBudget = smallestFit(tickets.data(), option.tickets, hundredths);
            frontier.offer(option);
            watch.report(i + 1, total);
        }
        return true;
    }

    bool earlier(long long id, long long other) const override { return id < other; }

    Bet bet(long long id) const override {
        Bet bet = emptyBet(type_, TicketType::Structure);
        bet.legs = legs_;
        bet.structure = structureText(structures_[static_cast<std::size_t>(id)]);
        return bet;
    }

private:
    Patterns covers(std::size_t s) const {
        const std::size_t single = termPatterns_.size();
        if (s < single) {
            return termPatterns_[s];
        }
        const auto [t, u] = pairs_[s - single];
        return termPatterns_[t] & termPatterns_[u];
    }

    BetType type_;
    std::vector<Leg> legs_;
    int patterns_ = 1;
    std::vector<double> weights_;         // per pattern: the product of the legs' grade chances
    std::vector<long long> combinations_; // per pattern: the combinations of the runners so graded
    Patterns present_;                    // the patterns some combination has
    std::vector<Patterns> termPatterns_;  // per term: the patterns it holds for
    std::vector<Structure> structures_;   // one-term structures, then two-term ones
    std::vector<std::pair<std::size_t, std::size_t>> pairs_; // the terms of each two-term one
};

} // namespace

std::unique_ptr<RuleSearch> structureSearch(const SuggestRequest& request) {
    return std::make_unique<StructureSearch>(request);
}

} // namespace norq::suggestdetail
