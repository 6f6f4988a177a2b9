#pragma once

#include "engine/betengine.h"

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace norq::cli {

inline constexpr std::string_view Usage =
    "usage: norq-bet [--treble] [--all-ways] [--tote NAME] [--meeting CODE] (--forecast | --stake DOLLARS) "
    "LEG1 LEG2 LEG3 [LEG4]\n"
    "  LEG: runner numbers 1 to 24 separated by commas; a number followed by * is the leg's Top Rater "
    "(1,3*,5)\n";

// One runner of a leg as given, in the order given.
struct LegEntry {
    int runner = 0;
    bool topRater = false;
};

struct Options {
    BetType bet = BetType::Quaddie;
    TicketType ticket = TicketType::Vexter;
    std::string tote = "NSW";
    std::string meeting; // empty: the chooser's first item stays chosen
    bool forecast = false;
    double stake = 0.0;
    std::vector<std::vector<LegEntry>> legs;
};

struct UsageError {
    std::string reason;
};

// Parses the arguments after the program name.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args);

// Runs the bet through the bet builder as the window would. Prints the result to `out`, or a
// refusal's alert text to `err`; returns the exit code (0 done, 1 refused).
int runBet(const Options& options, std::ostream& out, std::ostream& err);

// The whole program: parse, run, and report usage errors with exit code 2.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace norq::cli
