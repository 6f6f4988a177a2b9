#pragma once

#include "engine/colours.h"
#include "engine/control.h"
#include "engine/fieldspec.h"

#include <span>

// The form WINQUADDIE_QX as data: its template, fonts, brushes and the 41 controls in template
// order. One loop in winquaddie_qx.cpp builds the form from these tables.
namespace norq::ui::betbuilder {

enum class ControlKind {
    GroupBox,
    RadioButton,
    PushButton,
    ComboBox,
    Grid,
    MultiLineEdit,
    SingleLineEdit,
    FixedText
};

// Styles of a control, as flags.
enum Style : unsigned {
    NoStyle = 0,
    GroupStart = 1u << 0,        // starts a control group
    AutoRadio = 1u << 1,         // an automatic radio button
    Border = 1u << 2,            // a thin line around the control
    ClientEdge = 1u << 3,        // a sunken client edge
    StaticEdge = 1u << 4,        // a thin sunken edge
    TabStop = 1u << 5,           // reached with the Tab key
    Centred = 1u << 6,           // centred text
    ReadOnly = 1u << 7,          // the program writes the value, the punter cannot type
    DigitsOnly = 1u << 8,        // accepts digits only
    DropDownList = 1u << 9,      // a drop-down list without typing
    SortedItems = 1u << 10,      // items kept sorted
    VScrollAlways = 1u << 11,    // the list's vertical scroll bar shows even when not needed
    AutoScroll = 1u << 12,       // automatic vertical and horizontal scrolling, no scroll bars
    WantReturn = 1u << 13,       // Enter inserts a line break
    NoHideSelection = 1u << 14,  // the selection stays visible without the focus
    MultiLineCaption = 1u << 15, // push buttons: caption on several lines, centred both ways
};

struct ControlSpec {
    Control control;
    const char* name; // the control's object name
    ControlKind kind;
    const char* caption;     // nullptr when the control has none
    const char* description; // its label's description; nullptr when none
    bool toolTip;            // the description is shown as the tool-tip
    int x, y, width, height; // dialog units of the template
    unsigned style;
    int font;                           // 1 to 8, or 0 for the template font
    int brush;                          // 1 to 4, or 0 for the default background
    FieldSpec (*fieldSpec)() = nullptr; // the numeric field spec shown by an edit
};

struct FontSpec {
    int number;
    int points;
    bool bold;
};

struct BrushSpec {
    int number;
    Rgb colour;
};

inline constexpr int TemplateWidth = 488; // dialog units
inline constexpr int TemplateHeight = 393;
inline constexpr char FormCaption[] = "NORQ Quaddie Vexter";

std::span<const ControlSpec> formControls();
std::span<const FontSpec> formFonts(); // all of the face "Microsoft Sans Serif"
std::span<const BrushSpec> formBrushes();
const ControlSpec& controlSpec(Control control);

} // namespace norq::ui::betbuilder
