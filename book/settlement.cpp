/*
 * Settles a book's bet from a race result. It looks up the placed bet and computes its return with
 * payoff. Only when that gives a total does it write the result, dividends, return and
 * substitutions through Book::settle.
 */
#include "settlement.h"

namespace norq::book {

std::optional<PayoffError> settleByResult(Book& book, std::int64_t id, const std::string& result,
                                          const std::string& dividends, IfSettled ifSettled) {
    return settleByResult(book, id, result, dividends, {}, ifSettled);
}

std::optional<PayoffError> settleByResult(Book& book, std::int64_t id, const std::string& result,
                                          const std::string& dividends,
                                          const std::vector<LegScratchings>& scratchings,
                                          IfSettled ifSettled) {
    const std::optional<PlacedBet> placed = book.placedBet(id);
    if (!placed) {
        throw BookError(BookError::Kind::NotFound, "there is no bet " + std::to_string(id) + " in the book");
    }
    const Parsed<Payoff> paid = payoff(placed->split, scratchings, result, dividends);
    if (const auto* error = std::get_if<PayoffError>(&paid)) {
        return *error;
    }
    const std::optional<norq::Cents> total = std::get<Payoff>(paid).total;
    // Dividends that parse can still leave the total unknown; the bet is left unchanged and the
    // caller gets a DividendCount error.
    if (!total) {
        return PayoffError{PayoffErrorKind::DividendCount,
                           "give the dividend, or one per winning combination"};
    }
    // The substitutions are worked out from the same split and scratchings that payoff used, so
    // the stored text matches what was counted.
    book.settle(id, result, dividends, static_cast<Cents>(*total), ifSettled,
                substitutionsText(substitutedBet(placed->split, scratchings).substitutions));
    return std::nullopt;
}

} // namespace norq::book
