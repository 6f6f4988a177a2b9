#include "betreport.h"

#include "engine/betbuilder.h"
#include "engine/bethost.h"
#include "engine/conventions.h"
#include "engine/ticketrunners.h"
#include "engine/totes.h"

#include <utility>

namespace norq::cli {

namespace {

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

std::string whole(double value) {
    return conventions::formatWhole(static_cast<long long>(value));
}

} // namespace

std::variant<BetReport, Refusal> runBet(const Options& options) {
    CommandLineHost host;
    BetBuilder builder(host);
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
            if (!host.alert.empty()) {
                return Refusal{host.alert};
            }
        }
    }
    builder.ONFORECASTCOSTS();
    if (!host.alert.empty()) {
        return Refusal{host.alert};
    }
    BetReport report;
    report.options = options;
    report.tote = builder.CBXTOTE().text();
    report.meeting = builder.CBXMEETING().text();
    report.afterVexter = static_cast<long>(builder.SLEAFTERVEXTER());
    report.allWays = static_cast<long>(builder.SLEALLWAYS());
    if (options.forecast) {
        const MemoryTable& rows = *std::as_const(builder).ForecastServer();
        const std::size_t perc = rows.fieldNumber("PERC");
        const std::size_t cost = rows.fieldNumber("COST");
        for (std::size_t r = 1; r <= rows.recordCount(); ++r) {
            report.forecast.push_back({static_cast<int>(r), std::get<double>(rows.value(r, cost)),
                                       std::get<double>(rows.value(r, perc))});
        }
        return report;
    }
    builder.takeStake(options.stake);
    builder.ONCALC();
    if (!host.alert.empty()) {
        return Refusal{host.alert};
    }
    const BetEngine& engine = builder.engine();
    report.split = engine.ticketSplit();
    const auto combinations = ticketCombinations(engine, options.bet, options.ticket);
    const auto& lines = builder.lastBetLines();
    for (std::size_t j = 0; j < lines.size(); ++j) {
        TicketReport t;
        t.line = lines[j];
        t.legs = ticketRunners(engine, options.bet, options.ticket, static_cast<int>(j + 1));
        t.combinations = j < combinations.size() ? combinations[j] : 0;
        t.share = j < report.split.shares.size() ? report.split.shares[j] : 0.0;
        t.stake = j < report.split.stakes.size() ? report.split.stakes[j] : 0;
        report.tickets.push_back(std::move(t));
    }
    report.warnings = ticketWarnings(report.split);
    return report;
}

std::string textReport(const BetReport& report) {
    std::string text;
    if (report.options.forecast) {
        text += "After Vexter: " + conventions::formatWhole(report.afterVexter) + "\n";
        text += "All Ways: " + conventions::formatWhole(report.allWays) + "\n";
        for (const ForecastRow& row : report.forecast) {
            text += conventions::formatWhole(row.row) + "\t" + whole(row.cost) + "\t" +
                    conventions::formatNumber(row.percentage, 2, false) + "\n";
        }
        return text;
    }
    for (const TicketReport& t : report.tickets) {
        text += t.line + "\n";
    }
    return text;
}

std::vector<ToteMeetings> meetingCodes(const std::optional<std::string>& tote) {
    std::vector<ToteMeetings> totes;
    for (const std::string& name : toteList()) {
        if (tote && name != *tote) {
            continue;
        }
        const auto& codes = *meetingList(name);
        totes.push_back(
            {name, std::vector<std::string>(codes.begin() + (codes.empty() ? 0 : 1), codes.end())});
    }
    return totes;
}

std::string meetingListText(const std::optional<std::string>& tote) {
    std::string text;
    for (const ToteMeetings& t : meetingCodes(tote)) {
        if (tote) {
            for (const std::string& code : t.codes) {
                text += code + "\n";
            }
        } else {
            text += t.tote + ":";
            for (const std::string& code : t.codes) {
                text += " " + code;
            }
            text += "\n";
        }
    }
    return text;
}

} // namespace norq::cli
