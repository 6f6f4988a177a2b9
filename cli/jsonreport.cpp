// The JSON format of norq-bet: one document per run, keys in a fixed order.
#include "betreport.h"

#include "base/conventions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace norq::cli {

namespace {

using Json = nlohmann::ordered_json;

// Whole dollars as an integer, anything else as a number with its decimals.
Json money(double dollars) {
    // Whole values below 1e15 in magnitude become integers, where the cast to long long is exact;
    // any other value, including a fraction, an infinity or NaN, stays a double. For example, 50.0
    // gives 50 and 12.5 gives 12.5.
    if (dollars == std::floor(dollars) && std::fabs(dollars) < 1e15) {
        return static_cast<long long>(dollars);
    }
    return dollars;
}

// A count of hundredths (cents of a dollar, hundredths of a percent) as the number it stands for: an
// integer when whole, else a number with its two decimals.
Json hundredths(long long count) {
    // For example, 1200 gives 12 and 1250 gives 12.5. A negative count such as -150 has remainder
    // -50 in C++, so it also takes the double branch and gives -1.5.
    if (count % 100 == 0) {
        return count / 100;
    }
    return static_cast<double>(count) / 100.0;
}

// An amount held in hundredths, or null for none.
Json hundredthsOrNull(const std::optional<long long>& count) {
    // An empty optional becomes JSON null, so the key is always present.
    return count ? hundredths(*count) : Json(nullptr);
}

Json numberOrNull(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Writes one object per substitution, in the order given; with no substitutions the result is an
// empty array rather than null.
Json substitutesJson(const std::vector<Substitution>& substitutions) {
    Json substitutes = Json::array();
    for (const Substitution& u : substitutions) {
        substitutes.push_back({{"leg", u.leg}, {"scratched", u.scratched}, {"substitute", u.substitute}});
    }
    return substitutes;
}

// The changed tickets with their runners and units after the scratchings.
Json scratchingsJson(const ScratchingsReport& report) {
    // Each ticket's units per leg are held by position, where slot r-1 belongs to runner r. They
    // are unpacked into two parallel arrays in ascending runner order: units {0,2,0,1,…} give legs
    // [2,4] and units [2,1].
    Json tickets = Json::array();
    for (const ChangedTicket& changed : report.tickets) {
        const SubstitutedTicket& t = changed.ticket;
        Json legs = Json::array();
        Json units = Json::array();
        for (const LegUnits& leg : t.legUnits) {
            std::vector<int> runners;
            std::vector<int> held;
            for (int r = 1; r <= MaxRunners; ++r) {
                if (const int u = leg[static_cast<std::size_t>(r - 1)]; u > 0) {
                    runners.push_back(r);
                    held.push_back(u);
                }
            }
            legs.push_back(runners);
            units.push_back(held);
        }
        tickets.push_back({{"ticket", changed.number}, {"legs", legs}, {"units", units}});
    }
    Json substitutes = Json::array();
    // Each scratched runner gets one entry, and its substitute is null when it has none.
    for (const ScratchedRunner& r : report.scratched) {
        substitutes.push_back({{"leg", r.leg},
                               {"scratched", r.runner},
                               {"substitute", r.substitute ? Json(*r.substitute) : Json(nullptr)}});
    }
    // ordered_json keeps insertion order, so the keys appear exactly in the order written here.
    return {{"substitutes", substitutes},
            {"tickets", tickets},
            {"paid_twice", report.cover.paidTwice},
            {"chance_before", numberOrNull(report.chanceBefore)},
            {"chance_after", numberOrNull(report.chanceAfter)}};
}

// A combination that has no ticket gets null for ticket, flexi and units, but it still carries its
// substitutes array and its dividend and return.
Json result(const Payoff& payoff) {
    Json combinations = Json::array();
    for (const WinningCombination& c : payoff.combinations) {
        combinations.push_back({{"runners", c.runners},
                                {"ticket", c.ticket ? Json(*c.ticket) : Json(nullptr)},
                                {"flexi", c.ticket ? hundredths(c.flexi()) : Json(nullptr)},
                                {"units", c.ticket ? Json(c.units) : Json(nullptr)},
                                {"substitutes", substitutesJson(c.substitutions)},
                                {"dividend", hundredthsOrNull(c.dividend)},
                                {"return", hundredthsOrNull(c.payout)}});
    }
    // The total return is null when the payoff has no total.
    return {{"combinations", combinations}, {"return", hundredthsOrNull(payoff.total)}};
}

// The runners' names, prices and chances in the race, in the order of the runners.
void addCardFields(Json& leg, const std::vector<int>& runners, const Race& race, const LegChances& chances) {
    // The three arrays run parallel to runners. A runner missing from the race gets a null name
    // and price, and every chance is null when the leg has no chances.
    Json names = Json::array();
    Json prices = Json::array();
    Json odds = Json::array();
    for (const int number : runners) {
        const Runner* runner = race.runner(number); // every marked runner is in the field
        names.push_back(runner != nullptr ? Json(runner->name) : Json(nullptr));
        prices.push_back(numberOrNull(runner != nullptr ? runner->price : std::nullopt));
        // Chances are indexed by runner number minus one.
        odds.push_back(numberOrNull(chances ? std::optional((*chances)[static_cast<std::size_t>(number - 1)])
                                            : std::nullopt));
    }
    leg["names"] = names;
    leg["prices"] = prices;
    leg["chances"] = odds;
}

// Builds the settings block. The structure string appears only for Structure tickets, and the
// stake appears only in stake mode, not in forecast mode.
Json settings(const BetReport& report) {
    const Options& o = report.options;
    Json s;
    s["mode"] = o.forecast ? "forecast" : "stake";
    s["bet"] = o.bet == BetType::Quaddie ? "Quaddie" : "Treble";
    s["ticketType"] = o.ticket == TicketType::Vexter    ? "Vexter"
                      : o.ticket == TicketType::AllWays ? "All Ways"
                                                        : "Structure";
    if (o.ticket == TicketType::Structure) {
        s["structure"] = o.structure;
    }
    s["tote"] = report.tote;
    s["meeting"] = report.meeting;
    if (!o.forecast) {
        s["stake"] = money(o.stake);
    }
    Json legs = Json::array();
    for (std::size_t k = 0; k < o.legs.size(); ++k) {
        // Sorts a copy by runner number, so runners and grades line up in ascending order whatever
        // order the legs were given in.
        std::vector<LegEntry> entries = o.legs[k];
        std::sort(entries.begin(), entries.end(),
                  [](const LegEntry& a, const LegEntry& b) { return a.runner < b.runner; });
        std::vector<int> runners;
        std::vector<std::string> grades;
        Json topRater = nullptr;
        for (const LegEntry& e : entries) {
            runners.push_back(e.runner);
            // The grade's enumerator value is counted from 'a' and written as a one-letter string.
            grades.emplace_back(1, static_cast<char>('a' + static_cast<int>(e.grade)));
            // When several entries are Top Raters, the highest-numbered one wins; topRater stays
            // null when there is none.
            if (e.topRater) {
                topRater = e.runner;
            }
        }
        Json leg = Json::object();
        leg["leg"] = k + 1;
        if (report.card) {
            // The card's races and chances are indexed by the same leg position k.
            leg["race"] = report.card->races[k].number;
        }
        leg["runners"] = runners;
        if (o.ticket == TicketType::Structure) {
            leg["grades"] = grades; // each runner's grade, in the order of the runners
        }
        leg["topRater"] = topRater;
        if (report.card) {
            addCardFields(leg, runners, report.card->races[k], report.card->chances[k]);
        }
        legs.push_back(leg);
    }
    s["legs"] = legs;
    return s;
}

} // namespace

// Top-level keys come in this order: settings, card, counts, then forecast or
// tickets/total/scratchings/result, then chance, warnings and book. The document is indented by
// two spaces and ends with a newline.
std::string jsonReport(const BetReport& report) {
    Json doc;
    doc["settings"] = settings(report);
    if (report.card) {
        std::vector<int> races;
        for (const Race& race : report.card->races) {
            races.push_back(race.number);
        }
        doc["card"] = {{"file", report.card->file}, {"races", races}};
    }
    // afterVexter and allWays are always written; Structure tickets add combinations, tickets and
    // proven.
    doc["counts"] = {{"afterVexter", report.afterVexter}, {"allWays", report.allWays}};
    if (report.options.ticket == TicketType::Structure) {
        doc["counts"]["combinations"] = report.combinations;
        doc["counts"]["tickets"] = report.ticketCount;
        doc["counts"]["proven"] = report.proven;
    }
    // Forecast mode writes its rows instead of tickets, and each percentage is rounded half-up to
    // two decimals.
    if (report.options.forecast) {
        Json rows = Json::array();
        for (const ForecastRow& row : report.forecast) {
            rows.push_back({{"row", row.row},
                            {"cost", money(row.cost)},
                            {"percentage", conventions::roundHalfUp(row.percentage, 2)}});
        }
        doc["forecast"] = rows;
    } else {
        Json tickets = Json::array();
        for (std::size_t j = 0; j < report.tickets.size(); ++j) {
            const TicketReport& t = report.tickets[j];
            // Tickets are numbered from 1 by their position in the report.
            tickets.push_back({{"ticket", j + 1},
                               {"line", t.line},
                               {"legs", t.legs},
                               {"combinations", t.combinations},
                               {"share", t.share},
                               {"stake", t.stake}});
            if (report.card) {
                tickets.back()["chance"] = numberOrNull(t.chance);
            }
        }
        doc["tickets"] = tickets;
        doc["total"] = report.split.total;
        if (report.scratchings) {
            doc["scratchings"] = scratchingsJson(*report.scratchings);
        }
        if (report.payoff) {
            doc["result"] = result(*report.payoff);
        }
    }
    if (report.card) {
        doc["chance"] = numberOrNull(report.chance);
    }
    doc["warnings"] = report.warnings;
    // The book object appears only when the bet was recorded and has an id.
    if (report.bookId) {
        doc["book"] = {{"id", *report.bookId}};
    }
    return doc.dump(2) + "\n";
}

// Writes one object per tote returned by meetingCodes, with its meeting codes; the optional tote
// is passed through unchanged.
std::string meetingListJson(const std::optional<std::string>& tote) {
    Json totes = Json::array();
    for (const ToteMeetings& t : meetingCodes(tote)) {
        totes.push_back({{"tote", t.tote}, {"meetings", t.codes}});
    }
    return Json{{"totes", totes}}.dump(2) + "\n";
}

} // namespace norq::cli
