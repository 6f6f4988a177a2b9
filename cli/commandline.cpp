/*
 * Turns norq-bet's command line into a finished run. The book, card and suggest commands are sent
 * to their own entry points by their first arguments. Everything else is parsed in two stages:
 * CLI11 fills a Raw record (parseRaw), then betOptions checks how the options fit together and
 * reads their values into Options. main then handles help, version and the meeting list, reads the
 * race card's legs with withCard, and calls runBet with a BookRecorder when --record asks for one.
 * It writes the recorded id and the warnings to standard error and the report through finish. The
 * other commands also use the helpers here: the CLI11 failure rewording, finish, parseRaceOption,
 * oneLine and scratchingsProblem.
 */
#include "commandline.h"

#include "betreport.h"
#include "bookcommands.h"
#include "cardcommands.h"
#include "suggestcommands.h"

#include "base/conventions.h"
#include "engine/betrecorder.h"
#include "engine/chance.h"
#include "engine/racecard.h"
#include "engine/structure.h"
#include "engine/totes.h"
#include "norq/version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>
#include <sstream>

namespace norq::cli {

namespace {

// The synopsis that both the usage text (after a malformed command line) and the help open with.
constexpr std::string_view Synopsis =
    "usage: norq-bet [--treble] [--all-ways | --structure TERMS] [--tote NAME] [--meeting CODE]\n"
    "                [--card FILE --race N] [--format text|json] (--forecast | --stake DOLLARS\n"
    "                [--result R [--dividend D[,D...]]] [--scratchings] [--scratched L:R[,...]]\n"
    "                [--substitute L:R[,...]] [--record] [--book FILE]) LEG1 LEG2 LEG3 [LEG4]\n"
    "       norq-bet [--book FILE] book (list [--format text|csv|json] [--all]\n"
    "                | settle ID --result R --dividend D[,D...] [--scratched L:R[,...]]\n"
    "                [--substitute L:R[,...]] [--card FILE --race N] [--force]\n"
    "                | void ID [--force] | rebuild ID --card FILE --race N)\n"
    "       norq-bet card FILE [--format text|csv|json]\n"
    "       norq-bet suggest --card FILE --race N --budget DOLLARS [--min-flexi PERCENT]\n"
    "                [--treble] [--all-ways | --structures] [--tote NAME] [--meeting CODE]\n"
    "                [--format text|json] [LEG...]\n"
    "       norq-bet --list-meetings [TOTE]\n"
    "       norq-bet --help | --version\n";

// Printed after the synopsis with every usage error, so a malformed command line always shows the
// leg syntax as well.
constexpr std::string_view UsageLegs =
    "  LEG: runner numbers 1 to 24 separated by commas; a number followed by * is the leg's Top Rater "
    "(1,3*,5);\n"
    "  with --structure a number may end in its grade a, b or c (1a,3,5c); a plain number is b\n";

// The help text is HelpTitle, Synopsis and HelpBody joined in that order (see main); keep the
// options it describes in step with parseRaw and betOptions.
constexpr std::string_view HelpTitle =
    "norq-bet: work out Quaddie and Treble bets as the bet builder of NORQ Quaddie Vexter does.\n"
    "\n";

constexpr std::string_view HelpBody =
    "\n"
    "  LEG                     runner numbers 1 to 24 separated by commas; a number followed by *\n"
    "                          is the leg's Top Rater (1,3*,5). A Quaddie takes four legs, a Treble\n"
    "                          three; with the Vexter split every leg needs its Top Rater.\n"
    "                          With --structure a number may end in its grade: a, b or c in\n"
    "                          either case (1a,3,5c); a plain number is b, and * is a.\n"
    "\n"
    "options:\n"
    "  --treble                a Treble (three legs) instead of a Quaddie (four)\n"
    "  --all-ways              one All Ways ticket instead of the Vexter split\n"
    "  --structure TERMS       the fewest disjoint tickets that hold exactly the combinations\n"
    "                          the terms cover, instead of the Vexter split. Terms are separated\n"
    "                          by commas; each is a set of grades, >=, <= or =, and a number of\n"
    "                          legs: a>=2,c<=1 covers the combinations with at least two legs\n"
    "                          won by an A runner and at most one by a C runner\n"
    "  --tote NAME             NSW (the default), OZBET, UNI, VIC or \"THE TOTE\", in any case\n"
    "  --meeting CODE          a meeting code of the tote, in any case (see --list-meetings); with\n"
    "                          --card, the card's meeting when the tote has it\n"
    "  --card FILE --race N    the legs are races N, N+1, N+2 (and N+3 for a Quaddie) of the race\n"
    "                          card FILE (see card below); every one must be on the card, and a\n"
    "                          marked runner that is scratched or not in its race's field is\n"
    "                          refused (with --result or --scratchings, a scratched one counts\n"
    "                          its substitute). The text output is the same; the JSON adds each\n"
    "                          leg's race and its runners' names, prices and chances, and the chance\n"
    "                          to collect of each ticket and of the bet (null when unknown), which\n"
    "                          --record keeps in the bet book\n"
    "  --forecast              print the two counts and the 200 forecast rows: row, stake and\n"
    "                          the flexi percentage it buys, separated by tabs\n"
    "  --stake DOLLARS         calculate the bet for this stake (dollars, at most two decimals,\n"
    "                          up to 999999999.99) and print its bet-slip lines, one a ticket\n"
    "  --result R              with --stake: what the bet pays for the result R, the winners of\n"
    "                          the legs in order separated by /, a dead heat as 3+5 and an\n"
    "                          abandoned leg as all (3/7+9/all/1): one line per winning\n"
    "                          combination with the ticket that holds it and its flexi percentage\n"
    "  --dividend D[,D...]     with --result: the dividend for a $1 unit, one for all winning\n"
    "                          combinations or one for each in their order; adds each return,\n"
    "                          rounded down to the cent, and the bet's return. A dividend may\n"
    "                          start with $; a thousands separator is refused: write 1234.50\n"
    "  --scratchings           with --card and --stake: after the lines, what the card's\n"
    "                          scratchings (and --scratched and --substitute) do to the bet, a\n"
    "                          line for each ticket that changes, then the combinations now paid\n"
    "                          twice or more: \"ticket 1: leg 2 runner 7 (Silent Knight)\n"
    "                          scratched, substitute 1 (Bold Venture) held twice\", \"paid twice:\n"
    "                          12 combinations\". The JSON adds \"scratchings\" with the chance to\n"
    "                          collect before and after. A marked runner the card scratches is\n"
    "                          taken as placed before the scratching\n"
    "  --scratched L:R[,...]   with --result or --scratchings: the runners scratched after the\n"
    "                          bet, each as its leg and number (2:7). A ticket that holds one\n"
    "                          counts its leg's substitute instead: once for each of its\n"
    "                          scratched runners of the leg, and once more if it held the\n"
    "                          substitute already. A winning combination's line then says how\n"
    "                          many times the ticket holds it (x2) and the substitutions (1 for\n"
    "                          7 in leg 2), one line for each ticket that holds it. With --card\n"
    "                          the card's scratched runners count too; a leg given here stands\n"
    "                          instead of the card's\n"
    "  --substitute L:R[,...]  with --result or --scratchings: the substitute of a leg (2:1),\n"
    "                          the runner the tote counts for the leg's scratched runners; every\n"
    "                          scratched runner a ticket holds needs its leg's substitute. With\n"
    "                          --card a leg's substitute is else the card's: the one it\n"
    "                          declares, or the runner left with the shortest price (the lowest\n"
    "                          number on a tie)\n"
    "  --format FORMAT         text (the default) or json: one JSON document with the settings,\n"
    "                          the counts, the forecast rows or the tickets, and the warnings\n"
    "  --record                keep the calculated bet in the bet book (with --stake); standard\n"
    "                          error then says \"recorded as bet N\"\n"
    "  --book FILE             the bet book to use instead of $NORQ_BOOK or the usual\n"
    "                          ${XDG_DATA_HOME:-~/.local/share}/norq-vexter/bets.sqlite\n"
    "  --list-meetings [TOTE]  print the meeting codes of the tote, or of every tote\n"
    "  -h, --help              print this help and exit\n"
    "  --version               print the version and exit\n"
    "  --                      end of the options: what follows are legs\n"
    "\n"
    "the bet book:\n"
    "  book list               the bets, newest first, void ones left out (--all shows them):\n"
    "                          text (tab-separated), csv or json with --format\n"
    "  book settle ID          settle the bet with --result (legs separated by /, a dead heat\n"
    "                          3+5, an abandoned leg all) and --dividend (one, or one per\n"
    "                          winning combination); the return is what the tickets pay\n"
    "                          after --scratched and --substitute, and the scratchings of the\n"
    "                          race card --card FILE --race N, as with --result; the book keeps\n"
    "                          the substitutions in its column scratched (2:7>1)\n"
    "  book void ID            mark the bet void; it stays in the book\n"
    "  book rebuild ID         with --card FILE --race N: calculate the open bet anew, its rule,\n"
    "                          tote, meeting and stake over the runners the card has not\n"
    "                          scratched, record it and print its lines; the old bet stays open\n"
    "                          and its note says \"rebuilt as bet M\". A rule no longer met (a\n"
    "                          Vexter leg whose Top Rater was scratched) is refused, exit 1\n"
    "  --force                 with book settle or book void: change a bet already settled,\n"
    "                          which is refused without it\n"
    "\n"
    "the race card:\n"
    "  card FILE               check the race card FILE (JSON, or CSV with the columns race,\n"
    "                          number, name and optionally price, scratched, meeting and\n"
    "                          substitute) and list its runners in race and number order:\n"
    "                          race, number, name, price, chance and scratched, as text\n"
    "                          (tab-separated), csv or json with --format. A runner's chance is\n"
    "                          1/price over the sum of 1/price of the runners not scratched;\n"
    "                          it is unknown (empty, or null) when one of them has no price.\n"
    "                          A card that breaks a rule gives exit status 2 and says where.\n"
    "\n"
    "the suggestion:\n"
    "  suggest                 the bet with the highest chance to collect that --budget DOLLARS\n"
    "                          buys, every ticket at $1 or more and a flexi of at least\n"
    "                          --min-flexi PERCENT (default 1.00), from the chances of the card\n"
    "                          --card FILE with the first leg in race --race N: the Vexter split,\n"
    "                          --all-ways, or --structures (one or two terms over the graded\n"
    "                          LEGs). A LEG limits its leg's runners; without, every runner not\n"
    "                          scratched. Prints the legs, the chance, combinations, tickets and\n"
    "                          lowest flexi, then the bet-slip lines; see norq-bet suggest --help\n"
    "\n"
    "An option's value may follow it as the next argument or after \"=\" (--stake=40).\n"
    "A ticket that rounds to $0, and tickets that do not total the stake, are reported on standard\n"
    "error, one line each starting with \"warning: \".\n"
    "\n"
    "exit status: 0 done; 1 refused by the bet builder (its message on standard error), a return\n"
    "too large to count, a race of the legs not on the race card or a marked runner it scratches\n"
    "or does not field, or the bet book cannot be used (unreadable, damaged, locked, no such bet,\n"
    "a settled bet without --force); 2 the command line, a result, a dividend or a race card is\n"
    "not valid; 3 standard output could not be written; 4 an internal error.\n"
    "\n"
    "examples:\n"
    "  norq-bet --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6\n"
    "  norq-bet --treble --all-ways --format json --forecast 1,2 3,4,5 6\n"
    "  norq-bet --meeting MR --stake 40 --result 3/7+2/4/1 --dividend 250.40 1,3*,5 2,7* 4*,8,13 1*,6\n"
    "  norq-bet --meeting MR --structure 'a>=2,c<=1' --stake 46 1a,3,5c 2a,7 4a,8,13c 1a,6,9c\n";

// Compares ASCII letters without regard to case; the four-iterator std::equal makes texts of
// different lengths unequal, so "MR" does not match "MRX".
bool sameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// The item of `list` equal to `text` but for case.
std::optional<std::string> findItem(const std::vector<std::string>& list, std::string_view text) {
    // Gives the list's own spelling of the first match, so a meeting typed as "mr" is stored the
    // way the tote list writes it.
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const std::string& s) { return sameText(s, text); });
    return it == list.end() ? std::nullopt : std::optional<std::string>(*it);
}

