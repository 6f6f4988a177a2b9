#pragma once

#include "engine/ticket.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norq::cli {

// Whether the arguments ask for a bet book command: "book" as the first argument, after
// --book FILE if that comes first.
bool isBookCommand(const std::vector<std::string>& args);

// norq-bet [--book FILE] book (list [--format text|csv|json] [--all] | settle ID --result R
// --dividend D[,D...] [--scratched L:R[,...]] [--substitute L:R[,...]] [--force] | void ID [--force]):
// returns one of the exit codes.
int bookMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Opens the book (`path`, else $NORQ_BOOK, else the usual place) and records the bet durably with
// its chance to collect (nullopt when unknown): its id, or the reason it could not be recorded.
std::variant<long long, std::string> recordBet(const PlacedBet& bet, const std::string& path,
                                               std::optional<double> chance = std::nullopt);

} // namespace norq::cli
