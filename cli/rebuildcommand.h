#pragma once

#include "book/book.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace norq::cli {

// norq-bet book rebuild ID --card FILE --race N: the open bet calculated anew, with the same rule,
// tote, meeting and stake, over its runners that the card has not scratched, and recorded as a new
// bet whose lines are printed; the old bet stays open and its note says "rebuilt as bet M". Returns
// one of the exit codes: a rule that can no longer be met is refused with the bet builder's alert.
int rebuildBet(book::Book& book, std::int64_t id, const std::string& card, const std::string& race,
               std::ostream& out, std::ostream& err);

} // namespace norq::cli