// Starts at index `first`; betOptions passes 1 so the first item of a meeting list is left out of
// the codes it suggests.
std::string joined(const std::vector<std::string>& items, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < items.size(); ++i) {
        out += (i == first ? "" : ", ") + items[i];
    }
    return out;
}

// A number of one or two digits: a runner or a race.
std::optional<int> smallNumber(std::string_view digits) {
    int value = 0;
    if (digits.empty() || digits.size() > 2) {
        return std::nullopt;
    }
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// A runner's grade after its number: a, b or c in either case.
std::optional<Grade> gradeLetter(char c) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower >= 'a' && lower <= 'c' ? std::optional<Grade>(static_cast<Grade>(lower - 'a'))
                                        : std::nullopt;
}

// `graded`: whether a number may end in its grade (with --structure).
std::variant<std::vector<LegEntry>, UsageError> parseLeg(std::string_view text, int legNumber, bool graded) {
    const std::string leg = "leg " + conventions::formatWhole(legNumber);
    std::vector<LegEntry> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view token = text.substr(start, comma - start);
        LegEntry entry;
        if (token.ends_with('*')) {
            entry.topRater = true;
            entry.grade = Grade::A;
            token.remove_suffix(1);
        } else if (const auto grade = token.empty() ? std::nullopt : gradeLetter(token.back())) {
            if (!graded) {
                return UsageError{leg + ": '" + std::string(token) +
                                  "' carries a grade, which only --structure takes"};
            }
            entry.grade = *grade;
            token.remove_suffix(1);
        }
        const auto runner = smallNumber(token);
        if (!runner) {
            // The message quotes the whole leg, not just the bad token, so the user sees the list
            // they typed.
            return UsageError{leg + ": '" + std::string(text) + "' is not a list of runner numbers"};
        }
        // MaxRunners is the upper bound the message names as 24; a parsed "-1" or "0" is caught
        // here.
        if (*runner < 1 || *runner > MaxRunners) {
            return UsageError{leg + ": runner " + std::string(token) + " is outside 1 to 24"};
        }
        entry.runner = *runner;
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const LegEntry& e) { return e.runner == *runner; })) {
            return UsageError{leg + ": runner " + std::string(token) + " is given twice"};
        }
        // With --structure * is grade a, which any number of runners may have.
        const auto topRater =
            std::find_if(entries.begin(), entries.end(), [](const LegEntry& e) { return e.topRater; });
        // Without --structure a leg may have only one Top Rater; with it, '*' only means grade A,
        // so several are allowed.
        if (entry.topRater && !graded && topRater != entries.end()) {
            return UsageError{leg + " has two Top Raters (" + conventions::formatWhole(topRater->runner) +
                              " and " + conventions::formatWhole(entry.runner) + ")"};
        }
        entries.push_back(entry);
        start = comma + 1;
    }
    return entries;
}

