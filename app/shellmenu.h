#pragma once

#include <array>

namespace norq::app {

// The shell's menu "EmptyShellMenu", one row per item, in order. An item with parent 0 sits on
// the menu bar; a popup's items name it as their parent. A separator has id 0 and no caption.
struct ShellMenuItem {
    int id;
    int parent;
    bool popup;
    const char* caption;     // with its mnemonic and, after a tab, its shortcut text
    const char* command;     // the shell method or the window class it runs
    const char* description; // shown in the status bar while the item is highlighted
    const char* helpContext;
};

inline constexpr int WindowPopupId = 27519;
inline constexpr int ReloadRaceCardId = 27533;
inline constexpr int MenuBarWindowPosition = 2;

inline constexpr std::array<ShellMenuItem, 19> EmptyShellMenu{{
    {27514, 0, true, "&File.......", "File", "", "File"},
    {27515, 27514, false, "&NORQ Quaddie Vexter", "WINQUADDIE", "A new bet builder window", ""},
    {27531, 27514, false, "&Graded Quaddie", "WINGRADED", "A new bet builder for graded runners", ""},
    {27530, 27514, false, "&Bet Book", "BetBook", "The bets kept in the bet book", "BetBook"},
    {0, 27514, false, "", "", "", ""},
    {27532, 27514, false, "&Open Race Card…\tCtrl+O", "OpenRaceCard",
     "Reads a race card and asks which race the first leg is", "RaceCard"},
    {27533, 27514, false, "&Reload Race Card\tCtrl+R", "ReloadRaceCard",
     "Reads the race card again for late scratchings", "RaceCard"},
    {0, 27514, false, "", "", "", ""},
    {27517, 27514, false, "E&xit\tAlt+F4", "FileExit", "End of application", "File_Exit"},
    {27518, 0, false, "NORQ &Quaddie Vexter", "WINQUADDIE", "A new bet builder window", ""},
    {27519, 0, true, "&Window", "_Window", "", ""},
    {27520, 27519, false, "&Cascade", "WindowCascade", "", ""},
    {27521, 27519, false, "&Tile", "WindowTile", "", ""},
    {27522, 27519, false, "Close A&ll", "CloseAllChildren", "", ""},
    {27523, 0, true, "&Help", "Help", "", ""},
    {27524, 27523, false, "&Index\tF1", "HelpIndex", "Index of help", "Help_Index"},
    {27525, 27523, false, "&Using Help\tCtrl+U", "HelpUsingHelp", "How to use help", "Help_UsingHelp"},
    {0, 27523, false, "", "", "", ""},
    {32031, 27523, false, "&About...\tCtrl+A", "HelpAbout", "About application", ""},
}};

// The accelerators "EmptyShellMenu_Accelerator": a key sequence and the item it chooses.
struct ShellAccelerator {
    const char* key;
    int item;
};

inline constexpr std::array<ShellAccelerator, 6> EmptyShellMenu_Accelerator{{
    {"Alt+F4", 27517},
    {"Ctrl+O", 27532},
    {"Ctrl+R", 27533},
    {"F1", 27524},
    {"Ctrl+U", 27525},
    {"Ctrl+A", 32031},
}};

} // namespace norq::app
