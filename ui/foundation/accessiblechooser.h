#pragma once

namespace norq::ui {

// On Linux Qt names a drop-down list after its current item, so a screen reader would announce
// the tote chooser as "NSW" rather than "Tote". Once installed, a drop-down list that has an
// accessible name when assistive technology first asks for it is named by it, and its current item
// is its value. Other combo boxes keep Qt's own handling. Idempotent; call before the first
// chooser is built.
void installAccessibleChooser();

} // namespace norq::ui
