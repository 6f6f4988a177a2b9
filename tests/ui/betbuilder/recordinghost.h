#pragma once

#include "ui/betbuilder/bethost.h"

#include <deque>
#include <string>
#include <vector>

namespace norq::test {

// The alert of a change to the selections after a forecast, as the punter reads it.
inline constexpr const char* SelectionsChangedText =
    "You have changed your Selections!  \r\n  Please re Forecast Costs and     \r\n"
    "    select your Investment..       ";

// Records what the bet builder shows and answers its questions from a queue (Yes when empty).
class RecordingHost : public BetHost {
public:
    struct Alert {
        std::string text;
        std::string caption;
    };
    struct Question {
        std::string text;
        std::string caption;
        int defaultButton;
    };

    void KitMessageAlert(std::string_view text, std::string_view caption) override {
        alerts.push_back({std::string(text), std::string(caption)});
    }
    bool KitMessageYesNo(std::string_view text, std::string_view caption, int defaultButton) override {
        questions.push_back({std::string(text), std::string(caption), defaultButton});
        if (answers.empty()) {
            return true;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void focus(Control control) override { focused.push_back(control); }
    void setClipboardText(std::string_view text) override { clipboard = std::string(text); }

    std::vector<Alert> alerts;
    std::vector<Question> questions;
    std::deque<bool> answers;
    std::vector<Control> focused;
    std::string clipboard = "(untouched)";
};

} // namespace norq::test
