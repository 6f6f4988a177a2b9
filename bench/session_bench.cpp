// A whole bet through BetSession, the one builder behind both windows and norq-bet, on the largest
// field: every runner of four legs marked through the session, Forecast Costs, row 100 taken, CALC
// with its split and bet-slip lines. Goal: under 50 us for Vexter and All Ways; a graded structure
// also pays for one solve of its tickets per change of the legs, which must stay inside a frame.
// ForecastCosts times the forecast of 200 stakes alone, on a bet already marked and its tickets known.
//
// Rules (the argument): 0 Vexter (runner 1 the Top Rater, the rest B), 1 All Ways, 2 the structure
// a<=1,b<=2,ab>=1 over runners graded 8 A, 8 B and 8 C, the slowest of structure_bench's named ones.
#include "engine/betsession.h"

#include <benchmark/benchmark.h>

#include <variant>

namespace {

using namespace norq;

TicketType ticketOf(const benchmark::State& state) {
    return state.range(0) == 0   ? TicketType::Vexter
           : state.range(0) == 1 ? TicketType::AllWays
                                 : TicketType::Structure;
}

// With `shift` 0 or 1 the marks differ (the Top Rater is runner 1 or 2; the grades turn round), so
// that marking anew is a change of the legs and the session works out the tickets again.
void markEveryRunner(BetSession& session, int shift) {
    const bool graded = session.ticketType() == TicketType::Structure;
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        session.clearLeg(leg);
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            const int grade = graded ? (runner - 1 + shift) % GradeCount : 1;
            session.grade(leg, runner, static_cast<GradeAction>(grade));
        }
        if (!graded) {
            session.markTopRater(leg, 1 + shift);
        }
    }
}

// A session on the meeting MR with the rule of the benchmark's argument; false when MR is missing.
bool prepare(BetSession& session, const benchmark::State& state) {
    session.setTicketType(ticketOf(state));
    session.setFreeTerms("a<=1,b<=2,ab>=1");
    return session.chooseMeeting("MR");
}

void WholeBetThroughTheSession(benchmark::State& state) {
    BetSession session;
    if (!prepare(session, state)) {
        state.SkipWithError("no meeting MR");
        return;
    }
    std::size_t lines = 0;
    int shift = 0;
    for (auto _ : state) {
        markEveryRunner(session, shift);
        shift = 1 - shift;
        if (session.forecastCosts() || !session.takeForecastRow(100)) {
            state.SkipWithError("the forecast was refused");
            break;
        }
        const auto placed = session.calc();
        if (!std::holds_alternative<PlacedBet>(placed)) {
            state.SkipWithError("CALC was refused");
            break;
        }
        lines = std::get<PlacedBet>(placed).lines.size();
        benchmark::DoNotOptimize(lines);
        session.clearTally();
    }
    state.counters["tickets"] = static_cast<double>(lines);
}
BENCHMARK(WholeBetThroughTheSession)->DenseRange(0, 2)->ArgName("rule")->Unit(benchmark::kMicrosecond);

void ForecastCosts(benchmark::State& state) {
    BetSession session;
    if (!prepare(session, state)) {
        state.SkipWithError("no meeting MR");
        return;
    }
    markEveryRunner(session, 0);
    for (auto _ : state) {
        if (session.forecastCosts()) {
            state.SkipWithError("the forecast was refused");
            break;
        }
        benchmark::DoNotOptimize(session.forecastRows().data());
    }
    if (session.forecastRows().size() != 200) {
        state.SkipWithError("the forecast does not have 200 rows");
    }
}
BENCHMARK(ForecastCosts)->DenseRange(0, 2)->ArgName("rule")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
