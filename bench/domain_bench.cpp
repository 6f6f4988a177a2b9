// The domain alone, without the bet builder's routines: one whole bet on the largest field, from
// its legs through the checks, the forecast, the tickets and their split to the bet-slip lines.
// Compare with WholeBetLargestField of engine_bench, which takes the same bet through the form.
#include "engine/bet.h"
#include "engine/refusal.h"
#include "engine/ticket.h"

#include <benchmark/benchmark.h>

namespace {

using namespace norq;

// 24 runners in each leg, runner 1 the Top Rater.
Bet largestField(BetType type, TicketType ticket) {
    Bet bet = emptyBet(type, ticket);
    bet.tote = "NSW";
    bet.meeting = "MR";
    for (Leg& leg : bet.legs) {
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            leg.mark(runner, runner == 1 ? Grade::A : Grade::B);
        }
    }
    return bet;
}

// Forecast row 100 taken as the stake, then CALC's tickets, split and lines.
PlacedBet place(const Bet& bet) {
    if (checkSelections(bet)) {
        return {};
    }
    std::vector<Ticket> tickets = betTickets(bet);
    const std::vector<ForecastRow> rows = forecast(combinations(tickets));
    const ForecastRow& row = rows[99];
    PlacedBet placed{bet, splitTickets(std::move(tickets), row.cost), row.cost, row.percentage, {}};
    placed.lines = betSlipLines(placed.split, bet.type, bet.tote, bet.meeting);
    return placed;
}

void WholeBetThroughTheDomain(benchmark::State& state) {
    const TicketType ticket = state.range(0) == 0 ? TicketType::Vexter : TicketType::AllWays;
    const Bet bet = largestField(BetType::Quaddie, ticket);
    for (auto _ : state) {
        const PlacedBet placed = place(bet);
        if (placed.lines.empty()) {
            state.SkipWithError("the bet was refused");
            break;
        }
        benchmark::DoNotOptimize(placed.lines.front().data());
    }
}
BENCHMARK(WholeBetThroughTheDomain)->Arg(0)->Arg(1)->ArgName("allWays")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
