#pragma once

#include <string_view>

// The questions the bet builders ask before a command that cannot be undone: the text, with Yes
// as the default button, and the caption that names the command.
namespace norq {

inline constexpr std::string_view AreYouSure = "Are you Sure?  ";
inline constexpr std::string_view CloseProgramCaption = "Close Program";
inline constexpr std::string_view ClearBetsCaption = "Clear ALL TAB BETS";
inline constexpr std::string_view ClearTallyCaption = "Clear the Bets TALLY";
inline constexpr std::string_view DeleteRecordCaption = "Delete Current Bet List Record";

} // namespace norq
