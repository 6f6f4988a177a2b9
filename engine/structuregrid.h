#pragma once

// The grid of grade patterns on which a structure's tickets are worked out (see structurecover.cpp),
// shared by the cover and its search; not for use outside them.
#include "structure.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norq::structuredetail {

constexpr int MaxCells = 729; // 3^MaxStructureLegs
constexpr int CellWords = (MaxCells + 63) / 64;

// A set of cells of the grid; only the words the grid needs take part.
struct Cells {
    std::array<std::uint64_t, CellWords> words{};
    int size = CellWords;

    void set(int cell) { words[word(cell)] |= bit(cell); }
    bool test(int cell) const { return (words[word(cell)] & bit(cell)) != 0; }
    bool any() const {
        for (int i = 0; i < size; ++i) {
            if (words[idx(i)] != 0) {
                return true;
            }
        }
        return false;
    }
    int count() const {
        int n = 0;
        for (int i = 0; i < size; ++i) {
            n += std::popcount(words[idx(i)]);
        }
        return n;
    }
    Cells operator&(const Cells& other) const {
        Cells r = *this;
        for (int i = 0; i < size; ++i) {
            r.words[idx(i)] &= other.words[idx(i)];
        }
        return r;
    }
    Cells minus(const Cells& other) const {
        Cells r = *this;
        for (int i = 0; i < size; ++i) {
            r.words[idx(i)] &= ~other.words[idx(i)];
        }
        return r;
    }
    bool within(const Cells& other) const {
        for (int i = 0; i < size; ++i) {
            if ((words[idx(i)] & ~other.words[idx(i)]) != 0) {
                return false;
            }
        }
        return true;
    }
    // The cells moved `by` places up (down when negative); those moved off the grid are dropped.
    Cells shifted(int by) const {
        Cells r = *this;
        const int whole = (by < 0 ? -by : by) / 64;
        const int part = (by < 0 ? -by : by) % 64;
        for (int i = 0; i < size; ++i) {
            const int from = by < 0 ? i + whole : i - whole;
            const auto word = [&](int w) {
                return w >= 0 && w < size ? words[idx(w)] : std::uint64_t{0};
            };
            if (part == 0) {
                r.words[idx(i)] = word(from);
            } else if (by < 0) {
                r.words[idx(i)] = word(from) >> part | word(from + 1) << (64 - part);
            } else {
                r.words[idx(i)] = word(from) << part | word(from - 1) >> (64 - part);
            }
        }
        return r;
    }
    bool operator==(const Cells&) const = default;

    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }

private:
    static std::size_t word(int cell) { return static_cast<std::size_t>(cell / 64); }
    static std::uint64_t bit(int cell) { return std::uint64_t{1} << (cell % 64); }
};

struct CellsHash {
    std::size_t operator()(const Cells& cells) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (int i = 0; i < cells.size; ++i) {
            h = (h ^ cells.words[Cells::idx(i)]) * 0x100000001b3ULL;
            h ^= h >> 29;
        }
        return static_cast<std::size_t>(h);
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

// A partition found beforehand by fewestByCore() with a large allowance, for a few grids whose
// minimum no search has proven, where it beats what the searches find (see structureknown.cpp);
// empty for any other grid. Not proven the fewest.
std::vector<Masks> knownUpper(const Grid& grid, const Structure& structure);

// The products of knownUpper()'s table for those of a structure over legs of every grade.
std::string upperRow(const Structure& structure, int legs, const std::vector<Masks>& products);

// One structure of each class in knownUpper()'s table, over six legs.
std::vector<std::string_view> knownUpperStructures();

// The fewest products, proven beforehand, for a few grids whose proof takes the search long (see
// structureknown.cpp); 0 for any other grid.
int knownMinimum(const Grid& grid, const Structure& structure);

// How far the search goes. Past `maxWork` (cells visited and products tried) it gives up its proof
// and keeps the best partition found: counted, not timed, so that every run gives the same products.
// `known` lets it start from knownMinimum(); without it, it proves every minimum itself. `covers`
// lets it take knownCover() when that beats `upper`. On grids of over 243 cells, should the search
// not settle the minimum within `quickWork`, the search of fewestByCore() has a go with an allowance
// of `coreFirstWork`, often quick to meet the bound, before the search resumes; should the proof
// still be wanting after it, the core search takes over again with an allowance of `coreWork`.
struct SearchLimits {
    long long maxWork = 30'000'000;
    bool known = true;
    bool covers = true;
    long long coreWork = 100'000'000;
    long long coreFirstWork = 30'000'000;
    long long quickWork = 12'000'000;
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

// The fewest products partitioning the covered cells, by grouping a growing core of them (see
// structurecore.cpp), from `upper`, a partition already found, down to `lower`, a proven bound.
// Past `maxWork` (groupings tried and products looked at) it keeps the best partition found and
// reports it not proven.
Fewest fewestByCore(const Grid& grid, std::vector<Masks> upper, int lower, long long maxWork);

} // namespace norq::structuredetail
