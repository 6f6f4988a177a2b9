// The bet suggestion on the largest field: a Quaddie of 24 candidates in every leg, chances falling
// from the favourite down, a budget of $1,000 and the frontier up to it, minimum flexi 1%.
// Goals: All Ways and Vexter under 50 ms each; Structure, every runner graded (8 A, 8 B, 8 C),
// under 2 s. Counters: the suggestion's chance, its combinations and the frontier's steps.
#include "engine/suggest.h"

#include <benchmark/benchmark.h>

namespace {

using namespace norq;

SuggestRequest largestField(SuggestRule rule) {
    SuggestRequest request;
    request.rule = rule;
    request.budget = 1'000;
    for (int k = 0; k < QuaddieLegs; ++k) {
        std::vector<PoolRunner> pool;
        double total = 0.0;
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            // A field whose favourite differs from leg to leg, each runner a little less likely.
            const int place = (runner - 1 + 5 * k) % MaxRunners;
            const double weight = 1.0 / (2.0 + place * (1.0 + 0.1 * k));
            pool.push_back({runner, weight, static_cast<Grade>(place * GradeCount / MaxRunners)});
            total += weight;
        }
        for (PoolRunner& c : pool) {
            c.chance /= total;
        }
        request.pool.push_back(std::move(pool));
    }
    return request;
}

void SuggestLargestField(benchmark::State& state) {
    const auto rule = static_cast<SuggestRule>(state.range(0));
    const SuggestRequest request = largestField(rule);
    Suggestion suggestion;
    for (auto _ : state) {
        suggestion = suggestBet(request);
        benchmark::DoNotOptimize(suggestion.frontier.data());
    }
    if (!suggestion.bet) {
        state.SkipWithError("nothing fits the budget");
        return;
    }
    state.counters["chance_pct"] = suggestion.bet->chance * 100.0;
    state.counters["combinations"] = static_cast<double>(suggestion.bet->combinations);
    state.counters["steps"] = static_cast<double>(suggestion.frontier.size());
}
BENCHMARK(SuggestLargestField)
    ->Arg(static_cast<int>(SuggestRule::AllWays))
    ->Arg(static_cast<int>(SuggestRule::Vexter))
    ->Arg(static_cast<int>(SuggestRule::Structure))
    ->ArgName("rule")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
