#pragma once

#include "diag/errorrecord.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// The handler of last resort. No code calls DefError to report an error of its own: an error that
// no code handles is thrown as an Error (or any other exception) and reaches the handler at the
// event loop (GuardedApplication), or, where the failing code can go on or retry in place, it is
// raised with raiseError and the code acts on the answer.
namespace norq::diag {

// An error record thrown as an exception. It takes the call stack where it is made.
class Error : public std::exception {
public:
    explicit Error(ErrorRecord record);
    const ErrorRecord& record() const { return record_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ErrorRecord record_;
    std::string what_;
};

// Settles, logs and reports an error and returns the way to go on: false (the operation failed,
// go on), true (retry it), or the empty value of the substitute type. On Quit it does not return:
// it leaves to the enclosing protected block, or ends the program with the general code.
// A record without a call stack gets the callers of DefError.
Value DefError(ErrorRecord record);
// A value that is not an error record is wrapped first (general code 28).
Value DefError(const Value& notARecord);

// Raises an error where it arose and returns DefError's answer, for code that can go on or retry
// in place (opening a file, say). Takes the call stack here.
Value raiseError(ErrorRecord record);

// The record for a value that reached the handler without being one: general code 28, severity 2,
// function DefError and the value as argument.
ErrorRecord wrapValue(const Value& value);

// The record of an exception: an Error's own; an engine failure's (the general code of its kind:
// argument 1, bound 2, state 30; severity 2; its text as the description; the call stack it took
// and the function that raised it; its work can be abandoned, but it is not retried); any other
// exception wrapped like a value that is no record, as an object of its own type (the demangled
// name) with its text. Throws when not even that can be made (an exception whose text is missing).
ErrorRecord recordFromException(const std::exception_ptr& failure);

// Whether an open error that could default was settled silently as a sharing or lock violation.
bool networkError();
void clearNetworkError();

// The bell: when on, each error sounds three tones of 440, 494 and 523 Hz. Off at start.
inline constexpr int BellTones[] = {440, 494, 523};
void setBell(bool on);
bool bell();
// Where the tones go; by default the platform's beep, the nearest to a tone it offers.
using ToneOutput = std::function<void(int frequencyHz, int duration)>;
void setToneOutput(ToneOutput output);

// What Quit does before the process ends: close all open tables.
void setCloseAllTables(std::function<void()> closer);

// The exit code for Quit: the general code, but never 0 (which would report success) and at
// most 255 (what a process can return).
int exitCodeFor(unsigned genCode);

namespace detail {
// Thrown by Quit to the enclosing protected block.
struct BreakOut {
    ErrorRecord record;
};
// Thrown by Quit to the innermost event dispatch, never across an event loop: that dispatch leaves
// every running loop (closing their dialogs and menus), so the outermost returns the code.
struct QuitRequest {
    int exitCode = 1;
};
// A protected block open on this thread. Quit may leave to it only from within the same event loop
// it was opened in: leaving to it across a nested loop would unwind through that loop.
class ProtectedScope {
public:
    ProtectedScope();
    ~ProtectedScope();
    ProtectedScope(const ProtectedScope&) = delete;
    ProtectedScope& operator=(const ProtectedScope&) = delete;

private:
    ProtectedScope* outer_;
    int loopLevel_;
    friend bool canBreakOut();
};
// An event dispatch open on this thread (GuardedApplication::notify).
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    // Whether an enclosing dispatch runs in the same event loop, so that a Quit can go on to it.
    bool enclosedInSameLoop() const;

private:
    DispatchScope* outer_;
    int loopLevel_;
};
// Whether Quit can leave to an enclosing protected block.
bool canBreakOut();

// Quit was answered inside an event loop: every running loop is told to end with the exit code,
// its modal dialogs and popup menus are closed, and until the loops have ended every further
// error unwinds to its event dispatch without a box or a record.
void leaveEventLoops(int exitCode);

// The error hook: the way a caught exception becomes a record and reaches DefError. Returns
// DefError's answer; when no record can be made, says so in a plain box and returns false.
Value handleFailure(const std::exception_ptr& failure);
} // namespace detail

// A protected block: runs body; when the user answers Quit to an error inside it, the error
// leaves to here and comes back as the result. Without Quit the result is empty.
template <class Body> std::optional<ErrorRecord> protect(Body&& body) {
    detail::ProtectedScope scope;
    try {
        std::forward<Body>(body)();
    } catch (detail::BreakOut& out) {
        return std::move(out.record);
    }
    return std::nullopt;
}

} // namespace norq::diag
