#pragma once

#include "engine/betsession.h"

#include <QAbstractTableModel>

// The tables of the graded bet builder besides its selection grid, each a view of the builder:
// the forecast, the structure's tickets and the tally. A model is told to reload when the builder
// changed what it shows.
namespace norq::graded {

class BuilderTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BuilderTable(const BetSession& builder, QObject* parent = nullptr)
        : QAbstractTableModel(parent), builder_(builder) {}
    // Reads the builder afresh.
    void reload();

protected:
    const BetSession& builder_;
};

// "Forecast Costs per $1 Unit": 200 rows of percentage and cost.
class ForecastModel : public BuilderTable {
    Q_OBJECT
public:
    enum Column { Perc, Cost, ColumnCount };
    using BuilderTable::BuilderTable;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// The structure's tickets as they stand: runners per leg and combinations; once a stake is taken,
// its stake and flexi percentage; with a race card open, each ticket's chance to collect.
class TicketModel : public BuilderTable {
    Q_OBJECT
public:
    enum Column { Number, Leg1, Leg2, Leg3, Leg4, Combinations, Stake, Flexi, Chance, ColumnCount };
    explicit TicketModel(const BetSession& builder, QObject* parent = nullptr);
    // Works the tickets and any stake split out again, then reloads.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    const BetSummary& summary() const { return summary_; }
    // One ticket as words: "Ticket 2: 1,3 / 2 / 4,8 / 1; 12 combinations; $10, 83.33%", with a card
    // "; chance 2.4%" after it.
    QString ticketWords(int row) const;

private:
    QString cell(int row, int column) const;

    BetSummary summary_;
    std::optional<Split> split_;
    BetChance chances_; // no ticket chances without a card
    bool carded_ = false;
};

// The tally: one row per bet calculated, as the bet builder's Bet List shows them, the structure's
// terms as the ticket type.
class TallyModel : public BuilderTable {
    Q_OBJECT
public:
    enum Column { BetNo, Invested, UnitPerc, BetType, TktType, Tote, Meeting, Tkts, ColumnCount };
    using BuilderTable::BuilderTable;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The tally as comma-separated values: the captions, then one line per bet as shown, but the
    // percentage as a plain number ("83.33").
    std::string csv() const;
    // "Total invested: $46"
    QString totalText() const;
};

} // namespace norq::graded
