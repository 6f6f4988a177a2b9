#pragma once

#include <QString>

namespace norq {
class BetBuilder;
}

namespace norq::ui::betbuilder {

// The one-line note after a completed CALC: which tickets are $0 and what the tickets total;
// empty when the tickets are what the punter chose.
QString calcNote(const BetBuilder& builder);

} // namespace norq::ui::betbuilder
