/*
 * Provides two read-only table models that share a base holding a copy of a ScratchingsReport and
 * answering Qt's view queries. Each derived model supplies only its headers, its row count and the
 * text of one cell. data, headerData and rowText all go through text(), so the table, its
 * tool-tips, the accessible text and the joined test line show the same words. The column count
 * comes from the headers list, so each headers() list and its Column enum must agree in order and
 * length.
 */
#include "scratchingsmodels.h"

#include "base/conventions.h"
#include "engine/payoff.h"
#include "ui/shared/qtext.h"

namespace norq::ui {

namespace {

// "7 Silent Knight", or "7" without a name.
QString named(int runner, const std::string& name) {
    // Runner 7 named "Silent Knight" gives "7 Silent Knight"; an empty name gives just "7", with
    // no trailing space.
    return whole(runner) + (name.empty() ? QString() : QLatin1Char(' ') + qs(name));
}

} // namespace

void ScratchingsTableModel::setReport(const ScratchingsReport& report) {
    // The reset brackets the assignment so attached views discard the old rows and query the new
    // report afresh.
    beginResetModel();
    report_ = report;
    endResetModel();
}

int ScratchingsTableModel::columnCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has columns.
    return parent.isValid() ? 0 : static_cast<int>(headers().size());
}

QString ScratchingsTableModel::rowText(int row) const {
    QStringList cells;
    // Uses the root's column count, so every cell of the row is joined in header order.
    for (int column = 0; column < columnCount(); ++column) {
        cells << text(row, column);
    }
    return cells.join(QStringLiteral(" | "));
}

QVariant ScratchingsTableModel::data(const QModelIndex& index, int role) const {
    // Out-of-range indexes are refused here because text() reads the report through at(), which
    // throws past the end.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const QString cell = text(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cell;
    case Qt::AccessibleTextRole:
        // The header is prefixed so a screen reader names the column; an empty cell is read as the
        // header followed by ": none".
        return headers().at(index.column()) + QStringLiteral(": ") +
               (cell.isEmpty() ? QStringLiteral("none") : cell);
    default:
        return {};
    }
}

QVariant ScratchingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Other roles, vertical headers and out-of-range sections fall back to the base class's
    // answer.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return headers().at(section);
}

int ScratchedRunnerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(report().scratched.size());
}

QStringList ScratchedRunnerModel::headers() const {
    return {QStringLiteral("Leg"), QStringLiteral("Scratched"), QStringLiteral("Substitute")};
}

QString ScratchedRunnerModel::text(int row, int column) const {
    // The row must be below rowCount(); data() checks this before calling.
    const ScratchedRunner& r = report().scratched.at(static_cast<std::size_t>(row));
    switch (column) {
    case Leg:
        return whole(r.leg);
    case Runner:
        return named(r.runner, r.name);
    case Substitute:
        // A scratched runner with no known substitute reads "unknown" rather than leaving the cell
        // blank.
        return r.substitute ? named(*r.substitute, r.substituteName) : QStringLiteral("unknown");
    default:
        return {};
    }
}

int ChangedTicketModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(report().tickets.size());
}

QStringList ChangedTicketModel::headers() const {
    return {QStringLiteral("Ticket"), QStringLiteral("Before"), QStringLiteral("After"),
            QStringLiteral("Held more than once"), QStringLiteral("Stake")};
}

QString ChangedTicketModel::text(int row, int column) const {
    const ChangedTicket& t = report().tickets.at(static_cast<std::size_t>(row));
    switch (column) {
    case Ticket:
        return whole(t.number);
    case Before:
        return qs(ticketRunnersText(t.ticket.before));
    case After:
        // The After column is worked out from the ticket each time, not stored.
        return qs(ticketRunnersText(t.ticket.after()));
    case Units: {
        const std::string units = ticketUnitsText(t.ticket);
        // An empty units text reads "none", so the cell is never blank.
        return units.empty() ? QStringLiteral("none") : qs(units);
    }
    case Stake:
        // The stake is in dollars and is scaled by 100 for centsText, as in the dialog's heading.
        return qs(centsText(t.stake * 100));
    default:
        return {};
    }
}

} // namespace norq::ui