// The largest stake taken, in cents: $999,999,999.99.
constexpr long long MaxStakeCents = 99'999'999'999;

// Whole dollars, or dollars and cents: digits, then at most two decimals, up to the limit.
std::variant<double, UsageError> parseStake(std::string_view text) {
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view cents = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    auto digitsOnly = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digitsOnly(whole) || !digitsOnly(cents) || cents.size() > 2 ||
        (dot != std::string_view::npos && cents.empty())) {
        return UsageError{"--stake: '" + std::string(text) +
                          "' is not a number of dollars (at most two decimals)"};
    }
    // Leading zeros are stripped before the length check, so "000040" counts as two digits and is
    // not refused as too long.
    const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    long long amount = 0;
    // More than 15 significant digits are never parsed. Fifteen digits times 100 stays below the
    // range of long long, so the multiplication cannot overflow, and longer input is reported with
    // its text as given.
    if (significant.size() <= 15) {
        std::from_chars(significant.data(), significant.data() + significant.size(), amount);
        amount = amount * 100 +
                 (cents.empty() ? 0 : (cents[0] - '0') * 10 + (cents.size() > 1 ? cents[1] - '0' : 0));
    }
    if (significant.size() > 15 || amount > MaxStakeCents) {
        const std::string given = significant.size() > 15 ? "$" + std::string(text) : centsText(amount);
        return UsageError{"the stake " + given + " is over the limit of " + centsText(MaxStakeCents)};
    }
    return static_cast<double>(amount) / 100.0;
}

