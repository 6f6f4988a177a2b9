/*
 * Builds the form's field specs as aggregates in declaration order: name, caption, description,
 * help context, type, width, decimals, picture and type diagnostic. format passes the value and
 * the spec's picture to conventions::formatPicture. The two entry specs are named "SLE1" and leave
 * caption-related text empty.
 */
#include "fieldspec.h"

#include "base/conventions.h"

namespace norq {

std::string FieldSpec::format(double value) const {
    return conventions::formatPicture(value, picture);
}

FieldSpec norqReal() {
    return {"norqReal", "Decimal Value", "Decimal Value", "norqReal", "N", 12, 2, "$999,999", " "};
}

FieldSpec norqDollars() {
    return {"norqDollars", "Dollars", "Dollars", "norqDollars", "N", 10, 1, "$999,999.9", ""};
}

// No control shows it; the picture keeps the declared single decimal.
FieldSpec norqUnits() {
    return {"norqUnits", "Units", " ", "norqUnits", "N", 9, 1, "999,999.9", ""};
}

FieldSpec norqPercent() {
    return {"norqPercent", "Percentage", "Percentage", "norqPercent", "N", 7, 2, "999.99%", " "};
}

FieldSpec percentEntrySpec() {
    return {"SLE1", "SLE1", "", "", "N", 7, 2, "999.99%", ""};
}

FieldSpec unitsEntrySpec() {
    return {"SLE1", "SLE1", "", "", "N", 5, 1, "999.9", ""};
}

} // namespace norq
