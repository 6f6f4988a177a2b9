/*
 * Works out how scratched runners in a bet's legs pass their places on each ticket to the leg's
 * substitute, and what that does to the bet. Scratchings come from the race card and from the
 * punter; mergedScratchings combines them, and substitutionProblem checks them against the
 * tickets. substitutedBet then gives each ticket a unit count per leg and runner, where a held
 * substitute counts once more for each scratched runner it replaces. ClassWalk reads those counts
 * to find the combinations paid twice, their share of the stakes, and the chance that some staked
 * ticket collects. The text functions word the outcome for the punter.
 */
#include "substitution.h"

#include "racecard.h"

#include "base/conventions.h"
#include "base/failure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace norq {

namespace {

// Holds the product of units, stake and 100 in substitutedCover before dividing, so that the
// product cannot overflow a 64-bit value.
__extension__ typedef unsigned __int128 Wide;

std::string num(long long v) {
    return conventions::formatWhole(v);
}

// Runners are numbered from 1, and bit indexes and unit arrays start at 0.
std::size_t bit(int runner) {
    return static_cast<std::size_t>(runner - 1);
}

std::size_t legsOf(const std::vector<Ticket>& tickets) {
    return tickets.empty() ? 0 : tickets.front().legs.size();
}

// Runs through the combinations that the tickets with a stake hold, a class at a time: the
// combinations of a class are held by the same tickets with the same units. A class is made leg by
// leg from the runners whose units agree on every ticket still holding the class, so a bet is walked
// in a handful of classes rather than combination by combination. `visit` takes how many
// combinations the class has, their chance (1 without chances) and each staked ticket's units.
class ClassWalk {
public:
    // Only tickets with a positive stake take part, so each units vector passed to `visit` has one
    // entry per staked ticket, in ticket order.
    ClassWalk(const SubstitutedBet& bet, const std::vector<std::array<double, MaxRunners>>* chances)
        : chances_(chances) {
        for (std::size_t i = 0; i < bet.tickets.size(); ++i) {
            if (bet.stakes.at(i) > 0) {
                tickets_.push_back(&bet.tickets[i]);
            }
        }
        legs_ = tickets_.empty() ? 0 : tickets_.front()->legUnits.size();
    }

    template <class Visit> void run(Visit visit) {
        if (!tickets_.empty()) {
            // Each staked ticket starts with one unit on the empty prefix, and the class starts
            // with one combination and chance 1.
            step(0, std::vector<long long>(tickets_.size(), 1), 1, 1.0, visit);
        }
    }

private:
    struct Group {
        std::vector<int> units; // per staked ticket
        long long runners = 0;
        double chance = 0.0;
    };

    // `units` holds each staked ticket's units on the prefix built so far, and 0 means the ticket
    // no longer holds it.
    template <class Visit>
    void step(std::size_t leg, const std::vector<long long>& units, long long count, double chance,
              Visit& visit) {
        if (leg == legs_) {
            visit(count, chance, units);
            return;
        }
        std::vector<Group> groups;
        std::vector<int> signature(tickets_.size());
        // Runners whose units agree on every ticket form one group. For example, if runner 3 has
        // units {1,1} and runners 5 and 7 have {1,0}, there are two groups: one with 1 runner and
        // one with 2 runners.
        for (int r = 1; r <= MaxRunners; ++r) {
            bool held = false;
            for (std::size_t t = 0; t < tickets_.size(); ++t) {
                // A ticket that has already dropped out reads 0 here, so runners that differ only
                // on that ticket still share a group.
                signature[t] = units[t] == 0 ? 0 : tickets_[t]->legUnits[leg][bit(r)];
                held = held || signature[t] > 0;
            }
            if (!held) {
                continue;
            }
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const Group& g) { return g.units == signature; });
            if (group == groups.end()) {
                group = groups.insert(groups.end(), Group{signature, 0, 0.0});
            }
            ++group->runners;
            group->chance += chances_ ? (*chances_)[leg][bit(r)] : 1.0;
        }
        std::vector<long long> next(tickets_.size());
        for (const Group& g : groups) {
            for (std::size_t t = 0; t < tickets_.size(); ++t) {
                next[t] = units[t] * g.units[t];
            }
            // The class count is the product of each leg's group size. The chance is the product
            // of each group's summed chances, and stays 1.0 when no chances are given.
            step(leg + 1, next, count * g.runners, chances_ ? chance * g.chance : 1.0, visit);
        }
    }

    const std::vector<std::array<double, MaxRunners>>* chances_;
    std::vector<const SubstitutedTicket*> tickets_;
    std::size_t legs_ = 0;
};

} // namespace

