/*
 * Qt table models that show a BetSession, the bet builder's state, in three views: a forecast of
 * costs by percentage, the current structure's tickets, and the tally of calculated bets. All
 * derive from BuilderTable, which holds a const reference to the builder, so no model may outlive
 * the builder. ForecastModel and TallyModel ask the builder for their rows on every call, so a
 * reset through reload is all they need after a change. TicketModel instead keeps a snapshot of
 * the summary, stake split, card flag and chances taken in refresh, and reads only that snapshot,
 * so refresh must follow any change to the tickets, stake or card.
 */
#include "gradedmodels.h"

#include "base/conventions.h"
#include "base/csv.h"
#include "engine/payoff.h"
#include "engine/ticketsplit.h"
#include "ui/shared/cardrunner.h"

namespace norq::graded {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QString percentText(double percentage) {
    // Trimmed so the text carries none of the blanks the picture can leave around the digits.
    return text(std::string(conventions::trim(conventions::formatPicture(percentage, "###.##%"))));
}

// "1,3,5": a leg's runners as the bet slips list them.
QString runnersText(const RunnerSet& runners) {
    QStringList numbers;
    for (const int r : runnerList(runners)) {
        numbers << QString::number(r);
    }
    return numbers.join(u',');
}

} // namespace

void BuilderTable::reload() {
    // Nothing changes between the two calls: the reset alone makes attached views ask for counts
    // and data again, which for the models that read the builder live means reading it afresh.
    beginResetModel();
    endResetModel();
}

// --- Forecast ----------------------------------------------------------------------------------

int ForecastModel::rowCount(const QModelIndex& parent) const {
    // One row per forecast entry the builder holds now; as a flat table, only the invisible root
    // has children.
    return parent.isValid() ? 0 : static_cast<int>(builder_.forecastRows().size());
}

int ForecastModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ForecastModel::data(const QModelIndex& index, int role) const {
    // Rows are read straight from the builder, so an index left over from before the forecast
    // shrank is turned away here.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ForecastRow& row = builder_.forecastRows()[static_cast<std::size_t>(index.row())];
    const QString perc = percentText(row.percentage);
    const QString cost = text(conventions::formatWhole(static_cast<long long>(row.cost)));
    switch (role) {
    case Qt::DisplayRole:
        // There are only two columns, so anything that is not Perc is Cost.
        return index.column() == Perc ? perc : cost;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::AccessibleTextRole:
        // "$40, 125.00%": the whole row in every cell of it.
        return QStringLiteral("$%1, %2").arg(cost, perc);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: { // "Tickets: $15, $15, $5, $5 = $40", as the bet builder's
        // The builder numbers forecast rows from 1, hence row + 1; with no split for that row the
        // tip stays empty.
        const std::optional<TicketSplit> split = builder_.previewForecastRow(index.row() + 1);
        return split ? ui::forecastTip(builder_, *split) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ForecastModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return BuilderTable::headerData(section, orientation, role);
    }
    return section == Perc ? QStringLiteral("Perc") : QStringLiteral("COST");
}

// --- Tickets -----------------------------------------------------------------------------------

TicketModel::TicketModel(const BetSession& builder, QObject* parent) : BuilderTable(builder, parent) {
    refresh();
}

void TicketModel::refresh() {
    beginResetModel();
    // Everything the views show is copied between the beginning and the end of the reset, so a
    // view never sees new counts with old rows.
    summary_ = builder_.summary();
    split_ = builder_.stakeSplit();
    // The Chance column and the ticket chances exist only when the builder has races from a card.
    carded_ = !builder_.races().empty();
    chances_ = builder_.chances(summary_.tickets);
    endResetModel();
}

int TicketModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(summary_.tickets.size());
}

int TicketModel::columnCount(const QModelIndex& parent) const {
    // Chance is the last column, so stopping the count there simply leaves it off: 9 columns with
    // a card, 8 without.
    return parent.isValid() ? 0 : (carded_ ? ColumnCount : Chance);
}

QString TicketModel::cell(int row, int column) const {
    const Ticket& ticket = summary_.tickets[static_cast<std::size_t>(row)];
    const int legs = static_cast<int>(ticket.legs.size());
    switch (column) {
    case Number:
        return QString::number(row + 1);
    case Combinations:
        return text(conventions::formatWhole(ticket.combinations()));
    case Stake:
    case Flexi: {
        // A split worked for a different set of tickets would not line up row by row, so stake and
        // flexi stay blank until the counts match; for example, 4 tickets against a 3-ticket split
        // show no stakes.
        if (!split_ || split_->tickets.size() != summary_.tickets.size()) {
            return {};
        }
        const long long stake = split_->stakes.stakes[static_cast<std::size_t>(row)];
        // The flexi percentage is worked from the ticket's stake and its combinations.
        return column == Stake ? text(dollarText(static_cast<double>(stake)))
                               : text(flexiText(flexiHundredths(stake, ticket.combinations())));
    }
    case Chance:
        return carded_ ? ui::chanceText(chances_.tickets[static_cast<std::size_t>(row)]) : QString();
    default: {
        // Leg columns count from Leg1, so Leg3 (column 3) is leg index 2; a Treble ticket has
        // three legs, which leaves Leg 4 blank.
        const int leg = column - Leg1;
        return leg < legs ? runnersText(ticket.legs[static_cast<std::size_t>(leg)]) : QString();
    }
    }
}

