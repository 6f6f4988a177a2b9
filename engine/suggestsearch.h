#pragma once

// What the searches of suggest.cpp, suggestcounts.cpp and suggeststructure.cpp share; not for use
// outside them.
#include "suggest.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace norq::suggestdetail {

// A bet as the searches weigh it, before it is built.
struct Option {
    double chance = 0.0;
    long long combinations = 0;
    int tickets = 0;
    long long smallestBudget = 0;
    long long id = 0; // the search's own name for the bet
};

// The least whole-dollar budget at which tickets of these combinations (each at least 1) each take
// $1 or more at a flexi of at least `hundredths` hundredths of a percent.
long long smallestFit(const long long* combinations, int tickets, long long hundredths);

// The best option at every budget up to the one given, and the smallest budget of any option.
class Frontier {
public:
    // Whether the bet `id` comes before `other` in runner order; asked only of equal figures.
    using Earlier = std::function<bool(long long id, long long other)>;
    Frontier(long long budget, Earlier earlier);

    void offer(const Option& option);
    // The steps from the smallest budget up to the one given; the last is the best.
    std::vector<FrontierStep> steps() const;
    std::optional<Option> best() const;
    std::optional<long long> smallest() const { return smallest_; }

private:
    bool better(const Option& a, const Option& b) const;

    long long budget_;
    Earlier earlier_;
    std::vector<int> atBudget_; // per budget, the best option whose smallest budget it is; -1 for none
    std::vector<Option> options_;
    std::optional<long long> smallest_;
};

// Reports progress and tells whether the search is to stop.
class Watch {
public:
    explicit Watch(const SearchControl& control) : control_(control) {}
    bool cancelled() const { return control_.cancel != nullptr && control_.cancel->load(); }
    void report(long long done, long long total) const {
        if (control_.progress) {
            control_.progress(done, total);
        }
    }

private:
    const SearchControl& control_;
};

// A rule's search: offers every bet it weighs to the frontier and builds the one named by an id.
class RuleSearch {
public:
    virtual ~RuleSearch() = default;
    // False when cancelled.
    virtual bool run(Frontier& frontier, long long hundredths, const Watch& watch) = 0;
    virtual bool earlier(long long id, long long other) const = 0;
    virtual Bet bet(long long id) const = 0;
};

std::unique_ptr<RuleSearch> countSearch(const SuggestRequest& request);
std::unique_ptr<RuleSearch> structureSearch(const SuggestRequest& request);

} // namespace norq::suggestdetail
