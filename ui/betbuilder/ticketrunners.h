#pragma once

#include <vector>

namespace norq {

class BetEngine;
enum class BetType;
enum class TicketType;

// The runners that ticket `ticket` (1-based) of the bet takes in each leg of the bet, ascending, as
// its bet-slip line lists them: for Vexter ticket j the other runners in the legs before j, the Top
// Rater alone in leg j and every marked runner after; for All Ways every marked runner. Reads the
// engine's selections; throws std::out_of_range for a ticket the bet does not have.
std::vector<std::vector<int>> ticketRunners(const BetEngine& engine, BetType bet, TicketType ticket,
                                            int number);

} // namespace norq
