#pragma once

// The grid of grade patterns on which a structure's tickets are worked out (see structurecover.cpp),
// shared by the cover and its search; not for use outside them.
#include "structure.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace norq::structuredetail {

// The most cells a grid has, one per choice of a grade in every leg.
constexpr int MaxCells = [] {
    int cells = 1;
    for (int k = 0; k < MaxStructureLegs; ++k) {
        cells *= GradeCount;
    }
    return cells;
}();
static_assert(MaxCells <= 128, "the two words of Cells hold every cell of the grid");

// A set of cells of the grid: two words hold the 81 cells of four legs of three grades.
struct Cells {
    std::array<std::uint64_t, 2> words{};

    void set(int cell) { words[word(cell)] |= bit(cell); }
    bool test(int cell) const { return (words[word(cell)] & bit(cell)) != 0; }
    bool any() const { return (words[0] | words[1]) != 0; }
    int count() const { return std::popcount(words[0]) + std::popcount(words[1]); }
    Cells operator&(const Cells& other) const {
        return {{words[0] & other.words[0], words[1] & other.words[1]}};
    }
    Cells minus(const Cells& other) const {
        return {{words[0] & ~other.words[0], words[1] & ~other.words[1]}};
    }
    bool within(const Cells& other) const { return !minus(other).any(); }
    // The cells moved `by` places up (down when negative), |by| < MaxCells; those moved off the
    // two words are dropped.
    Cells shifted(int by) const {
        const auto [lo, hi] = words;
        if (by >= 64) {
            return {{0, lo << (by - 64)}};
        }
        if (by <= -64) {
            return {{hi >> (-by - 64), 0}};
        }
        if (by > 0) {
            return {{lo << by, hi << by | lo >> (64 - by)}};
        }
        if (by < 0) {
            return {{lo >> -by | hi << (64 + by), hi >> -by}};
        }
        return *this;
    }
    bool operator==(const Cells&) const = default;

private:
    static std::size_t word(int cell) { return static_cast<std::size_t>(cell / 64); }
    static std::uint64_t bit(int cell) { return std::uint64_t{1} << (cell % 64); }
};

struct CellsHash {
    std::size_t operator()(const Cells& cells) const {
        std::uint64_t h = (cells.words[0] ^ 0x9e3779b97f4a7c15ULL) * 0x100000001b3ULL;
        h ^= h >> 29;
        h = (h ^ cells.words[1]) * 0x100000001b3ULL;
        return static_cast<std::size_t>(h ^ h >> 29);
    }
};

// A product on the grid: per leg a set of the leg's grades, as bits of their places in Grid::grades.
using Masks = std::array<unsigned char, MaxStructureLegs>;

inline std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The grid of grade patterns of the legs.
struct Grid {
    int legs = 0;
    std::vector<std::vector<Grade>> grades; // per leg, the grades it has runners of, A first
    std::array<int, MaxStructureLegs> stride{};
    int cells = 1;
    Cells all;
    Cells covered;
    std::array<std::array<Cells, 8>, MaxStructureLegs>
        slab{}; // [leg][mask]: cells with the leg's grade in mask
    // [term][cell]: bit k set when leg k's grade in the cell belongs to the term's grades.
    std::vector<std::vector<unsigned char>> inTerm;

    int radix(int leg) const { return static_cast<int>(grades[at(leg)].size()); }
    unsigned char full(int leg) const { return static_cast<unsigned char>((1U << radix(leg)) - 1); }
    int digit(int cell, int leg) const { return cell / stride[at(leg)] % radix(leg); }
};

// The grid of the legs' grade patterns, with the patterns the structure covers. Throws StateFailure
// for a leg without a runner.
Grid makeGrid(const std::vector<Leg>& legs, const Structure& structure);

// The covered cells, each a product of its own: the partition to start from when none better is known.
std::vector<Masks> singleCells(const Grid& grid);

// Weights of the cells, 0 outside the covered ones, such that no product within the covered cells
// weighs more than 1 (see structurebound.cpp): any partition of a set of covered cells into
// products has at least as many products as the set weighs.
std::vector<double> cellWeights(const Grid& grid);

// On legs of every grade, the class of structures that cover the same counts of A, B and C winners
// up to renaming the grades: the least, over the renamings, of the bits (a, b) set for the counts of
// a A and b B winners covered, bit 0 for (0, 0), then (0, 1) and on to (legs, 0).
std::uint64_t countsClass(const Structure& structure, int legs);

// The covered counts as countsClass() gives them, but without renaming the grades.
std::uint64_t coveredCounts(const Structure& structure, int legs);

// The products the search finds, found beforehand, for a few grids on which finding them takes the
// search long even from the minimum (see structureknown.cpp); empty for any other grid.
std::vector<Masks> knownCover(const Grid& grid, const Structure& structure);

// The fewest products, proven beforehand, for a few grids whose proof takes the search long (see
// structureknown.cpp); 0 for any other grid.
int knownMinimum(const Grid& grid, const Structure& structure);

// How far the search goes. Past `maxWork` (cells visited and products tried) it gives up its proof
// and keeps the best partition found: counted, not timed, so that every run gives the same products.
// The allowance is about 9 ms of a core's time, so that no window waits a frame on a solve; the
// most that 200,000 random structures over three or four legs took was about a quarter of it. `known` lets it
// start from knownMinimum(); without it, it proves every minimum itself. `covers` lets it take knownCover()
// when that beats `upper`.
struct SearchLimits {
    long long maxWork = 500'000;
    bool known = true;
    bool covers = true;
};

// The fewest products partitioning the covered cells, starting from `upper`, a partition already
// found: `best` is `upper` unless the search found fewer.
struct Fewest {
    std::vector<Masks> best;
    int rootBound = 0; // the bound proven before the search
    long long nodes = 0;
    bool proven = true; // false when the search gave up its proof
};
Fewest fewestProducts(const Grid& grid, const Structure& structure, std::vector<Masks> upper,
                      const SearchLimits& limits = {});

} // namespace norq::structuredetail
