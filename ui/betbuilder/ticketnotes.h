#pragma once

#include <QString>

namespace norq {
class BetBuilder;
}

namespace norq::ui {
class TableModel;
}

namespace norq::ui::betbuilder {

// What the punter is told when whole-dollar rounding changes the tickets: the tool-tip of each
// forecast row (the split that row would give) and the status note after a CALC.

// Gives every row of the forecast grid the tool-tip "Tickets: $15, $15, $5, $5 = $40", naming
// the tickets that would be $0; rows that CALC would refuse have none.
void showForecastSplits(TableModel& forecast, const BetBuilder& builder);

// The one-line note after a completed CALC: which tickets are $0 and what the tickets total;
// empty when the tickets are what the punter chose.
QString calcNote(const BetBuilder& builder);

} // namespace norq::ui::betbuilder
