// The exact search for the fewest disjoint products covering a structure's grade patterns.
#include "structuregrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace norq::structuredetail {

namespace {

// The fewest products partitioning the covered cells, by iterative deepening from a proven lower
// bound: can the open cells be covered by `budget` products? Each step branches on an open cell that
// few products can hold and tries every product through it that lies within the open cells. The
// bounds: the open cells' weight (see structurebound.cpp); open cells no two of which one product
// within the open cells can hold each need a product of their own; the rank of the open cells laid
// out as a matrix. Open sets proven to need more than a budget are remembered.
class Search {
public:
    Search(const Grid& grid, const Structure& structure, std::vector<Masks> upper, const SearchLimits& limits)
        : grid_(grid), best_(std::move(upper)), maxWork_(limits.maxWork) {
        if (limits.covers) {
            if (std::vector<Masks> known = knownCover(grid, structure);
                !known.empty() && known.size() < best_.size()) {
                best_ = std::move(known);
                rootBound_ = static_cast<int>(best_.size());
                return;
            }
        }
        digits_.resize(at(grid.cells));
        for (int cell = 0; cell < grid.cells; ++cell) {
            for (int k = 0; k < grid.legs; ++k) {
                digits_[at(cell)][at(k)] = static_cast<unsigned char>(grid.digit(cell, k));
            }
            if (grid.covered.test(cell)) {
                order_.push_back(cell);
            }
        }
        // Cells with few partners first: they make a large set of cells that share no product.
        std::vector<int> partners(at(grid.cells));
        for (const int x : order_) {
            for (const int y : order_) {
                partners[at(x)] += shareable(grid, structure, x, y) ? 1 : 0;
            }
        }
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int a, int b) { return partners[at(a)] < partners[at(b)]; });
        // The layouts worth a rank: as many rows as columns or nearly, each layout once.
        for (unsigned rows = 1; rows < (1U << grid.legs) - 1; ++rows) {
            const int half = std::popcount(rows);
            if (2 * half == grid.legs - (grid.legs % 2) && (rows & 1) != 0) {
                splits_.push_back(rows);
            }
        }
        weights_ = cellWeights(grid);
        rootBound_ = std::max(weightBound(grid.covered), limits.known ? knownMinimum(grid, structure) : 0);
        if (rootBound_ < static_cast<int>(best_.size())) {
            rootBound_ = std::max(rootBound_, lowerBound(grid.covered, MaxCells).bound);
        }
        deepen();
    }

    // From the proven bound up, whether the open cells can be partitioned into so many products; the
    // first partition found is the fewest. Each budget refuted raises the bound.
    void deepen() {
        for (int budget = rootBound_; budget < static_cast<int>(best_.size()) && proven_; ++budget) {
            if (cover(grid_.covered, budget)) {
                best_ = chosen_;
                return;
            }
            if (proven_) {
                rootBound_ = budget + 1;
            }
        }
    }

    const std::vector<Masks>& best() const { return best_; }
    int rootBound() const { return rootBound_; }
    long long nodes() const { return nodes_; }
    bool proven() const { return proven_; }

