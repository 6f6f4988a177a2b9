// The suggested bet from the command line: the pool of each leg from the race card and the legs
// given, the exact search, and the suggested legs run through the bet builder for their bet-slip
// lines, so they are the lines norq-bet --stake writes for the same legs.
#include "suggestcommands.h"

#include "betreport.h"
#include "commandline.h"

#include "base/conventions.h"
#include "engine/chance.h"
#include "engine/payoff.h"
#include "engine/racecard.h"
#include "engine/suggest.h"
#include "engine/suggestcard.h"
#include "engine/totes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <variant>

namespace norq::cli {

namespace {

using Json = nlohmann::ordered_json;

// Printed after every argument error and at the head of the help text.
constexpr std::string_view SuggestUsage =
    "usage: norq-bet suggest --card FILE --race N --budget DOLLARS [--min-flexi PERCENT] [--treble]\n"
    "                        [--all-ways | --structures] [--tote NAME] [--meeting CODE]\n"
    "                        [--format text|json] [LEG...]\n";

constexpr std::string_view SuggestHelp =
    "\n"
    "The bet with the highest chance to collect that the budget buys, from the runners' chances on\n"
    "the race card: line 1 the legs as norq-bet takes them, line 2 the chance, combinations,\n"
    "tickets and lowest ticket flexi, then the bet-slip lines for the budget.\n"
    "\n"
    "  LEG                     the runners the suggestion may take in the leg, separated by\n"
    "                          commas; with --structures each may end in its grade a, b or c.\n"
    "                          Without LEGs, or for an empty LEG, every runner of the race that\n"
    "                          is not scratched\n"
    "  --card FILE             the race card\n"
    "  --race N                the race of the first leg\n"
    "  --budget DOLLARS        whole dollars, 1 to 1000000\n"
    "  --min-flexi PERCENT     the least flexi of every ticket, 0.01 to 100 (default 1.00)\n"
    "  --treble                a Treble instead of a Quaddie\n"
    "  --all-ways              one All Ways ticket instead of the Vexter split\n"
    "  --structures            keep the graded LEGs and choose one or two structure terms\n"
    "  --tote NAME             NSW (the default), OZBET, UNI, VIC or \"THE TOTE\", in any case\n"
    "  --meeting CODE          a meeting code of the tote; by default the card's meeting\n"
    "  --format FORMAT         text (the default) or json: the suggestion with its legs and\n"
    "                          tickets, and the best chance at each step of the budget\n";

// budget is whole dollars, and minFlexi is in hundredths of a percent, so 100 means 1.00 percent.
struct SuggestArguments {
    std::string card;
    int race = 0;
    long long budget = 0;
    long long minFlexi = 100; // hundredths of a percent
    BetType bet = BetType::Quaddie;
    SuggestRule rule = SuggestRule::Vexter;
    std::string tote = "NSW"; // as the tote list spells it
    std::string meeting;      // empty: the card's, when the tote has it
    bool json = false;
    std::vector<std::vector<LegEntry>> legs; // empty: every leg's whole field
    bool help = false;
};

// Lowercases ASCII letters only; other bytes pass through unchanged.
std::string lowered(std::string text) {
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

// The item of `list` from `first` on that equals `text` but for case.
std::optional<std::string> findItem(const std::vector<std::string>& list, std::size_t first,
                                    const std::string& text) {
    // Matches case-insensitively but returns the list's own spelling, so "nsw" yields the entry as
    // the list spells it. first lets a caller skip leading items.
    for (std::size_t i = first; i < list.size(); ++i) {
        if (lowered(list[i]) == lowered(text)) {
            return list[i];
        }
    }
    return std::nullopt;
}

// Joins items with ", " starting at index first; an empty range gives an empty string.
std::string joined(const std::vector<std::string>& items, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < items.size(); ++i) {
        text += (i == first ? "" : ", ") + items[i];
    }
    return text;
}

// Digits with at most `decimals` decimals, as a count of 1/10^decimals; nullopt for anything else.
std::optional<long long> fixedPoint(const std::string& text, int decimals) {
    // For example, ("1.5",2) gives 150 and ("12",2) gives 1200, while "1.", ".5", "1.234" and "-3"
    // all give nullopt. Nine whole digits times 10^decimals cannot overflow long long for small
    // decimals. With decimals 0, any dot is refused.
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 9 || !digits(whole) || !digits(fraction) ||
        fraction.size() > static_cast<std::size_t>(decimals) ||
        (dot != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    long long value = std::stoll(whole);
    for (int d = 0; d < decimals; ++d) {
        value =
            value * 10 +
            (static_cast<std::size_t>(d) < fraction.size() ? fraction[static_cast<std::size_t>(d)] - '0' : 0);
    }
    return value;
}

// Only these options take a value; any other dashed argument that is not a flag is refused as
// unknown.
constexpr std::string_view ValueOptions[] = {"--card", "--race",    "--budget", "--min-flexi",
                                             "--tote", "--meeting", "--format"};

// The arguments after "suggest", or the reason they are not valid.
std::variant<SuggestArguments, std::string> parseSuggestArguments(const std::vector<std::string>& args) {
    SuggestArguments a;
    std::map<std::string, std::string, std::less<>> values;
    bool allWays = false;
    bool structures = false;
    bool treble = false;
    std::vector<std::string> legs;
    bool options = true;
    // Index 0 is "suggest". A single "-", an empty string and anything after "--" are taken as
    // LEGs, and an empty LEG stands for the whole field.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options || arg.size() < 2 || !arg.starts_with('-')) {
            legs.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "-h" || arg == "--help") {
            a.help = true;
            return a;
        } else if (arg == "--treble" || arg == "--all-ways" || arg == "--structures") {
            (arg == "--treble" ? treble : arg == "--all-ways" ? allWays : structures) = true;
        } else {
            // For the "--name=value" form, the name is the text before the first '='.
            const std::string name = arg.substr(0, arg.find('='));
            if (std::find(std::begin(ValueOptions), std::end(ValueOptions), name) == std::end(ValueOptions)) {
                return "unknown option " + arg;
            }
            std::string value;
            if (name.size() < arg.size()) {
                value = arg.substr(name.size() + 1);
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                value = args[++i];
            } else {
                return name + " needs a value";
            }
            // Each valued option may appear only once.
            if (!values.emplace(name, value).second) {
                return name + " is given more than once";
            }
        }
    }
    const auto given = [&](std::string_view name) {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    if (!given("--card") || !given("--race") || !given("--budget")) {
        return std::string("suggest needs --card FILE, --race N and --budget DOLLARS");
    }
    a.card = *given("--card");
    const auto race = fixedPoint(*given("--race"), 0);
    if (!race || *race < 1 || *race > MaxRace) {
        return "--race: '" + *given("--race") + "' is not a race number 1 to 99";
    }
    a.race = static_cast<int>(*race);
    const auto budget = fixedPoint(*given("--budget"), 0);
    if (!budget || *budget < 1 || *budget > MaxSuggestBudget) {
        return "--budget: '" + *given("--budget") + "' is not a whole number of dollars 1 to 1000000";
    }
    a.budget = *budget;
    if (const auto text = given("--min-flexi")) {
        // "0.5" gives 50 hundredths; the range 1 to 10000 is 0.01 to 100 percent.
        const auto flexi = fixedPoint(*text, 2);
        if (!flexi || *flexi < 1 || *flexi > 10'000) {
            return "--min-flexi: '" + *text + "' is not a percentage 0.01 to 100 (at most two decimals)";
        }
        a.minFlexi = *flexi;
    }
    if (allWays && structures) {
        return std::string("--all-ways and --structures exclude each other");
    }
    a.rule = allWays ? SuggestRule::AllWays : structures ? SuggestRule::Structure : SuggestRule::Vexter;
    a.bet = treble ? BetType::Treble : BetType::Quaddie;
    if (const auto tote = given("--tote")) {
        // The tote is stored with the list's spelling. A --meeting given later is checked against
        // this tote, or against the NSW default.
        const auto known = findItem(toteList(), 0, *tote);
        if (!known) {
            return "unknown tote '" + *tote + "'; the totes are " + joined(toteList(), 0);
        }
        a.tote = *known;
    }
    if (const auto meeting = given("--meeting")) {
        const auto& codes = *meetingList(a.tote);
        // Meeting codes are searched and listed from index 1 on.
        const auto known = findItem(codes, 1, *meeting);
        if (!known) {
            return "meeting '" + *meeting + "' is not in the list of tote " + a.tote + "; its codes are " +
                   joined(codes, 1);
        }
        a.meeting = *known;
    }
    // The format is case-insensitive, so "JSON" is accepted.
    const std::string format = lowered(given("--format").value_or("text"));
    if (format != "text" && format != "json") {
        return "--format: '" + *given("--format") + "' is neither text nor json";
    }
    a.json = format == "json";
    const std::size_t wanted = static_cast<std::size_t>(legsOf(a.bet));
    // LEGs are optional, but when any are given there must be exactly one per leg of the bet.
    if (!legs.empty() && legs.size() != wanted) {
        return std::string(treble ? "a Treble" : "a Quaddie") + " takes " +
               conventions::formatWhole(static_cast<long long>(wanted)) + " legs, not " +
               conventions::formatWhole(static_cast<long long>(legs.size()));
    }
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const int leg = static_cast<int>(k + 1);
        auto parsed = legs[k].empty() ? std::vector<LegEntry>() : parseLegArgument(legs[k], leg, structures);
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            return error->reason;
        }
        auto& entries = std::get<std::vector<LegEntry>>(parsed);
        // Top Rater marks are accepted only with --structures; otherwise the suggestion chooses
        // them.
        if (!structures &&
            std::any_of(entries.begin(), entries.end(), [](const LegEntry& e) { return e.topRater; })) {
            return "leg " + conventions::formatWhole(leg) + ": the suggestion chooses the Top Raters";
        }
        a.legs.push_back(std::move(entries));
    }
    return a;
}

