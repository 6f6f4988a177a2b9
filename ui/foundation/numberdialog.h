#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace norq::ui {

// A small modal question for one whole number: a label, a spin box from minimum to maximum
// starting at `initial`, and OK and Cancel. Enter answers OK, Escape Cancel. Returns the number,
// or nothing when the question was cancelled.
std::optional<int> KitAskNumber(QWidget* owner, const QString& caption, const QString& label, int minimum,
                                int maximum, int initial);

// Test hooks, as for the message boxes: the next question answered in advance (nothing answers
// Cancel) is built and counted but not shown. Without one the dialog is real and modal; a test may
// find it through QApplication::activeModalWidget() and type into its spin box.
class NumberDialogHook {
public:
    static void setNextAnswer(std::optional<int> answer);
    static void clearNextAnswer();

    struct Shown {
        QString caption;
        QString label;
        int minimum = 0;
        int maximum = 0;
        int initial = 0;
        std::optional<int> answer;
    };
    static std::optional<Shown> lastShown();
    static int shownCount();
    static void resetHistory();
};

} // namespace norq::ui
