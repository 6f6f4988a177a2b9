// Graded structures: the fewest disjoint tickets, minimum proven, for legs of 24 runners graded
// 8 A, 8 B and 8 C. Goals: any structure over 4 legs under 5 ms, over 6 legs under 100 ms.
//
// StructureTickets/<legs>/<n> times the structures below; the sweeps time every structure of one or
// two terms once each and report the slowest (counters: slowest_ms, over_goal, unproven).
#include "engine/structure.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace norq;

const std::vector<std::string> Structures{"a>=2",      "a>=1,c<=1", "a>=2,c<=1", "ab>=3",
                                          "a=2,c=0",   "a<=2,b<=2", "a>=3,c<=2", "a>=1,b>=1,c>=1",
                                          "ab>=4,c=1", "a<=3,b<=3"};

std::vector<Leg> gradedLegs(int legs) {
    Leg leg;
    for (int runner = 1; runner <= MaxRunners; ++runner) {
        leg.mark(runner, static_cast<Grade>((runner - 1) % GradeCount));
    }
    return std::vector<Leg>(static_cast<std::size_t>(legs), leg);
}

void StructureTickets(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    const std::string& text = Structures[static_cast<std::size_t>(state.range(1))];
    const std::vector<Leg> graded = gradedLegs(legs);
    const Structure structure = parseStructure(text, legs);
    StructureCover cover;
    for (auto _ : state) {
        cover = coverStructure(graded, structure);
        benchmark::DoNotOptimize(cover);
    }
    state.SetLabel(text);
    state.counters["tickets"] = static_cast<double>(cover.tickets.size());
    state.counters["diagram"] = cover.diagramTickets;
    state.counters["bound"] = cover.lowerBound;
    state.counters["nodes"] = static_cast<double>(cover.searchNodes);
    state.counters["proven"] = cover.proven ? 1 : 0;
}
BENCHMARK(StructureTickets)
    ->ArgsProduct({{4, 6}, benchmark::CreateDenseRange(0, static_cast<int>(Structures.size()) - 1, 1)})
    ->Unit(benchmark::kMillisecond);

// Every structure of `terms` terms (one or two) over the legs, each once.
void Sweep(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    const int terms = static_cast<int>(state.range(1));
    const double goal = legs <= 4 ? 5.0 : 100.0;
    const std::vector<Leg> graded = gradedLegs(legs);
    std::vector<Term> all;
    for (int grades = 1; grades < 8; ++grades) {
        for (const Comparison c : {Comparison::AtLeast, Comparison::AtMost, Comparison::Exactly}) {
            for (int k = 0; k <= legs; ++k) {
                all.push_back({static_cast<GradeSet>(grades), c, k});
            }
        }
    }
    double slowest = 0;
    int over = 0, unproven = 0, count = 0;
    std::string slowestText;
    for (auto _ : state) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = terms == 1 ? i : i + 1; j < (terms == 1 ? i + 1 : all.size()); ++j) {
                Structure structure{{all[i]}};
                if (terms == 2) {
                    structure.terms.push_back(all[j]);
                }
                const auto start = std::chrono::steady_clock::now();
                const StructureCover cover = coverStructure(graded, structure);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                ++count;
                over += ms > goal ? 1 : 0;
                unproven += cover.proven ? 0 : 1;
                if (ms > slowest) {
                    slowest = ms;
                    slowestText = structureText(structure);
                }
            }
        }
    }
    state.SetLabel("slowest " + slowestText);
    state.counters["structures"] = count;
    state.counters["slowest_ms"] = slowest;
    state.counters["over_goal"] = over;
    state.counters["unproven"] = unproven;
}
BENCHMARK(Sweep)->Args({4, 1})->Args({4, 2})->Args({6, 1})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
