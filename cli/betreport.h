#pragma once

#include "commandline.h"

#include "engine/chance.h"
#include "engine/racecard.h"
#include "engine/scratchingsreport.h"
#include "engine/ticket.h"
#include "engine/ticketsplit.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norq {
class BetRecorder;
}

namespace norq::cli {

struct TicketReport {
    std::string line;                   // the bet-slip line
    std::vector<std::vector<int>> legs; // the runners of each leg of the ticket
    long combinations = 0;
    double share = 0.0;           // before rounding
    long long stake = 0;          // as written
    std::optional<double> chance; // its own term of the bet's chance; nullopt when unknown
};

// The races of a bet's legs on the race card given with --card, and their runners' chances.
struct CardLegs {
    std::string file;                // as given
    std::vector<Race> races;         // one per leg
    std::vector<LegChances> chances; // one per leg
};

// What one run of the bet builder gave: the settings as the builder took them, the counts, and the
// forecast (--forecast) or the tickets (--stake) with the warnings about them.
struct BetReport {
    Options options;
    std::string tote;    // the chooser's text
    std::string meeting; // the chooser's text
    long afterVexter = 0;
    long allWays = 0;
    long combinations = 0; // of a graded structure: its tickets' together
    long ticketCount = 0;  // of a graded structure
    bool proven = true;    // the tickets are known to be the fewest that hold the combinations
    std::vector<ForecastRow> forecast;
    std::vector<TicketReport> tickets;
    TicketSplit split;
    std::vector<std::string> warnings;
    std::optional<Payoff> payoff;    // --result: what the bet pays
    std::optional<PlacedBet> placed; // the calculated bet (--stake), as the bet book keeps it
    std::optional<long long> bookId; // the bet's id once --record has kept it
    std::optional<CardLegs> card;    // --card: the legs' races
    std::optional<double> chance;    // with a card: the bet's chance to collect; nullopt when unknown
    std::optional<ScratchingsReport> scratchings; // --scratchings
};

// The alert with which the bet builder refused the bet.
struct Refusal {
    std::string alert;
};

// The races of the legs from race `options.race` of the card on, or the refusal: a race that is not
// on the card, or a marked runner that is not in its race's field or, unless the bet is settled
// with --result, is scratched.
std::variant<CardLegs, Refusal> cardLegs(const Options& options, const RaceCard& card);

// Runs the bet through the bet builder as the window would, the recorder (when given) keeping the
// calculated bet. A result that does not fit the bet (its leg count, the number of dividends for its
// winning combinations) is a usage error, and nothing is recorded. With the legs' races from a
// card, the report gives the chances, and the result counts the card's scratchings under those
// given with --scratched and --substitute.
std::variant<BetReport, Refusal, UsageError> runBet(const Options& options, BetRecorder* recorder = nullptr,
                                                    const CardLegs* card = nullptr);

// The text format: the counts and 200 rows of a forecast, or one bet-slip line per ticket, then
// the scratchings (a line per changed ticket and the combinations paid twice), then one line per
// winning combination of the result and the bet's return.
std::string textReport(const BetReport& report);

// The whole report as one JSON document.
std::string jsonReport(const BetReport& report);

// The meeting codes of one tote, or of every tote in the tote list's order: each tote with its
// codes, without the heading item that opens the meeting chooser's list.
struct ToteMeetings {
    std::string tote;
    std::vector<std::string> codes;
};
std::vector<ToteMeetings> meetingCodes(const std::optional<std::string>& tote);

// The meeting codes of one tote, one a line, or of every tote, one tote a line.
std::string meetingListText(const std::optional<std::string>& tote);
std::string meetingListJson(const std::optional<std::string>& tote);

} // namespace norq::cli
