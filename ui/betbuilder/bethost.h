#pragma once

#include "control.h"

#include <string_view>

namespace norq {

// What the bet builder's logic needs from whoever shows it: the two message boxes, the keyboard
// focus and the clipboard. The window, the command line and the tests each implement it.
class BetHost {
public:
    virtual ~BetHost() = default;
    // A modal alert with an OK button and an exclamation icon.
    virtual void KitMessageAlert(std::string_view text, std::string_view caption) = 0;
    // A modal Yes/No question; defaultButton 1 is Yes, 2 is No. True when Yes was pressed.
    virtual bool KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton) = 0;
    // Moves the keyboard focus to the control.
    virtual void focus(Control control) = 0;
    // Empties the clipboard, then places the text on it.
    virtual void setClipboardText(std::string_view text) = 0;
};

} // namespace norq
