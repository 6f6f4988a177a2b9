#pragma once

#include <QString>

namespace norq {
class MemoryTable;
}

namespace norq::ui {
class NORQBBROWSER;
}

namespace norq::ui::betbuilder {

// Type-ahead in the forecast grid: the digits typed name a stake in whole dollars, and the cursor
// goes to the first row that costs at least that much (typing 4 then 0 goes to the first $40 row).

// The row (1-based) of the forecast table that the typed text leads to; 0 when the text is not a
// whole number of dollars or no row costs that much.
int forecastRowFor(const MemoryTable& forecast, const QString& typed);

// Gives the forecast grid its type-ahead over whatever forecast it shows.
void attachForecastTypeAhead(NORQBBROWSER& forecast);

} // namespace norq::ui::betbuilder