// What CLI11 collected, before the checks that need more than one option.
struct Raw {
    bool treble = false;
    bool allWays = false;
    bool version = false;
    std::string tote = "NSW";
    std::string meeting;
    std::string stake;
    std::string format = "text";
    std::vector<std::string> listTote;
    std::vector<std::string> legs;
    std::string structure;
    bool forecast = false;
    std::string result;
    std::string dividend;
    std::string scratched;
    std::string substitute;
    bool stakeGiven = false;
    bool listGiven = false;
    bool resultGiven = false;
    bool dividendGiven = false;
    bool record = false;
    std::string book;
    bool structureGiven = false;
    std::string card;
    std::string race;
    bool cardGiven = false;
    bool raceGiven = false;
    bool scratchingsReport = false;
    bool scratchedGiven = false;
    bool substituteGiven = false;
};

// The formats the main command takes; the book and card commands also accept csv, each with its
// own list.
const std::vector<std::string>& formatNames() {
    static const std::vector<std::string> names = {"text", "json"};
    return names;
}

// An option followed by another option has no value: CLI11 would take the other option's name.
const CLI::Validator& notAnOption() {
    // A non-empty return is CLI11's validation failure; reworded turns this "no value" into "NAME
    // needs a value".
    static const CLI::Validator validator(
        [](std::string& value) { return value.starts_with("--") ? std::string("no value") : std::string(); },
        "VALUE");
    return validator;
}

