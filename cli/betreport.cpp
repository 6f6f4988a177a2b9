#include "betreport.h"

#include "base/conventions.h"
#include "engine/refusal.h"
#include "engine/ticket.h"
#include "engine/totes.h"

#include <utility>

namespace norq::cli {

namespace {

std::string whole(double value) {
    return conventions::formatWhole(static_cast<long long>(value));
}

// The legs as given, runner by runner: a second Top Rater in a leg is refused as the bet builder
// refuses it.
std::variant<Bet, Refusal> markedBet(const Options& options) {
    Bet bet = emptyBet(options.bet, options.ticket);
    for (std::size_t k = 0; k < options.legs.size() && k < bet.legs.size(); ++k) {
        Leg& leg = bet.legs[k];
        for (const LegEntry& e : options.legs[k]) {
            // A structure takes as many A runners as the punter grades; * is one of them.
            if (!e.topRater || options.ticket == TicketType::Structure) {
                leg.mark(e.runner, e.grade);
                continue;
            }
            if (const auto topRater = leg.topRater()) {
                return Refusal{topRaterTwice(*topRater, static_cast<int>(k + 1)).text};
            }
            leg.mark(e.runner, Grade::A);
        }
    }
    bet.structure = options.structure;
    bet.tote = options.tote;
    // Without a meeting the chooser's first item, the tote's heading, stays chosen.
    bet.meeting = options.meeting.empty() ? meetingList(options.tote)->front() : options.meeting;
    return bet;
}

long long allWaysCount(const Bet& bet) {
    return allWaysTicket(bet.legs).combinations();
}

} // namespace

std::variant<BetReport, Refusal, UsageError> runBet(const Options& options) {
    auto marked = markedBet(options);
    if (auto* refusal = std::get_if<Refusal>(&marked)) {
        return *refusal;
    }
    const Bet& bet = std::get<Bet>(marked);
    if (const auto refusal = checkSelections(bet)) {
        return Refusal{refusal->text};
    }
    const std::vector<Ticket> tickets = betTickets(bet);
    BetReport report;
    report.options = options;
    report.tote = bet.tote;
    report.meeting = bet.meeting;
    report.afterVexter = bet.ticket == TicketType::Vexter ? static_cast<long>(combinations(tickets)) : 0;
    report.allWays = static_cast<long>(allWaysCount(bet));
    const long long base = combinations(tickets);
    if (bet.ticket == TicketType::Structure) {
        report.combinations = static_cast<long>(base);
        report.ticketCount = static_cast<long>(tickets.size());
    }
    if (options.forecast) {
        report.forecast = forecast(base);
        return report;
    }
    const double units = options.stake / static_cast<double>(base) * 100.0;
    if (const auto refusal = checkCalc({false, bet.tote, bet.meeting, options.stake, units})) {
        return Refusal{refusal->text};
    }
    const Split split = splitTickets(tickets, options.stake);
    const std::vector<std::string> lines = betSlipLines(split, bet.type, bet.tote, bet.meeting);
    report.split = split.stakes;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        TicketReport t;
        t.line = lines[j];
        for (const RunnerSet& leg : split.tickets[j].legs) {
            t.legs.push_back(runnerList(leg));
        }
        t.combinations = static_cast<long>(split.tickets[j].combinations());
        t.share = split.stakes.shares[j];
        t.stake = split.stakes.stakes[j];
        report.tickets.push_back(std::move(t));
    }
    report.warnings = ticketWarnings(report.split);
    if (options.result) {
        Parsed<Payoff> paid = payoff(split, *options.result, options.dividends);
        if (const auto* error = std::get_if<PayoffError>(&paid)) {
            // A return too large to count is refused; the rest does not fit the bet.
            if (error->kind == PayoffErrorKind::TooLarge) {
                return Refusal{error->text};
            }
            return UsageError{error->text};
        }
        report.payoff = std::get<Payoff>(std::move(paid));
    }
    report.placed = PlacedBet{bet, split, options.stake, units, lines};
    return report;
}

std::string textReport(const BetReport& report) {
    std::string text;
    if (report.options.forecast) {
        if (report.options.ticket == TicketType::Structure) {
            text += "Combinations: " + conventions::formatWhole(report.combinations) + "\n";
            text += "Tickets: " + conventions::formatWhole(report.ticketCount) + "\n";
        } else {
            text += "After Vexter: " + conventions::formatWhole(report.afterVexter) + "\n";
        }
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
    if (report.payoff) {
        for (const WinningCombination& c : report.payoff->combinations) {
            text += payoffLine(c) + "\n";
        }
        if (report.payoff->total) {
            text += returnLine(*report.payoff->total) + "\n";
        }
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