QVariant TicketModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::AccessibleTextRole:
        return ticketWords(index.row());
    default:
        return {};
    }
}

QString TicketModel::ticketWords(int row) const {
    QStringList legs;
    // Built from cell so the spoken text matches the shown cells; blank leg columns, such as a
    // Treble's fourth, are skipped rather than read as empty.
    for (int leg = Leg1; leg <= Leg4; ++leg) {
        const QString runners = cell(row, leg);
        if (!runners.isEmpty()) {
            legs << runners;
        }
    }
    QString words = QStringLiteral("Ticket %1: %2; %3 combinations")
                        .arg(row + 1)
                        .arg(legs.join(QStringLiteral(" / ")), cell(row, Combinations));
    // Stake and flexi are spoken only when cell has text for them, that is once a split matching
    // the tickets exists.
    if (const QString stake = cell(row, Stake); !stake.isEmpty()) {
        words += QStringLiteral("; %1, %2").arg(stake, cell(row, Flexi));
    }
    if (carded_) {
        words += QStringLiteral("; chance ") + cell(row, Chance);
    }
    return words;
}

QVariant TicketModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return BuilderTable::headerData(section, orientation, role);
    }
    switch (section) {
    case Number:
        return QStringLiteral("No.");
    case Combinations:
        return QStringLiteral("Combinations");
    case Stake:
        return QStringLiteral("Stake");
    case Flexi:
        return QStringLiteral("Flexi");
    case Chance:
        return QStringLiteral("Chance");
    default:
        return QStringLiteral("Leg %1").arg(section - Leg1 + 1);
    }
}

// --- Tally -------------------------------------------------------------------------------------

int TallyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(builder_.tally().size());
}

int TallyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TallyModel::data(const QModelIndex& index, int role) const {
    // Tally cells answer only as text for display and screen readers; other roles, such as
    // alignment, fall back to the view's defaults.
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    // The tally numbers its bets from 1, so view row 0 is bet 1.
    const auto number = static_cast<std::size_t>(index.row() + 1);
    const PlacedBet& placed = builder_.tally().bet(number).placed;
    switch (index.column()) {
    case BetNo:
        return QString::number(index.row() + 1);
    case Invested:
        return text(conventions::formatWhole(placed.total()));
    case UnitPerc:
        return percentText(placed.percentage);
    case BetType:
        // Any bet type other than Quaddie shows as "T".
        return placed.bet.type == norq::BetType::Quaddie ? QStringLiteral("Q") : QStringLiteral("T");
    case TktType:
        return text(placed.bet.structure);
    case Tote:
        return text(placed.bet.tote);
    case Meeting:
        return text(placed.bet.meeting);
    case Tkts:
        return QString::number(placed.split.tickets.size());
    default:
        return {};
    }
}

QVariant TallyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const Captions[] = {"No.", "Invested", "Unit/%", "Type",
                                           "Tkt", "Tote",     "Meet",   "Tkts"};
    // The range check keeps the Captions lookup in bounds; its eight captions line up with the
    // eight columns before ColumnCount.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) {
        return BuilderTable::headerData(section, orientation, role);
    }
    return QString::fromLatin1(Captions[section]);
}

std::string TallyModel::csv() const {
    std::vector<std::string> fields;
    for (int column = 0; column < ColumnCount; ++column) {
        // The header line uses the same captions as the view.
        fields.push_back(headerData(column, Qt::Horizontal).toString().toStdString());
    }
    std::string lines = csv::line(fields);
    for (std::size_t number = 1; number <= builder_.tally().size(); ++number) {
        const PlacedBet& placed = builder_.tally().bet(number).placed;
        fields.clear();
        for (int column = 0; column < ColumnCount; ++column) {
            // Every field but the percentage is the cell's display text; the percentage is written
            // as a bare two-place number, so a spreadsheet reads "83.33" as a number rather than
            // "83.33%".
            fields.push_back(
                column == UnitPerc
                    ? conventions::formatNumber(placed.percentage, 2, false)
                    : index(static_cast<int>(number - 1), column).data().toString().toStdString());
        }
        lines += csv::line(fields);
    }
    return lines;
}

QString TallyModel::totalText() const {
    return QStringLiteral("Total invested: %1")
        .arg(text(dollarText(static_cast<double>(builder_.tally().total()))));
}

} // namespace norq::graded
