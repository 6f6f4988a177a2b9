#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace norq::cli {

// Whether the arguments ask for a suggested bet: "suggest" as the first argument.
bool isSuggestCommand(const std::vector<std::string>& args);

// norq-bet suggest --card FILE --race N --budget DOLLARS ...: the bet with the highest chance to
// collect that the budget buys, its bet-slip lines, and the best chance at every smaller budget;
// returns one of the exit codes.
int suggestMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace norq::cli
