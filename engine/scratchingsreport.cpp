/*
 * Builds a ScratchingsReport for a split bet against the scratchings of its legs and turns it into
 * display lines. `scratchingsReport` lists each scratched runner some ticket holds and the chance
 * before. Unless `substitutionProblem` reports a problem, it also adds the changed substituted
 * tickets, their cover and the chance after. The leg index k lines up `races`, each ticket's legs
 * and `scratchings`, so all three must be in leg order.
 */
#include "scratchingsreport.h"

#include "chance.h"

#include "base/conventions.h"

namespace norq {

namespace {

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// Gives an empty name when there is no race for the leg or the runner is not in its field.
std::string runnerName(const Race* race, int runner) {
    const Runner* entry = race != nullptr ? race->runner(runner) : nullptr;
    return entry != nullptr ? entry->name : std::string();
}

// "7 (Silent Knight)", or "7" without a name.
std::string named(int runner, const std::string& name) {
    return num(runner) + (name.empty() ? std::string() : " (" + name + ")");
}

} // namespace

ScratchingsReport scratchingsReport(const Split& split, const std::vector<Race>& races,
                                    const std::vector<LegScratchings>& scratchings) {
    ScratchingsReport report;
    for (std::size_t k = 0; k < scratchings.size(); ++k) {
        const Race* race = k < races.size() ? &races[k] : nullptr;
        RunnerSet held;
        for (const Ticket& t : split.tickets) {
            // `held` gathers the leg's scratched runners that any ticket holds. If tickets hold
            // {3,5} and {5,7} and runners 5 and 7 are scratched, `held` is {5,7}, and each is
            // reported once. A ticket with fewer legs adds nothing.
            held |= k < t.legs.size() ? t.legs[k] & scratchings[k].scratched : RunnerSet();
        }
        const std::optional<int> substitute = scratchings[k].substitute;
        for (const int r : runnerList(held)) {
            report.scratched.push_back({static_cast<int>(k + 1), r, runnerName(race, r), substitute,
                                        substitute ? runnerName(race, *substitute) : std::string()});
        }
    }
    // Without a race for every leg the chances are unknown.
    const std::size_t legs = split.tickets.empty() ? races.size() : split.tickets.front().legs.size();
    const std::vector<LegChances> chances =
        races.size() == legs ? legChances(races) : std::vector<LegChances>(legs);
    // Passing no scratchings gives the bet as it stands, for the chance before.
    report.chanceBefore = collectChance(substitutedBet(split, {}), chances);
    report.problem = substitutionProblem(split.tickets, scratchings);
    // Returns before the scratchings are substituted, leaving the rest of the report at its
    // defaults.
    if (report.problem) {
        return report;
    }
    const SubstitutedBet after = substitutedBet(split, scratchings);
    for (std::size_t i = 0; i < after.tickets.size(); ++i) {
        if (after.tickets[i].changed()) {
            // Only changed tickets are kept, numbered by their place in the split from 1, so the
            // numbers can skip.
            report.tickets.push_back({static_cast<int>(i + 1), after.stakes[i], after.tickets[i]});
        }
    }
    report.cover = substitutedCover(after);
    report.chanceAfter = collectChance(after, chances);
    return report;
}

std::string ticketRunnersText(const Ticket& ticket) {
    std::string text;
    for (const RunnerSet& leg : ticket.legs) {
        text += text.empty() ? "" : "/";
        std::string runners;
        for (const int r : runnerList(leg)) {
            runners += (runners.empty() ? "" : ",") + num(r);
        }
        text += runners;
    }
    return text;
}

std::string ticketUnitsText(const SubstitutedTicket& ticket) {
    std::string text;
    for (std::size_t k = 0; k < ticket.legUnits.size(); ++k) {
        // `legUnits[k]` is indexed by runner minus 1. Only runners held more than once are named:
        // runner 1 held twice in the second leg gives "1 x2 in leg 2".
        for (int r = 1; r <= MaxRunners; ++r) {
            const int units = ticket.legUnits[k][static_cast<std::size_t>(r - 1)];
            if (units > 1) {
                text += (text.empty() ? "" : "; ") + num(r) + " x" + num(units) + " in leg " +
                        num(static_cast<long long>(k + 1));
            }
        }
    }
    return text;
}

std::vector<std::string> scratchingsLines(const ScratchingsReport& report, const std::vector<Race>& races) {
    std::vector<std::string> lines;
    bool unknown = false;
    for (const ScratchedRunner& r : report.scratched) {
        // One line for each scratched runner whose substitute is not yet known, in the report's
        // order.
        if (!r.substitute) {
            lines.push_back("leg " + num(r.leg) + " runner " + named(r.runner, r.name) +
                            " scratched, substitute unknown");
            unknown = true;
        }
    }
    if (report.problem) {
        // When any substitute is unknown, those lines stand for the problem and its own text is
        // left out, whatever it says.
        if (!unknown) {
            lines.push_back(*report.problem);
        }
        return lines;
    }
    for (const ChangedTicket& t : report.tickets) {
        lines.push_back(changedTicketText(t.number, t.ticket, races));
    }
    // The paid-twice line always ends the lines once the tickets can be worked out.
    lines.push_back(paidTwiceText(report.cover.paidTwice));
    return lines;
}

} // namespace norq
