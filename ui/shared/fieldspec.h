#pragma once

#include <string>

namespace norq {

// Describes one numeric value shown in an edit: its label, type, width, decimals and picture.
struct FieldSpec {
    std::string name; // the field spec class's own name, also its help context
    std::string caption;
    std::string description;
    std::string helpContext;
    std::string type = "N";
    int width = 0;
    int decimals = 0;
    std::string picture;
    std::string typeDiagnostic; // empty when not given

    // The value as the edit shows it, formatted by the picture.
    std::string format(double value) const;
    bool operator==(const FieldSpec&) const = default;
};

// The four named specs of the form, and the two that the units-or-percentage field takes at run time.
FieldSpec norqReal();
FieldSpec norqDollars();
FieldSpec norqUnits();
FieldSpec norqPercent();
FieldSpec percentEntrySpec(); // set by BetBuilder::usePercentSpec
FieldSpec unitsEntrySpec();   // set by BetBuilder::useUnitsSpec

} // namespace norq
