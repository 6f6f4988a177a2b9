// A second search for the fewest products, for covered sets on which the exact search of
// structuresearch.cpp gives up: it reasons about a few cells (the core) rather than all of them.
//
// A partition of the covered cells into products, looked at on the core only, groups the core's
// cells by the product holding each; a group's hull (the smallest product holding its cells) lies
// within that product, so the hulls lie within the covered cells and are pairwise disjoint. Hence if
// the core's cells cannot be so grouped into k groups, no partition of all covered cells has k
// products; and a grouping whose hulls hold every covered cell is itself a partition. Starting from
// one cell, the core grows by a covered cell that the hulls of its latest grouping miss (the one
// fewest groups could take), until one or the other happens. A few dozen cells usually settle it.
#include "structuregrid.h"

#include <limits>

namespace norq::structuredetail {

namespace {

class CoreSearch {
public:
    CoreSearch(const Grid& grid, long long maxWork)
        : grid_(grid), maxWork_(maxWork), inside_(std::size_t{1} << (3 * grid.legs)) {
        own_.resize(at(grid.cells));
        for (int cell = 0; cell < grid.cells; ++cell) {
            for (int k = 0; k < grid.legs; ++k) {
                own_[at(cell)][at(k)] = static_cast<unsigned char>(1U << grid.digit(cell, k));
            }
        }
    }

    enum class Outcome { Grouped, Refuted, OutOfWork };

    // Whether the covered cells can be partitioned into at most `budget` products; when they can,
    // hulls() is such a partition.
    Outcome decide(int budget) {
        budget_ = budget;
        core_.clear();
        for (int cell = 0; cell < grid_.cells && core_.empty(); ++cell) {
            if (grid_.covered.test(cell)) {
                core_.push_back(cell);
            }
        }
        hulls_.clear();
        for (bool fresh = true;; fresh = false) {
            // The latest grouping extended to the new cell, or failing that a grouping afresh.
            if (!group() && (fresh || (hulls_.clear(), !group()))) {
                return work_ > maxWork_ ? Outcome::OutOfWork : Outcome::Refuted;
            }
            int missed = -1;
            int fewest = std::numeric_limits<int>::max();
            for (int cell = 0; cell < grid_.cells; ++cell) {
                if (grid_.covered.test(cell) && holder(cell) < 0) {
                    if (const int n = joinable(cell); n < fewest) {
                        fewest = n;
                        missed = cell;
                    }
                }
            }
            if (missed < 0) {
                return Outcome::Grouped;
            }
            core_.push_back(missed);
        }
    }

    const std::vector<Masks>& hulls() const { return hulls_; }

private:
    // Whether a product lies within the covered cells, worked out once per product.
    bool within(const Masks& masks) {
        ++work_;
        std::size_t key = 0;
        for (int k = 0; k < grid_.legs; ++k) {
            key = key << 3 | masks[at(k)];
        }
        if (inside_[key] == 0) {
            work_ += grid_.legs;
            Cells cells = grid_.all;
            for (int k = 0; k < grid_.legs; ++k) {
                cells = cells & grid_.slab[at(k)][masks[at(k)]];
            }
            inside_[key] = cells.within(grid_.covered) ? 1 : 2;
        }
        return inside_[key] == 1;
    }

    bool overlap(const Masks& a, const Masks& b) const {
        for (int k = 0; k < grid_.legs; ++k) {
            if ((a[at(k)] & b[at(k)]) == 0) {
                return false;
            }
        }
        return true;
    }

    Masks joined(const Masks& hull, int cell) const {
        Masks r = hull;
        for (int k = 0; k < grid_.legs; ++k) {
            r[at(k)] = static_cast<unsigned char>(r[at(k)] | own_[at(cell)][at(k)]);
        }
        return r;
    }

    // Whether `hull`, as the new hull of group `skip` (or of a new group when it is none), lies
    // within the covered cells and clear of the other hulls.
    bool fits(const Masks& hull, std::size_t skip) {
        work_ += static_cast<long long>(hulls_.size());
        for (std::size_t j = 0; j < hulls_.size(); ++j) {
            if (j != skip && overlap(hull, hulls_[j])) {
                return false;
            }
        }
        return within(hull);
    }

    // The group whose hull holds the cell, or -1.
    int holder(int cell) const {
        for (std::size_t j = 0; j < hulls_.size(); ++j) {
            if (overlap(own_[at(cell)], hulls_[j])) {
                return static_cast<int>(j);
            }
        }
        return -1;
    }

    int joinable(int cell) {
        int n = 0;
        for (std::size_t j = 0; j < hulls_.size(); ++j) {
            n += fits(joined(hulls_[j], cell), j) ? 1 : 0;
        }
        return n;
    }

    // Groups the core's cells that no hull holds yet, taking first the cell fewest groups can take.
    // Cells no group can take each need a new group, as many as there are of them no two of which
    // can share one.
    bool group() {
        if (++work_ > maxWork_) {
            return false;
        }
        const std::size_t none = hulls_.size();
        int branch = -1;
        int fewest = std::numeric_limits<int>::max();
        std::vector<int> alone;
        for (const int cell : core_) {
            if (holder(cell) >= 0) {
                continue;
            }
            const int joins = joinable(cell);
            if (joins == 0) {
                bool apart = true;
                for (const int other : alone) {
                    if (fits(joined(own_[at(cell)], other), none)) {
                        apart = false;
                        break;
                    }
                }
                if (apart) {
                    alone.push_back(cell);
                }
            }
            const int choices = joins + (static_cast<int>(hulls_.size()) < budget_ ? 1 : 0);
            if (choices < fewest) {
                fewest = choices;
                branch = cell;
            }
        }
        if (branch < 0) {
            return true;
        }
        if (fewest == 0 || static_cast<int>(hulls_.size() + alone.size()) > budget_) {
            return false;
        }
        for (std::size_t j = 0; j < hulls_.size(); ++j) {
            const Masks hull = joined(hulls_[j], branch);
            if (!fits(hull, j)) {
                continue;
            }
            const Masks before = hulls_[j];
            hulls_[j] = hull;
            if (group()) {
                return true;
            }
            hulls_[j] = before;
            if (work_ > maxWork_) {
                return false;
            }
        }
        if (static_cast<int>(hulls_.size()) < budget_) {
            hulls_.push_back(own_[at(branch)]);
            if (group()) {
                return true;
            }
            hulls_.pop_back();
        }
        return false;
    }

    const Grid& grid_;
    long long maxWork_;
    long long work_ = 0;
    int budget_ = 0;
    std::vector<Masks> own_;            // per cell, its single-cell product
    std::vector<unsigned char> inside_; // per product, 0 unknown, 1 within the covered cells, 2 not
    std::vector<int> core_;
    std::vector<Masks> hulls_;
};

} // namespace

Fewest fewestByCore(const Grid& grid, std::vector<Masks> upper, int lower, long long maxWork) {
    Fewest fewest{std::move(upper), lower, 0, false};
    CoreSearch search(grid, maxWork);
    for (int budget = static_cast<int>(fewest.best.size()) - 1; budget >= lower; --budget) {
        switch (search.decide(budget)) {
        case CoreSearch::Outcome::Grouped:
            fewest.best = search.hulls();
            budget = static_cast<int>(fewest.best.size());
            break;
        case CoreSearch::Outcome::Refuted:
            fewest.proven = true;
            return fewest;
        case CoreSearch::Outcome::OutOfWork:
            return fewest;
        }
    }
    fewest.proven = true;
    return fewest;
}

} // namespace norq::structuredetail
