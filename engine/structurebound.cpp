// A fractional lower bound on the number of products partitioning a structure's covered cells.
//
// Give every covered cell a weight such that no product within the covered cells weighs more than 1:
// a partition into k products then weighs at most k, so k is at least the total weight, and so is
// the partition of any set of open cells left during the search. The best such weights solve a
// linear programme (the dual of the fractional partition). The structure looks at the legs' grade
// counts only, so legs with the same grades can be swapped: the weights are taken equal on cells
// with the same counts per group of such legs, which loses nothing and leaves a programme of a few
// dozen variables, one constraint per product up to swapping those legs.
#include "structuregrid.h"

#include <cmath>
#include <utility>

namespace norq::structuredetail {

namespace {

// The legs grouped by their grades, and a number for each class of cells alike up to swapping
// legs within a group: the class counts, per group, the legs at each grade but the group's last.
class Classes {
public:
    explicit Classes(const Grid& grid) : groupOf_(at(grid.legs)) {
        for (int k = 0; k < grid.legs; ++k) {
            int g = 0;
            while (g < static_cast<int>(members_.size()) &&
                   grid.grades[at(members_[at(g)][0])] != grid.grades[at(k)]) {
                ++g;
            }
            if (g == static_cast<int>(members_.size())) {
                members_.emplace_back();
            }
            members_[at(g)].push_back(k);
            groupOf_[at(k)] = g;
        }
        for (const auto& legs : members_) {
            const int radix = grid.radix(legs[0]);
            std::array<int, GradeCount> weight{};
            for (int d = 0; d + 1 < radix; ++d) {
                weight[at(d)] = keys_;
                keys_ *= static_cast<int>(legs.size()) + 1;
            }
            weight_.push_back(weight);
        }
        classOf_.resize(at(grid.cells));
        for (int cell = 0; cell < grid.cells; ++cell) {
            int key = 0;
            for (int k = 0; k < grid.legs; ++k) {
                key += step(k, grid.digit(cell, k));
            }
            classOf_[at(cell)] = key;
        }
    }

    int keys() const { return keys_; }
    int step(int leg, int digit) const { return weight_[at(groupOf_[at(leg)])][at(digit)]; }
    int group(int leg) const { return groupOf_[at(leg)]; }
    int groups() const { return static_cast<int>(members_.size()); }
    int of(int cell) const { return classOf_[at(cell)]; }

private:
    std::vector<int> groupOf_;
    std::vector<std::vector<int>> members_;
    std::vector<std::array<int, GradeCount>> weight_;
    std::vector<int> classOf_;
    int keys_ = 1;
};

// Maximises c.y subject to A y <= 1 with y free, by the simplex method on a dictionary: the steepest
// cost enters, or by Bland's rule the first one after many pivots that gained nothing (the
// programmes here are highly degenerate, and Bland's rule cannot cycle). Each variable is split into
// a positive and a negative part. Returns y.
std::vector<double> maximise(const std::vector<double>& c, const std::vector<std::vector<double>>& a) {
    constexpr double Eps = 1e-9;
    constexpr int MaxStalled = 50;
    constexpr int MaxPivots = 100'000;
    const std::size_t n = c.size();
    const std::size_t m = a.size();
    const std::size_t columns = 2 * n;
    // Rows: basic variable = rhs - sum t[j] * nonbasic j. Variables 0..2n-1 are the parts, 2n+i the
    // slack of row i.
    std::vector<std::vector<double>> t(m, std::vector<double>(columns));
    std::vector<double> rhs(m, 1.0);
    std::vector<double> cost(columns);
    std::vector<std::size_t> basic(m), nonbasic(columns);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            t[i][j] = a[i][j];
            t[i][n + j] = -a[i][j];
        }
        basic[i] = columns + i;
    }
    for (std::size_t j = 0; j < n; ++j) {
        cost[j] = c[j];
        cost[n + j] = -c[j];
        nonbasic[j] = j;
        nonbasic[n + j] = n + j;
    }
    int stalled = 0; // pivots in a row that gained nothing
    // Each pivot keeps the weights feasible, so stopping early only weakens the bound: a cap on the
    // pivots guards against rounding making Bland's rule cycle.
    for (int pivots = 0; pivots < MaxPivots; ++pivots) {
        std::size_t enter = columns;
        for (std::size_t j = 0; j < columns; ++j) {
            if (cost[j] <= Eps) {
                continue;
            }
            const bool better = stalled < MaxStalled ? enter == columns || cost[j] > cost[enter]
                                                     : enter == columns || nonbasic[j] < nonbasic[enter];
            if (better) {
                enter = j;
            }
        }
        if (enter == columns) {
            break;
        }
        std::size_t leave = m;
        double ratio = 0;
        for (std::size_t i = 0; i < m; ++i) {
            if (t[i][enter] > Eps) {
                const double r = rhs[i] / t[i][enter];
                if (leave == m || r < ratio - Eps || (r <= ratio + Eps && basic[i] < basic[leave])) {
                    leave = i;
                    ratio = r;
                }
            }
        }
        if (leave == m) {
            break; // unbounded: cannot happen, each single cell is a product
        }
        stalled = ratio > Eps ? 0 : stalled + 1;
        const double pivot = t[leave][enter];
        rhs[leave] /= pivot;
        for (std::size_t j = 0; j < columns; ++j) {
            t[leave][j] = j == enter ? 1.0 / pivot : t[leave][j] / pivot;
        }
        for (std::size_t i = 0; i < m; ++i) {
            const double f = t[i][enter];
            if (i == leave || f == 0.0) {
                continue;
            }
            rhs[i] -= f * rhs[leave];
            for (std::size_t j = 0; j < columns; ++j) {
                t[i][j] = j == enter ? -f * t[leave][j] : t[i][j] - f * t[leave][j];
            }
        }
        const double f = cost[enter];
        for (std::size_t j = 0; j < columns; ++j) {
            cost[j] = j == enter ? -f * t[leave][j] : cost[j] - f * t[leave][j];
        }
        std::swap(basic[leave], nonbasic[enter]);
    }
    std::vector<double> y(n);
    for (std::size_t i = 0; i < m; ++i) {
        if (basic[i] < n) {
            y[basic[i]] += rhs[i];
        } else if (basic[i] < columns) {
            y[basic[i] - n] -= rhs[i];
        }
    }
    return y;
}