// A declared substitute always wins. Otherwise the pick is the unscratched runner with the lowest
// finite positive price, and equal prices go to the lower number. With no such runner the result
// is empty.
std::optional<int> raceSubstitute(const std::vector<FieldRunner>& runners, std::optional<int> declared) {
    if (declared) {
        return declared;
    }
    const FieldRunner* best = nullptr;
    for (const FieldRunner& r : runners) {
        if (r.scratched || !r.price || !std::isfinite(*r.price) || *r.price <= 0) {
            continue;
        }
        if (!best || *r.price < *best->price || (*r.price == *best->price && r.number < best->number)) {
            best = &r;
        }
    }
    return best ? std::optional<int>(best->number) : std::nullopt;
}

std::vector<LegScratchings> cardScratchings(const std::vector<Race>& races) {
    std::vector<LegScratchings> legs;
    for (const Race& race : races) {
        std::vector<FieldRunner> field;
        for (const Runner& r : race.runners) {
            field.push_back({r.number, r.price, r.scratched});
        }
        legs.push_back({race.scratched(), raceSubstitute(field, race.substitute)});
    }
    return legs;
}

// If one side is empty the other is returned as it is. Otherwise, for each leg, the punter's
// scratched set replaces the card's whole set, but only when it names at least one runner. The
// punter's substitute likewise replaces the card's only when it is given.
std::vector<LegScratchings> mergedScratchings(const std::vector<LegScratchings>& card,
                                              const std::vector<LegScratchings>& given) {
    if (card.empty() || given.empty()) {
        return card.empty() ? given : card;
    }
    if (card.size() != given.size()) {
        throw ArgumentFailure("scratchings: the card and the punter name different numbers of legs");
    }
    std::vector<LegScratchings> legs = card;
    for (std::size_t k = 0; k < legs.size(); ++k) {
        if (given[k].scratched.any()) {
            legs[k].scratched = given[k].scratched;
        }
        if (given[k].substitute) {
            legs[k].substitute = given[k].substitute;
        }
    }
    return legs;
}

// The ticket as it runs after substitution: it holds every runner with a positive unit count, so
// scratched runners drop out and substitutes come in.
Ticket SubstitutedTicket::after() const {
    Ticket t;
    for (const LegUnits& leg : legUnits) {
        RunnerSet held;
        for (int r = 1; r <= MaxRunners; ++r) {
            held.set(bit(r), leg[bit(r)] > 0);
        }
        t.legs.push_back(held);
    }
    return t;
}

// Multiplies the ticket's units across the legs. For example, a substitute that covers two
// scratched runners in leg 1, with one unit in each other leg, gives 2. A combination of the wrong
// length gives 0.
long long SubstitutedTicket::units(const std::vector<int>& combination) const {
    if (combination.size() != legUnits.size()) {
        return 0;
    }
    long long product = 1;
    for (std::size_t k = 0; k < legUnits.size(); ++k) {
        checkRunner(combination[k]);
        product *= legUnits[k][bit(combination[k])];
    }
    return product;
}

std::vector<Substitution> SubstitutedTicket::substitutionsFor(const std::vector<int>& combination) const {
    std::vector<Substitution> out;
    for (const Substitution& s : substitutions) {
        // Substitution legs count from 1.
        const auto k = static_cast<std::size_t>(s.leg - 1);
        if (k < combination.size() && combination[k] == s.substitute) {
            out.push_back(s);
        }
    }
    return out;
}

// Counts how many times the combination pays across the staked tickets. Unstaked tickets add
// nothing.
long long SubstitutedBet::timesPaid(const std::vector<int>& combination) const {
    long long times = 0;
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        times += stakes.at(i) > 0 ? tickets[i].units(combination) : 0;
    }
    return times;
}

std::vector<LegRunner> unknownSubstitutes(const std::vector<Ticket>& tickets,
                                          const std::vector<LegScratchings>& legs) {
    std::vector<LegRunner> out;
    for (std::size_t k = 0; k < legs.size(); ++k) {
        if (legs[k].substitute) {
            continue;
        }
        RunnerSet held;
        for (const Ticket& t : tickets) {
            // Collects the scratched runners that any ticket holds in a leg with no substitute.
            // Tickets with fewer legs add nothing for this leg.
            held |= k < t.legs.size() ? t.legs[k] & legs[k].scratched : RunnerSet();
        }
        for (int r : runnerList(held)) {
            out.push_back({static_cast<int>(k + 1), r});
        }
    }
    return out;
}

