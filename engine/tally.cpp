/*
 * Keeps an ordered list of placed bets, each with an optional book id, addressed by 1-based
 * numbers. add appends and returns the new size as the bet's number. remove and bet map number n
 * to index n-1, so a removal shifts every later number down by one. total sums each placed bet's
 * own total every time it is asked for.
 */
#include "tally.h"

#include "base/failure.h"

#include <numeric>
#include <string>

namespace norq {

std::size_t Tally::add(PlacedBet placed, std::int64_t bookId) {
    entries_.push_back(TallyEntry{std::move(placed), bookId});
    return entries_.size();
}

std::optional<TallyEntry> Tally::remove(std::size_t number) {
    if (number < 1 || number > entries_.size()) {
        return std::nullopt;
    }
    const auto at = entries_.begin() + static_cast<std::ptrdiff_t>(number - 1);
    TallyEntry taken = std::move(*at);
    entries_.erase(at);
    return taken;
}

const TallyEntry& Tally::bet(std::size_t number) const {
    if (number < 1 || number > entries_.size()) {
        throw ArgumentFailure("no bet " + std::to_string(number) + " in a tally of " +
                              std::to_string(entries_.size()));
    }
    return entries_[number - 1];
}

long long Tally::total() const {
    return std::accumulate(entries_.begin(), entries_.end(), 0LL,
                           [](long long sum, const TallyEntry& e) { return sum + e.placed.total(); });
}

} // namespace norq