// Only Vexter tickets mark grade A runners as Top Raters; the other rules keep the grades without
// the flag.
std::vector<LegEntry> legEntries(const Leg& leg, TicketType ticket) {
    std::vector<LegEntry> entries;
    for (const int runner : runnerList(leg.runners())) {
        const Grade grade = *leg.grade(runner);
        entries.push_back({runner, ticket == TicketType::Vexter && grade == Grade::A, grade});
    }
    return entries;
}

// A leg as the bet's JSON settings show it, with its race's names, prices and chances.
Json legJson(std::size_t k, const Leg& leg, TicketType ticket, const Race& race,
             const RunnerChances& chances) {
    Json runners = Json::array();
    Json grades = Json::array();
    Json names = Json::array();
    Json prices = Json::array();
    Json odds = Json::array();
    for (const int runner : runnerList(leg.runners())) {
        const Runner& entry = *race.runner(runner);
        runners.push_back(runner);
        grades.push_back(std::string(1, static_cast<char>('a' + static_cast<int>(*leg.grade(runner)))));
        names.push_back(entry.name);
        prices.push_back(entry.price ? Json(*entry.price) : Json(nullptr));
        odds.push_back(chances[static_cast<std::size_t>(runner - 1)]);
    }
    Json json{{"leg", k + 1}, {"race", race.number}, {"runners", runners}};
    if (ticket == TicketType::Structure) {
        json["grades"] = grades;
    }
    const auto topRater = ticket == TicketType::Vexter ? leg.topRater() : std::nullopt;
    json["topRater"] = topRater ? Json(*topRater) : Json(nullptr);
    json["names"] = names;
    json["prices"] = prices;
    json["chances"] = odds;
    return json;
}

