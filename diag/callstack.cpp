#include "diag/callstack.h"

#include "engine/conventions.h"

#include <boost/stacktrace.hpp>

namespace norq::diag {

namespace {
// Enough frames for five entries after the handler's own frames.
constexpr std::size_t CaptureDepth = 16;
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
        entries.push_back({frame.name(), static_cast<unsigned>(line)});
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
