// The fewest disjoint tickets of a structure. The structure looks at grades only, so the work is
// done on the grid of grade patterns (one cell per choice of a grade in every leg, at most 3^4) and
// each grade is widened back to its runners at the end. A ticket on the grid is a product of
// per-leg grade sets; a grid partition into k products widens to a runner partition into k tickets,
// and a runner partition narrows back (one runner standing for each grade), so the minima agree.
//
// A leg-by-leg decision diagram over the terms' capped counts gives a disjoint cover at once; the
// exact search of structuresearch.cpp then proves it minimal or finds a smaller one.
#include "structuregrid.h"

#include "base/conventions.h"
#include "base/failure.h"

#include <algorithm>
#include <map>
#include <utility>

namespace norq {

namespace structuredetail {

Grid makeGrid(const std::vector<Leg>& legs, const Structure& structure) {
    Grid grid;
    grid.legs = static_cast<int>(legs.size());
    for (int k = 0; k < grid.legs; ++k) {
        std::vector<Grade> present;
        for (int g = 0; g < GradeCount; ++g) {
            if (legs[at(k)].graded(static_cast<Grade>(g)).any()) {
                present.push_back(static_cast<Grade>(g));
            }
        }
        if (present.empty()) {
            throw StateFailure("structure tickets: leg " + conventions::formatWhole(k + 1) +
                               " has no runner");
        }
        grid.stride[at(k)] = grid.cells;
        grid.cells *= static_cast<int>(present.size());
        grid.grades.push_back(std::move(present));
    }
    grid.inTerm.assign(structure.terms.size(), std::vector<unsigned char>(at(grid.cells)));
    std::vector<Grade> pattern(at(grid.legs));
    for (int cell = 0; cell < grid.cells; ++cell) {
        for (int k = 0; k < grid.legs; ++k) {
            const int d = grid.digit(cell, k);
            pattern[at(k)] = grid.grades[at(k)][at(d)];
            for (int mask = 1; mask <= grid.full(k); ++mask) {
                if ((mask >> d & 1) != 0) {
                    grid.slab[at(k)][at(mask)].set(cell);
                }
            }
            for (std::size_t t = 0; t < structure.terms.size(); ++t) {
                if ((structure.terms[t].grades & gradeBit(pattern[at(k)])) != 0) {
                    grid.inTerm[t][at(cell)] = static_cast<unsigned char>(grid.inTerm[t][at(cell)] | 1U << k);
                }
            }
        }
        grid.all.set(cell);
        if (structure.covers(pattern)) {
            grid.covered.set(cell);
        }
    }
    return grid;
}

std::vector<Masks> singleCells(const Grid& grid) {
    std::vector<Masks> cells;
    for (int cell = 0; cell < grid.cells; ++cell) {
        if (grid.covered.test(cell)) {
            cells.emplace_back();
            for (int k = 0; k < grid.legs; ++k) {
                cells.back()[at(k)] = static_cast<unsigned char>(1U << grid.digit(cell, k));
            }
        }
    }
    return cells;
}

} // namespace structuredetail

namespace {

using namespace structuredetail;

// The decision diagram: one layer per leg in the given order, a node per reachable vector of the
// terms' counts capped just above their k, nodes with the same outcome merged. Each path from the
// root to the accepting end is a ticket, and paths part at a node on disjoint grade sets.
class Diagram {
public:
    Diagram(const Grid& grid, const Structure& structure, std::vector<int> order)
        : grid_(grid), structure_(structure), order_(std::move(order)) {
        nodes_.resize(2); // 0: no combination covered, 1: every combination covered
        root_ = build(0, std::vector<int>(structure.terms.size(), 0));
    }

    std::vector<Masks> tickets() const {
        std::vector<Masks> out;
        Masks masks{};
        collect(root_, 0, masks, out);
        return out;
    }

private:
    struct Node {
        std::vector<std::pair<unsigned char, int>> groups; // grade set and the node it leads to
    };

    int build(int depth, const std::vector<int>& counts) {
        if (depth == grid_.legs) {
            for (std::size_t t = 0; t < counts.size(); ++t) {
                if (!structure_.terms[t].holds(counts[t])) {
                    return 0;
                }
            }
            return 1;
        }
        const auto key = std::make_pair(depth, counts);
        if (const auto found = memo_.find(key); found != memo_.end()) {
            return found->second;
        }
        const int leg = order_[at(depth)];
        std::vector<int> children;
        for (const Grade g : grid_.grades[at(leg)]) {
            std::vector<int> next = counts;
            for (std::size_t t = 0; t < next.size(); ++t) {
                const Term& term = structure_.terms[t];
                if ((term.grades & gradeBit(g)) != 0) {
                    next[t] = std::min(next[t] + 1, term.count + 1);
                }
            }
            children.push_back(build(depth + 1, next));
        }
        int id = 0;
        if (std::any_of(children.begin(), children.end(), [](int c) { return c != 0; })) {
            const auto shape = std::make_pair(depth, children);
            const auto [place, added] = shapes_.emplace(shape, static_cast<int>(nodes_.size()));
            if (added) {
                Node node;
                for (std::size_t i = 0; i < children.size(); ++i) {
                    if (children[i] == 0) {
                        continue;
                    }
                    auto group = std::find_if(node.groups.begin(), node.groups.end(),
                                              [&](const auto& g) { return g.second == children[i]; });
                    if (group == node.groups.end()) {
                        node.groups.emplace_back(0, children[i]);
                        group = node.groups.end() - 1;
                    }
                    group->first = static_cast<unsigned char>(group->first | 1U << i);
                }
                nodes_.push_back(std::move(node));
            }
            id = place->second;
        }
        memo_.emplace(key, id);
        return id;
    }

