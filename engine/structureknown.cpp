// Minima proven once and for all, for structures whose proof takes the search long.
//
// On legs that each hold runners of all three grades, a structure covers a combination by the counts
// of A, B and C winners alone, and renaming the grades in both the legs and the structure changes
// neither the covered cells' shape nor the fewest products they need. Such structures thus fall into
// a few classes, and for the classes below the search's bounds stop short of the minimum: the search
// would spend most of its time proving that no fewer products do. Each minimum was found by the
// search without this table (see bench/structure_bench.cpp, --known-minima, which prints the rows)
// and a test proves each again; with it, the search goes straight to the minimum and still finds
// its products, the same as it would have found them without the table.
#include "structuregrid.h"

#include <algorithm>

namespace norq::structuredetail {

namespace {

struct Known {
    int legs;
    std::uint64_t counts; // countsClass()
    int minimum;
};

constexpr Known Table[] = {
    {4, 0xec4, 15}, // a<=2,b<=2,c<=2
    {4, 0xee6, 13}, // a<=2,b<=2,c<=3
    {4, 0xee7, 12}, // a<=2,b<=2
    {4, 0x6c4, 14}, // a<=2,b<=2,c>=1,c<=2
    {4, 0x6e6, 13}, // a<=2,b<=2,c>=1,c<=3
    {4, 0xfee, 11}, // a<=2,b<=3,c<=3
    {4, 0xfef, 9},  // a<=2,b<=3
    {4, 0x6cc, 13}, // a<=2,b<=3,c>=1,c<=2
    {4, 0x3fee, 9}, // a<=3,b<=3,c<=3
    {4, 0x3fef, 7}, // a<=3,b<=3
};

} // namespace

std::uint64_t countsClass(const Structure& structure, int legs) {
    static constexpr int Renamings[6][GradeCount] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                     {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::uint64_t least = ~std::uint64_t{0};
    std::vector<Grade> winners;
    for (const auto& rename : Renamings) {
        std::uint64_t bits = 0;
        int bit = 0;
        for (int a = 0; a <= legs; ++a) {
            for (int b = 0; a + b <= legs; ++b, ++bit) {
                const int counts[GradeCount] = {a, b, legs - a - b};
                winners.clear();
                for (int g = 0; g < GradeCount; ++g) {
                    winners.insert(winners.end(), at(counts[rename[g]]), static_cast<Grade>(g));
                }
                bits |= structure.covers(winners) ? std::uint64_t{1} << bit : 0;
            }
        }
        least = std::min(least, bits);
    }
    return least;
}

int knownMinimum(const Grid& grid, const Structure& structure) {
    for (int k = 0; k < grid.legs; ++k) {
        if (grid.radix(k) != GradeCount) {
            return 0;
        }
    }
    const std::uint64_t counts = countsClass(structure, grid.legs);
    const auto found = std::find_if(std::begin(Table), std::end(Table), [&](const Known& known) {
        return known.legs == grid.legs && known.counts == counts;
    });
    return found == std::end(Table) ? 0 : found->minimum;
}

} // namespace norq::structuredetail
