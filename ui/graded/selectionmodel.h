#pragma once

#include "engine/betsession.h"

#include <QAbstractTableModel>

#include <optional>

namespace norq::graded {

// A runner of a leg, as the grid's cells stand for them.
struct RunnerCell {
    int leg = 0;
    int runner = 0;
    bool operator==(const RunnerCell&) const = default;
};

// The selection grid: twelve rows, each leg two columns side by side (runners 1 to 12, then 13 to
// 24) with a narrow gap between legs. The only place that turns a cell into a leg and runner and
// back. Each runner cell shows its number in the colours of its grade.
class SelectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Leg1Low,
        Leg1High,
        Gap1,
        Leg2Low,
        Leg2High,
        Gap2,
        Leg3Low,
        Leg3High,
        Gap3,
        Leg4Low,
        Leg4High,
        ColumnCount
    };
    static constexpr int RowCount = MaxRunners / 2;

    explicit SelectionModel(const BetSession& builder, QObject* parent = nullptr);

    // The runner a cell stands for; nullopt for a gap or an index outside the grid.
    static std::optional<RunnerCell> runnerAt(const QModelIndex& index);
    // The cell of a runner; invalid for a leg or runner outside the grid.
    QModelIndex cellOf(int leg, int runner) const;
    static bool isGap(int column);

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
