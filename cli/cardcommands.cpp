// The race card from the command line: checks a card and lists its runners with their chances.
#include "cardcommands.h"

#include "commandline.h"

#include "base/csv.h"
#include "engine/chance.h"
#include "engine/racecard.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <ostream>

namespace norq::cli {

namespace {

using Json = nlohmann::ordered_json;

// Printed after a reason for a bad argument, and on its own as the help text.
constexpr std::string_view CardUsage = "usage: norq-bet card FILE [--format text|csv|json]\n";

struct CardArguments {
    std::string file;
    std::string format = "text";
    bool help = false;
};

// The arguments after "card", or the reason they are not valid.
std::variant<CardArguments, std::string> parseCardArguments(const std::vector<std::string>& args) {
    // The arguments are read by hand, starting at index 1 to skip "card". "--" ends the options.
    // -h or --help returns at once, even if the arguments after it are bad. A lone "-" is taken as
    // a file, and exactly one file is allowed.
    CardArguments a;
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            a.help = true;
            return a;
        } else if (options && (arg == "--format" || arg.starts_with("--format="))) {
            if (arg == "--format" && i + 1 == args.size()) {
                return std::string("--format needs a value");
            }
            // In "--format=CSV", substr(9) takes what follows the nine characters of "--format=",
            // and the loop below makes it lower case, so "CSV" becomes "csv".
            std::string format = arg == "--format" ? args[++i] : arg.substr(9);
            for (char& c : format) {
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            if (format != "text" && format != "csv" && format != "json") {
                return "--format: '" + format + "' is not text, csv or json";
            }
            a.format = format;
        } else if (options && arg.size() > 1 && arg.starts_with('-')) {
            return "unknown option " + arg;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) {
        return std::string(files.empty() ? "card: give the card's FILE" : "card takes one FILE");
    }
    a.file = files.front();
    return a;
}

// The shortest text that reads back as the same number.
std::string numberText(double value) {
    // to_chars without a format gives the shortest text that reads back as the same double; 32
    // characters are more than any double needs in that form.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct Row {
    // The pointers point into the card, so a Row is valid only as long as the RaceCard passed to
    // rows exists.
    const Race* race;
    const Runner* runner;
    std::optional<double> chance;
};

std::vector<Row> rows(const RaceCard& card) {
    std::vector<Row> rows;
    for (const Race& race : card.races) {
        // A race whose chances are unknown gives every one of its runners no chance. Otherwise a
        // runner's chance is found at index number - 1, so each runner's number must fall within
        // its race's chances.
        const LegChances chances = raceChances(race);
        for (const Runner& runner : race.runners) {
            rows.push_back({&race, &runner,
                            chances ? std::optional((*chances)[static_cast<std::size_t>(runner.number - 1)])
                                    : std::nullopt});
        }
    }
    return rows;
}

std::vector<std::string> fields(const Row& row) {
    // An unknown price or chance is written as an empty field.
    const auto optional = [](std::optional<double> value) {
        return value ? numberText(*value) : std::string();
    };
    // The order of the fields must match columns(), which gives the header line.
    return {std::to_string(row.race->number),
            std::to_string(row.runner->number),
            row.runner->name,
            optional(row.runner->price),
            optional(row.chance),
            row.runner->scratched ? "yes" : "no"};
}

const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = {"race", "number", "name", "price", "chance", "scratched"};
    return names;
}

std::string listing(const RaceCard& card, const std::string& format) {
    if (format == "json") {
        // The JSON rows use numbers, null and booleans, where text and csv use the strings from
        // fields.
        Json array = Json::array();
        for (const Row& row : rows(card)) {
            const auto optional = [](std::optional<double> value) {
                return value ? Json(*value) : Json(nullptr);
            };
            array.push_back({{"race", row.race->number},
                             {"number", row.runner->number},
                             {"name", row.runner->name},
                             {"price", optional(row.runner->price)},
                             {"chance", optional(row.chance)},
                             {"scratched", row.runner->scratched}});
        }
        return array.dump(2) + "\n";
    }
    const bool csv = format == "csv";
    // csv lines are written by csv::line. Text is joined with tabs and not escaped, so a tab in a
    // runner's name would split its field.
    const auto line = [csv](const std::vector<std::string>& values) {
        if (csv) {
            return csv::line(values);
        }
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            text += (i == 0 ? "" : "\t") + values[i];
        }
        return text + "\n";
    };
    std::string text = line(columns());
    for (const Row& row : rows(card)) {
        text += line(fields(row));
    }
    return text;
}

} // namespace

bool isCardCommand(const std::vector<std::string>& args) {
    return !args.empty() && args.front() == "card";
}

int cardMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parseCardArguments(args);
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        err << "norq-bet: " << *reason << '\n' << CardUsage;
        return Malformed;
    }
    const CardArguments& a = std::get<CardArguments>(parsed);
    if (a.help) {
        return finish(CardUsage, out, err, Done);
    }
    try {
        // A card that cannot be read or breaks a rule throws CardError, which is reported as
        // malformed input.
        return finish(listing(readRaceCard(a.file), a.format), out, err, Done);
    } catch (const CardError& error) {
        err << "norq-bet: " << error.what() << '\n';
        return Malformed;
    }
}

} // namespace norq::cli