// "neither text nor json", "none of text, csv and json": the items of CLI11's "{text,csv,json}".
std::string noneOf(const std::string& set) {
    std::vector<std::string> items;
    for (std::size_t at = 0; at <= set.size();) {
        const std::size_t comma = std::min(set.find(',', at), set.size());
        items.push_back(set.substr(at, comma - at));
        at = comma + 1;
    }
    if (items.size() == 2) {
        return "neither " + items[0] + " nor " + items[1];
    }
    std::string text = "none of " + items.front();
    for (std::size_t i = 1; i < items.size(); ++i) {
        text += (i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

// CLI11's own messages speak of its internals ("1 required TEXT missing"); these say what is wrong in
// the words of the help.
std::string reworded(const CLI::Error& e) {
    // `name` is the text up to the first ':' or space, so the option name is taken from CLI11's
    // message itself. Each error type has its own branch, tested in order by dynamic_cast.
    std::string what = e.what(); // returned as it stands when no rewording fits
    const std::string name = what.substr(0, what.find_first_of(": "));
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) {
        // "--tote: foo not in {NSW,...}", or the check above: "--meeting: no value".
        const std::size_t from = name.size() + 2;
        const std::size_t notIn = what.rfind(" not in {");
        if (notIn == std::string::npos || notIn < from) {
            return name + " needs a value";
        }
        const std::string given = what.substr(from, notIn - from);
        if (given.starts_with("--")) {
            return name + " needs a value";
        }
        if (name == "--tote" || name == "--list-meetings") {
            return "unknown tote '" + given + "'; the totes are " + joined(toteList(), 0);
        }
        const std::size_t set = notIn + 9;
        return name + ": '" + given + "' is " + noneOf(what.substr(set, what.rfind('}') - set));
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        // CLI11's "At Most" message means an option was given too many times; for --list-meetings
        // that is more than one tote.
        if (what.find("At Most") != std::string::npos) {
            return name == "--list-meetings" ? "--list-meetings takes one tote at most"
                                             : name + " is given more than once";
        }
        return name + " needs a value";
    }
    if (dynamic_cast<const CLI::RequiresError*>(&e) != nullptr) {
        // In parseRaw only --result needs --stake and only --dividend needs --result, so the
        // option's name is enough to pick the message.
        return name == "--result" ? "--result goes with --stake" : name + " goes with --result";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
        // Only the bet book's commands have required parts: the bet's number, --result, --dividend.
        if (name == "ID") {
            return "give the number of the bet after settle, void or rebuild";
        }
        return "book settle needs " + name + (name == "--result" ? " R" : " D[,D...]");
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
        if (what.find("--list-meetings") != std::string::npos) {
            return "--list-meetings takes no legs, --forecast or --stake";
        }
        return "give either --forecast or --stake DOLLARS";
    }
    if (const auto* extras = dynamic_cast<const CLI::ExtrasError*>(&e); extras != nullptr) {
        // The offending argument follows the first ": "; a leading '-' marks it as an option and
        // not a stray value.
        const std::string argument = what.substr(what.find(": ") + 2);
        return argument.starts_with("-") ? "unknown option " + argument : "unexpected argument " + argument;
    }
    return what;
}

// CLI11's parse of a vector takes the arguments in reverse order, hence `reversed`. -h or --help
// returns Mode::Help before any other check. The IsMember transforms replace --tote and --format
// values with the list's own spelling, whatever case was typed. A parse error is turned into its
// reworded text through failureText.
std::variant<Raw, UsageError, Options::Mode> parseRaw(const std::vector<std::string>& args) {
    Raw raw;
    CLI::App app("norq-bet", "norq-bet");
    wordFailuresPlainly(app);
    app.set_help_flag("-h,--help");
    app.add_flag("--treble", raw.treble);
    app.add_flag("--all-ways", raw.allWays);
    CLI::Option* forecast = app.add_flag("--forecast", raw.forecast);
    app.add_flag("--version", raw.version);
    const CLI::IsMember tote(toteList(), CLI::ignore_case);
    app.add_option("--tote", raw.tote)->check(notAnOption())->transform(tote);
    app.add_option("--meeting", raw.meeting)->check(notAnOption());
    CLI::Option* stake = app.add_option("--stake", raw.stake)->check(notAnOption());
    app.add_option("--format", raw.format)
        ->check(notAnOption())
        ->transform(CLI::IsMember(formatNames(), CLI::ignore_case));
    // expected(0, 1) lets --list-meetings stand alone or take one tote, and the tote transform
    // checks that tote as it does for --tote.
    CLI::Option* list = app.add_option("--list-meetings", raw.listTote)->expected(0, 1)->transform(tote);
    CLI::Option* result = app.add_option("--result", raw.result)->check(notAnOption())->needs(stake);
    CLI::Option* dividend = app.add_option("--dividend", raw.dividend)->check(notAnOption())->needs(result);
    CLI::Option* scratched = app.add_option("--scratched", raw.scratched)->check(notAnOption());
    CLI::Option* substitute = app.add_option("--substitute", raw.substitute)->check(notAnOption());
    app.add_flag("--scratchings", raw.scratchingsReport);
    app.add_flag("--record", raw.record);
    app.add_option("--book", raw.book)->check(notAnOption());
    CLI::Option* structure = app.add_option("--structure", raw.structure)->check(notAnOption());
    CLI::Option* card = app.add_option("--card", raw.card)->check(notAnOption());
    CLI::Option* race = app.add_option("--race", raw.race)->check(notAnOption());
    CLI::Option* legs = app.add_option("legs", raw.legs);
    // CLI11 refuses --forecast with --stake, and --list-meetings with --forecast, --stake or legs.
    // Every other combination is checked in betOptions.
    forecast->excludes(stake);
    list->excludes(forecast)->excludes(stake)->excludes(legs);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return Options::Mode::Help;
    } catch (const CLI::ParseError& e) {
        return UsageError{failureText(app, e)};
    }
    raw.stakeGiven = stake->count() > 0;
    raw.listGiven = list->count() > 0;
    raw.resultGiven = result->count() > 0;
    raw.dividendGiven = dividend->count() > 0;
    raw.structureGiven = structure->count() > 0;
    raw.scratchedGiven = scratched->count() > 0;
    raw.substituteGiven = substitute->count() > 0;
    raw.cardGiven = card->count() > 0;
    raw.raceGiven = race->count() > 0;
    return raw;
}

// Takes Options by value with the format already set, and adds the bet settings. Each check
// returns the first problem it finds, so the order of the checks decides which error a user with
// several mistakes sees. The legs are parsed last, after the leg count has been checked against
// the bet type.
std::variant<Options, UsageError> betOptions(const Raw& raw, Options o) {
    o.bet = raw.treble ? BetType::Treble : BetType::Quaddie;
    o.ticket = raw.allWays ? TicketType::AllWays : TicketType::Vexter;
    if (raw.structureGiven) {
        if (raw.allWays) {
            return UsageError{"--structure and --all-ways exclude each other"};
        }
        try {
            // The structure is parsed against the bet's leg count and stored in structureText's
            // form, not as typed; a StructureError becomes a usage error that names --structure.
            o.structure = structureText(parseStructure(raw.structure, legsOf(o.bet)));
        } catch (const StructureError& e) {
            return UsageError{std::string("--structure: ") + e.what()};
        }
        o.ticket = TicketType::Structure;
    }
    if (raw.stakeGiven) {
        const auto stake = parseStake(raw.stake);
        if (const auto* error = std::get_if<UsageError>(&stake)) {
            return *error;
        }
        o.stake = std::get<double>(stake);
    }
    o.forecast = raw.forecast;
    // CLI11 already refuses --forecast together with --stake, so this only catches a command line
    // that has neither.
    if (!o.forecast && !raw.stakeGiven) {
        return UsageError{"give either --forecast or --stake DOLLARS"};
    }
    if (raw.record && !raw.stakeGiven) {
        return UsageError{"--record needs --stake DOLLARS"};
    }
    o.record = raw.record;
    o.book = raw.book;
    if (raw.cardGiven != raw.raceGiven) {
        return UsageError{raw.cardGiven ? "--card needs --race N" : "--race needs --card FILE"};
    }
    if (raw.scratchingsReport && (!raw.cardGiven || !raw.stakeGiven)) {
        return UsageError{"--scratchings needs --card FILE --race N and --stake DOLLARS"};
    }
    o.scratchingsReport = raw.scratchingsReport;
    for (const auto& [given, name] :
         {std::pair(raw.scratchedGiven, "--scratched"), std::pair(raw.substituteGiven, "--substitute")}) {
        if (given && !raw.resultGiven && !raw.scratchingsReport) {
            return UsageError{std::string(name) + " goes with --result or --scratchings"};
        }
    }
    if (raw.cardGiven) {
        const auto race = parseRaceOption(raw.race);
        if (const auto* error = std::get_if<UsageError>(&race)) {
            return *error;
        }
        o.card = raw.card;
        o.race = std::get<int>(race);
    }
    const std::size_t wanted = static_cast<std::size_t>(legsOf(o.bet));
    if (raw.legs.size() != wanted) {
        return UsageError{std::string(o.bet == BetType::Treble ? "a Treble" : "a Quaddie") + " takes " +
                          conventions::formatWhole(static_cast<long long>(wanted)) + " legs, not " +
                          conventions::formatWhole(static_cast<long long>(raw.legs.size()))};
    }
    o.tote = raw.tote; // as the tote list spells it
    // The tote has passed the tote list transform (or is the NSW default), and the dereference
    // relies on meetingList having a list for every tote of that list.
    const auto& meetings = *meetingList(o.tote);
    if (!raw.meeting.empty()) {
        const auto meeting = findItem(meetings, raw.meeting);
        if (!meeting) {
            return UsageError{"meeting '" + raw.meeting + "' is not in the list of tote " + o.tote +
                              "; its codes are " + joined(meetings, 1)};
        }
        o.meeting = *meeting;
    }
    if (raw.resultGiven) {
        const Parsed<Result> result = parseResult(raw.result);
        if (const auto* error = std::get_if<PayoffError>(&result)) {
            return UsageError{error->text};
        }
        o.result = std::get<Result>(result);
    }
    if (raw.dividendGiven) {
        const Parsed<std::vector<Cents>> dividends = parseDividends(raw.dividend);
        if (const auto* error = std::get_if<PayoffError>(&dividends)) {
            return UsageError{error->text};
        }
        o.dividends = std::get<std::vector<Cents>>(dividends);
    }
    // Runs even when neither --scratched nor --substitute was given; their empty texts are passed
    // to parseScratchings as they stand.
    const Parsed<std::vector<LegScratchings>> scratchings =
        parseScratchings(raw.scratched, raw.substitute, legsOf(o.bet));
    if (const auto* error = std::get_if<PayoffError>(&scratchings)) {
        return UsageError{error->text};
    }
    o.scratchings = std::get<std::vector<LegScratchings>>(scratchings);
    for (std::size_t k = 0; k < raw.legs.size(); ++k) {
        // Grade letters are allowed in a leg only when --structure was given.
        auto leg = parseLeg(raw.legs[k], static_cast<int>(k + 1), raw.structureGiven);
        if (auto* error = std::get_if<UsageError>(&leg)) {
            return *error;
        }
        o.legs.push_back(std::get<std::vector<LegEntry>>(std::move(leg)));
    }
    return o;
}

} // namespace

