#pragma once

#include "norq/version.h"
#include "ui/shared/colours.h"
#include "ui/shared/control.h"
#include "ui/shared/fieldspec.h"

#include <span>

// The form BetBuilderForm as data: its template, fonts, brushes and the 41 controls in template
// order. One loop in winquaddie_qx.cpp builds the form from these tables.
namespace norq::ui {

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

// Styles of a control that the form builds from, as flags. The rest of a control's look follows
// from its kind.
enum Style : unsigned {
    NoStyle = 0,
    Border = 1u << 0,           // a thin line around the control
    StaticEdge = 1u << 1,       // a thin sunken edge
    TabStop = 1u << 2,          // reached with the Tab key
    Centred = 1u << 3,          // centred text
    MultiLineCaption = 1u << 4, // push buttons: caption on several lines, centred both ways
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
inline constexpr const char* FormCaption = build::ProgramName;

std::span<const ControlSpec> formControls();
const ControlSpec& controlSpec(Control control); // its row of formControls()
std::span<const FontSpec> formFonts();           // all of the face "Microsoft Sans Serif"
std::span<const BrushSpec> formBrushes();

} // namespace norq::ui