// The races of the legs, their chances, and the request for the search: each leg's pool is its
// marked runners, or every runner of its race that is not scratched.
struct Pool {
    std::vector<Race> races;
    std::vector<RunnerChances> chances;
    SuggestRequest request;
};

// The pool, or why the card refuses it.
std::variant<Pool, std::string> cardPool(const SuggestArguments& a, const RaceCard& card) {
    const int legCount = legsOf(a.bet);
    auto onCard = legRaces(card, a.race, legCount);
    if (const auto* refusal = std::get_if<std::string>(&onCard)) {
        return *refusal;
    }
    Pool pool{std::get<std::vector<Race>>(std::move(onCard)),
              {},
              {a.bet, a.rule, {}, a.budget, static_cast<double>(a.minFlexi) / 100.0}};
    std::vector<Leg> marks(static_cast<std::size_t>(legCount));
    for (std::size_t k = 0; k < a.legs.size(); ++k) {
        for (const LegEntry& e : a.legs[k]) {
            marks[k].mark(e.runner, e.grade);
        }
    }
    auto runners = cardSuggestPool(pool.races, marks);
    if (auto* refusal = std::get_if<std::string>(&runners)) {
        return std::move(*refusal);
    }
    pool.request.pool = std::get<std::vector<std::vector<PoolRunner>>>(std::move(runners));
    for (const Race& race : pool.races) {
        pool.chances.push_back(*raceChances(race));
    }
    return pool;
}

// The suggested legs as norq-bet --stake takes them, for the budget.
Options stakeOptions(const SuggestArguments& a, const RaceCard& card, const Bet& bet) {
    Options options;
    options.bet = a.bet;
    options.ticket = bet.ticket;
    options.structure = bet.structure;
    options.tote = a.tote;
    const auto cardMeeting = findItem(*meetingList(a.tote), 1, card.meeting);
    options.meeting = !a.meeting.empty() ? a.meeting : cardMeeting.value_or(std::string());
    options.stake = static_cast<double>(a.budget);
    options.format = a.json ? Format::Json : Format::Text;
    for (const Leg& leg : bet.legs) {
        options.legs.push_back(legEntries(leg, bet.ticket));
    }
    return options;
}

