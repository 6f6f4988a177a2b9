// Graded structures: the fewest disjoint tickets, minimum proven, for legs of 24 runners graded
// 8 A, 8 B and 8 C. Goals: any structure over 4 legs under 5 ms, over 6 legs under 100 ms.
//
// StructureTickets/<legs>/<n> times the structures below. Sweep/<legs>/<terms>/<distinct> times every
// structure of one or two terms once each (with distinct 1, one of each class of equivalent ones) in
// processor time and reports the slowest (counters: slowest_ms, over_goal, unproven), listing on
// standard error each structure over the goal or not proven.

#include "engine/structure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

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

// The thread's processor time: the machines that run this are shared, and the wall clock would
// count the other processes' turns.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// On legs of every grade a structure is known by the counts of A, B and C winners it covers, and
// renaming the grades changes nothing: the least bit set over the renamings stands for its class.
std::uint64_t coveredCounts(const Structure& structure, int legs) {
    std::uint64_t least = ~std::uint64_t{0};
    const int renamings[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& rename : renamings) {
        std::uint64_t bits = 0;
        int bit = 0;
        for (int a = 0; a <= legs; ++a) {
            for (int b = 0; a + b <= legs; ++b, ++bit) {
                const int counts[3] = {a, b, legs - a - b};
                std::vector<Grade> winners;
                for (int g = 0; g < GradeCount; ++g) {
                    winners.insert(winners.end(), static_cast<std::size_t>(counts[rename[g]]),
                                   static_cast<Grade>(g));
                }
                bits |= structure.covers(winners) ? std::uint64_t{1} << bit : 0;
            }
        }
        least = std::min(least, bits);
    }
    return least;
}

// Every structure of `terms` terms (one or two) over the legs, each once, or with `distinct` one of
// each class of structures that cover the same counts up to renaming the grades.
void Sweep(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    const int terms = static_cast<int>(state.range(1));
    const bool distinct = state.range(2) != 0;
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
    std::set<std::uint64_t> seen;
    for (auto _ : state) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = terms == 1 ? i : i + 1; j < (terms == 1 ? i + 1 : all.size()); ++j) {
                Structure structure{{all[i]}};
                if (terms == 2) {
                    structure.terms.push_back(all[j]);
                }
                if (distinct && !seen.insert(coveredCounts(structure, legs)).second) {
                    continue;
                }
                const double start = cpuMilliseconds();
                const StructureCover cover = coverStructure(graded, structure);
                const double ms = cpuMilliseconds() - start;
                ++count;
                over += ms > goal ? 1 : 0;
                if (ms > goal || !cover.proven) {
                    std::fprintf(stderr, "%s: %.1f ms, %zu tickets, bound %d%s\n",
                                 structureText(structure).c_str(), ms, cover.tickets.size(), cover.lowerBound,
                                 cover.proven ? "" : ", not proven");
                }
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
BENCHMARK(Sweep)->Args({4, 1, 0})->Args({4, 2, 0})->Args({6, 1, 0})->Args({6, 2, 1})->Iterations(1)->Unit(
    benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
