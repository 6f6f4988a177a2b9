#pragma once

#include "ui/betbuilder/bethost.h"

#include <deque>
#include <functional>
#include <optional>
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
    // Keeps each bet with the results text shown when it was recorded; ids count from 1.
    std::int64_t recordBet(const PlacedBet& bet, std::optional<double> /*chance*/) override {
        recorded.push_back(bet);
        resultsWhenRecorded.push_back(results != nullptr ? results() : std::string());
        return static_cast<std::int64_t>(recorded.size());
    }
    void voidBet(std::int64_t bookId) override { voided.push_back(bookId); }

    std::vector<Alert> alerts;
    std::vector<Question> questions;
    std::deque<bool> answers;
    std::vector<Control> focused;
    std::string clipboard = "(untouched)";
    std::vector<PlacedBet> recorded;
    std::vector<std::string> resultsWhenRecorded;
    std::vector<std::int64_t> voided;
    std::function<std::string()> results; // what the results box shows, when a test wants it
};

} // namespace norq::test
