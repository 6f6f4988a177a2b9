#pragma once

#include "engine/betrecorder.h"
#include "engine/ticket.h"
#include "ui/shared/control.h"

#include <cstdint>
#include <string_view>

namespace norq {

// What the bet builder's logic needs from whoever shows it: the two message boxes, the keyboard
// focus, the clipboard and where its bets are kept. The window and the tests each implement it.
class BetHost : public BetRecorder {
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
    // A passing word in the status bar: why a runner takes no mark.
    virtual void statusMessage(std::string_view /*text*/) {}
    // Keeps the bet just calculated in the bet book with its chance, durably, before its lines are
    // shown; its id there, or 0 when no book records it.
    std::int64_t recordBet(const PlacedBet& /*bet*/, std::optional<double> /*chance*/) override { return 0; }
    // The punter deleted bet `bookId` of the book from the tally.
    void voidBet(std::int64_t /*bookId*/) override {}
};

} // namespace norq
