#include "commandline.h"

#include "engine/betbuilder.h"
#include "engine/bethost.h"
#include "engine/conventions.h"
#include "engine/totes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

namespace norq::cli {

namespace {

std::optional<int> parseRunner(std::string_view digits) {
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

std::variant<std::vector<LegEntry>, UsageError> parseLeg(std::string_view text, int legNumber) {
    const std::string leg = "leg " + conventions::formatWhole(legNumber);
    std::vector<LegEntry> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view token = text.substr(start, comma - start);
        LegEntry entry;
        if (token.ends_with('*')) {
            entry.topRater = true;
            token.remove_suffix(1);
        }
        const auto runner = parseRunner(token);
        if (!runner) {
            return UsageError{leg + ": '" + std::string(text) + "' is not a list of runner numbers"};
        }
        if (*runner < 1 || *runner > RunnerCountPerLeg) {
            return UsageError{leg + ": runner " + std::string(token) + " is outside 1 to 24"};
        }
        entry.runner = *runner;
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const LegEntry& e) { return e.runner == *runner; })) {
            return UsageError{leg + ": runner " + std::string(token) + " is given twice"};
        }
        entries.push_back(entry);
        start = comma + 1;
    }
    return entries;
}

std::optional<double> parseStake(std::string_view text) {
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() ||
        !std::isfinite(value) || value < 0.0 || value > 1e9) {
        return std::nullopt;
    }
    return value;
}

// Collects the alerts; the command line never answers a question with anything but No.
class CommandLineHost : public BetHost {
public:
    void KitMessageAlert(std::string_view text, std::string_view) override {
        if (alert.empty()) {
            alert = std::string(text);
        }
    }
    bool KitMessageYesNo(std::string_view, std::string_view, int) override { return false; }
    void focus(Control) override {}
    void setClipboardText(std::string_view) override {}

    std::string alert;
};

} // namespace

std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    bool stakeGiven = false;
    std::vector<std::string> legs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string_view option) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            (void)option;
            return args[++i];
        };
        if (a == "--treble") {
            o.bet = BetType::Treble;
        } else if (a == "--all-ways") {
            o.ticket = TicketType::AllWays;
        } else if (a == "--tote" || a == "--meeting" || a == "--stake") {
            const auto v = value(a);
            if (!v) {
                return UsageError{a + " needs a value"};
            }
            if (a == "--tote") {
                o.tote = *v;
            } else if (a == "--meeting") {
                o.meeting = *v;
            } else {
                const auto stake = parseStake(*v);
                if (!stake) {
                    return UsageError{"--stake: '" + *v + "' is not a number of dollars"};
                }
                o.stake = *stake;
                stakeGiven = true;
            }
        } else if (a == "--forecast") {
            o.forecast = true;
        } else if (a.starts_with("-")) {
            return UsageError{"unknown option " + a};
        } else {
            legs.push_back(a);
        }
    }
    if (o.forecast == stakeGiven) {
        return UsageError{"give either --forecast or --stake DOLLARS"};
    }
    const std::size_t wanted = static_cast<std::size_t>(legsOf(o.bet));
    if (legs.size() != wanted) {
        return UsageError{std::string(o.bet == BetType::Treble ? "a Treble" : "a Quaddie") + " takes " +
                          conventions::formatWhole(static_cast<long long>(wanted)) + " legs, not " +
                          conventions::formatWhole(static_cast<long long>(legs.size()))};
    }
    const auto* meetings = meetingList(o.tote);
    if (meetings == nullptr) {
        return UsageError{"unknown tote '" + o.tote + "'"};
    }
    if (!o.meeting.empty() && std::find(meetings->begin(), meetings->end(), o.meeting) == meetings->end()) {
        return UsageError{"meeting '" + o.meeting + "' is not in the list of tote " + o.tote};
    }
    for (std::size_t k = 0; k < legs.size(); ++k) {
        auto leg = parseLeg(legs[k], static_cast<int>(k + 1));
        if (auto* error = std::get_if<UsageError>(&leg)) {
            return *error;
        }
        o.legs.push_back(std::get<std::vector<LegEntry>>(std::move(leg)));
    }
    return o;
}

int runBet(const Options& options, std::ostream& out, std::ostream& err) {
    CommandLineHost host;
    BetBuilder builder(host);
    auto refused = [&] {
        if (host.alert.empty()) {
            return false;
        }
        err << host.alert << '\n';
        return true;
    };
    builder.setTicketType(options.ticket);
    builder.setBetType(options.bet);
    builder.toteSelected(options.tote);
    if (!options.meeting.empty()) {
        builder.meetingSelected(options.meeting);
    }
    for (std::size_t k = 0; k < options.legs.size(); ++k) {
        const int leg = static_cast<int>(k + 1);
        for (const LegEntry& e : options.legs[k]) {
            if (e.topRater) {
                builder.toggleTopRater(leg, e.runner);
            } else {
                builder.toggleSelected(leg, e.runner);
            }
            if (refused()) {
                return 1;
            }
        }
    }
    builder.ONFORECASTCOSTS();
    if (refused()) {
        return 1;
    }
    std::ostringstream result;
    if (options.forecast) {
        result << "After Vexter: "
               << conventions::formatWhole(static_cast<long long>(builder.SLEAFTERVEXTER())) << '\n'
               << "All Ways: " << conventions::formatWhole(static_cast<long long>(builder.SLEALLWAYS()))
               << '\n';
        MemoryTable& rows = *builder.ForecastServer();
        for (std::size_t r = 1; r <= rows.recordCount(); ++r) {
            rows.goTo(r);
            result << conventions::formatWhole(static_cast<long long>(r)) << '\t'
                   << conventions::formatWhole(static_cast<long long>(rows.number("COST"))) << '\t'
                   << conventions::formatNumber(rows.number("PERC"), 2, false) << '\n';
        }
    } else {
        builder.takeStake(options.stake);
        builder.ONCALC();
        if (refused()) {
            return 1;
        }
        for (const std::string& line : builder.lastBetLines()) {
            result << line << '\n';
        }
    }
    out << result.str();
    return 0;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        auto parsed = parseCommandLine(args);
        if (auto* error = std::get_if<UsageError>(&parsed)) {
            err << "norq-bet: " << error->reason << '\n' << Usage;
            return 2;
        }
        return runBet(std::get<Options>(parsed), out, err);
    } catch (const std::exception& e) {
        err << "norq-bet: internal error: " << e.what() << '\n';
        return 3;
    }
}

} // namespace norq::cli
