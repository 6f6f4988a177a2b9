#pragma once

#include "engine/bet.h"
#include "engine/payoff.h"
#include "engine/substitution.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace norq::cli {

// The exit codes of norq-bet.
enum ExitCode : int {
    Done = 0,
    Refused = 1,       // the bet builder refused the bet; its alert text went to standard error
    Malformed = 2,     // the command line is not valid
    OutputFailed = 3,  // standard output could not be written or flushed
    InternalError = 4, // an unexpected error
};

// One runner of a leg as given, in the order given.
struct LegEntry {
    int runner = 0;
    bool topRater = false;
    Grade grade = Grade::B; // A for a Top Rater; a, b or c as given with --structure
};

enum class Format { Text, Json };

struct Options {
    enum class Mode { Bet, Help, Version, ListMeetings };
    Mode mode = Mode::Bet;
    BetType bet = BetType::Quaddie;
    TicketType ticket = TicketType::Vexter;
    std::string tote = "NSW"; // as the tote list spells it
    std::string meeting;      // as the tote's list spells it; empty: the chooser's first item stays chosen
    bool forecast = false;
    double stake = 0.0;
    std::vector<std::vector<LegEntry>> legs;
    std::string structure; // --structure: the terms in their canonical spelling; empty without
    Format format = Format::Text;
    std::optional<std::string> listTote; // --list-meetings TOTE; nullopt lists every tote
    std::optional<Result> result;        // --result: what the bet pays for it is printed
    std::vector<Cents> dividends;        // --dividend; empty without one
    // --scratched and --substitute: one entry per leg, or none without either
    std::vector<LegScratchings> scratchings;
    bool scratchingsReport = false; // --scratchings: what the card's scratchings do to the bet
    bool record = false;            // --record: keep the calculated bet in the bet book
    std::string book;               // --book FILE; empty: the book's usual place
    std::string card;               // --card FILE: the race card of the legs; empty without
    int race = 0;                   // --race N: the race of the first leg, with --card
};

struct UsageError {
    std::string reason;
};

// Makes the parser word its failures as the help does ("--stake needs a value", "unknown option
// --x"), not in CLI11's terms; failureText gives that wording of one failure.
void wordFailuresPlainly(CLI::App& app);
std::string failureText(const CLI::App& app, const CLI::ParseError& e);

// Parses the arguments after the program name.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args);

// One LEG argument as the bet takes it: runner numbers separated by commas, * after a Top Rater and,
// when `graded`, a grade a, b or c after a number; `legNumber` names the leg in the reason.
std::variant<std::vector<LegEntry>, UsageError> parseLegArgument(std::string_view text, int legNumber,
                                                                 bool graded);

// --race N: the race of the first leg, 1 to 99, or why the text is not one.
std::variant<int, UsageError> parseRaceOption(std::string_view text);

// Why the scratchings cannot settle the tickets, as norq-bet says it; nullopt when they can. A
// scratched runner a ticket holds whose substitute is unknown asks for one: "leg 2 runner 7 is
// scratched and its substitute is unknown (give --substitute 2:R)".
std::optional<std::string> scratchingsProblem(const std::vector<Ticket>& tickets,
                                              const std::vector<LegScratchings>& legs);

// The bet builder's alert on one line, as norq-bet prints a refusal: its line breaks and padding
// blanks folded into single spaces.
std::string oneLine(std::string_view alert);

// Writes the whole of `text` to standard output and returns `code`; a failed write or flush is
// reported on `err` and gives OutputFailed.
int finish(std::string_view text, std::ostream& out, std::ostream& err, int code);

// The whole program: parse, run and write the result to `out` (standard output), the alerts,
// warnings and reasons to `err`; returns one of the exit codes above.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace norq::cli
