#pragma once

#include "book.h"

#include "engine/payoff.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norq::book {

// Settles a bet of the book against a result: the return is what the bet's tickets pay by the
// payoff rule for the result ("3/7+9/all/1") and the dividends ("1234.50" or one per winning
// combination, as parseDividends reads them), and the book stores the result and dividends as
// given. Returns why the result or dividends give no return (nothing is
// changed then; blank dividends are refused too), or nullopt once the bet is settled. Throws
// BookError: NotFound when no bet has the id, InvalidState for a void bet, Settled for a settled
// bet when told to refuse, and whatever keeps the book from writing.
std::optional<PayoffError> settleByResult(Book& book, std::int64_t id, const std::string& result,
                                          const std::string& dividends,
                                          IfSettled ifSettled = IfSettled::Change);
// The same after runners scratched after the bet (see substitutedBet): each ticket counts its
// legs' substitutes for them, and the book keeps the substitutions with the result. Scratchings
// that cannot be applied, such as a scratched runner whose substitute is unknown, are Malformed.
std::optional<PayoffError> settleByResult(Book& book, std::int64_t id, const std::string& result,
                                          const std::string& dividends,
                                          const std::vector<LegScratchings>& scratchings,
                                          IfSettled ifSettled = IfSettled::Change);

} // namespace norq::book
