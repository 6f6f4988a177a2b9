// Graded structures: the fewest disjoint tickets, minimum proven, for legs of 24 runners graded
// 8 A, 8 B and 8 C. Goals: any structure over 4 legs under 5 ms, over 6 legs under 100 ms.
//
// StructureTickets/<legs>/<n> times the structures below. Sweep/<legs>/<terms>/<distinct> times every
// structure of one, two or three terms once each (with distinct 1, one of each class of equivalent ones) in
// processor time and reports the slowest (counters: slowest_ms, over_goal, unproven), listing on
// standard error each structure over the goal or not proven.
//
// structure_bench --known-minima <legs>, --known-covers <legs> <nodes> and --core-covers <legs>
// <work> <structure>... print the rows of engine/structureknown.cpp's tables; --partition-clauses
// and --slack-clauses <legs> <count> <structure> put the question of a partition into so many
// products to a SAT solver, and --sat-row and --slack-row with the same arguments read back its
// answer (see structure_sat.sh).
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

// Every structure of `terms` terms over the legs, each once, or with `distinct` one of each class of
// structures that cover the same counts up to renaming the grades.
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
    state.SetLabel("slowest " + slowestText);
    state.counters["structures"] = count;
    state.counters["slowest_ms"] = slowest;
    state.counters["over_goal"] = over;
    state.counters["unproven"] = unproven;
}
BENCHMARK(Sweep)
    ->Args({4, 1, 0})
    ->Args({4, 2, 0})
    ->Args({6, 1, 0})
    ->Args({6, 2, 1})
    ->Args({6, 3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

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

// Prints the rows of the known minima (engine/structureknown.cpp) for legs of every grade: the
// classes whose minimum the search's bounds at its root stop short of.
int printKnownMinima(int legs) {
    using namespace structuredetail;
    constexpr long long MaxWork = 100'000'000'000;
    for (const Structure& structure : everyClass(legs)) {
        const Grid grid = makeGrid(gradedLegs(legs), structure);
        const Fewest fewest =
            fewestProducts(grid, structure, singleCells(grid), {MaxWork, false, false, 0, 0});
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
                fewestProducts(grid, structure, singleCells(grid), {30'000'000, true, false, 0, 0});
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

// Prints the rows of the partitions found beforehand (engine/structureknown.cpp) for the given
// structures over legs of every grade: the search's partition, bettered by the core search with an
// allowance of `work` when not proven. Each row says whether it is proven the fewest.
int printCoreCovers(int legs, long long work, const std::vector<std::string>& texts) {
    using namespace structuredetail;
    for (const std::string& text : texts) {
        const Structure structure = parseStructure(text, legs);
        const Grid grid = makeGrid(gradedLegs(legs), structure);
        SearchLimits limits;
        limits.known = false;
        limits.covers = false;
        const Fewest search = fewestProducts(grid, structure, singleCells(grid), limits);
        const Fewest core = search.proven ? search : fewestByCore(grid, search.best, search.rootBound, work);
        const std::size_t searched = coverStructure(gradedLegs(legs), structure).tickets.size();
        std::printf("    // %zu products (the searches %zu), bound %d%s\n    {%d, 0x%llx, \"%s\", \"%s\"},\n",
                    core.best.size(), searched, search.rootBound, core.proven ? ", proven" : "", legs,
                    static_cast<unsigned long long>(countsClass(structure, legs)), text.c_str(),
                    upperRow(structure, legs, core.best).c_str());
        std::fflush(stdout);
    }
    return 0;
}

// A lower bound on the products that hold the covered cells of legs of every grade whose first leg
// is won by `grade`: those cells are the covered ones of the structure over the other legs with the
// count of each term of that grade lowered by one, and the products holding them partition them.
// 0 when no cell is left.
int sliceBound(const Structure& structure, int legs, int grade) {
    Structure slice = structure;
    for (Term& term : slice.terms) {
        term.count -= (term.grades >> grade & 1U) != 0 ? 1 : 0;
        if (term.count < 0 && term.comparison != Comparison::AtLeast) {
            return 0;
        }
        term.count = std::max(term.count, 0);
    }
    const std::vector<Leg> rest = gradedLegs(legs - 1);
    if (!structuredetail::makeGrid(rest, slice).covered.any()) {
        return 0;
    }
    const StructureCover cover = coverStructure(rest, slice);
    return cover.proven ? static_cast<int>(cover.tickets.size()) : cover.lowerBound;
}

// Leg symmetry: legs of every grade can be renumbered without changing which cells a structure
// covers, so any partition can be renumbered to one in which the product holding a chosen covered
// cell has, among the legs where the cell takes one grade, masks that do not rise from leg to leg.
// The chosen cell is the one most renumberings leave alone, and the pairs are the legs (k, k') with
// k < k' next to each other among those of the same grade, whose masks the product holds in order.
struct SortedCell {
    int cell = -1;
    std::vector<std::pair<int, int>> pairs;
};

SortedCell sortedCell(const structuredetail::Grid& grid) {
    using structuredetail::at;
    SortedCell best;
    long long most = 0;
    for (int cell = 0; cell < grid.cells; ++cell) {
        if (!grid.covered.test(cell)) {
            continue;
        }
        std::array<int, GradeCount> seen{};
        long long renumberings = 1;
        for (int k = 0; k < grid.legs; ++k) {
            renumberings *= ++seen[at(grid.digit(cell, k))];
        }
        if (renumberings > most) {
            most = renumberings;
            best.cell = cell;
        }
    }
    for (int k = 0; best.cell >= 0 && k < grid.legs; ++k) {
        for (int next = k + 1; next < grid.legs; ++next) {
            if (grid.digit(best.cell, next) == grid.digit(best.cell, k)) {
                best.pairs.emplace_back(k, next);
                break;
            }
        }
    }
    return best;
}

// Prints the clauses over `variables` variables in DIMACS.
int printDimacs(int variables, const std::vector<std::vector<int>>& clauses) {
    std::printf("p cnf %d %zu\n", variables, clauses.size());
    for (const auto& clause : clauses) {
        for (const int literal : clause) {
            std::printf("%d ", literal);
        }
        std::printf("0\n");
    }
    return 0;
}

// Clauses that at least `least` of `literals` hold (a sequential counter of the others that fail,
// which may number at most literals.size() - least); fresh variables are numbered from `variables`.
void atLeast(std::vector<std::vector<int>>& clauses, int& variables, const std::vector<int>& literals,
             int least) {
    using structuredetail::at;
    const int n = static_cast<int>(literals.size());
    const int most = n - least; // of the literals, at most this many fail
    if (least <= 0) {
        return;
    }
    if (most < 0) {
        clauses.emplace_back();
        return;
    }
    if (most == 0) {
        for (const int literal : literals) {
            clauses.push_back({literal});
        }
        return;
    }
    // counted[i][j]: of the first i + 1 literals, more than j fail.
    std::vector<std::vector<int>> counted(at(n), std::vector<int>(at(most)));
    for (auto& row : counted) {
        for (int& v : row) {
            v = ++variables;
        }
    }
    for (int i = 0; i < n; ++i) {
        const int fails = -literals[at(i)];
        clauses.push_back({-fails, counted[at(i)][0]});
        for (int j = 0; j < most; ++j) {
            if (i > 0) {
                clauses.push_back({-counted[at(i - 1)][at(j)], counted[at(i)][at(j)]});
                if (j > 0) {
                    clauses.push_back({-fails, -counted[at(i - 1)][at(j - 1)], counted[at(i)][at(j)]});
                }
            } else if (j > 0) {
                clauses.push_back({-counted[0][at(j)]});
            }
        }
        if (i > 0) {
            clauses.push_back({-fails, -counted[at(i - 1)][at(most - 1)]});
        }
    }
}

// The clauses, in DIMACS, that hold when the covered cells of a structure over legs of every grade
// are partitioned into exactly `count` products (any partition into fewer splits into more, so the
// fewest is one more than the largest count refuted). Variable 1 + 3 (legs p + k) + g says that
// product p takes grade g at leg k. Every product takes a grade at every leg and no cell outside the
// structure; two products are apart at some leg; every covered cell lies in a product; the
// products are ordered by their first covered cell, which leaves one numbering of each partition;
// and the product holding sortedCell()'s cell holds its masks in order, which leaves out partitions
// that only renumber the legs of another (it halves the time of refutations that take seconds).
// Clauses implied by those, on how many products each slice of the cells needs, let the solver
// refute a count many times faster.
int printPartitionClauses(int legs, int count, const std::string& text) {
    using namespace structuredetail;
    const Structure structure = parseStructure(text, legs);
    const Grid grid = makeGrid(gradedLegs(legs), structure);
    std::vector<int> covered;
    for (int cell = 0; cell < grid.cells; ++cell) {
        if (grid.covered.test(cell)) {
            covered.push_back(cell);
        }
    }
    int variables = count * legs * GradeCount;
    const auto grade = [&](int p, int k, int g) {
        return 1 + (p * legs + k) * GradeCount + g;
    };
    std::vector<std::vector<int>> clauses;
    for (int p = 0; p < count; ++p) {
        for (int k = 0; k < legs; ++k) {
            clauses.push_back({grade(p, k, 0), grade(p, k, 1), grade(p, k, 2)});
        }
        for (int cell = 0; cell < grid.cells; ++cell) {
            if (!grid.covered.test(cell)) {
                clauses.emplace_back();
                for (int k = 0; k < legs; ++k) {
                    clauses.back().push_back(-grade(p, k, grid.digit(cell, k)));
                }
            }
        }
        for (int q = p + 1; q < count; ++q) {
            std::vector<int> apart;
            for (int k = 0; k < legs; ++k) {
                apart.push_back(++variables);
                for (int g = 0; g < GradeCount; ++g) {
                    clauses.push_back({-variables, -grade(p, k, g), -grade(q, k, g)});
                }
            }
            clauses.push_back(apart);
        }
    }
    // in[p][i]: product p holds the i-th covered cell; upTo[p][i]: it holds one of the first i + 1.
    const auto cellCount = static_cast<int>(covered.size());
    std::vector<std::vector<int>> in(at(count), std::vector<int>(at(cellCount)));
    std::vector<std::vector<int>> upTo = in;
    for (int i = 0; i < cellCount; ++i) {
        std::vector<int> somewhere;
        for (int p = 0; p < count; ++p) {
            const int v = in[at(p)][at(i)] = ++variables;
            somewhere.push_back(v);
            std::vector<int> all{v};
            for (int k = 0; k < legs; ++k) {
                const int g = grade(p, k, grid.digit(covered[at(i)], k));
                clauses.push_back({-v, g});
                all.push_back(-g);
            }
            clauses.push_back(all);
        }
        clauses.push_back(somewhere);
    }
    for (int p = 0; p < count; ++p) {
        for (int i = 0; i < cellCount; ++i) {
            const int v = upTo[at(p)][at(i)] = ++variables;
            clauses.push_back({-in[at(p)][at(i)], v});
            if (i == 0) {
                clauses.push_back({-v, in[at(p)][0]});
            } else {
                clauses.push_back({-upTo[at(p)][at(i - 1)], v});
                clauses.push_back({-v, upTo[at(p)][at(i - 1)], in[at(p)][at(i)]});
            }
            if (p > 0) {
                clauses.push_back(i == 0 ? std::vector<int>{-v}
                                         : std::vector<int>{-v, upTo[at(p - 1)][at(i - 1)]});
            }
        }
    }
    clauses.push_back({in[0][0]});
    const SortedCell sorted = sortedCell(grid);
    const auto sortedAt = static_cast<int>(std::ranges::find(covered, sorted.cell) - covered.begin());
    for (int p = 0; p < count; ++p) {
        for (const auto& [k, next] : sorted.pairs) {
            for (int less = 1; less < 8; ++less) {
                for (int more = less + 1; more < 8; ++more) { // not masks (less, more) at (k, next)
                    std::vector<int> clause{-in[at(p)][at(sortedAt)]};
                    for (int g = 0; g < GradeCount; ++g) {
                        clause.push_back((less >> g & 1) != 0 ? -grade(p, k, g) : grade(p, k, g));
                        clause.push_back((more >> g & 1) != 0 ? -grade(p, next, g) : grade(p, next, g));
                    }
                    clauses.push_back(clause);
                }
            }
        }
    }
    // Implied, and what lets the solver count: the products that hold the cells of a leg won by a
    // grade are at least as many as those cells need, the same for every leg (sliceBound()).
    std::vector<int> holding;
    for (int g = 0; g < GradeCount; ++g) {
        const int need = sliceBound(structure, legs, g);
        for (int k = 0; k < legs; ++k) {
            holding.clear();
            for (int p = 0; p < count; ++p) {
                holding.push_back(grade(p, k, g));
            }
            atLeast(clauses, variables, holding, need);
        }
    }
    return printDimacs(variables, clauses);
}

// The variables a SAT solver's answer on standard input sets true.
std::set<int> solverTruths() {
    std::set<int> truths;
    std::string word;
    while (std::cin >> word) {
        if (word.find_first_not_of("-0123456789") == std::string::npos && word != "-") {
            truths.insert(std::stoi(word));
        }
    }
    return truths;
}

// Checks that the products partition the covered cells exactly and prints them as a row of
// knownUpper()'s table.
int printRow(const std::string& text, int legs, const std::vector<structuredetail::Masks>& products) {
    using namespace structuredetail;
    const Structure structure = parseStructure(text, legs);
    const Grid grid = makeGrid(gradedLegs(legs), structure);
    Cells open = grid.covered;
    for (const Masks& masks : products) {
        Cells cells = grid.all;
        for (int k = 0; k < legs; ++k) {
            cells = cells & grid.slab[at(k)][masks[at(k)]];
        }
        if (!cells.within(open)) {
            std::fprintf(stderr, "%s: a product overlaps another or leaves the structure\n", text.c_str());
            return 1;
        }
        open = open.minus(cells);
    }
    if (open.any()) {
        std::fprintf(stderr, "%s: the products leave covered cells out\n", text.c_str());
        return 1;
    }
    std::printf("    {%d, 0x%llx, \"%s\", false,\n     \"%s\"},\n", legs,
                static_cast<unsigned long long>(countsClass(structure, legs)), text.c_str(),
                upperRow(structure, legs, products).c_str());
    return 0;
}

// Reads a SAT solver's model of printPartitionClauses() on standard input and prints its products
// as a row of knownUpper()'s table.
int printSatRow(int legs, int count, const std::string& text) {
    using namespace structuredetail;
    const std::set<int> truths = solverTruths();
    std::vector<Masks> products(at(count), Masks{});
    for (int p = 0; p < count; ++p) {
        for (int k = 0; k < legs; ++k) {
            for (int g = 0; g < GradeCount; ++g) {
                if (truths.contains(1 + (p * legs + k) * GradeCount + g)) {
                    products[at(p)][at(k)] = static_cast<unsigned char>(products[at(p)][at(k)] | 1U << g);
                }
            }
        }
    }
    return printRow(text, legs, products);
}

// The products within the covered cells that a partition into at most `count` products can hold.
// Weigh the cells as the search's bound does (cellWeights()): no product within the covered cells
// weighs over 1, and the products of any partition weigh together what all the covered cells weigh,
// W. Their shortfalls from 1 thus add up to at most count - W, and none falls short by more. When
// count is close to W, few products are left, and a SAT solver settles the exact cover among them
// where the clauses of printPartitionClauses() keep it busy for hours.
std::vector<structuredetail::Masks> slackProducts(const structuredetail::Grid& grid, int count) {
    using namespace structuredetail;
    constexpr double Tolerance = 1e-6;
    const std::vector<double> weights = cellWeights(grid);
    double total = 0;
    for (const double w : weights) {
        total += w;
    }
    std::vector<Masks> products;
    Masks masks{};
    for (int k = 0; k < grid.legs; ++k) {
        masks[at(k)] = 1;
    }
    while (true) {
        Cells cells = grid.all;
        for (int k = 0; k < grid.legs; ++k) {
            cells = cells & grid.slab[at(k)][masks[at(k)]];
        }
        if (cells.within(grid.covered)) {
            double weight = 0;
            for (int cell = 0; cell < grid.cells; ++cell) {
                weight += cells.test(cell) ? weights[at(cell)] : 0;
            }
            if (1 - weight <= count - total + Tolerance) {
                products.push_back(masks);
            }
        }
        int k = 0; // the next masks, as digits 1 to 7 counting up
        while (k < grid.legs && masks[at(k)] == grid.full(k)) {
            masks[at(k++)] = 1;
        }
        if (k == grid.legs) {
            return products;
        }
        ++masks[at(k)];
    }
}

// The clauses, in DIMACS, that hold when at most `count` of slackProducts() partition the covered
// cells: variable j + 1 says that the j-th of them is taken.
int printSlackClauses(int legs, int count, const std::string& text) {
    using namespace structuredetail;
    const Structure structure = parseStructure(text, legs);
    const Grid grid = makeGrid(gradedLegs(legs), structure);
    const std::vector<Masks> products = slackProducts(grid, count);
    std::vector<std::vector<int>> holders(at(grid.cells));
    for (std::size_t j = 0; j < products.size(); ++j) {
        Cells cells = grid.all;
        for (int k = 0; k < legs; ++k) {
            cells = cells & grid.slab[at(k)][products[j][at(k)]];
        }
        for (int cell = 0; cell < grid.cells; ++cell) {
            if (cells.test(cell)) {
                holders[at(cell)].push_back(static_cast<int>(j) + 1);
            }
        }
    }
    int variables = static_cast<int>(products.size());
    std::vector<std::vector<int>> clauses;
    std::vector<int> taken;
    for (int j = 1; j <= variables; ++j) {
        taken.push_back(-j);
    }
    for (int cell = 0; cell < grid.cells; ++cell) {
        if (grid.covered.test(cell)) {
            const std::vector<int>& holding = holders[at(cell)];
            clauses.push_back(holding); // empty when no product is left to hold the cell
            std::vector<int> apart;
            for (const int j : holding) {
                apart.push_back(-j);
            }
            atLeast(clauses, variables, apart, static_cast<int>(holding.size()) - 1);
        }
    }
    atLeast(clauses, variables, taken, static_cast<int>(products.size()) - count);
    return printDimacs(variables, clauses);
}

// Reads a SAT solver's model of printSlackClauses() on standard input and prints its products as a
// row of knownUpper()'s table.
int printSlackRow(int legs, int count, const std::string& text) {
    using namespace structuredetail;
    const Grid grid = makeGrid(gradedLegs(legs), parseStructure(text, legs));
    const std::vector<Masks> candidates = slackProducts(grid, count);
    std::vector<Masks> products;
    for (const int v : solverTruths()) {
        if (v > 0 && v <= static_cast<int>(candidates.size())) {
            products.push_back(candidates[at(v - 1)]);
        }
    }
    return printRow(text, legs, products);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--known-minima") {
        return printKnownMinima(std::stoi(argv[2]));
    }
    if (argc == 4 && std::string(argv[1]) == "--known-covers") {
        return printKnownCovers(std::stoi(argv[2]), std::stoll(argv[3]));
    }
    if (argc >= 5 && std::string(argv[1]) == "--core-covers") {
        return printCoreCovers(std::stoi(argv[2]), std::stoll(argv[3]), {argv + 4, argv + argc});
    }
    if (argc == 5 && std::string(argv[1]) == "--partition-clauses") {
        return printPartitionClauses(std::stoi(argv[2]), std::stoi(argv[3]), argv[4]);
    }
    if (argc == 5 && std::string(argv[1]) == "--sat-row") {
        return printSatRow(std::stoi(argv[2]), std::stoi(argv[3]), argv[4]);
    }
    if (argc == 5 && std::string(argv[1]) == "--slack-clauses") {
        return printSlackClauses(std::stoi(argv[2]), std::stoi(argv[3]), argv[4]);
    }
    if (argc == 5 && std::string(argv[1]) == "--slack-row") {
        return printSlackRow(std::stoi(argv[2]), std::stoi(argv[3]), argv[4]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
