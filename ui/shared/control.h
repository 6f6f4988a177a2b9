#pragma once

namespace norq {

// The 41 controls of the bet builder form, in template order. The form's table gives each its
// name, kind, caption and place; everything else names a control by this enum.
enum class Control {
    GBXTICKETTYPE,
    RBTTVEXTER,
    RBTTALLWAYS,
    GBXTREBLEORQUADDIE,
    RBTQQUADDIE,
    RBTQTREBLE,
    BBROWSER1,
    ONCLEARFIRST,
    ONCLEARSECOND,
    ONCLEARTHIRD,
    ONCLEARFOURTH,
    CBXTOTE,
    CBXMEETING,
    ONFORECASTCOSTS,
    BBFORECASTCOSTS,
    ONCALC,
    ONCOPYBETS,
    MLERESULTS,
    ONCLEARBETS,
    ONEXIT,
    BBBETLIST,
    SLEAFTERVEXTER,
    SLEALLWAYS,
    SLEDOLLARS2INVEST,
    SLEUNITS2INVEST,
    GBXFORECASTCOSTS,
    GBXLEGEND,
    FTNOTSELECTED,
    FTSELECTED,
    FTTOPRATER,
    FTTOTE,
    FTMEETING,
    FTALLWAYS,
    FTAFTERVEXTER,
    FTDOLLS2INVEST,
    FTUNITS2INVEST,
    FTLEG1,
    FTLEG2,
    FTLEG3,
    FTLEG4,
    ONCLEARTALLY,
};

inline constexpr int ControlCount = static_cast<int>(Control::ONCLEARTALLY) + 1;

} // namespace norq
