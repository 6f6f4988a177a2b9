/*
 * Holds the bet builder form's layout as compile-time tables: one ControlSpec per Control, eight
 * fonts and four brushes. The accessors at the end expose them as spans. controlSpec looks a
 * control up using its enum value as the row index. That is only right because the static_assert
 * over inEnumOrder proves each row sits at its enumerator's position. A new or reordered Control
 * therefore needs its row at the same place, or the build fails. In each row, the two numbers
 * after the style span 0 to 8 and 0 to 4, the same ranges as the ids in Fonts and Brushes.
 */
#include "formcontrols.h"

#include <array>

namespace norq::ui {
namespace {

using enum ControlKind;

// Style combinations from ControlKind flags: push buttons are tab stops with captions that may
// wrap onto two lines, as "Forecast Costs" does. Edits and legends are centred, and boxed legends
// also get a border.
constexpr unsigned Button = TabStop | MultiLineCaption;
constexpr unsigned Edit = Centred | Border;
constexpr unsigned Legend = Centred | StaticEdge;
constexpr unsigned BoxedLegend = Centred | Border | StaticEdge;

// clang-format off
constexpr std::array<ControlSpec, ControlCount> Controls{{
    {Control::GBXTICKETTYPE, "GBXTICKETTYPE", GroupBox, "Ticket Type", nullptr, false, 10, 3, 87, 36, NoStyle, 0, 0},
    {Control::RBTTVEXTER, "RBTTVEXTER", RadioButton, "Vexter", "Vexter Ticket", true, 16, 14, 64, 11, NoStyle, 0, 0},
    {Control::RBTTALLWAYS, "RBTTALLWAYS", RadioButton, "All Ways", "Always Ticket Bet", true, 16, 25, 60, 11, NoStyle, 0, 0},
    {Control::GBXTREBLEORQUADDIE, "GBXTREBLEORQUADDIE", GroupBox, "Treble or Quaddie", "Quaddie or Treble", false, 117, 3, 87, 36, NoStyle, 0, 0},
    {Control::RBTQQUADDIE, "RBTQQUADDIE", RadioButton, "Quaddie", "Quaddie Bet", true, 122, 14, 62, 11, NoStyle, 0, 0},
    {Control::RBTQTREBLE, "RBTQTREBLE", RadioButton, "Treble", "Treble Bet", true, 122, 25, 62, 11, NoStyle, 0, 0},
    {Control::BBROWSER1, "BBROWSER1", Grid, nullptr, nullptr, false, 8, 57, 198, 180, Border | TabStop, 1, 0},
    {Control::ONCLEARFIRST, "ONCLEARFIRST", PushButton, "Clear 1st", "Clear contents of FIRST Leg", true, 16, 239, 42, 15, Button, 2, 0},
    {Control::ONCLEARSECOND, "ONCLEARSECOND", PushButton, "Clear 2nd", "Clear Contents of SECOND Leg", true, 64, 239, 42, 15, Button, 2, 0},
    {Control::ONCLEARTHIRD, "ONCLEARTHIRD", PushButton, "Clear 3rd", "Clear contents of THIRD Leg", true, 110, 239, 42, 15, Button, 2, 0},
    {Control::ONCLEARFOURTH, "ONCLEARFOURTH", PushButton, "Clear 4th", "Clear contents of FOURTH Leg", true, 156, 239, 42, 15, Button, 2, 0},
    {Control::CBXTOTE, "CBXTOTE", ComboBox, "Tote", "Select the Tote for this Bet", true, 218, 21, 60, 72, TabStop, 0, 0},
    {Control::CBXMEETING, "CBXMEETING", ComboBox, "Meeting", "Select the Meeting Code for this Bet", true, 285, 21, 61, 72, TabStop, 0, 0},
    {Control::ONFORECASTCOSTS, "ONFORECASTCOSTS", PushButton, "Forecast Costs", "Forecast Costs - Displays List of Bet Options Dollars/Percentage/Units", true, 350, 6, 65, 28, Button, 3, 0},
    {Control::BBFORECASTCOSTS, "BBFORECASTCOSTS", Grid, "ForeCast Costs", nullptr, false, 224, 52, 115, 176, Border, 0, 0},
    {Control::ONCALC, "ONCALC", PushButton, "CALC", "Caclulate Bets", true, 419, 54, 64, 27, Button, 4, 0},
    {Control::ONCOPYBETS, "ONCOPYBETS", PushButton, "Copy TAB Bets", "Copy Bets to ClipBoard", true, 419, 103, 64, 27, Button, 1, 0},
    {Control::MLERESULTS, "MLERESULTS", MultiLineEdit, nullptr, nullptr, false, 218, 243, 262, 142, Border | StaticEdge | TabStop, 0, 0},
    {Control::ONCLEARBETS, "ONCLEARBETS", PushButton, "Clear TAB Bets", "Clear Bets List", true, 419, 150, 64, 27, Button, 1, 0},
    {Control::ONEXIT, "ONEXIT", PushButton, "Exit", "Exit Program", true, 419, 7, 64, 27, Button, 4, 0},
    {Control::BBBETLIST, "BBBETLIST", Grid, "Bet List", nullptr, false, 8, 286, 198, 99, Border, 0, 0},
    {Control::SLEAFTERVEXTER, "SLEAFTERVEXTER", SingleLineEdit, nullptr, "", true, 348, 62, 66, 16, Edit, 1, 0, &norqReal},
    {Control::SLEALLWAYS, "SLEALLWAYS", SingleLineEdit, nullptr, "", true, 348, 102, 66, 15, Edit, 1, 0, &norqReal},
    {Control::SLEDOLLARS2INVEST, "SLEDOLLARS2INVEST", SingleLineEdit, nullptr, "Your Dollars to Invest on this Bet", true, 348, 164, 66, 19, Edit, 5, 0, &norqDollars},
    {Control::SLEUNITS2INVEST, "SLEUNITS2INVEST", SingleLineEdit, nullptr, "Units or Percentage Bet", true, 348, 204, 66, 21, Edit, 5, 0},
    {Control::GBXFORECASTCOSTS, "GBXFORECASTCOSTS", GroupBox, "Forecast Costs per $1 Unit", nullptr, false, 218, 38, 127, 194, NoStyle, 0, 0},
    {Control::GBXLEGEND, "GBXLEGEND", GroupBox, "Colour Legend for Selections", nullptr, false, 8, 256, 198, 27, NoStyle, 0, 0},
    {Control::FTNOTSELECTED, "FTNOTSELECTED", FixedText, "Not Selected", nullptr, false, 20, 266, 53, 12, BoxedLegend, 0, 0},
    {Control::FTSELECTED, "FTSELECTED", FixedText, "Selected", nullptr, false, 79, 266, 53, 12, Legend, 0, 1},
    {Control::FTTOPRATER, "FTTOPRATER", FixedText, "Top Rater", nullptr, false, 138, 266, 53, 12, Legend, 0, 2},
    {Control::FTTOTE, "FTTOTE", FixedText, "Tote", nullptr, false, 218, 7, 60, 12, Legend, 6, 3},
    {Control::FTMEETING, "FTMEETING", FixedText, "Meeting", nullptr, false, 286, 7, 60, 12, Legend, 6, 3},
    {Control::FTALLWAYS, "FTALLWAYS", FixedText, "All Ways", nullptr, false, 348, 89, 66, 12, BoxedLegend, 0, 3},
    {Control::FTAFTERVEXTER, "FTAFTERVEXTER", FixedText, "After Vexter", nullptr, false, 348, 50, 66, 12, BoxedLegend, 0, 3},
    {Control::FTDOLLS2INVEST, "FTDOLLS2INVEST", FixedText, "$'s To Invest", nullptr, false, 348, 151, 66, 12, Legend, 1, 3},
    {Control::FTUNITS2INVEST, "FTUNITS2INVEST", FixedText, "Units To Invest", nullptr, false, 348, 192, 66, 11, Legend, 7, 4},
    {Control::FTLEG1, "FTLEG1", FixedText, "Ist Leg", nullptr, false, 16, 43, 42, 13, BoxedLegend, 7, 0},
    {Control::FTLEG2, "FTLEG2", FixedText, "2nd Leg", nullptr, false, 64, 43, 42, 13, BoxedLegend, 7, 0},
    {Control::FTLEG3, "FTLEG3", FixedText, "3rd Leg", nullptr, false, 110, 43, 42, 13, BoxedLegend, 7, 0},
    {Control::FTLEG4, "FTLEG4", FixedText, "4th Leg", nullptr, false, 156, 43, 42, 13, BoxedLegend, 7, 0},
    {Control::ONCLEARTALLY, "ONCLEARTALLY", PushButton, "Clear Tally", "Clear the Bets Tally", true, 419, 198, 64, 27, Button, 8, 0},
}};
// clang-format on

// The table's rows follow the enum, so a control's row is found by its number.
constexpr bool inEnumOrder() {
    // Runs at compile time: each row's control must equal the enumerator whose value is that row's
    // index.
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i].control != static_cast<Control>(i)) {
            return false;
        }
    }
    return true;
}
// A mismatch stops the build, so controlSpec never returns a row that belongs to another control.
static_assert(inEnumOrder(), "the form table is not in the order of enum Control");

// Eight entries with ids 1 to 8 in order.
constexpr std::array<FontSpec, 8> Fonts{{
    {1, 10, true},
    {2, 8, false},
    {3, 11, true},
    {4, 14, true},
    {5, 12, false},
    {6, 11, false},
    {7, 8, true},
    {8, 12, true},
}};

// Four entries with ids 1 to 4; entries 3 and 4 hold the same grey.
constexpr std::array<BrushSpec, 4> Brushes{{
    {1, {255, 0, 0}},
    {2, {255, 255, 0}},
    {3, {218, 218, 218}},
    {4, {218, 218, 218}},
}};

} // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const ControlSpec> formControls() {
    return Controls;
}
// A direct index with no search, valid for every enumerator because the table has ControlCount
// rows in enum order.
const ControlSpec& controlSpec(Control control) {
    return Controls[static_cast<std::size_t>(control)];
}
std::span<const FontSpec> formFonts() {
    return Fonts;
}
std::span<const BrushSpec> formBrushes() {
    return Brushes;
}

} // namespace norq::ui