std::optional<std::string> substitutionProblem(const std::vector<Ticket>& tickets,
                                               const std::vector<LegScratchings>& legs) {
    const std::size_t betLegs = legsOf(tickets);
    // An empty scratchings list is accepted and means nothing is scratched.
    if (!legs.empty() && legs.size() != betLegs) {
        return "the scratchings name " + num(static_cast<long long>(legs.size())) + " legs; the bet has " +
               num(static_cast<long long>(betLegs));
    }
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const std::optional<int> s = legs[k].substitute;
        const std::string leg = "leg " + num(static_cast<long long>(k + 1));
        if (s && (*s < 1 || *s > MaxRunners)) {
            return leg + ": the substitute " + num(*s) + " is outside 1 to 24";
        }
        if (s && legs[k].scratched.test(bit(*s))) {
            return leg + ": the substitute " + num(*s) + " is scratched too";
        }
    }
    const std::vector<LegRunner> unknown = unknownSubstitutes(tickets, legs);
    if (!unknown.empty()) {
        // Only the first unknown substitute is reported.
        return unknownSubstituteText(unknown.front());
    }
    return std::nullopt;
}

SubstitutedBet substitutedBet(const Split& split, const std::vector<LegScratchings>& legs) {
    if (split.stakes.stakes.size() != split.tickets.size()) {
        throw ArgumentFailure("substitutes: the split needs its tickets, each with its stake");
    }
    if (const auto problem = substitutionProblem(split.tickets, legs)) {
        throw ArgumentFailure("substitutes: " + *problem);
    }
    SubstitutedBet bet;
    bet.stakes = split.stakes.stakes;
    for (const Ticket& before : split.tickets) {
        SubstitutedTicket t{before, std::vector<LegUnits>(before.legs.size()), {}};
        for (std::size_t k = 0; k < before.legs.size(); ++k) {
            // With no scratchings every held runner keeps one unit. Otherwise the held runners
            // that are scratched are taken out here.
            const RunnerSet scratched = legs.empty() ? RunnerSet() : before.legs[k] & legs[k].scratched;
            for (int r : runnerList(before.legs[k] & ~scratched)) {
                t.legUnits[k][bit(r)] = 1;
            }
            for (int r : runnerList(scratched)) {
                // substitutionProblem has already ruled out a scratched held runner in a leg with
                // no substitute, so this dereference always has a value.
                const int substitute = *legs[k].substitute;
                // Each scratched runner adds one unit to the substitute. If the ticket already
                // held the substitute, or two runners were scratched, the substitute reaches 2 or
                // more units.
                ++t.legUnits[k][bit(substitute)];
                t.substitutions.push_back({static_cast<int>(k + 1), r, substitute});
            }
        }
        bet.substitutions.insert(bet.substitutions.end(), t.substitutions.begin(), t.substitutions.end());
        bet.tickets.push_back(std::move(t));
    }
    // Tickets that share a scratching record it once each, so the bet-wide list is sorted and
    // duplicates are removed.
    std::sort(bet.substitutions.begin(), bet.substitutions.end());
    bet.substitutions.erase(std::unique(bet.substitutions.begin(), bet.substitutions.end()),
                            bet.substitutions.end());
    return bet;
}

