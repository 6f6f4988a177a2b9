#pragma once

#include <optional>
#include <string>
#include <vector>

// The error box: the report of an error, with the ways of going on that the error allows.
namespace norq::diag {

enum class ErrorBoxAnswer { Ignore = 1, Retry = 2, Quit = 3 };

struct ErrorBoxRequest {
    std::string text;  // the report, lines ending in carriage return and line feed
    std::string title; // "ERROR" or "WARNING"
    bool ignore = false;
    bool retry = false;
    bool breakOut = false; // Quit leaves to an enclosing protected block instead of ending the program
};

// Shows the box modally and returns the button pressed; Quit is always offered. Without a
// QApplication, or off the GUI thread, the report goes to standard error and the answer is Quit.
ErrorBoxAnswer showErrorBox(const ErrorBoxRequest& request);

// A plain box with an OK button, for when not even an error record can be made.
void showPlainMessage(const std::string& text, const std::string& title);

// The button texts of the error box.
inline constexpr char IgnoreText[] = "Ignore";
inline constexpr char RetryText[] = "Retry";
inline constexpr char QuitText[] = "Quit";

// Test hooks. A test answers the next boxes in advance, in order: a box so answered is recorded
// but not shown (a plain box takes any answer as OK). Each answer is used once. Without an
// advance answer the box is a real modal QMessageBox with real buttons.
class ErrorBoxHook {
public:
    static void setNextAnswer(ErrorBoxAnswer answer);
    static void clearNextAnswers();

    struct Shown {
        ErrorBoxRequest request;
        bool plain = false;
        std::optional<ErrorBoxAnswer> answer; // none for a plain box
    };
    // Every box since the last reset, in the order they were answered.
    static std::vector<Shown> shown();
    static void resetHistory();
};

} // namespace norq::diag
