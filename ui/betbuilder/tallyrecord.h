#pragma once

#include "engine/tally.h"

#include <string>
#include <string_view>
#include <vector>

namespace norq {

// The picture of the invested total: in the bet list's "Invested" column and its footer.
inline constexpr std::string_view InvestedPicture = "#,###.#";

// One row of the bet list as the grid shows it, worked out from a bet of the tally.
struct TallyRecord {
    int betNo = 0;                          // BetNo
    double invested = 0.0;                  // TtlInv: the bet's whole-dollar total
    double unitPerc = 0.0;                  // UnitPerc
    BetType bet = BetType::Quaddie;         // BetType "Q" or "T"
    TicketType ticket = TicketType::Vexter; // TktType "V" or "A"
    std::string tote;                       // Tote
    std::string meeting;                    // Meeting
    int tickets = 0;                        // Tkts
    double normal = 0.0;                    // Normal: the All Ways count
    double vexter = 0.0;                    // Vexter: the After Vexter count

    // The row of bet `number` (1-based) of the tally.
    static TallyRecord of(const Tally& tally, std::size_t number);
    bool operator==(const TallyRecord&) const = default;
};

} // namespace norq
