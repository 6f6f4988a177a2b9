/*
 * Table models and view helpers for the payoff dialogs. WinningCombinationModel shows a Payoff's
 * winning combinations one per row, with combination and substitutions, ticket, flexi, dividend
 * and return; setPayoff swaps the whole payoff inside a model reset. TicketModel shows a Split's
 * tickets with one column per leg between the ticket number and three figure columns, and column()
 * maps any section to its kind and leg for text, data and headerData. tableView builds a
 * read-only, row-selecting table over a model, and fitColumns sets its columns' resize modes and a
 * minimum width that it recomputes on every model reset.
 */
#include "payoffmodels.h"

#include "base/conventions.h"
#include "ui/shared/qtext.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace norq::ui {

namespace {

// The dollars of a whole-dollar stake, as money is written everywhere here.
QString dollars(long long stake) {
    // Stakes are whole dollars and centsText takes cents: a stake of 25 becomes 2500 cents.
    return qs(centsText(stake * 100));
}

} // namespace

// Resetting around the swap makes views drop every row and read afresh, and fires the modelReset
// that fitColumns listens to.
void WinningCombinationModel::setPayoff(Payoff payoff) {
    beginResetModel();
    payoff_ = std::move(payoff);
    endResetModel();
}

// A flat table: any valid parent has no rows.
int WinningCombinationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(payoff_.combinations.size());
}

int WinningCombinationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Blank strings mark what a combination lacks: no flexi when no ticket holds it, no dividend or
// return when none is known.
QString WinningCombinationModel::text(const WinningCombination& c, Column column) const {
    switch (column) {
    case Combination: {
        // After scratchings, the substitutes that bring the ticket to it: "3/1/4/1 (1 for 7 in leg 2)".
        QStringList substitutes;
        for (const Substitution& s : c.substitutions) {
            substitutes << qs(substitutionText(s));
        }
        return qs(combinationText(c.runners)) +
               (substitutes.isEmpty() ? QString()
                                      : QStringLiteral(" (%1)").arg(substitutes.join(QStringLiteral(", "))));
    }
    case Ticket:
        return c.ticket ? whole(*c.ticket) : QStringLiteral("not covered");
    case Flexi:
        // Held more than once: "125.00% x2".
        return c.ticket ? qs(flexiText(c.flexi())) +
                              (c.units != 1 ? QStringLiteral(" x") + whole(c.units) : QString())
                        : QString();
    case Dividend:
        return c.dividend ? qs(centsText(*c.dividend)) : QString();
    case Return:
        return c.payout ? qs(centsText(*c.payout)) : QString();
    // ColumnCount is the number of columns, not a column, so it falls through to an empty string.
    case ColumnCount:
        break;
    }
    return {};
}

QVariant WinningCombinationModel::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes are rejected before the row indexes the combinations.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const WinningCombination& c = payoff_.combinations[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text(c, column);
    case Qt::AccessibleTextRole:
        // The whole line for the first cell, so a reader hears the answer at once.
        return column == Combination ? qs(payoffLine(c)) : text(c, column);
    case Qt::TextAlignmentRole:
        // Figures are right-aligned; the combination text keeps the view's default alignment.
        return column == Combination ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant WinningCombinationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers are named here; every other role and orientation goes to the
    // base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (static_cast<Column>(section)) {
    case Combination:
        return QStringLiteral("Combination");
    case Ticket:
        return QStringLiteral("Ticket");
    case Flexi:
        return QStringLiteral("Flexi");
    case Dividend:
        return QStringLiteral("Dividend");
    case Return:
        return QStringLiteral("Return");
    case ColumnCount:
        break;
    }
    return {};
}

TicketModel::TicketModel(const Split& split, QObject* parent) : QAbstractTableModel(parent), split_(split) {}

// The leg count comes from the first ticket alone, so every ticket must have as many legs; with no
// tickets there are no leg columns and four columns remain.
int TicketModel::legCount() const {
    return split_.tickets.empty() ? 0 : static_cast<int>(split_.tickets.front().legs.size());
}