    void collect(int node, int depth, Masks& masks, std::vector<Masks>& out) const {
        if (node == 1) {
            out.push_back(masks);
            return;
        }
        if (node == 0) {
            return;
        }
        for (const auto& [mask, child] : nodes_[at(node)].groups) {
            masks[at(order_[at(depth)])] = mask;
            collect(child, depth + 1, masks, out);
        }
    }

    const Grid& grid_;
    const Structure& structure_;
    std::vector<int> order_;
    std::vector<Node> nodes_;
    std::map<std::pair<int, std::vector<int>>, int> memo_;
    std::map<std::pair<int, std::vector<int>>, int> shapes_;
    int root_ = 0;
};

// The place of a leg's grade set in the listing: its grades read A, B, C and compared as words, so
// A < AB < ABC < AC < B < BC < C.
int gradeRank(GradeSet grades) {
    static constexpr std::array<int, 8> Rank{7, 0, 4, 1, 6, 3, 5, 2};
    return Rank[grades];
}

struct Listed {
    std::vector<GradeSet> grades; // per leg
    int narrows = 0;              // the first leg whose set is not all the leg's grades
};

Listed listed(const Grid& grid, const Masks& masks) {
    Listed l;
    l.narrows = grid.legs;
    for (int k = 0; k < grid.legs; ++k) {
        GradeSet set = 0;
        for (int i = 0; i < grid.radix(k); ++i) {
            if ((masks[at(k)] >> i & 1) != 0) {
                set = static_cast<GradeSet>(set | gradeBit(grid.grades[at(k)][at(i)]));
            }
        }
        l.grades.push_back(set);
        if (masks[at(k)] != grid.full(k) && l.narrows == grid.legs) {
            l.narrows = k;
        }
    }
    return l;
}

Grid structureGrid(const std::vector<Leg>& legs, const Structure& structure) {
    if (legs.empty() || static_cast<int>(legs.size()) > MaxStructureLegs) {
        throw ArgumentFailure("structure tickets: a structure takes 1 to " +
                              conventions::formatWhole(MaxStructureLegs) + " legs");
    }
    return makeGrid(legs, structure);
}

} // namespace

bool coversAny(const std::vector<Leg>& legs, const Structure& structure) {
    return structureGrid(legs, structure).covered.any();
}

StructureCover coverStructure(const std::vector<Leg>& legs, const Structure& structure) {
    const Grid grid = structureGrid(legs, structure);
    StructureCover cover;
    if (!grid.covered.any()) {
        return cover;
    }
    std::vector<int> order(legs.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = static_cast<int>(k);
    }
    std::vector<Masks> upper = Diagram(grid, structure, order).tickets();
    std::reverse(order.begin(), order.end());
    std::vector<Masks> reversed = Diagram(grid, structure, order).tickets();
    if (reversed.size() < upper.size()) {
        upper = std::move(reversed);
    }
    cover.diagramTickets = static_cast<int>(upper.size());
    const Fewest fewest = fewestProducts(grid, structure, std::move(upper));
    cover.lowerBound = fewest.rootBound;
    cover.searchNodes = fewest.nodes;
    cover.proven = fewest.proven;

    std::vector<Listed> list;
    for (const Masks& masks : fewest.best) {
        list.push_back(listed(grid, masks));
    }
    std::sort(list.begin(), list.end(), [](const Listed& a, const Listed& b) {
        if (a.narrows != b.narrows) {
            return a.narrows < b.narrows;
        }
        return std::lexicographical_compare(
            a.grades.begin(), a.grades.end(), b.grades.begin(), b.grades.end(),
            [](GradeSet x, GradeSet y) { return gradeRank(x) < gradeRank(y); });
    });
    for (const Listed& l : list) {
        Ticket ticket;
        for (std::size_t k = 0; k < legs.size(); ++k) {
            RunnerSet runners;
            for (int g = 0; g < GradeCount; ++g) {
                if ((l.grades[k] & gradeBit(static_cast<Grade>(g))) != 0) {
                    runners |= legs[k].graded(static_cast<Grade>(g));
                }
            }
            ticket.legs.push_back(runners);
        }
        cover.tickets.push_back(std::move(ticket));
    }
    return cover;
}

} // namespace norq