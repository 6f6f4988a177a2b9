#pragma once

#include "dialoghook.h"

#include <QString>

#include <optional>

class QWidget;

namespace norq::ui {

// A small modal question for one whole number: a label, a spin box from minimum to maximum
// starting at `initial`, and OK and Cancel. Enter answers OK, Escape Cancel. Returns the number,
// or nothing when the question was cancelled.
std::optional<int> KitAskNumber(QWidget* owner, const QString& caption, const QString& label, int minimum,
                                int maximum, int initial);

struct NumberDialogShown {
    QString caption;
    QString label;
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    std::optional<int> answer;
};

// Test hooks (see DialogHook): an advance answer of nothing answers Cancel. Without one, a test
// may type into the real dialog's spin box.
class NumberDialogHook : public DialogHook<std::optional<int>, NumberDialogShown> {};

} // namespace norq::ui