// Every product within the covered cells, once per class of products alike up to swapping legs
// of a group (a group's masks taken in rising order), as its number of cells in each class.
class Products {
public:
    Products(const Grid& grid, const Classes& classes, std::vector<bool> coveredClass)
        : grid_(grid), classes_(classes), covered_(std::move(coveredClass)),
          counts_(at(grid.legs + 1), std::vector<double>(at(classes.keys()))),
          last_(at(classes.groups()), 1) {
        counts_[0][0] = 1;
        extend(0);
    }

    std::vector<std::vector<double>> rows;

private:
    void extend(int leg) {
        const std::vector<double>& before = counts_[at(leg)];
        if (leg == grid_.legs) {
            for (int key = 0; key < classes_.keys(); ++key) {
                if (before[at(key)] != 0 && !covered_[at(key)]) {
                    return;
                }
            }
            rows.push_back(before);
            return;
        }
        const int group = classes_.group(leg);
        const unsigned from = last_[at(group)];
        for (unsigned mask = from; mask <= grid_.full(leg); ++mask) {
            std::vector<double>& after = counts_[at(leg + 1)];
            std::fill(after.begin(), after.end(), 0.0);
            for (int d = 0; d < grid_.radix(leg); ++d) {
                if ((mask >> d & 1) == 0) {
                    continue;
                }
                const int step = classes_.step(leg, d);
                for (int key = 0; key + step < classes_.keys(); ++key) {
                    after[at(key + step)] += before[at(key)];
                }
            }
            last_[at(group)] = mask;
            extend(leg + 1);
        }
        last_[at(group)] = from;
    }

    const Grid& grid_;
    const Classes& classes_;
    std::vector<bool> covered_;
    std::vector<std::vector<double>> counts_; // [legs so far][class]
    std::vector<unsigned> last_;              // per group, the mask of its latest leg
};

} // namespace

std::vector<double> cellWeights(const Grid& grid) {
    const Classes classes(grid);
    std::vector<bool> coveredClass(at(classes.keys()));
    std::vector<double> cells(at(classes.keys()));
    for (int cell = 0; cell < grid.cells; ++cell) {
        if (grid.covered.test(cell)) {
            coveredClass[at(classes.of(cell))] = true;
            cells[at(classes.of(cell))] += 1;
        }
    }
    // The programme over the covered classes only.
    std::vector<int> variable(at(classes.keys()), -1);
    std::vector<double> objective;
    for (int key = 0; key < classes.keys(); ++key) {
        if (coveredClass[at(key)]) {
            variable[at(key)] = static_cast<int>(objective.size());
            objective.push_back(cells[at(key)]);
        }
    }
    const Products products(grid, classes, coveredClass);
    std::vector<std::vector<double>> rows;
    for (const auto& counts : products.rows) {
        std::vector<double> row(objective.size());
        for (int key = 0; key < classes.keys(); ++key) {
            if (variable[at(key)] >= 0) {
                row[at(variable[at(key)])] = counts[at(key)];
            }
        }
        rows.push_back(std::move(row));
    }
    std::vector<double> y = maximise(objective, rows);
    // Rounding may leave a product a hair over 1: scale the weights back so that none is.
    double heaviest = 1.0;
    for (const auto& row : rows) {
        double w = 0;
        for (std::size_t j = 0; j < y.size(); ++j) {
            w += row[j] * y[j];
        }
        if (!std::isfinite(w)) {
            return std::vector<double>(at(grid.cells)); // rounding gone astray: no weights, no bound
        }
        heaviest = std::max(heaviest, w);
    }
    std::vector<double> weights(at(grid.cells));
    for (int cell = 0; cell < grid.cells; ++cell) {
        const int v = variable[at(classes.of(cell))];
        if (grid.covered.test(cell) && v >= 0) {
            weights[at(cell)] = y[at(v)] / heaviest;
        }
    }
    return weights;
}

} // namespace norq::structuredetail
