/*
 * Two read-only Qt table models feed the suggestion view: one shows each leg of a suggested bet
 * against its race, the other shows each step of the budget frontier. Each model keeps its own
 * copy of its input and replaces it inside a model reset, so attached views reload. In both models
 * a private text() turns a row and column into a string. data() checks the index first and then
 * serves that string for several roles.
 */
#include "suggestmodels.h"

#include "base/conventions.h"
#include "engine/suggestcard.h"
#include "ui/shared/qtext.h"

#include <QFont>

namespace norq::ui {

// The bet and its races change in one reset, so no view sees them mismatched. The row count
// follows the bet alone, so legs beyond the end of races get an empty Race cell and unnamed
// runners.
void SuggestedLegModel::setBet(const std::optional<Bet>& bet, const std::vector<norq::Race>& races) {
    beginResetModel();
    bet_ = bet;
    races_ = races;
    endResetModel();
}

int SuggestedLegModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !bet_ ? 0 : bet_->legCount();
}

int SuggestedLegModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The row must be below rowCount(), because the bet is dereferenced and its legs are indexed
// without checks; data() ensures this.
QString SuggestedLegModel::text(int row, Column column) const {
    const norq::Leg& leg = bet_->legs[static_cast<std::size_t>(row)];
    // Races are matched to legs by position. A null race counts as unknown in both the Race column
    // and the naming lambda.
    const norq::Race* race =
        static_cast<std::size_t>(row) < races_.size() ? &races_[static_cast<std::size_t>(row)] : nullptr;
    // The name follows the number only when the race knows the runner and its name is nonempty, so
    // number "4" and name "Bolt" give "4 Bolt". Otherwise only the number shows.
    const auto named = [race](int runner, const std::string& number) {
        const norq::Runner* entry = race != nullptr ? race->runner(runner) : nullptr;
        return qs(number) +
               (entry != nullptr && !entry->name.empty() ? QLatin1Char(' ') + qs(entry->name) : QString());
    };
    switch (column) {
    case Leg:
        return whole(row + 1);
    case Race:
        return race != nullptr ? whole(race->number) : QString();
    case Runners: {
        QStringList runners;
        // Each runner is copied with its grade into a one-runner leg, so suggestedLegText formats
        // just that runner and the name can follow it. A Vexter bet's runners are formatted as an
        // AllWays ticket.
        for (const int runner : runnerList(leg.runners())) {
            norq::Leg one;
            one.mark(runner, *leg.grade(runner));
            // The Top Rater has a column of its own.
            runners << named(runner,
                             suggestedLegText(one, bet_->ticket == TicketType::Vexter ? TicketType::AllWays
                                                                                      : bet_->ticket));
        }
        return runners.join(QStringLiteral(", "));
    }
    case TopRater: {
        // Only a Vexter bet shows a Top Rater; for other tickets the cell stays empty even if the
        // leg reports one.
        const auto top = bet_->ticket == TicketType::Vexter ? leg.topRater() : std::nullopt;
        return top ? named(*top, conventions::formatWhole(*top)) : QString();
    }
    // ColumnCount is only a count, not a real column, so it yields an empty string.
    case ColumnCount:
        break;
    }
    return {};
}

QVariant SuggestedLegModel::data(const QModelIndex& index, int role) const {
    // An index outside the table returns an invalid QVariant, so text() never reads past the legs.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
        return {};
    }
    const QString cell = text(index.row(), static_cast<Column>(index.column()));
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return cell;
    }
    if (role == Qt::AccessibleTextRole) {
        // Assistive text pairs the header with the cell and speaks an empty cell as "none", e.g.
        // "Top Rater: none".
        const QString header = headerData(index.column(), Qt::Horizontal).toString();
        return header + QStringLiteral(": ") + (cell.isEmpty() ? QStringLiteral("none") : cell);
    }
    return {};
}

QVariant SuggestedLegModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers are custom. Vertical headers and other roles fall back to
    // the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Leg:
        return QStringLiteral("Leg");
    case Race:
        return QStringLiteral("Race");
    case Runners:
        return QStringLiteral("Runners");
    case TopRater:
        return QStringLiteral("Top Rater");
    default:
        return {};
    }
}

// The steps arrive by value and are moved in, so a caller passing a temporary pays for no copy.
void FrontierModel::setSteps(std::vector<FrontierStep> steps) {
    beginResetModel();
    steps_ = std::move(steps);
    endResetModel();
}

int FrontierModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(steps_.size());
}

int FrontierModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// As in the leg model, the row must be in range, which data() checks. The budget is cast to
// double, formatted with no decimals and given a leading "$".
QString FrontierModel::text(int row, Column column) const {
    const FrontierStep& step = steps_[static_cast<std::size_t>(row)];
    switch (column) {
    case Budget:
        return QStringLiteral("$") + qs(conventions::formatNumber(static_cast<double>(step.budget), 0));
    case Chance:
        return qs(chancePercentText(step.chance));
    case Combinations:
        return whole(step.combinations);
    case Tickets:
        return whole(step.tickets);
    case ColumnCount:
        break;
    }
    return {};
}

QString FrontierModel::rowText(int row) const {
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        cells << text(row, static_cast<Column>(column));
    }
    return cells.join(QStringLiteral(" | "));
}

QVariant FrontierModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
        return {};
    }
    // The last row is the suggestion: with three steps, row 2 meets 2 + 1 == 3 and gets the bold
    // font and the tooltip.
    const bool suggestion = index.row() + 1 == rowCount();
    const QString cell = text(index.row(), static_cast<Column>(index.column()));
    switch (role) {
    case Qt::DisplayRole:
        return cell;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (suggestion) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::AccessibleTextRole:
        return headerData(index.column(), Qt::Horizontal).toString() + QStringLiteral(": ") + cell;
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        // Rows other than the last return an invalid variant, so they show no tooltip.
        return suggestion ? QStringLiteral("The suggestion") : QVariant();
    default:
        return {};
    }
}

QVariant FrontierModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Budget:
        return QStringLiteral("From budget");
    case Chance:
        return QStringLiteral("Chance to collect");
    case Combinations:
        return QStringLiteral("Combinations");
    case Tickets:
        return QStringLiteral("Tickets");
    default:
        return {};
    }
}

} // namespace norq::ui
