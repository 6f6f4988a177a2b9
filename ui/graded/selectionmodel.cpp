/*
 * Backs the selection grid: the static RunnerGrid layout maps each cell to a leg and runner, and
 * data looks up that runner's grade and card standing in the builder on every call. The model
 * keeps no copy of the selections, so whoever changes the builder must call runnerChanged or
 * allChanged for views to repaint. Legs past the builder's leg count are locked: they are drawn in
 * the locked colours and, like gaps, get no flags, so the cursor cannot land on them.
 */
#include "selectionmodel.h"

#include "ui/shared/cardrunner.h"
#include "ui/shared/gradelook.h"
#include "ui/shared/qcolour.h"

#include <QColor>

namespace norq::graded {

namespace {

// "grade A", or "Not Selected" for an unmarked runner.
const char* gradeWords(std::optional<Grade> grade) {
    if (!grade) {
        return "Not Selected";
    }
    // Any grade other than A or B reads as "grade C".
    return *grade == Grade::A ? "grade A" : *grade == Grade::B ? "grade B" : "grade C";
}

} // namespace

SelectionModel::SelectionModel(const BetSession& builder, QObject* parent)
    : QAbstractTableModel(parent), builder_(builder) {}

std::optional<RunnerCell> SelectionModel::runnerAt(const QModelIndex& index) {
    return index.isValid() ? Grid.runnerAt(index.row(), index.column()) : std::nullopt;
}

QModelIndex SelectionModel::cellOf(int leg, int runner) const {
    // Legs and runners out of range are turned away here, before the grid layout is asked for
    // their cell.
    if (leg < 1 || leg > QuaddieLegs || runner < 1 || runner > MaxRunners) {
        return {};
    }
    const RunnerGridCell cell = Grid.cellOf(leg, runner);
    return index(cell.row, cell.column);
}

void SelectionModel::runnerChanged(int leg, int runner) {
    const QModelIndex cell = cellOf(leg, runner);
    // An invalid cell, from a leg or runner outside the grid, sends no signal.
    if (cell.isValid()) {
        emit dataChanged(cell, cell);
    }
}

void SelectionModel::allChanged() {
    // One signal covers the whole rectangle, gaps included, so views ask for every cell again.
    emit dataChanged(index(0, 0), index(RunnerGrid::Rows - 1, SelectionModel::Grid.columns() - 1));
}

int SelectionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RunnerGrid::Rows;
}

int SelectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SelectionModel::Grid.columns();
}

QVariant SelectionModel::data(const QModelIndex& index, int role) const {
    const std::optional<RunnerCell> cell = runnerAt(index);
    if (!cell) {
        return {};
    }
    const std::optional<Grade> grade = builder_.leg(cell->leg).grade(cell->runner);
    const ui::CardStanding standing = ui::cardStanding(builder_, cell->leg, cell->runner);
    // Locked outranks scratched, which outranks the grade: a scratched runner in a locked leg
    // shows the locked colours.
    const GradeLook look = locked(cell->leg)                         ? LockedLook
                           : standing == ui::CardStanding::Scratched ? ScratchedLook
                                                                     : gradeLook(grade);
    switch (role) {
    case Qt::DisplayRole:
        // A runner outside its race's field shows empty.
        return standing == ui::CardStanding::NotInField ? QVariant() : QVariant(cell->runner);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        return qcolour(look.background);
    case Qt::ForegroundRole:
        return qcolour(look.text);
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // "Leg 2 runner 7, grade A"; with a card "Leg 2 runner 7, Silent Knight, $4.20, grade A"
        return ui::runnerDescription(
            builder_, cell->leg, cell->runner,
            QString::fromLatin1(locked(cell->leg) ? "not in a Treble" : gradeWords(grade)));
    default:
        return {};
    }
}

Qt::ItemFlags SelectionModel::flags(const QModelIndex& index) const {
    const std::optional<RunnerCell> cell = runnerAt(index);
    // Gaps and the locked fourth leg take no cursor: the arrow keys pass over them.
    if (!cell || locked(cell->leg)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace norq::graded