void wordFailuresPlainly(CLI::App& app) {
    // Makes CLI11 build this app's failure text with reworded and not with its own message.
    app.failure_message([](const CLI::App*, const CLI::Error& e) { return reworded(e); });
}

std::string failureText(const CLI::App& app, const CLI::ParseError& e) {
    // CLI11's exit writes the failure to its second stream. The first stream is thrown away, and
    // the message goes back to the caller without being printed.
    std::ostringstream unused, message;
    app.exit(e, unused, message);
    return message.str();
}

std::variant<std::vector<LegEntry>, UsageError> parseLegArgument(std::string_view text, int legNumber,
                                                                 bool graded) {
    // Makes the leg parser available outside this file, with the same rules and messages as the
    // main command line.
    return parseLeg(text, legNumber, graded);
}

std::variant<int, UsageError> parseRaceOption(std::string_view text) {
    const auto race = smallNumber(text);
    // Refuses "0", anything above MaxRace (99 in the message) and anything of three or more
    // characters, since smallNumber reads two digits at most.
    if (!race || *race < 1 || *race > MaxRace) {
        return UsageError{"--race: '" + std::string(text) + "' is not a race number 1 to 99"};
    }
    return *race;
}

std::optional<std::string> scratchingsProblem(const std::vector<Ticket>& tickets,
                                              const std::vector<LegScratchings>& legs) {
    // Only the first runner without a known substitute is reported, with a hint naming its leg.
    // When every substitute is known, the decision passes to substitutionProblem.
    const std::vector<LegRunner> unknown = unknownSubstitutes(tickets, legs);
    if (!unknown.empty()) {
        return unknownSubstituteText(unknown.front()) + " (give --substitute " +
               conventions::formatWhole(unknown.front().leg) + ":R)";
    }
    return substitutionProblem(tickets, legs);
}

