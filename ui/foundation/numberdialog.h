#pragma once

#include "dialoghook.h"

#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace norq::ui {

// Lays out and runs a small modal question over the dialog's owner: the label (its mnemonic giving
// the field the focus, its text naming the field to a screen reader) above the field, then OK and
// Cancel. Enter answers OK, Escape Cancel. True when answered OK.
bool KitRunQuestion(QDialog& dialog, const QString& caption, const QString& label, QWidget* field);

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
