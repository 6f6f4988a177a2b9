/*
 * Turns digits typed in the forecast grid into a row. forecastRowFor scans the table's COST field
 * for the first record that costs at least the typed dollars. attachForecastTypeAhead hooks it to
 * the grid and reads whichever table the grid holds at each keystroke.
 */
#include "forecastsearch.h"

#include "ui/foundation/grid/memorytable.h"
#include "ui/foundation/grid/norqbbrowser.h"

#include <variant>

namespace norq::ui::betbuilder {

int forecastRowFor(const MemoryTable& forecast, const QString& typed) {
    // Empty text starts false, and a sign, a point or a space also gives 0.
    bool whole = !typed.isEmpty();
    for (const QChar c : typed) {
        whole = whole && c >= u'0' && c <= u'9';
    }
    if (!whole) {
        return 0;
    }
    bool inRange = false;
    const qlonglong dollars = typed.toLongLong(&inRange);
    const std::size_t cost = forecast.fieldNumber("COST");
    // Text too long for a qlonglong, or a COST field number of 0, gives 0 without a search.
    if (!inRange || cost == 0) {
        return 0;
    }
    for (std::size_t record = 1; record <= forecast.recordCount(); ++record) {
        if (std::get<double>(forecast.value(record, cost)) >= static_cast<double>(dollars)) {
            return static_cast<int>(record);
        }
    }
    return 0;
}

void attachForecastTypeAhead(NORQBBROWSER& forecast) {
    forecast.setTypeAhead([&forecast](const QString& typed) {
        const MemoryTable* table = forecast.tableModel().table();
        return table != nullptr ? forecastRowFor(*table, typed) : 0;
    });
}

} // namespace norq::ui::betbuilder