// The structure line is written only when it is non-empty, between the legs line and the figures
// line.
std::string textOutput(const SuggestedBet& found, const BetReport& report) {
    const std::string structure = suggestedStructureLine(found.bet);
    return suggestedLegsLine(found.bet) + "\n" + (structure.empty() ? "" : structure + "\n") +
           suggestedFiguresLine(found) + "\n" + textReport(report);
}

// Tickets are copied from the parsed bet report, so they match norq-bet's own JSON. The lowest
// flexi is in hundredths, so 250 gives 2.5 and 300 gives 3.
std::string jsonOutput(const Pool& pool, const Suggestion& suggestion, const BetReport& report) {
    const SuggestedBet& found = *suggestion.bet;
    Json legs = Json::array();
    for (std::size_t k = 0; k < pool.races.size(); ++k) {
        legs.push_back(legJson(k, found.bet.legs[k], found.bet.ticket, pool.races[k], pool.chances[k]));
    }
    Json frontier = Json::array();
    for (const FrontierStep& step : suggestion.frontier) {
        frontier.push_back({{"budget", step.budget},
                            {"chance", step.chance},
                            {"combinations", step.combinations},
                            {"tickets", step.tickets}});
    }
    const Json flexi = found.lowestFlexi % 100 == 0 ? Json(found.lowestFlexi / 100)
                                                    : Json(static_cast<double>(found.lowestFlexi) / 100.0);
    const bool structure = found.bet.ticket == TicketType::Structure;
    // The tickets exactly as the bet's own JSON report shows them.
    const Json doc{{"suggestion",
                    {{"legs", legs},
                     {"structure", structure ? Json(found.bet.structure) : Json(nullptr)},
                     {"chance", found.chance},
                     {"combinations", found.combinations},
                     {"tickets", Json::parse(jsonReport(report))["tickets"]},
                     {"flexi", flexi}}},
                   {"frontier", frontier}};
    return doc.dump(2) + "\n";
}

int refuse(std::ostream& err, const std::string& text) {
    err << "norq-bet: " << oneLine(text) << '\n';
    return Refused;
}

// A refusal from the card, the search or the builder returns Refused, and a missing fit reports
// the smallest budget that would fit. A UsageError from runBet counts as internal, since these
// options are built here rather than typed.
int suggest(const SuggestArguments& a, const RaceCard& card, std::ostream& out, std::ostream& err) {
    auto fromCard = cardPool(a, card);
    if (const auto* refusal = std::get_if<std::string>(&fromCard)) {
        return refuse(err, *refusal);
    }
    const Pool& pool = std::get<Pool>(fromCard);
    const Suggestion suggestion = suggestBet(pool.request);
    if (suggestion.refusal) {
        return refuse(err, suggestion.refusal->text);
    }
    if (!suggestion.bet) {
        return refuse(err, noFitText(a.budget, a.minFlexi, suggestion.smallestBudget));
    }
    auto ran = runBet(stakeOptions(a, card, suggestion.bet->bet));
    if (const auto* refusal = std::get_if<Refusal>(&ran)) {
        return refuse(err, refusal->alert);
    }
    if (const auto* error = std::get_if<UsageError>(&ran)) {
        err << "norq-bet: internal error: " << error->reason << '\n';
        return InternalError;
    }
    const BetReport& report = std::get<BetReport>(ran);
    for (const std::string& warning : report.warnings) {
        err << "warning: " << warning << '\n';
    }
    return finish(a.json ? jsonOutput(pool, suggestion, report) : textOutput(*suggestion.bet, report), out,
                  err, Done);
}

} // namespace

// True only when the first argument is exactly "suggest".
bool isSuggestCommand(const std::vector<std::string>& args) {
    return !args.empty() && args.front() == "suggest";
}

// A parse error prints the reason and then the usage, returning Malformed. Help goes to out
// through finish, and an unreadable card returns Malformed before any search.
int suggestMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parseSuggestArguments(args);
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        err << "norq-bet: " << *reason << '\n' << SuggestUsage;
        return Malformed;
    }
    const SuggestArguments& a = std::get<SuggestArguments>(parsed);
    if (a.help) {
        return finish(std::string(SuggestUsage) + std::string(SuggestHelp), out, err, Done);
    }
    RaceCard card;
    try {
        card = readRaceCard(a.card);
    } catch (const CardError& error) {
        err << "norq-bet: " << error.what() << '\n';
        return Malformed;
    }
    return suggest(a, card, out, err);
}

} // namespace norq::cli