SubstitutedCover substitutedCover(const SubstitutedBet& bet) {
    SubstitutedCover cover;
    std::vector<long long> twiceUnits; // per staked ticket: its units on combinations paid twice
    // A class counts as paid twice when the units summed over the staked tickets reach 2. That
    // happens either when one ticket holds it twice or when two tickets each hold it once.
    ClassWalk(bet, nullptr).run([&](long long count, double, const std::vector<long long>& units) {
        long long times = 0;
        for (long long u : units) {
            times += u;
        }
        cover.covered += count;
        if (times < 2) {
            return;
        }
        cover.paidTwice += count;
        twiceUnits.resize(units.size());
        for (std::size_t t = 0; t < units.size(); ++t) {
            twiceUnits[t] += count * units[t];
        }
    });
    std::size_t staked = 0;
    // The loop stops when `twiceUnits` is used up. If no class was paid twice, the vector is empty
    // and the loop adds nothing.
    for (std::size_t i = 0; i < bet.tickets.size() && staked < twiceUnits.size(); ++i) {
        if (bet.stakes[i] <= 0) {
            continue;
        }
        // A ticket's units over the combinations it holds add up to its combinations as placed.
        const Wide share = Wide(static_cast<std::uint64_t>(twiceUnits[staked++])) *
                           static_cast<std::uint64_t>(bet.stakes[i]) * 100 /
                           static_cast<std::uint64_t>(bet.tickets[i].combinations());
        // The division truncates. For example, a ticket of 12 combinations staked 6 with 4 units
        // paid twice gives 4*6*100/12 = 200 cents.
        cover.paidTwiceCents += static_cast<long long>(share);
    }
    return cover;
}

double collectChance(const SubstitutedBet& bet, const std::vector<std::array<double, MaxRunners>>& chances) {
    // Summing the chance of each class gives the chance that the winning combination is held by at
    // least one staked ticket.
    const std::size_t legs = bet.tickets.empty() ? chances.size() : bet.tickets.front().legUnits.size();
    if (chances.size() != legs) {
        throw ArgumentFailure("collect chance: give the chances of every leg of the bet");
    }
    double chance = 0.0;
    ClassWalk(bet, &chances).run([&](long long, double c, const std::vector<long long>&) { chance += c; });
    return chance;
}

// If any leg's chances are unknown, the collect chance is unknown too.
std::optional<double> collectChance(const SubstitutedBet& bet, const std::vector<LegChances>& legs) {
    std::vector<RunnerChances> known;
    for (const LegChances& leg : legs) {
        if (!leg) {
            return std::nullopt;
        }
        known.push_back(*leg);
    }
    return collectChance(bet, known);
}

namespace {

// "7 (Silent Knight)", or "7" when the race does not name it.
std::string namedRunner(int runner, int leg, const std::vector<Race>& races) {
    const auto k = static_cast<std::size_t>(leg - 1);
    const Runner* named = k < races.size() ? races[k].runner(runner) : nullptr;
    return num(runner) + (named && !named->name.empty() ? " (" + named->name + ")" : "");
}

// Nothing is added for a single unit. Otherwise the text says how many times the substitute is
// held, for example " held twice" or " held 3 times".
std::string heldText(int units) {
    return units == 1 ? "" : units == 2 ? " held twice" : " held " + num(units) + " times";
}

} // namespace

// Builds text such as "ticket 2: leg 3 runners 4 and 6 scratched, substitute 1 held 3 times".
// Substitutions are grouped by runs of the same leg, so this relies on the list being ordered by
// leg.
std::string changedTicketText(int number, const SubstitutedTicket& ticket, const std::vector<Race>& races) {
    std::string text = "ticket " + num(number) + ":";
    const std::vector<Substitution>& all = ticket.substitutions; // by leg, then runner
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i;
        while (end < all.size() && all[end].leg == all[i].leg) {
            ++end;
        }
        const int leg = all[i].leg;
        text +=
            std::string(i == 0 ? " " : "; ") + "leg " + num(leg) + (end - i == 1 ? " runner " : " runners ");
        for (std::size_t j = i; j < end; ++j) {
            // Runners are joined with ", ", and " and " goes before the last one.
            text += (j == i ? "" : j + 1 == end ? " and " : ", ") + namedRunner(all[j].scratched, leg, races);
        }
        // Every scratched runner in one leg gets that leg's single substitute, so the first
        // entry's substitute stands for the whole run.
        const int substitute = all[i].substitute;
        text += " scratched, substitute " + namedRunner(substitute, leg, races) +
                heldText(ticket.legUnits[static_cast<std::size_t>(leg - 1)][bit(substitute)]);
        i = end;
    }
    return text;
}

std::string paidTwiceText(long long combinations) {
    return "paid twice: " + num(combinations) + (combinations == 1 ? " combination" : " combinations");
}

std::string substitutionText(const Substitution& s) {
    return num(s.substitute) + " for " + num(s.scratched) + " in leg " + num(s.leg);
}

std::string unknownSubstituteText(const LegRunner& r) {
    return "leg " + num(r.leg) + " runner " + num(r.runner) + " is scratched and its substitute is unknown";
}

} // namespace norq
