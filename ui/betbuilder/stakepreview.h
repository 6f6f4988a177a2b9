#pragma once

#include "engine/ticketsplit.h"

#include <optional>
#include <vector>

namespace norq {

class BetBuilder;
class BetEngine;
enum class BetType;
enum class TicketType;

// The combinations of each ticket of the bet from the engine's last counts: the terms of the Vexter
// sum, or the one All Ways ticket.
std::vector<long> ticketCombinations(const BetEngine& engine, BetType bet, TicketType ticket);

// The split that CALC would write for a stake, or for a row of the forecast shown, changing nothing.
// nullopt when no forecast is shown for the selections as they stand, for a row outside the table,
// and for a stake below $1 (CALC refuses it).
std::optional<TicketSplit> previewStake(const BetBuilder& builder, double dollars);
std::optional<TicketSplit> previewForecastRow(const BetBuilder& builder, int row);

} // namespace norq
