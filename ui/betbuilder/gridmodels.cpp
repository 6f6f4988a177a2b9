/*
 * Implements the three grid models as read-only views of the BetBuilder. Each one answers text,
 * colours, screen-reader text and tool-tips on demand from the builder. SelectionModel maps cells
 * to runners through the shared RunnerGrid layout. ForecastModel shows rows only after follow()
 * has recorded which forecast is shown. TallyModel keeps its own row count, which moves only when
 * edited() reports a change, so views see inserts and removals in step.
 */
#include "gridmodels.h"

#include "routing.h"

#include "base/conventions.h"
#include "engine/ticketsplit.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/gradelook.h"
#include "ui/shared/qcolour.h"

#include <cmath>

namespace norq::ui::betbuilder {
namespace {

constexpr char PercPicture[] = "###.##%";

// Rows 1, 3, 5 ... of the forecast and the bet list are yellow.
CellLook shadedRow(int row) {
    CellLook look;
    if (row % 2 == 0) {
        look.background = QColor(255, 255, 0);
    }
    return look;
}

QString number(double value, int decimals) {
    return QString::fromStdString(conventions::formatNumber(value, decimals, false));
}

} // namespace

// --- Selection ---------------------------------------------------------------------------------

int SelectionModel::rowCount(const QModelIndex& parent) const {
    // The row count is fixed whatever the card, and a valid parent gets 0 because the model is
    // flat.
    return parent.isValid() ? 0 : RunnerGrid::Rows;
}

QString SelectionModel::text(int row, int column) const {
    // The model's row and column reach Grid.runnerAt as they are, from 0, unlike the header's
    // runnerAt, which takes them from 1.
    const auto runner = Grid.runnerAt(row, column);
    // A runner outside its race's field shows empty.
    return runner && cardStanding(builder_.session(), runner->leg, runner->runner) != CardStanding::NotInField
               ? QString::number(runner->runner)
               : QString();
}

CellLook SelectionModel::look(int row, int column) const {
    CellLook look;
    const auto runner = Grid.runnerAt(row, column);
    if (!runner) {
        return look;
    }
    // Each runner in the colours of its state; the fourth leg greyed while a Treble is chosen.
    const CellColours colours = runnerCellColours(builder_, *runner);
    look.text = qcolour(*colours[0]);
    look.background = qcolour(*colours[1]);
    look.currentText = qcolour(*colours[2]);
    // A scratched runner overrides its state colours, and its current-cell text matches its normal
    // text.
    if (cardStanding(builder_.session(), runner->leg, runner->runner) == CardStanding::Scratched) {
        look.text = qcolour(ScratchedLook.text);
        look.background = qcolour(ScratchedLook.background);
        look.currentText = look.text;
    }
    // The leg's column look is applied last and overrides both. The flag is true for runners above
    // RunnerGrid::Rows, which sit in the leg's second column.
    const ColumnLook legLook = builder_.columnLook(runner->leg, runner->runner > RunnerGrid::Rows);
    if (legLook.background) {
        look.background = qcolour(*legLook.background);
    }
    if (legLook.text) {
        look.text = qcolour(*legLook.text);
        look.currentText = look.text;
    }
    return look;
}

QString SelectionModel::accessibleText(int row, int column) const {
    // "Leg 2 runner 7, Top Rater"; with a card "Leg 2 runner 7, Silent Knight, $4.20, Top Rater"
    const auto runner = Grid.runnerAt(row, column);
    if (!runner) {
        return QString();
    }
    return runnerDescription(builder_.session(), runner->leg, runner->runner,
                             QString::fromLatin1(stateWord(builder_.grade(runner->leg, runner->runner))));
}

QString SelectionModel::toolTip(int row, int column) const {
    // Only a card's names and prices: without one the cells keep no tool-tip.
    return builder_.session().races().empty() ? QString() : accessibleText(row, column);
}

// --- Forecast ----------------------------------------------------------------------------------

bool ForecastModel::follow() {
    // The model resets only when shown or hidden changed, or when a different forecast number is
    // shown. While hidden, number changes are ignored.
    const bool shown = builder_.forecastRows() != nullptr;
    if (shown == shown_ && (!shown || number_ == builder_.forecastNumber())) {
        return false;
    }
    // The members change between beginResetModel and endResetModel, so views reload from the new
    // state.
    beginResetModel();
    shown_ = shown;
    number_ = builder_.forecastNumber();
    endResetModel();
    return true;
}

const ForecastRow* ForecastModel::row(int row) const {
    // Rows index from 0 here. A row outside the vector, or any row while not shown, gives nullptr.
    const std::vector<ForecastRow>* rows = shown_ ? builder_.forecastRows() : nullptr;
    return rows != nullptr && row >= 0 && static_cast<std::size_t>(row) < rows->size()
               ? &(*rows)[static_cast<std::size_t>(row)]
               : nullptr;
}

int ForecastModel::rowCount(const QModelIndex& parent) const {
    const std::vector<ForecastRow>* rows = builder_.forecastRows();
    // Both shown_ and a non-null forecast are needed, so no rows appear until follow() has run.
    return parent.isValid() || !shown_ || rows == nullptr ? 0 : static_cast<int>(rows->size());
}

QString ForecastModel::text(int r, int column) const {
    const ForecastRow* forecast = row(r);
    if (forecast == nullptr) {
        return QString();
    }
    // The Perc column goes through the percentage picture, and any other column shows the cost
    // with 2 decimals.
    return column == Perc
               ? QString::fromStdString(conventions::formatPicture(forecast->percentage, PercPicture))
               : number(forecast->cost, 2);
}

QString ForecastModel::plainText(int r, int column) const {
    const ForecastRow* forecast = row(r);
    return forecast == nullptr ? QString()
                               : number(column == Perc ? forecast->percentage : forecast->cost, 2);
}

QString ForecastModel::accessibleText(int r, int /*column*/) const {
    const ForecastRow* forecast = row(r);
    if (forecast == nullptr) {
        return QString();
    }
    // The cost in whole dollars when it is whole, and the percentage as shown.
    const double cost = forecast->cost;
    // A cost of 40.0 reads "$40", while 37.5 falls back to the formatted cost text, trimmed.
    const QString dollars =
        cost == std::floor(cost) ? QString::number(static_cast<qint64>(cost)) : text(r, Cost).trimmed();
    return QStringLiteral("$%1, %2").arg(dollars, text(r, Perc).trimmed());
}

QString ForecastModel::toolTip(int r, int /*column*/) const {
    // The builder numbers forecast rows from 1, so the model's row r is passed as r + 1. No
    // preview means no tool-tip.
    const std::optional<TicketSplit> split = builder_.previewForecastRow(r + 1);
    return split ? forecastTip(builder_.session(), *split) : QString();
}

CellLook ForecastModel::look(int row, int /*column*/) const {
    return shadedRow(row);
}

int ForecastModel::rowFor(const QString& typed) const {
    bool whole = !typed.isEmpty();
    for (const QChar c : typed) {
        whole = whole && c >= u'0' && c <= u'9';
    }
    bool inRange = false;
    // Text that is not all digits skips the parse and leaves inRange false, so it returns 0, as
    // does a number too large for qlonglong.
    const qlonglong dollars = whole ? typed.toLongLong(&inRange) : 0;
    if (!inRange) {
        return 0;
    }
    // The first row whose cost reaches the stake wins and is returned from 1. With costs 25, 40
    // and 45, typing 30 returns 2.
    for (int r = 0; r < rowCount(); ++r) {
        if (row(r)->cost >= static_cast<double>(dollars)) {
            return r + 1;
        }
    }
    return 0;
}

// --- Tally -------------------------------------------------------------------------------------

TallyModel::TallyModel(const BetBuilder& builder, QObject* parent)
    : GridModel(parent), builder_(builder), rows_(static_cast<int>(builder.tally().size())) {}

void TallyModel::edited(const TallyEdit& edit) {
    // The tally's size is read first, and rows_ changes inside each begin/end pair so that views
    // count rows consistently.
    const int rows = static_cast<int>(builder_.tally().size());
    switch (edit.kind) {
    case TallyEdit::Appended:
        // edit.row counts from 1 and the model from 0, hence the single row edit.row - 1.
        beginInsertRows(QModelIndex(), edit.row - 1, edit.row - 1);
        rows_ = rows;
        endInsertRows();
        return;
    case TallyEdit::Removed:
        beginRemoveRows(QModelIndex(), edit.row - 1, edit.row - 1);
        rows_ = rows;
        endRemoveRows();
        // The bets after it moved up a number.
        if (edit.row <= rows_) {
            emit dataChanged(index(edit.row - 1, 0), index(rows_ - 1, ColumnCount - 1));
        }
        return;
    case TallyEdit::Cleared:
        beginResetModel();
        rows_ = rows;
        endResetModel();
        return;
    }
}

CellLook TallyModel::look(int row, int /*column*/) const {
    return shadedRow(row);
}

int TallyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QString TallyModel::text(int row, int column) const {
    return cell(row, column, false);
}

QString TallyModel::plainText(int row, int column) const {
    return cell(row, column, true);
}

QString TallyModel::cell(int row, int column, bool plain) const {
    // Bounds are checked against the builder's tally rather than rows_, and tallyRecord takes bets
    // from 1.
    if (row < 0 || static_cast<std::size_t>(row) >= builder_.tally().size()) {
        return QString();
    }
    const TallyRecord r = builder_.tallyRecord(row + 1);
    switch (static_cast<Column>(column)) {
    case BetNo:
        return QString::number(r.betNo);
    case Invested:
        return plain ? number(r.invested, 1)
                     : QString::fromStdString(conventions::formatPicture(r.invested, InvestedPicture));
    case UnitPerc:
        return number(r.unitPerc, 2);
    case Type:
        // Any bet type other than Quaddie shows T, and any ticket other than AllWays shows V.
        return r.bet == norq::BetType::Quaddie ? QStringLiteral("Q") : QStringLiteral("T");
    case Tkt:
        return r.ticket == TicketType::AllWays ? QStringLiteral("A") : QStringLiteral("V");
    case Tote:
        return QString::fromStdString(r.tote);
    case Meet:
        return QString::fromStdString(r.meeting);
    case Tkts:
        return QString::number(r.tickets);
    case Normal:
        return number(r.normal, 1);
    case Vexter:
        return number(r.vexter, 1);
    // ColumnCount and any column number outside the enum fall through to an empty string.
    case ColumnCount:
        break;
    }
    return QString();
}

} // namespace norq::ui::betbuilder
