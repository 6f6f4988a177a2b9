#pragma once

#include "engine/payoff.h"

#include <QAbstractTableModel>

#include <functional>

class QTableView;
class QWidget;

namespace norq::ui {

// The winning combinations of a result, one row each.
class WinningCombinationModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Combination, Ticket, Flexi, Dividend, Return, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setPayoff(Payoff payoff);
    const Payoff& payoff() const { return payoff_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(const WinningCombination& c, Column column) const;
    Payoff payoff_;
};

// The tickets of a placed bet, one row each: its number, its runners in each leg, its combinations,
// stake and flexi percentage. The leg columns lie between Ticket and Combinations.
class TicketModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { Ticket, Leg, Combinations, Stake, Flexi };

    TicketModel(const Split& split, QObject* parent = nullptr);

    // What the section shows; for a leg column, `leg` gets its number from 1.
    Column column(int section, int* leg = nullptr) const;
    // A row's cells joined with " | ", as a screen reader or a test reads the row.
    QString rowText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(int row, int section) const;
    int legCount() const;
    Split split_;
};

// A read-only view of one of the models above, rows selected whole, that Tab leaves (the arrows move
// within it), named for a screen reader.
QTableView* tableView(QAbstractTableModel* model, const QString& objectName, const QString& accessibleName,
                      QWidget* parent);

// Sizes a table's columns: the `stretched` ones share the room left, the others keep the width of
// their widest text, so that no figure is elided. The table stays wide enough to show every column
// whole, as far as the screen allows, and follows its model: the dialog holding it widens when a
// figure grows.
void fitColumns(QTableView* table, const std::function<bool(int section)>& stretched);

} // namespace norq::ui
