#pragma once

#include "ticket.h"

#include <cstdint>
#include <optional>

namespace norq {

// Where a bet builder keeps the bets it calculates: the bet book, or nothing. Each window gets its
// recorder from whoever hosts it; norq-bet records through its own.
class BetRecorder {
public:
    virtual ~BetRecorder() = default;
    // Keeps the bet durably before its lines are shown, with its chance to collect as it is now
    // (nullopt when unknown); its id, or 0 when it was not recorded.
    virtual std::int64_t recordBet(const PlacedBet& bet, std::optional<double> chance) = 0;
    // The punter deleted bet `id` from a tally.
    virtual void voidBet(std::int64_t id) = 0;
};

} // namespace norq
