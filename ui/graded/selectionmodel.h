#pragma once

#include "engine/betsession.h"
#include "ui/shared/runnergrid.h"

#include <QAbstractTableModel>

#include <optional>

namespace norq::graded {

// The selection grid: each leg runners 1 to 12 and 13 to 24 side by side, then a narrow gap. Each
// runner cell shows its number in the colours of its grade.
class SelectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr RunnerGrid Grid{RunnerGrid::Gap::After};

    explicit SelectionModel(const BetSession& builder, QObject* parent = nullptr);

    // The runner a cell stands for; nullopt for a gap or an index outside the grid.
    static std::optional<RunnerCell> runnerAt(const QModelIndex& index);
    // The cell of a runner; invalid for a leg or runner outside the grid.
    QModelIndex cellOf(int leg, int runner) const;
    static bool isGap(int column) { return Grid.isGap(column); }

    // The builder's runners changed: one runner, or every cell at once (a cleared leg, the bet type).
    void runnerChanged(int leg, int runner);
    void allChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool locked(int leg) const { return leg > builder_.legCount(); }

    const BetSession& builder_;
};

} // namespace norq::graded
