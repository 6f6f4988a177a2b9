// The race card and chances. Goals: a bet's chance over 4 legs of 24 runners, any rule, under 20 us;
// loading a card of 12 races of 24 runners under 5 ms.
//
// ChanceOfABet/<rule> times the chances of the legs' races and the bet's chance from its tickets
// (rule 0 Vexter, 1 All Ways, 2 the graded structure a>=2,c<=1, whose tickets are found once
// beforehand as the bet builder keeps them). LoadCard/<json> times reading and checking the card
// from its text, LoadCardFile the same from a file.
#include "engine/chance.h"
#include "engine/racecard.h"
#include "engine/structure.h"
#include "engine/ticket.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace norq;

constexpr int Races = 12;

// Runner r of race n at a price that differs from race to race.
double price(int race, int runner) {
    return 1.5 + ((race * 7 + runner * 13) % 97) * 0.75;
}

std::string cardText(bool json) {
    std::string text = json ? "{\"meeting\": \"MR\", \"date\": \"2026-12-12\", \"races\": [\n"
                            : "race,number,name,price,scratched\r\n";
    for (int race = 1; race <= Races; ++race) {
        if (json) {
            text += std::string(race > 1 ? ",\n" : "") + "{\"race\": " + std::to_string(race) +
                    ", \"name\": \"Race " + std::to_string(race) + " Handicap\", \"runners\": [\n";
        }
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            const std::string name =
                "Runner Number " + std::to_string(runner) + " Of Race " + std::to_string(race);
            char number[32];
            std::snprintf(number, sizeof number, "%.2f", price(race, runner)); // the C locale here
            const bool scratched = runner % 11 == 0;
            text += json ? std::string(runner > 1 ? ",\n" : "") + "  {\"number\": " + std::to_string(runner) +
                               ", \"name\": \"" + name + "\", \"price\": " + number +
                               ", \"scratched\": " + (scratched ? "true" : "false") + "}"
                         : std::to_string(race) + "," + std::to_string(runner) + "," + name + "," + number +
                               "," + (scratched ? "yes" : "no") + "\r\n";
        }
        text += json ? "]}" : "";
    }
    return text + (json ? "\n]}\n" : "");
}

void ChanceOfABet(benchmark::State& state) {
    const RaceCard card = parseRaceCard(cardText(true), "card.json");
    const std::vector<Race> races = std::get<std::vector<Race>>(legRaces(card, 5, QuaddieLegs));
    std::vector<Leg> legs(QuaddieLegs);
    for (Leg& leg : legs) {
        for (int runner = 1; runner <= MaxRunners; ++runner) {
            leg.mark(runner, static_cast<Grade>((runner - 1) % GradeCount));
        }
    }
    const std::vector<Ticket> tickets = state.range(0) == 0 ? vexterTickets(legs)
                                        : state.range(0) == 1
                                            ? std::vector<Ticket>{allWaysTicket(legs)}
                                            : structureTickets(legs, parseStructure("a>=2,c<=1", 4));
    for (auto _ : state) {
        const BetChance chance = betChance(tickets, legChances(races));
        benchmark::DoNotOptimize(chance.bet);
    }
    state.counters["tickets"] = static_cast<double>(tickets.size());
}
BENCHMARK(ChanceOfABet)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void LoadCard(benchmark::State& state) {
    const std::string text = cardText(state.range(0) == 1);
    for (auto _ : state) {
        const RaceCard card = parseRaceCard(text, "card");
        benchmark::DoNotOptimize(card.races.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(LoadCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LoadCardFile(benchmark::State& state) {
    const std::string path = "/tmp/card_bench_" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << cardText(true);
    for (auto _ : state) {
        const RaceCard card = readRaceCard(path);
        benchmark::DoNotOptimize(card.races.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(LoadCardFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
