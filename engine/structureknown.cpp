// Minima proven once and for all, for structures whose proof takes the search long, and the products
// the search finds, for structures on which finding them takes it long.
//
// On legs that each hold runners of all three grades, a structure covers a combination by the counts
// of A, B and C winners alone, and renaming the grades in both the legs and the structure changes
// neither the covered cells' shape nor the fewest products they need. Such structures thus fall into
// a few classes, and for the classes below the search's bounds stop short of the minimum: the search
// would spend most of its time proving that no fewer products do. Each minimum over four legs was
// found by the search without this table (see bench/structure_bench.cpp, --known-minima, which
// prints the rows) and a test proves each again; with it, the search goes straight to the minimum and
// still finds its products, the same as it would have found them without the table.
//
// On some covered sets (three terms and more, over four legs) even the search from the minimum
// wanders before it finds its first partition. Those partitions are kept below too, by the exact
// covered counts (no renaming: the search's first partition depends on the grades' places), as
// printed by bench/structure_bench.cpp --known-covers, and a test finds each again.
#include "structuregrid.h"

#include <algorithm>
#include <string_view>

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

struct KnownCover {
    int legs;
    std::uint64_t counts;      // coveredCounts()
    std::string_view products; // each the grade sets of its legs as digits (A 1, B 2, C 4), blank after
};

constexpr KnownCover Covers[] = {
    {4, 0x1ee, "6661 6616 6166 7426 5222 3444 7264 7642 "},                      // a<=1,b<=3,c<=3
    {4, 0xee, "4663 4616 4122 2423 2456 1466 3242 2641 6146 2274 6524 5264 "},   // a<=1,b<=3,c>=1,c<=3
    {4, 0x1ce, "6625 6126 1424 6247 2445 2146 4542 4214 2616 4632 1266 3462 "},  // a<=1,c<=3,b>=1,b<=3
    {4, 0x1662, "4355 4525 4112 1471 1245 1314 2554 3141 6451 1564 5542 5416 "}, // b<=1,a<=3,c>=1,c<=3
    {4, 0x3660, "5561 5251 2441 4146 5124 1464 1552 1354 4714 4513 2155 3415 "}, // b<=1,c<=3,a>=1,a<=3
    {4, 0x2d88, "5233 3243 1214 7123 1421 2151 5112 3142 3432 2631 3324 2316 "}, // c<=1,a<=3,b>=1,b<=3
    {4, 0x3d80, "6331 3431 2241 6212 3512 1722 4132 3314 2126 3143 1253 1325 "}, // c<=1,b<=3,a>=1,a<=3
    {4, 0xec4,
     "2255 4433 4217 1616 4343 2525 2417 6116 4127 2147 3443 1166 1427 1247 5225 "},  // a<=2,b<=2,c<=2
    {4, 0xee6, "2655 6165 2425 6552 6114 1566 4522 5256 1416 4434 4671 5224 1661 "},  // a<=2,b<=2,c<=3
    {4, 0xfcc, "4633 6163 4243 6334 6112 1366 2344 3436 1216 2252 2671 3442 1661 "},  // a<=2,c<=2,b<=3
    {4, 0x3ec4, "4533 5253 4143 5334 5221 2355 1344 3435 2125 1161 1572 3441 2552 "}, // b<=2,c<=2,a<=3
    {4, 0x6c4,
     "4235 4163 4712 2741 6431 5422 1461 5243 3452 3146 6134 1324 3434 3254 "}, // a<=2,b<=2,c>=1,c<=2
    {4, 0xec0,
     "2615 4631 1265 6341 6125 3461 2156 6412 4316 1616 1742 4162 1144 1526 "},       // b<=2,c<=2,a>=1,a<=2
    {4, 0x6e6, "4635 4163 4312 2453 2341 3425 5432 3146 1324 4344 6134 3654 5643 "},  // a<=2,b<=2,c>=1,c<=3
    {4, 0xdcc, "6235 1256 5241 2453 5412 1562 5222 1625 5124 6523 2345 2534 6352 "},  // a<=2,c<=2,b>=1,b<=3
    {4, 0x3ec0, "5361 2651 6421 2516 6214 6111 6142 5136 2165 1634 5613 1463 1346 "}, // b<=2,c<=2,a>=1,a<=3
    {4, 0x6e7, "4635 4163 4312 2453 2341 3425 5432 3146 1324 6134 4744 3654 5643 "},  // a<=2,b<=2,c>=1
    {4, 0xddc, "6235 1256 5241 2453 5412 1562 7222 1625 5124 6523 2345 2534 6352 "},  // a<=2,c<=2,b>=1
    {4, 0x7ec0, "5361 2651 6421 2516 6214 7111 6142 5136 2165 1634 5613 1463 1346 "}, // b<=2,c<=2,a>=1
    {4, 0xfee, "2657 6176 6161 1766 5616 4651 2422 6625 4244 1661 4662 "},            // a<=2,b<=3,c<=3
    {4, 0x3ee6, "2755 7525 5275 4553 3552 5252 5522 1455 1141 4414 5154 "},           // b<=2,a<=3,c<=3
    {4, 0x3fcc, "4733 7343 3473 2335 5334 3434 3344 1233 1121 2212 3132 "},           // c<=2,a<=3,b<=3
    {4, 0x6cc, "4633 4163 4116 2437 1461 1436 2374 5234 5124 2743 5243 1344 1542 "},  // a<=2,b<=3,c>=1,c<=2
    {4, 0x16c4, "4335 4352 4522 1437 6431 6412 1374 2254 2534 1743 6341 2443 2146 "}, // b<=2,a<=3,c>=1,c<=2
    {4, 0xee0, "6615 6156 7412 1252 4212 1674 5261 2241 1166 4126 1463 6561 2124 "},  // b<=2,c<=3,a>=1,a<=2
    {4, 0x2cc4, "5523 5324 3424 5712 4342 3542 7215 5261 1246 2517 2561 2245 2164 "}, // c<=2,a<=3,b>=1,b<=2
    {4, 0xfc0, "6613 6136 7214 1434 2414 1672 3461 4421 1166 2146 1265 6361 4142 "},  // c<=2,b<=3,a>=1,a<=2
    {4, 0x6ee, "4637 4123 4116 2433 1467 1416 3234 2574 5164 1142 6543 7247 "},       // a<=2,b<=3,c>=1,c<=3
    {4, 0xdce, "6257 1245 1216 2455 2167 2116 4552 3472 1362 1124 4727 3625 "},       // a<=2,c<=3,b>=1,b<=3
    {4, 0x16e6, "4375 4252 4132 3341 1746 6542 1334 2754 2524 2412 7471 5436 "},      // b<=2,a<=3,c>=1,c<=3
    {4, 0x3ee0, "5671 2461 2251 4616 3714 2513 1664 1572 1252 2142 4177 3165 "},      // b<=2,c<=3,a>=1,a<=3
    {4, 0x2dcc, "5723 4324 1524 5251 7216 3264 5512 7342 3442 2144 2771 2536 "},      // c<=2,a<=3,b>=1,b<=3
    {4, 0x3fc0, "6731 4341 2641 6612 7314 3414 6126 7152 3145 1244 1653 1727 "},      // c<=2,b<=3,a>=1,a<=3
    {4, 0x3fee, "2577 4377 5473 4434 1161 1372 2252 3275 1574 "},                     // a<=3,b<=3,c<=3
};

