#pragma once

#include "engine/racecard.h"
#include "engine/suggest.h"

#include <QAbstractTableModel>

#include <vector>

namespace norq::ui {

// The legs of the suggested bet, one row each: the leg, its race, its runners with their names
// (a structure's grades a and c after the number, as norq-bet takes them) and a Vexter leg's
// Top Rater.
class SuggestedLegModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Leg, Race, Runners, TopRater, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // `races` holds one race per leg of the bet; no bet shows no rows.
    void setBet(const std::optional<Bet>& bet, const std::vector<norq::Race>& races);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(int row, Column column) const;
    std::optional<Bet> bet_;
    std::vector<norq::Race> races_;
};

// The frontier, one row per step: from which budget on, the best chance to collect, and the
// combinations and tickets of the bet that gives it. The last row is the suggestion.
class FrontierModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Budget, Chance, Combinations, Tickets, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setSteps(std::vector<FrontierStep> steps);
    const std::vector<FrontierStep>& steps() const { return steps_; }
    // A row's cells joined with " | ", as a screen reader or a test reads the row.
    QString rowText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(int row, Column column) const;
    std::vector<FrontierStep> steps_;
};

} // namespace norq::ui
