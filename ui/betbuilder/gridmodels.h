#pragma once

#include "ui/betbuilder/betbuilder.h"
#include "ui/foundation/grid/gridmodel.h"
#include "ui/shared/runnergrid.h"

#include <optional>

// The typed models of the bet builder's three grids, each a view of the builder: the selection
// grid BBROWSER1, the forecast BBFORECASTCOSTS and the bet list BBBETLIST.
namespace norq::ui::betbuilder {

// A cell of a grid, row and column from 1 as the grids number them.
struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

// The selection grid BBROWSER1: each leg a blank gap column, then runners 1 to 12 and 13 to 24.
class SelectionModel : public GridModel {
    Q_OBJECT
public:
    static constexpr RunnerGrid Grid{RunnerGrid::Gap::Ahead};

    explicit SelectionModel(const BetBuilder& builder, QObject* parent = nullptr)
        : GridModel(parent), builder_(builder) {}

    // The column (from 1) of the leg's runners 1 to 12, or 13 to 24.
    static int columnOf(int leg, bool high) { return Grid.columnOf(leg, high) + 1; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    QString text(int row, int column) const override;
    CellLook look(int row, int column) const override;
    QString accessibleText(int row, int column) const override;
    QString toolTip(int row, int column) const override;

private:
    const BetBuilder& builder_;
};

// The selection grid's mapping with rows and columns from 1, as the grids number them: the runner
// under a cell (nullopt for a gap or a cell outside the grid), and the cell of a runner (throws
// std::out_of_range for a leg or runner outside the grid).
inline std::optional<RunnerCell> runnerAt(int row, int column) {
    return SelectionModel::Grid.runnerAt(row - 1, column - 1);
}
inline GridCell cellOf(int leg, int runner) {
    const RunnerGridCell cell = SelectionModel::Grid.cellOf(leg, runner);
    return {cell.row + 1, cell.column + 1};
}

// "Forecast Costs per $1 Unit": the 200 rows of the forecast shown, none while it is detached.
class ForecastModel : public GridModel {
    Q_OBJECT
public:
    enum Column { Perc, Cost, ColumnCount };

    explicit ForecastModel(const BetBuilder& builder, QObject* parent = nullptr)
        : GridModel(parent), builder_(builder) {}

    // Shows the builder's forecast afresh when it was replaced, shown or detached; true when so.
    bool follow();
    // The row (from 1) of the first forecast that costs at least the whole dollars typed; 0 when
    // the text is not a whole number of dollars or no row costs that much.
    int rowFor(const QString& typed) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    QString text(int row, int column) const override;
    QString plainText(int row, int column) const override;
    // A screen reader hears the whole row in every cell of it: "$40, 125.00%".
    QString accessibleText(int row, int column) const override;
    // The split the row would give: "Tickets: $15, $15, $5, $5 = $40".
    QString toolTip(int row, int column) const override;
    CellLook look(int row, int column) const override;

private:
    const ForecastRow* row(int row) const;

    const BetBuilder& builder_;
    bool shown_ = false;
    int number_ = 0;
};

// The bet list: one row per bet of the tally.
class TallyModel : public GridModel {
    Q_OBJECT
public:
    enum Column { BetNo, Invested, UnitPerc, Type, Tkt, Tote, Meet, Tkts, Normal, Vexter, ColumnCount };

    explicit TallyModel(const BetBuilder& builder, QObject* parent = nullptr);

    void edited(const TallyEdit& edit);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    QString text(int row, int column) const override;
    QString plainText(int row, int column) const override;
    CellLook look(int row, int column) const override;

private:
    QString cell(int row, int column, bool plain) const;

    const BetBuilder& builder_;
    int rows_ = 0; // the rows the views know of: the tally's bets once an edit is told
};

} // namespace norq::ui::betbuilder
