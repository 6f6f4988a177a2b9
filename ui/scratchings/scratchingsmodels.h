#pragma once

#include "engine/scratchingsreport.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace norq::ui {

// A read-only table over a scratchings report: the derived model says what each cell shows.
class ScratchingsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setReport(const ScratchingsReport& report);
    const ScratchingsReport& report() const { return report_; }
    // A row's cells joined with " | ", as a screen reader or a test reads the row.
    QString rowText(int row) const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    virtual QStringList headers() const = 0;
    virtual QString text(int row, int column) const = 0;

private:
    ScratchingsReport report_;
};

// The scratched runners the bet holds, one row each, with the substitute standing in for each.
class ScratchedRunnerModel : public ScratchingsTableModel {
    Q_OBJECT

public:
    enum Column { Leg, Runner, Substitute, ColumnCount };
    using ScratchingsTableModel::ScratchingsTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    QStringList headers() const override;
    QString text(int row, int column) const override;
};

// The tickets that change, one row each: their runners before and after, the runners held more than
// once, and the stake.
class ChangedTicketModel : public ScratchingsTableModel {
    Q_OBJECT

public:
    enum Column { Ticket, Before, After, Units, Stake, ColumnCount };
    using ScratchingsTableModel::ScratchingsTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    QStringList headers() const override;
    QString text(int row, int column) const override;
};

} // namespace norq::ui
