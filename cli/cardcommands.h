#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace norq::cli {

// Whether the arguments ask for the race card listing: "card" as the first argument.
bool isCardCommand(const std::vector<std::string>& args);

// norq-bet card FILE [--format text|csv|json]: every runner of the card, in race and number
// order; returns one of the exit codes.
int cardMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace norq::cli
