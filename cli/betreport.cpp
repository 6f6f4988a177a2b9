/*
 * Runs one bet from command-line options through a BetSession and turns the outcome into a report
 * or text. cardLegs first matches the options' legs to a race card. runBet then enters the
 * settings and marks and costs the bet. For a forecast it returns the forecast rows; otherwise it
 * takes the stake, checks scratchings and any result, places the bet through the optional
 * recorder, and collects each ticket's line, stake and chance. Refusals pass on the builder's own
 * text, while UsageError is kept for a result or scratchings that do not fit the bet.
 */
#include "betreport.h"

#include "base/conventions.h"
#include "engine/betsession.h"
#include "engine/refusal.h"
#include "engine/ticket.h"
#include "engine/totes.h"

#include <utility>

namespace norq::cli {

namespace {

// The value is truncated toward zero before formatting: a cost of 12.9 prints as 12.
std::string whole(double value) {
    return conventions::formatWhole(static_cast<long long>(value));
}

// The settings and legs as given, runner by runner: a second Top Rater in a leg is refused as the
// bet builder refuses it.
std::optional<Refusal> enter(BetSession& session, const Options& options) {
    // All settings go in before any runner is entered, and the leg numbers handed to the session
    // count from 1.
    session.setBetType(options.bet);
    session.setTicketType(options.ticket);
    session.setFreeTerms(options.structure);
    session.chooseTote(options.tote);
    // Without a meeting the chooser's first item, the tote's heading, stays chosen.
    if (!options.meeting.empty()) {
        session.chooseMeeting(options.meeting);
    }
    // Legs given beyond the session's leg count are ignored rather than refused.
    for (std::size_t k = 0; k < options.legs.size() && static_cast<int>(k) < session.legCount(); ++k) {
        const int leg = static_cast<int>(k + 1);
        for (const LegEntry& e : options.legs[k]) {
            // A structure takes as many A runners as the punter grades; * is one of them.
            if (!e.topRater || options.ticket == TicketType::Structure) {
                session.grade(leg, e.runner, gradeAction(e.grade));
            } else if (const auto refusal = session.markTopRater(leg, e.runner)) {
                return Refusal{refusal->text};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<CardLegs, Refusal> cardLegs(const Options& options, const RaceCard& card) {
    const int legCount = legsOf(options.bet);
    // legRaces gives either the races from options.race for legCount legs or a refusal text.
    auto onCard = legRaces(card, options.race, legCount);
    if (const auto* refusal = std::get_if<std::string>(&onCard)) {
        return Refusal{*refusal};
    }
    CardLegs legs{options.card, std::get<std::vector<Race>>(std::move(onCard)), {}};
    std::vector<Leg> marks(static_cast<std::size_t>(legCount));
    // Without asPlaced a scratched runner stays marked and markedRunnerRefusal below judges it;
    // with asPlaced the runner is dropped from the marks.
    const bool asPlaced = options.result || options.scratchingsReport;
    for (std::size_t k = 0; k < options.legs.size() && k < marks.size(); ++k) {
        for (const LegEntry& e : options.legs[k]) {
            // A bet settled with --result, or whose scratchings are asked for, was placed before its
            // runners were scratched: each ticket counts the substitute for them.
            if (!asPlaced || !legs.races[k].scratched().test(static_cast<std::size_t>(e.runner - 1))) {
                marks[k].mark(e.runner, e.grade);
            }
        }
    }
    if (auto refusal = markedRunnerRefusal(legs.races, marks)) {
        return Refusal{*std::move(refusal)};
    }
    // The per-leg chances are kept with the races so that betChance can use them later in runBet.
    legs.chances = legChances(legs.races);
    return legs;
}

std::variant<BetReport, Refusal, UsageError> runBet(const Options& options, BetRecorder* recorder,
                                                    const CardLegs* card) {
    BetSession session;
    if (auto refusal = enter(session, options)) {
        return *refusal;
    }
    // The legs' races, after the marks (the card refused any it scratches): the session records the
    // bet with its chance.
    if (card != nullptr) {
        session.setRaces(card->races);
    }
    // Costing comes first: a bet the builder refuses here gets no report at all.
    if (const auto refusal = session.forecastCosts()) {
        return Refusal{refusal->text};
    }
    const TicketPlan& plan = session.plan();
    BetReport report;
    report.options = options;
    report.tote = session.tote().text();
    report.meeting = session.meeting().text();
    const long long base = session.base();
    // afterVexter is set only for a Vexter ticket, and combinations and ticketCount only for a
    // structure; textReport prints whichever pair matches the ticket type.
    report.afterVexter = options.ticket == TicketType::Vexter ? static_cast<long>(base) : 0;
    report.allWays = static_cast<long>(allWaysCount(session.bet().legs));
    if (options.ticket == TicketType::Structure) {
        report.combinations = static_cast<long>(base);
        report.ticketCount = static_cast<long>(plan.tickets.size());
    }
    report.proven = plan.proven;
    if (card != nullptr) {
        report.card = *card;
    }
    // A forecast returns before any stake is taken, so nothing is recorded and no tickets, split
    // or payoff are filled.
    if (options.forecast) {
        report.forecast = session.forecastRows();
        if (card != nullptr) {
            report.chance = betChance(plan.tickets, card->chances).bet;
        }
        return report;
    }
    session.takeStake(options.stake);
    if (const auto refusal = session.calcRefusal()) {
        return Refusal{refusal->text};
    }
    // The card's scratchings and substitutes, with those given over them.
    const std::vector<LegScratchings> scratchings =
        card != nullptr ? mergedScratchings(cardScratchings(card->races), options.scratchings)
                        : options.scratchings;
    if (options.result || options.scratchingsReport) {
        // Scratchings or a result that do not fit the bet are refused before it is kept anywhere.
        if (const auto problem = scratchingsProblem(session.stakeSplit()->tickets, scratchings)) {
            return UsageError{*problem};
        }
    }
    // The payoff is worked out before calc hands the bet to the recorder, so a result or dividends
    // that do not fit leave nothing kept.
    if (options.result) {
        const Split split = *session.stakeSplit();
        Parsed<Payoff> paid = payoff(split, scratchings, *options.result, options.dividends);
        if (const auto* error = std::get_if<PayoffError>(&paid)) {
            // A return too large to count is refused; the rest does not fit the bet.
            if (error->kind == PayoffErrorKind::TooLarge) {
                return Refusal{error->text};
            }
            return UsageError{error->text};
        }
        report.payoff = std::get<Payoff>(std::move(paid));
    }
    // calc can still refuse after the stake was accepted; its refusal text is passed on in the
    // same way as the earlier ones.
    auto calculated = session.calc(recorder);
    if (const auto* refusal = std::get_if<norq::Refusal>(&calculated)) {
        return Refusal{refusal->text};
    }
    const PlacedBet& placed = std::get<PlacedBet>(calculated);
    const Split& split = placed.split;
    report.split = split.stakes;
    const BetChance chance = card != nullptr ? betChance(split.tickets, card->chances) : BetChance{};
    report.chance = chance.bet;
    // lines, split.tickets and the split's shares and stakes are indexed together, one entry per
    // ticket. chance.tickets is empty without a card, which leaves each ticket's chance unset.
    for (std::size_t j = 0; j < placed.lines.size(); ++j) {
        TicketReport t;
        t.line = placed.lines[j];
        for (const RunnerSet& leg : split.tickets[j].legs) {
            t.legs.push_back(runnerList(leg));
        }
        t.combinations = static_cast<long>(split.tickets[j].combinations());
        t.share = split.stakes.shares[j];
        t.stake = split.stakes.stakes[j];
        t.chance = j < chance.tickets.size() ? chance.tickets[j] : std::nullopt;
        report.tickets.push_back(std::move(t));
    }
    if (options.scratchingsReport && card != nullptr) {
        report.scratchings = scratchingsReport(split, card->races, scratchings);
    }
    // The warnings are drawn from the stake split alone.
    report.warnings = ticketWarnings(report.split);
    report.placed = placed;
    if (recorder != nullptr) {
        // The book id is read from bet 1 of the session's tally; the session was made fresh in
        // this call, so that bet is the one just placed.
        report.bookId = session.tally().bet(1).bookId;
    }
    return report;
}

// A forecast report prints its counts, then one tab-separated row per forecast line: the row
// number, the cost cut to a whole number, and the percentage to two decimals.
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
    if (report.scratchings) {
        // report.card is read without a check because runBet sets scratchings only when a card was
        // given.
        for (const std::string& line : scratchingsLines(*report.scratchings, report.card->races)) {
            text += line + "\n";
        }
    }
    if (report.payoff) {
        for (const WinningCombination& c : report.payoff->combinations) {
            text += payoffLine(c) + "\n";
        }
        // A payoff without a total still lists its winning combinations but prints no return line.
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
        // The first item of a meeting list is the tote's heading and is dropped here, while an
        // empty list stays empty. A tote name matching nothing in toteList gives an empty result.
        const auto& codes = *meetingList(name);
        totes.push_back(
            {name, std::vector<std::string>(codes.begin() + (codes.empty() ? 0 : 1), codes.end())});
    }
    return totes;
}

std::string meetingListText(const std::optional<std::string>& tote) {
    std::string text;
    for (const ToteMeetings& t : meetingCodes(tote)) {
        // With a tote named, its codes print one per line; otherwise each tote gives one line of
        // the form "tote: code code".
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
