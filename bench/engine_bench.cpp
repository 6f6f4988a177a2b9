// The engine alone: one whole bet on the largest field, and a long run of bets into one tally.
#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/bethost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>

namespace {

using namespace norq;

class QuietHost : public BetHost {
public:
    void KitMessageAlert(std::string_view, std::string_view) override { ++alerts; }
    bool KitMessageYesNo(std::string_view, std::string_view, int) override { return true; }
    void focus(Control) override {}
    void setClipboardText(std::string_view) override {}
    int alerts = 0;
};

void markEveryRunner(BetBuilder& b) {
    for (int leg = 1; leg <= 4; ++leg) {
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            b.toggleSelected(leg, runner);
        }
        b.toggleTopRater(leg, 1); // Selected -> Top Rater
    }
}

// 24 runners in each of four legs, Vexter: marked, forecast, row 100 taken, CALC.
void WholeBetLargestField(benchmark::State& state) {
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BetBuilder>(host);
        b->meetingSelected("MR");
        state.ResumeTiming();
        markEveryRunner(*b);
        b->forecastCosts();
        b->takeForecastRow(100);
        b->calculate();
        benchmark::DoNotOptimize(b->resultsText().size());
        state.PauseTiming();
        if (host.alerts != 0 || b->BetCounter() != 1) {
            state.SkipWithError("the bet was refused");
        }
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(WholeBetLargestField)->Unit(benchmark::kMicrosecond);

// 10,000 bets in a row into the same results text and tally: the last thousand may cost no more
// than 1.5 times the first.
void TenThousandBets(benchmark::State& state) {
    QuietHost host;
    for (auto _ : state) {
        BetBuilder b(host);
        b.meetingSelected("MR");
        markEveryRunner(b);
        using Clock = std::chrono::steady_clock;
        double first = 0;
        double last = 0;
        for (int i = 0; i < 10000; ++i) {
            const auto t0 = Clock::now();
            b.forecastCosts();
            b.takeForecastRow(1 + i % 200);
            b.calculate();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            if (i < 1000) {
                first += us;
            } else if (i >= 9000) {
                last += us;
            }
        }
        if (b.BetCounter() != 10000) {
            state.SkipWithError("not every bet was calculated");
        }
        state.counters["first_1000_ms"] = first / 1000.0;
        state.counters["last_1000_ms"] = last / 1000.0;
        state.counters["last_over_first"] = last / first;
        state.counters["results_kib"] = double(b.resultsText().size()) / 1024.0;
    }
}
BENCHMARK(TenThousandBets)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap bytes per tally record, counted by the allocator: the bet list's row and the bet it shows,
// a Vexter Quaddie of 24 runners a leg with its four tickets and lines.
void MemoryPerTallyRecord(benchmark::State& state) {
    QuietHost host;
    for (auto _ : state) {
        BetBuilder b(host);
        b.meetingSelected("MR");
        markEveryRunner(b);
        b.forecastCosts();
        b.takeForecastRow(100);
        b.calculate();
        const PlacedBet placed = b.tally().bet(1).placed;
        Tally tally;
        const auto before = mallinfo2().uordblks;
        for (int i = 0; i < 10000; ++i) {
            tally.add(placed, 0);
        }
        const auto after = mallinfo2().uordblks;
        state.counters["bytes_per_record"] = double(after - before) / 10000.0;
    }
}
BENCHMARK(MemoryPerTallyRecord)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