// Folds each run of spaces, tabs and line breaks into one space, and drops it at the start and
// end. "Bet\n\n  refused " becomes "Bet refused", so the alert fits on one line of standard error.
std::string oneLine(std::string_view alert) {
    std::string line;
    for (const char c : alert) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    if (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

int finish(std::string_view text, std::ostream& out, std::ostream& err, int code) {
    // errno is cleared first so that only an error from this write is reported; when the stream
    // fails without setting errno, the message has no reason after it.
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        const int error = errno;
        err << "norq-bet: standard output could not be written"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
        return OutputFailed;
    }
    return code;
}

// --version is handled before the format is read. --list-meetings returns before betOptions, so
// none of the bet checks (legs, stake) apply to it.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args) {
    auto parsed = parseRaw(args);
    Options o;
    if (auto* mode = std::get_if<Options::Mode>(&parsed)) {
        o.mode = *mode;
        return o;
    }
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        return *error;
    }
    const Raw& raw = std::get<Raw>(parsed);
    if (raw.version) {
        o.mode = Options::Mode::Version;
        return o;
    }
    o.format = raw.format == "json" ? Format::Json : Format::Text;
    if (raw.listGiven) {
        o.mode = Options::Mode::ListMeetings;
        // CLI11 gives an option without its optional value one empty value.
        if (!raw.listTote.empty() && !raw.listTote.front().empty()) {
            o.listTote = raw.listTote.front();
        }
        return o;
    }
    return betOptions(raw, o);
}

