#include "ticketnotes.h"

#include "stakepreview.h"
#include "ui/betbuilder/betbuilder.h"
#include "ui/foundation/grid/tablemodel.h"

namespace norq::ui::betbuilder {

void showForecastSplits(TableModel& forecast, const BetBuilder& builder) {
    forecast.setToolTips([&builder](std::size_t record, int) {
        const std::optional<TicketSplit> split = previewForecastRow(builder, static_cast<int>(record));
        return split ? QString::fromStdString(ticketPreview(*split)) : QString();
    });
}

QString calcNote(const BetBuilder& builder) {
    return QString::fromStdString(ticketWarningLine(builder.engine().ticketSplit()));
}

} // namespace norq::ui::betbuilder
