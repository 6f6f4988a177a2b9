/*
 * Works out the ticket split that CALC would make, without recording anything. It gathers the
 * engine's combination count for each ticket, checks that they add up to at least one, and splits
 * the stake over them.
 */
#include "stakepreview.h"

#include "betbuilder.h"

#include <numeric>

namespace norq {

std::vector<long> ticketCombinations(const BetEngine& engine, BetType bet, TicketType ticket) {
    if (ticket == TicketType::AllWays) {
        // All Ways is a single ticket, so the list holds one count.
        return {engine.AllWaysCombinations()};
    }
    std::vector<long> terms;
    for (int j = 1; j <= legsOf(bet); ++j) {
        terms.push_back(engine.vexterTerm(bet, j));
    }
    return terms;
}

std::optional<TicketSplit> previewStake(const BetBuilder& builder, double dollars) {
    // The negated test also rejects NaN. A forecast must be shown and the selections must be
    // unchanged since it was made, so that the counts match it.
    if (builder.forecastRows() == nullptr || builder.engine().SelectionsChanged() || !(dollars >= 1.0)) {
        return std::nullopt;
    }
    const auto combinations = ticketCombinations(builder.engine(), builder.betType(), builder.ticketType());
    if (std::accumulate(combinations.begin(), combinations.end(), 0L) < 1) {
        return std::nullopt;
    }
    return splitStake(combinations, dollars);
}

std::optional<TicketSplit> previewForecastRow(const BetBuilder& builder, int row) {
    const std::vector<ForecastRow>* rows = builder.forecastRows();
    // Rows are numbered from 1, as the grid shows them: row 1 is element 0.
    if (rows == nullptr || row < 1 || static_cast<std::size_t>(row) > rows->size()) {
        return std::nullopt;
    }
    return previewStake(builder, (*rows)[static_cast<std::size_t>(row - 1)].cost);
}

} // namespace norq