constexpr int Renamings[6][GradeCount] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

std::uint64_t countsRenamed(const Structure& structure, int legs, const int (&rename)[GradeCount]) {
    std::uint64_t bits = 0;
    int bit = 0;
    std::vector<Grade> winners;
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
    return bits;
}

std::vector<Masks> decode(std::string_view text, int legs) {
    std::vector<Masks> products;
    for (std::size_t i = 0; i + at(legs) <= text.size(); i += at(legs) + 1) {
        products.emplace_back();
        for (int k = 0; k < legs; ++k) {
            products.back()[at(k)] = static_cast<unsigned char>(text[i + at(k)] - '0');
        }
    }
    return products;
}

bool everyGrade(const Grid& grid) {
    for (int k = 0; k < grid.legs; ++k) {
        if (grid.radix(k) != GradeCount) {
            return false;
        }
    }
    return true;
}

} // namespace

std::uint64_t coveredCounts(const Structure& structure, int legs) {
    return countsRenamed(structure, legs, Renamings[0]);
}

std::uint64_t countsClass(const Structure& structure, int legs) {
    std::uint64_t least = ~std::uint64_t{0};
    for (const auto& rename : Renamings) {
        least = std::min(least, countsRenamed(structure, legs, rename));
    }
    return least;
}

std::vector<Masks> knownCover(const Grid& grid, const Structure& structure) {
    std::vector<Masks> products;
    if (!everyGrade(grid)) {
        return products;
    }
    const std::uint64_t counts = coveredCounts(structure, grid.legs);
    const auto found = std::find_if(std::begin(Covers), std::end(Covers), [&](const KnownCover& known) {
        return known.legs == grid.legs && known.counts == counts;
    });
    if (found == std::end(Covers)) {
        return products;
    }
    return decode(found->products, grid.legs);
}

int knownMinimum(const Grid& grid, const Structure& structure) {
    if (!everyGrade(grid)) {
        return 0;
    }
    const std::uint64_t counts = countsClass(structure, grid.legs);
    const auto found = std::find_if(std::begin(Table), std::end(Table), [&](const Known& known) {
        return known.legs == grid.legs && known.counts == counts;
    });
    return found == std::end(Table) ? 0 : found->minimum;
}

} // namespace norq::structuredetail
