#include "diag/callstack.h"

#include "base/conventions.h"
#include "base/failure.h"

#include <boost/stacktrace.hpp>

namespace norq::diag {

namespace {
// Enough frames for five entries after the handler's own frames.
constexpr std::size_t CaptureDepth = 16;
// The frames between the capture and the raising function: the hook, the error's constructors.
constexpr std::size_t RaisingFrames = 8;
// A function's name without the marks of the optimiser's copies of it: "f() [clone .cold]" is f().
std::string plainName(std::string name) {
    for (auto at = name.rfind(" [clone "); at != std::string::npos && name.ends_with(']');
         at = name.rfind(" [clone ")) {
        name.resize(at);
    }
    return name;
}

} // namespace

__attribute__((noinline)) std::vector<const void*> captureCallStack(std::size_t skip) {
    // Frame 0 of a stacktrace is this function; the caller comes next.
    const boost::stacktrace::stacktrace trace(skip + 1, CaptureDepth);
    std::vector<const void*> addresses;
    addresses.reserve(trace.size());
    for (const boost::stacktrace::frame& frame : trace) {
        addresses.push_back(frame.address());
    }
    return addresses;
}

__attribute__((noinline)) std::vector<const void*> captureCallStackFrom(const void* raiseAddress) {
    const boost::stacktrace::stacktrace trace(0, CaptureDepth + RaisingFrames);
    std::vector<const void*> addresses;
    addresses.reserve(CaptureDepth);
    bool found = false;
    for (const boost::stacktrace::frame& frame : trace) {
        found = found || frame.address() == raiseAddress;
        if (found && addresses.size() < CaptureDepth) {
            addresses.push_back(frame.address());
        }
    }
    if (!found) {
        // Not on this stack: the callers of the capture are the best there is.
        for (std::size_t i = 1; i < trace.size() && addresses.size() < CaptureDepth; ++i) {
            addresses.push_back(trace[i].address());
        }
    }
    return addresses;
}

void installFailureStackHook() {
    Failure::setStackHook(&captureCallStackFrom);
}

std::vector<StackEntry> resolveCallStack(const std::vector<const void*>& addresses, std::size_t max) {
    std::vector<StackEntry> entries;
    for (const void* address : addresses) {
        if (entries.size() >= max) {
            break;
        }
        // A return address points after the call; one byte back lies inside the calling line.
        const boost::stacktrace::frame frame(static_cast<const char*>(address) - 1);
        const std::size_t line = frame.source_line();
        if (line == 0) {
            break;
        }
        entries.push_back({plainName(frame.name()), static_cast<unsigned>(line)});
    }
    return entries;
}

std::string formatCallStack(const std::vector<StackEntry>& entries) {
    if (entries.empty()) {
        return {};
    }
    std::string text = "CallStack: \r\n";
    for (const StackEntry& entry : entries) {
        text += entry.name + " (Line: " + conventions::formatWhole(entry.line) + ")\r\n";
    }
    return text;
}

} // namespace norq::diag