namespace {

// norq-bet's recorder: the bet book at --book, or the usual one; it keeps why a bet was not kept.
class BookRecorder : public BetRecorder {
public:
    // Records through recordBet. A failed record returns 0 and keeps the reason, which main checks
    // after runBet, before anything is written to standard output. voidBet does nothing here.
    explicit BookRecorder(std::string path) : path_(std::move(path)) {}
    std::int64_t recordBet(const PlacedBet& bet, std::optional<double> chance) override {
        auto recorded = cli::recordBet(bet, path_, chance);
        if (auto* failure = std::get_if<std::string>(&recorded)) {
            failure_ = *failure;
            return 0;
        }
        return std::get<long long>(recorded);
    }
    void voidBet(std::int64_t /*id*/) override {}
    const std::optional<std::string>& failure() const { return failure_; }

private:
    std::string path_;
    std::optional<std::string> failure_;
};

// The legs' races on the card given with --card, the meeting defaulting to the card's; nullopt
// without a card. A card that breaks a rule is malformed input; a race it lacks, or a marked
// runner it scratches or does not field, refuses the bet.
std::variant<std::optional<CardLegs>, UsageError, Refusal> withCard(Options& options) {
    // Without --card the result is nullopt, and the bet runs with no legs' races.
    if (options.card.empty()) {
        return std::nullopt;
    }
    RaceCard card;
    try {
        card = readRaceCard(options.card);
    } catch (const CardError& error) {
        return UsageError{error.what()};
    }
    // The card's meeting, as the tote spells it, when the tote has it.
    if (options.meeting.empty() && !card.meeting.empty() && !isHeadingItem(card.meeting)) {
        options.meeting = findItem(*meetingList(options.tote), card.meeting).value_or(std::string());
    }
    auto legs = cardLegs(options, card);
    if (auto* refusal = std::get_if<Refusal>(&legs)) {
        return *refusal;
    }
    return std::optional(std::get<CardLegs>(std::move(legs)));
}

} // namespace

// Commands are chosen by their first arguments, checked in the order book, card, suggest;
// everything else is a bet or one of its modes. Any std::exception that reaches here ends the run
// with InternalError and its message.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (isBookCommand(args)) {
            return bookMain(args, out, err);
        }
        if (isCardCommand(args)) {
            return cardMain(args, out, err);
        }
        if (isSuggestCommand(args)) {
            return suggestMain(args, out, err);
        }
        auto parsed = parseCommandLine(args);
        if (auto* error = std::get_if<UsageError>(&parsed)) {
            err << "norq-bet: " << error->reason << '\n' << Synopsis << UsageLegs;
            return Malformed;
        }
        Options& options = std::get<Options>(parsed);
        const bool json = options.format == Format::Json;
        switch (options.mode) {
        case Options::Mode::Help:
            return finish(std::string(HelpTitle) + std::string(Synopsis) + std::string(HelpBody), out, err,
                          Done);
        case Options::Mode::Version:
            return finish(std::string(build::VersionLine) + "\n", out, err, Done);
        case Options::Mode::ListMeetings:
            return finish(json ? meetingListJson(options.listTote) : meetingListText(options.listTote), out,
                          err, Done);
        case Options::Mode::Bet:
            break;
        }
        // The card is read only once the mode is Bet, so help, version and the meeting list never
        // open a card file.
        auto carded = withCard(options);
        if (auto* error = std::get_if<UsageError>(&carded)) {
            err << "norq-bet: " << error->reason << '\n';
            return Malformed;
        }
        if (auto* refusal = std::get_if<Refusal>(&carded)) {
            err << "norq-bet: " << oneLine(refusal->alert) << '\n';
            return Refused;
        }
        const auto& card = std::get<std::optional<CardLegs>>(carded);
        std::optional<BookRecorder> recorder;
        if (options.record) {
            recorder.emplace(options.book);
        }
        auto result = runBet(options, recorder ? &*recorder : nullptr, card ? &*card : nullptr);
        if (auto* refusal = std::get_if<Refusal>(&result)) {
            err << "norq-bet: " << oneLine(refusal->alert) << '\n';
            return Refused;
        }
        if (auto* error = std::get_if<UsageError>(&result)) {
            err << "norq-bet: " << error->reason << '\n' << Synopsis << UsageLegs;
            return Malformed;
        }
        BetReport& report = std::get<BetReport>(result);
        // The bet is in the book before its lines are shown.
        if (recorder && recorder->failure()) {
            err << "norq-bet: " << *recorder->failure() << '\n';
            return Refused;
        }
        // The id and the warnings go to standard error before the report is written to standard
        // output.
        if (report.bookId) {
            err << "norq-bet: recorded as bet " << *report.bookId << '\n';
        }
        for (const std::string& warning : report.warnings) {
            err << "warning: " << warning << '\n';
        }
        return finish(json ? jsonReport(report) : textReport(report), out, err, Done);
    } catch (const std::exception& e) {
        err << "norq-bet: internal error: " << e.what() << '\n';
        return InternalError;
    }
}

} // namespace norq::cli
