#include "selectionmodel.h"

#include "gradecolours.h"
#include "ui/shared/qcolour.h"

#include <QColor>

namespace norq::graded {

namespace {

constexpr int ColumnsPerLeg = 3; // low half, high half, gap

} // namespace

SelectionModel::SelectionModel(const BetSession& builder, QObject* parent)
    : QAbstractTableModel(parent), builder_(builder) {}

bool SelectionModel::isGap(int column) {
    return column % ColumnsPerLeg == ColumnsPerLeg - 1;
}

std::optional<RunnerCell> SelectionModel::runnerAt(const QModelIndex& index) {
    if (!index.isValid() || index.row() < 0 || index.row() >= RowCount || index.column() < 0 ||
        index.column() >= ColumnCount || isGap(index.column())) {
        return std::nullopt;
    }
    const int leg = index.column() / ColumnsPerLeg + 1;
    const bool high = index.column() % ColumnsPerLeg == 1;
    return RunnerCell{leg, index.row() + 1 + (high ? RowCount : 0)};
}

QModelIndex SelectionModel::cellOf(int leg, int runner) const {
    if (leg < 1 || leg > QuaddieLegs || runner < 1 || runner > MaxRunners) {
        return {};
    }
    const bool high = runner > RowCount;
    return index(runner - 1 - (high ? RowCount : 0), (leg - 1) * ColumnsPerLeg + (high ? 1 : 0));
}

void SelectionModel::runnerChanged(int leg, int runner) {
    const QModelIndex cell = cellOf(leg, runner);
    if (cell.isValid()) {
        emit dataChanged(cell, cell);
    }
}

void SelectionModel::allChanged() {
    emit dataChanged(index(0, 0), index(RowCount - 1, ColumnCount - 1));
}

int SelectionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount;
}

int SelectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SelectionModel::data(const QModelIndex& index, int role) const {
    const std::optional<RunnerCell> cell = runnerAt(index);
    if (!cell) {
        return {};
    }
    const std::optional<Grade> grade = builder_.leg(cell->leg).grade(cell->runner);
    const GradeLook look = locked(cell->leg) ? LockedLook : gradeLook(grade);
    switch (role) {
    case Qt::DisplayRole:
        return cell->runner;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        return qcolour(look.background);
    case Qt::ForegroundRole:
        return qcolour(look.text);
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // "Leg 2 runner 7, grade A"
        return QStringLiteral("Leg %1 runner %2, %3")
            .arg(cell->leg)
            .arg(cell->runner)
            .arg(QString::fromLatin1(locked(cell->leg) ? "not in a Treble" : gradeWords(grade)));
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
