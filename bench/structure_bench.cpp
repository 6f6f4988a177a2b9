// Graded structures: the fewest disjoint tickets, minimum proven, for legs of 24 runners graded
// 8 A, 8 B and 8 C. Goal: any structure over 3 or 4 legs under 5 ms, well inside the 16 ms of a
// frame that a window may wait on a solve.
//
// StructureTickets/<legs>/<n> times the structures below, SearchAllowance the longest any solve can
// take. Sweep/<legs>/<terms>/<distinct> times every structure of one, two or three terms once each
// (with distinct 1, one of each class of equivalent ones; with 0 terms, one of each class of
// structures that bound each grade's count) in processor time and reports the slowest (counters:
// slowest_ms, over_goal, unproven), listing on standard error each structure over the goal or not
// proven.
//
// structure_bench --known-minima <legs> and --known-covers <legs> <nodes> print the rows of
// engine/structureknown.cpp's tables.
#include "engine/structure.h"
#include "engine/structuregrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <set>
#include <string>
#include <tuple>

namespace {

using namespace norq;

// The last is the slowest of the three-term structures over four legs.
const std::vector<std::string> Structures{"a>=2",      "a>=1,c<=1", "a>=2,c<=1",      "ab>=3",
                                          "a=2,c=0",   "a<=2,b<=2", "a>=3,c<=2",      "a>=1,b>=1,c>=1",
                                          "ab>=3,c=1", "a<=3,b<=3", "a<=1,b<=2,ab>=1"};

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
    ->ArgsProduct({{3, 4}, benchmark::CreateDenseRange(0, static_cast<int>(Structures.size()) - 1, 1)})
    ->Unit(benchmark::kMillisecond);

// The longest any solve can take: the search through its whole allowance, on a structure whose
// proof needs more when the search may not take its minimum from the tables.
void SearchAllowance(benchmark::State& state) {
    using namespace structuredetail;
    const std::vector<Leg> legs = gradedLegs(4);
    const Structure structure = parseStructure("a<=2,b<=2,c<=2", 4);
    Fewest fewest;
    for (auto _ : state) {
        const Grid grid = makeGrid(legs, structure);
        fewest = fewestProducts(grid, structure, singleCells(grid), {SearchLimits{}.maxWork, false, false});
        benchmark::DoNotOptimize(fewest);
    }
    state.counters["proven"] = fewest.proven ? 1 : 0;
}
BENCHMARK(SearchAllowance)->Unit(benchmark::kMillisecond);

// The thread's processor time: the machines that run this are shared, and the wall clock would
// count the other processes' turns.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Every class of structures over `legs` legs of every grade, one structure each: each count of A, B
// and C winners between two bounds.
std::vector<Structure> everyClass(int legs) {
    std::vector<Structure> classes;
    std::set<std::uint64_t> seen;
    for (int la = 0; la <= legs; ++la) {
        for (int ua = la; ua <= legs; ++ua) {
            for (int lb = 0; lb <= legs; ++lb) {
                for (int ub = lb; ub <= legs; ++ub) {
                    for (int lc = 0; lc <= legs; ++lc) {
                        for (int uc = lc; uc <= legs; ++uc) {
                            Structure s;
                            for (const auto& [grade, low, high] :
                                 {std::tuple{Grade::A, la, ua}, {Grade::B, lb, ub}, {Grade::C, lc, uc}}) {
                                s.terms.push_back({gradeBit(grade), Comparison::AtLeast, low});
                                s.terms.push_back({gradeBit(grade), Comparison::AtMost, high});
                            }
                            const std::uint64_t counts = structuredetail::countsClass(s, legs);
                            if (counts != 0 && seen.insert(counts).second) {
                                classes.push_back(s);
                            }
                        }
                    }
                }
            }
        }
    }
    return classes;
}

// Every structure of `terms` terms over the legs, each once, or with `distinct` one of each class of
// structures that cover the same counts up to renaming the grades; with no terms, everyClass().
void Sweep(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    const int terms = static_cast<int>(state.range(1));
    const bool distinct = state.range(2) != 0;
    constexpr double Goal = 5.0;
    const std::vector<Leg> graded = gradedLegs(legs);
    std::vector<Term> all;
    for (int grades = 1; grades < 8; ++grades) {
        for (const Comparison c : {Comparison::AtLeast, Comparison::AtMost, Comparison::Exactly}) {
            for (int k = 0; k <= legs; ++k) {
                all.push_back({static_cast<GradeSet>(grades), c, k});
            }
        }
    }
    // Every choice of `terms` different terms, in the order of `all`.
    std::vector<Structure> picks;
    Structure picked;
    const auto pick = [&](const auto& self, std::size_t from) -> void {
        if (static_cast<int>(picked.terms.size()) == terms) {
            picks.push_back(picked);
            return;
        }
        for (std::size_t i = from; i < all.size(); ++i) {
            picked.terms.push_back(all[i]);
            self(self, i + 1);
            picked.terms.pop_back();
        }
    };
    pick(pick, 0);
    if (terms == 0) {
        picks = everyClass(legs);
    }
    double slowest = 0;
    int over = 0, unproven = 0, count = 0;
    std::string slowestText;
    std::set<std::uint64_t> seen;
    for (auto _ : state) {
        for (const Structure& structure : picks) {
            if (distinct && !seen.insert(structuredetail::countsClass(structure, legs)).second) {
                continue;
            }
            const double start = cpuMilliseconds();
            const StructureCover cover = coverStructure(graded, structure);
            const double ms = cpuMilliseconds() - start;
            ++count;
            over += ms > Goal ? 1 : 0;
            if (ms > Goal || !cover.proven) {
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
    state.SetLabel("slowest " + slowestText);
    state.counters["structures"] = count;
    state.counters["slowest_ms"] = slowest;
    state.counters["over_goal"] = over;
    state.counters["unproven"] = unproven;
}
BENCHMARK(Sweep)
    ->Args({3, 1, 0})
    ->Args({3, 2, 0})
    ->Args({3, 0, 1})
    ->Args({4, 1, 0})
    ->Args({4, 2, 0})
    ->Args({4, 3, 1})
    ->Args({4, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Prints the rows of the known minima (engine/structureknown.cpp) for legs of every grade: the
// classes whose minimum the search's bounds at its root stop short of.
int printKnownMinima(int legs) {
    using namespace structuredetail;
    constexpr long long MaxWork = 100'000'000'000;
    for (const Structure& structure : everyClass(legs)) {
        const Grid grid = makeGrid(gradedLegs(legs), structure);
        const Fewest fewest = fewestProducts(grid, structure, singleCells(grid), {MaxWork, false, false});
        if (!fewest.proven) {
            std::fprintf(stderr, "%s: not proven\n", structureText(structure).c_str());
        } else if (fewest.rootBound < static_cast<int>(fewest.best.size())) {
            std::printf("    {%d, 0x%llx, %zu}, // %s\n", legs,
                        static_cast<unsigned long long>(countsClass(structure, legs)), fewest.best.size(),
                        structureText(structure).c_str());
        }
    }
    return 0;
}

// Prints the rows of the known covers (engine/structureknown.cpp) for legs of every grade: the
// covered sets on which the search, starting from the minimum, takes more than `nodes` nodes to
// find its products.
int printKnownCovers(int legs, long long nodes) {
    using namespace structuredetail;
    std::set<std::uint64_t> seen;
    for (const Structure& some : everyClass(legs)) {
        // Every renaming of the grades of the class's structure.
        for (const auto& rename : {"abc", "acb", "bac", "bca", "cab", "cba"}) {
            Structure structure = some;
            for (Term& term : structure.terms) {
                GradeSet renamed = 0;
                for (int g = 0; g < GradeCount; ++g) {
                    if ((term.grades & gradeBit(static_cast<Grade>(g))) != 0) {
                        renamed =
                            static_cast<GradeSet>(renamed | gradeBit(static_cast<Grade>(rename[g] - 'a')));
                    }
                }
                term.grades = renamed;
            }
            if (!seen.insert(coveredCounts(structure, legs)).second) {
                continue;
            }
            const Grid grid = makeGrid(gradedLegs(legs), structure);
            const Fewest fewest =
                fewestProducts(grid, structure, singleCells(grid), {30'000'000, true, false});
            if (!fewest.proven || fewest.nodes <= nodes) {
                continue;
            }
            std::string products;
            for (const Masks& masks : fewest.best) {
                for (int k = 0; k < legs; ++k) {
                    products += static_cast<char>('0' + masks[at(k)]);
                }
                products += ' ';
            }
            std::printf("    {%d, 0x%llx, \"%s\"}, // %s\n", legs,
                        static_cast<unsigned long long>(coveredCounts(structure, legs)), products.c_str(),
                        structureText(structure).c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--known-minima") {
        return printKnownMinima(std::stoi(argv[2]));
    }
    if (argc == 4 && std::string(argv[1]) == "--known-covers") {
        return printKnownCovers(std::stoi(argv[2]), std::stoll(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
