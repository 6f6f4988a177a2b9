#pragma once

#include "ticket.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace norq {

// One bet of a tally: the bet as calculated and, when the bet book recorded it, its id there.
struct TallyEntry {
    PlacedBet placed;
    std::int64_t bookId = 0; // 0: not in the book
};

// The bets calculated in one bet builder, in the order they were calculated. A bet's number is its
// place in the list, from 1, so deleting one renumbers the ones after it; the total is worked out
// from the bets each time it is asked for.
class Tally {
public:
    // Appends the bet; returns its number.
    std::size_t add(PlacedBet placed, std::int64_t bookId = 0);
    // Removes bet `number` (1-based); numbers outside the list do nothing. Returns the entry taken
    // out, or nothing.
    std::optional<TallyEntry> remove(std::size_t number);
    void clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Bet `number` (1-based); throws ArgumentFailure outside the list.
    const TallyEntry& bet(std::size_t number) const;
    const std::vector<TallyEntry>& entries() const { return entries_; }

    // The whole-dollar stakes of every bet together.
    long long total() const;

private:
    std::vector<TallyEntry> entries_;
};

} // namespace norq
