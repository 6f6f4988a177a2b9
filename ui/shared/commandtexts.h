#pragma once

#include <QString>

// The captions of the commands both bet builders offer in their menus, as the punter reads them.
namespace norq::ui {

// The results box and the tally.
inline constexpr char SaveTabBetsText[] = "Save TAB Bets As\u2026";
inline constexpr char ExportTallyText[] = "Export Tally As CSV\u2026";
inline constexpr char WhatIfText[] = "What If\u2026";
inline constexpr char CoverageText[] = "Coverage\u2026";
inline constexpr char ScratchingsText[] = "Scratchings\u2026";
inline constexpr char ScratchingsCaption[] = "Scratchings";
inline constexpr char ReplaceWithRebuiltQuestion[] =
    "This window holds marked runners. Replace them with the rebuilt bet?";

// The selection grid's menu for one leg.
inline QString selectRunnersText() {
    return QStringLiteral("Select runners 1 to N\u2026");
}
inline constexpr char SelectAllText[] = "Select all 24";
inline constexpr char ClearLegText[] = "Clear leg";
inline constexpr char SelectRunnersCaption[] = "Select Runners";
// The selection grid's menu, once a race card is open.
inline constexpr char SuggestBetText[] = "Suggest a Bet\u2026";
inline constexpr char SuggestStructureRefused[] =
    "The bet builder takes Vexter and All Ways bets: a structure is built in the Graded Quaddie.";
inline constexpr char SuggestSplitRefused[] =
    "The Graded Quaddie takes structures: Vexter and All Ways bets are built in the bet builder.";

} // namespace norq::ui