private:
    struct Bound {
        int bound = 0;
        std::vector<int> apart; // the open cells counted, no two of which share a product
    };

    // Whether one product within the covered cells can hold both cells: the smallest product through
    // them takes each term's count over a whole range, and every count of the range must satisfy it.
    static bool shareable(const Grid& grid, const Structure& structure, int x, int y) {
        for (std::size_t t = 0; t < structure.terms.size(); ++t) {
            const unsigned a = grid.inTerm[t][at(x)];
            const unsigned b = grid.inTerm[t][at(y)];
            const Term& term = structure.terms[t];
            if (!term.holds(std::popcount(a & b)) || !term.holds(std::popcount(a | b))) {
                return false;
            }
        }
        return true;
    }

    // The open cells y such that the smallest product through x and y lies within `open`. That
    // product is y itself and the smallest products through x and y with one leg set back to x's
    // grade, so leg by leg, the cells off x's grade in that leg keep only those whose twin at x's
    // grade is kept, a shift of the cells at x's grade.
    Cells partnersWithin(int x, const Cells& open) {
        work_ += grid_.cells;
        Cells partners = open;
        for (int k = 0; k < grid_.legs; ++k) {
            const int own = grid_.digit(x, k);
            const Cells twins = partners & grid_.slab[at(k)][1U << own];
            for (int d = 0; d < grid_.radix(k); ++d) {
                if (d != own) {
                    const Cells& off = grid_.slab[at(k)][1U << d];
                    partners = partners.minus(off.minus(twins.shifted((d - own) * grid_.stride[at(k)])));
                }
            }
        }
        return partners;
    }

    // The products an open set needs by its weight (see structurebound.cpp), allowing for rounding.
    int weightBound(const Cells& open) const {
        double w = 0;
        for (std::size_t i = 0; i < open.words.size(); ++i) {
            for (std::uint64_t bits = open.words[i]; bits != 0; bits &= bits - 1) {
                w += weights_[64 * i + static_cast<std::size_t>(std::countr_zero(bits))];
            }
        }
        return static_cast<int>(std::ceil(w - WeightSlack));
    }

    // `budget` lets the bound stop as soon as it exceeds it.
    Bound lowerBound(const Cells& open, int budget) {
        Cells left = open;
        Bound b;
        for (const int cell : order_) {
            if (!left.test(cell)) {
                continue;
            }
            const Cells partners = partnersWithin(cell, open);
            ++b.bound;
            left = left.minus(partners);
            b.apart.push_back(cell);
        }
        for (std::size_t i = 0; i < splits_.size() && b.bound <= budget; ++i) {
            b.bound = std::max(b.bound, rankOf(open, splits_[i]));
        }
        return b;
    }

    // Laid out as a matrix with the legs of `rows` as rows and the others as columns, a product is of
    // rank 1, so the open cells' rank (modulo a prime, which can only lower it) bounds the products.
    int rankOf(const Cells& open, unsigned rows) const {
        constexpr std::uint64_t Prime = 2147483647;
        std::vector<std::vector<std::uint64_t>> m;
        std::vector<int> rowOf(at(grid_.cells)), colOf(at(grid_.cells));
        int height = 1, width = 1;
        for (int cell = 0; cell < grid_.cells; ++cell) {
            int r = 0, c = 0;
            int rs = 1, cs = 1;
            for (int k = 0; k < grid_.legs; ++k) {
                if ((rows >> k & 1) != 0) {
                    r += grid_.digit(cell, k) * rs;
                    rs *= grid_.radix(k);
                } else {
                    c += grid_.digit(cell, k) * cs;
                    cs *= grid_.radix(k);
                }
            }
            rowOf[at(cell)] = r;
            colOf[at(cell)] = c;
            height = rs;
            width = cs;
        }
        m.assign(at(height), std::vector<std::uint64_t>(at(width)));
        for (int cell = 0; cell < grid_.cells; ++cell) {
            if (open.test(cell)) {
                m[at(rowOf[at(cell)])][at(colOf[at(cell)])] = 1;
            }
        }
        const auto power = [](std::uint64_t base, std::uint64_t e) {
            std::uint64_t r = 1;
            for (; e != 0; e >>= 1, base = base * base % Prime) {
                r = (e & 1) != 0 ? r * base % Prime : r;
            }
            return r;
        };
        int rank = 0;
        for (int col = 0; col < width && rank < height; ++col) {
            int pivot = rank;
            while (pivot < height && m[at(pivot)][at(col)] == 0) {
                ++pivot;
            }
            if (pivot == height) {
                continue;
            }
            std::swap(m[at(pivot)], m[at(rank)]);
            const std::uint64_t inverse = power(m[at(rank)][at(col)], Prime - 2);
            for (int r = rank + 1; r < height; ++r) {
                const std::uint64_t f = m[at(r)][at(col)] * inverse % Prime;
                if (f == 0) {
                    continue;
                }
                for (int c = col; c < width; ++c) {
                    m[at(r)][at(c)] = (m[at(r)][at(c)] + (Prime - f) * m[at(rank)][at(c)]) % Prime;
                }
            }
            ++rank;
        }
        return rank;
    }

    bool cover(const Cells& open, int budget) {
        ++nodes_;
        if (!open.any()) {
            return true;
        }
        if (work_ > maxWork_) {
            proven_ = false;
            return false;
        }
        if (weightBound(open) > budget) {
            return false;
        }
        const Cells key = canonical(open);
        if (const auto failed = failed_.find(key); failed != failed_.end() && failed->second >= budget) {
            return false;
        }
        const Bound bound = lowerBound(open, budget);
        if (bound.bound <= budget) {
            // Branch on the counted cell through which the fewest products pass (the first of them).
            int branch = -1;
            std::size_t fewest = 0;
            for (const int cell : bound.apart) {
                const std::size_t cap = branch < 0 ? std::numeric_limits<std::size_t>::max() : fewest;
                std::size_t n = 0;
                forEachThrough(cell, open, [&](const Cells&, const Masks&) { return ++n < cap; });
                work_ += grid_.cells;
                if (n < cap) {
                    branch = cell;
                    fewest = n;
                }
                if (fewest <= 1) {
                    break;
                }
            }
            std::vector<std::tuple<int, Cells, Masks>> products; // largest first
            forEachThrough(branch, open, [&](const Cells& cells, const Masks& masks) {
                products.emplace_back(cells.count(), cells, masks);
                return true;
            });
            std::stable_sort(products.begin(), products.end(),
                             [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
            for (const auto& [size, cells, masks] : products) {
                chosen_.push_back(masks);
                if (cover(open.minus(cells), budget - 1)) {
                    return true;
                }
                chosen_.pop_back();
            }
        }
        if (failed_.size() < MaxRemembered && work_ <= maxWork_) {
            int& failed = failed_[key];
            failed = std::max(failed, budget);
        }
        return false;
    }

    // Calls `emit(cells, masks)` with every product through `cell` within `open`, in a fixed order,
    // until it returns false. A product through the cell contains the line that keeps the later legs
    // at the cell's grades, so a choice whose line leaves `open` is dropped at once.
    template <class Emit> void forEachThrough(int cell, const Cells& open, Emit emit) const {
        std::array<Cells, MaxStructureLegs + 1> line;
        line[at(grid_.legs)] = grid_.all;
        for (int k = grid_.legs - 1; k >= 0; --k) {
            line[at(k)] = grid_.slab[at(k)][1U << grid_.digit(cell, k)] & line[at(k + 1)];
        }
        Masks masks{};
        extend(cell, open, line, 0, grid_.all, masks, emit);
    }

    // False once `emit` has asked to stop.
    template <class Emit>
    bool extend(int cell, const Cells& open, const std::array<Cells, MaxStructureLegs + 1>& line, int leg,
                const Cells& prefix, Masks& masks, Emit& emit) const {
        // A grid has at most MaxStructureLegs legs; saying so keeps the compiler's unrolling in bounds.
        if (leg == grid_.legs || leg == MaxStructureLegs) {
            return emit(prefix, masks);
        }
        const unsigned own = 1U << grid_.digit(cell, leg);
        for (unsigned mask = 1; mask <= grid_.full(leg); ++mask) {
            if ((mask & own) == 0) {
                continue;
            }
            const Cells cells = prefix & grid_.slab[at(leg)][mask];
            if (!(cells & line[at(leg + 1)]).within(open)) {
                continue;
            }
            masks[at(leg)] = static_cast<unsigned char>(mask);
            if (!extend(cell, open, line, leg + 1, cells, masks, emit)) {
                return false;
            }
        }
        return true;
    }

    // Whether an open set can be covered depends on its shape only: renaming a leg's grades or
    // swapping legs of as many grades gives an equivalent set. The set is brought to one form:
    // each leg's grades ordered by their open cells, the legs by those counts, and legs that tie
    // tried in every order. Equivalent sets mostly meet in the same form.
    Cells canonical(const Cells& open) const {
        std::array<std::array<int, GradeCount>, MaxStructureLegs> counts{};
        std::array<std::array<int, GradeCount>, MaxStructureLegs> rename{};
        for (int k = 0; k < grid_.legs; ++k) {
            std::array<std::pair<int, int>, GradeCount> byCount{};
            for (int d = 0; d < grid_.radix(k); ++d) {
                byCount[at(d)] = {-(open & grid_.slab[at(k)][1U << d]).count(), d};
            }
            for (int i = 1; i < grid_.radix(k); ++i) { // at most three: by insertion
                for (int j = i; j > 0 && byCount[at(j)] < byCount[at(j - 1)]; --j) {
                    std::swap(byCount[at(j)], byCount[at(j - 1)]);
                }
            }
            for (int d = 0; d < grid_.radix(k); ++d) {
                counts[at(k)][at(d)] = -byCount[at(d)].first;
                rename[at(k)][at(byCount[at(d)].second)] = d;
            }
        }
        std::array<int, MaxStructureLegs> legs{};
        for (int k = 0; k < grid_.legs; ++k) {
            legs[at(k)] = k;
        }
        const auto shape = [&](int k) {
            return std::make_pair(grid_.radix(k), counts[at(k)]);
        };
        std::stable_sort(legs.begin(), legs.begin() + grid_.legs,
                         [&](int a, int b) { return shape(a) < shape(b); });
        std::array<int, MaxStructureLegs> stride{};
        for (int k = 0, step = 1; k < grid_.legs; ++k) {
            stride[at(k)] = step;
            step *= grid_.radix(legs[at(k)]);
        }
        // Runs of legs that tie: with four legs at most, at most 24 orders.
        std::vector<std::pair<int, int>> runs;
        for (int k = 0; k < grid_.legs;) {
            int end = k + 1;
            while (end < grid_.legs && shape(legs[at(end)]) == shape(legs[at(k)])) {
                ++end;
            }
            if (end - k > 1) {
                runs.emplace_back(k, end);
            }
            k = end;
        }
        Cells best;
        bool first = true;
        for (;;) {
            std::array<std::array<int, GradeCount>, MaxStructureLegs> place{}; // [leg][grade]
            for (int k = 0; k < grid_.legs; ++k) {
                const int from = legs[at(k)];
                for (int d = 0; d < grid_.radix(from); ++d) {
                    place[at(from)][at(d)] = rename[at(from)][at(d)] * stride[at(k)];
                }
            }
            Cells moved;
            for (std::size_t i = 0; i < open.words.size(); ++i) {
                for (std::uint64_t bits = open.words[i]; bits != 0; bits &= bits - 1) {
                    const int cell = 64 * static_cast<int>(i) + std::countr_zero(bits);
                    int to = 0;
                    for (int k = 0; k < grid_.legs; ++k) {
                        to += place[at(k)][digits_[at(cell)][at(k)]];
                    }
                    moved.set(to);
                }
            }
            if (first || moved.words < best.words) {
                best = moved;
                first = false;
            }
            std::size_t r = 0;
            while (r < runs.size() &&
                   !std::next_permutation(legs.begin() + runs[r].first, legs.begin() + runs[r].second)) {
                ++r;
            }
            if (r == runs.size()) {
                return best;
            }
        }
    }

    static constexpr double WeightSlack = 1e-6;
    static constexpr std::size_t MaxRemembered = std::size_t{1} << 16;

    const Grid& grid_;
    std::vector<Masks> best_;
    long long maxWork_;
    std::vector<Masks> chosen_;
    std::vector<int> order_;
    std::vector<unsigned> splits_; // the legs laid out as rows, for the rank bound
    std::vector<double> weights_;
    std::vector<Masks> digits_; // per cell, the place of its grade in each leg
    std::unordered_map<Cells, int, CellsHash> failed_;
    int rootBound_ = 0;
    long long nodes_ = 0;
    long long work_ = 0;
    bool proven_ = true;
};

} // namespace

Fewest fewestProducts(const Grid& grid, const Structure& structure, std::vector<Masks> upper,
                      const SearchLimits& limits) {
    const Search search(grid, structure, std::move(upper), limits);
    return {search.best(), search.rootBound(), search.nodes(), search.proven()};
}

} // namespace norq::structuredetail
