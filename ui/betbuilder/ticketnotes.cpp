/*
 * Turns the builder's last split into the one-line ticket note shown after CALC.
 */
#include "ticketnotes.h"

#include "ui/betbuilder/betbuilder.h"

namespace norq::ui::betbuilder {

QString calcNote(const BetBuilder& builder) {
    return QString::fromStdString(ticketWarningLine(builder.lastSplit()));
}

} // namespace norq::ui::betbuilder
