#pragma once

#include "ui/shared/control.h"

#include <QString>

namespace norq::ui::betbuilder {

class BetBuilderForm;

// What a screen reader calls each control of the form: its caption, on one line; a control
// without a caption takes its label's (the tote chooser is "Tote", the units edit whatever the
// units caption says at the moment) or a name of its own (the selection grid is "Runners").
QString accessibleNameOf(const BetBuilderForm& form, Control control);

// Names every control of a freshly built form and ties each labelled control to its label
// (QLabel::setBuddy), so assistive technology also reports the label relation.
void nameControls(BetBuilderForm& form);

// Names the controls that take their label's caption again, after a caption changed.
void renameLabelledControls(BetBuilderForm& form);

} // namespace norq::ui::betbuilder