// Section 0 is the ticket number, sections 1 to legs are legs with the leg number equal to the
// section, and later sections count on from Combinations in the enum's order: with 4 legs, section
// 5 is Combinations and 6 and 7 the next two values.
TicketModel::Column TicketModel::column(int section, int* leg) const {
    const int legs = legCount();
    if (section == 0) {
        return Column::Ticket;
    }
    if (section <= legs) {
        if (leg != nullptr) {
            *leg = section;
        }
        return Column::Leg;
    }
    return static_cast<Column>(static_cast<int>(Column::Combinations) + section - legs - 1);
}

int TicketModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(split_.tickets.size());
}

int TicketModel::columnCount(const QModelIndex& parent) const {
    // One ticket column, one per leg, and three figure columns.
    return parent.isValid() ? 0 : legCount() + 4;
}

QString TicketModel::text(int row, int section) const {
    const auto r = static_cast<std::size_t>(row);
    const Ticket& ticket = split_.tickets[r];
    // The stake is read at the ticket's row, so stakes must parallel the tickets.
    const long long stake = split_.stakes.stakes[r];
    int leg = 0;
    switch (column(section, &leg)) {
    case Column::Ticket:
        return whole(row + 1);
    case Column::Leg: {
        QStringList runners;
        // Legs count from 1 here, hence leg - 1; runners are joined by commas without spaces, as
        // in "1,4,7".
        for (const int runner : runnerList(ticket.legs[static_cast<std::size_t>(leg - 1)])) {
            runners << whole(runner);
        }
        return runners.join(QLatin1Char(','));
    }
    case Column::Combinations:
        return whole(ticket.combinations());
    case Column::Stake:
        return dollars(stake);
    case Column::Flexi:
        // Worked out from stake and combinations the same way as coverageBars does, so the table
        // and the picture show the same flexi.
        return qs(flexiText(flexiHundredths(stake, ticket.combinations())));
    }
    return {};
}

// Cells are joined with " | ", the form the Coverage dialog's shown() reports per ticket.
QString TicketModel::rowText(int row) const {
    QStringList cells;
    for (int section = 0; section < columnCount(); ++section) {
        cells << text(row, section);
    }
    return cells.join(QStringLiteral(" | "));
}

QVariant TicketModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const Column c = column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::AccessibleTextRole:
        // A cell is read with its column's header, as in "Leg 2: 3,7".
        return headerData(index.column(), Qt::Horizontal).toString() + QStringLiteral(": ") +
               text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return c == Column::Leg ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TicketModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    int leg = 0;
    switch (column(section, &leg)) {
    case Column::Ticket:
        return QStringLiteral("Ticket");
    case Column::Leg:
        return QStringLiteral("Leg ") + whole(leg);
    case Column::Combinations:
        return QStringLiteral("Combinations");
    case Column::Stake:
        return QStringLiteral("Stake");
    case Column::Flexi:
        return QStringLiteral("Flexi");
    }
    return {};
}

QTableView* tableView(QAbstractTableModel* model, const QString& objectName, const QString& accessibleName,
                      QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    // Tab leaves the table instead of moving between cells; rows are selected whole, nothing is
    // editable and the row-number header is hidden.
    table->setTabKeyNavigation(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    return table;
}

void fitColumns(QTableView* table, const std::function<bool(int section)>& stretched) {
    QHeaderView* header = table->horizontalHeader();
    // Stretched sections share the room left over; the others take their contents' width.
    for (int section = 0; section < header->count(); ++section) {
        header->setSectionResizeMode(section, stretched(section) ? QHeaderView::Stretch
                                                                 : QHeaderView::ResizeToContents);
    }
    // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so it is
    // called through this base pointer.
    const QAbstractItemView* view = table; // where sizeHintForColumn is public
    auto keepWhole = [table, view, header] {
        // Room for a vertical scroll bar too, so that one appearing hides no column.
        int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
        for (int section = 0; section < header->count(); ++section) {
            width += std::max(header->sectionSizeHint(section), view->sizeHintForColumn(section));
        }
        // Capped at nine tenths of the screen's available width: on a 1920-pixel screen at most
        // 1728.
        table->setMinimumWidth(std::min(width, table->screen()->availableGeometry().width() * 9 / 10));
    };
    keepWhole();
    // The table is the connection's context, so the lambda, which holds the table and header
    // pointers, stops running once the table is deleted.
    QObject::connect(table->model(), &QAbstractItemModel::modelReset, table, keepWhole);
}

} // namespace norq::ui
