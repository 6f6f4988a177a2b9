#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The call stack of an error: which functions called the one that raised it, with their source
// lines. Taking the stack is cheap (return addresses only); names and lines are looked up when the
// report is written.
namespace norq::diag {

inline constexpr std::size_t MaxCallStackEntries = 5;

struct StackEntry {
    std::string name;
    unsigned line = 0;
};

// The return addresses of the callers, nearest first. Entry 0 is the function that called
// captureCallStack; skip leaves out that many entries from the top.
std::vector<const void*> captureCallStack(std::size_t skip = 0);

// The return addresses from the function that raised an error outward. raiseAddress is the return
// address of the raising call (the one that makes the error), so it lies in the raising function:
// the frames before it, the capture's own and those of the raising code, are left out however the
// compiler inlined them. A raising call takes it with __builtin_return_address(0) and must never be
// inlined itself.
std::vector<const void*> captureCallStackFrom(const void* raiseAddress);

// Lets the engine's failures (base/failure.h) take their call stack where they are made.
void installFailureStackHook();

// Names and source lines, nearest first: at most max entries, and the list stops at the first
// caller whose source line is unknown.
std::vector<StackEntry> resolveCallStack(const std::vector<const void*>& addresses,
                                         std::size_t max = MaxCallStackEntries);

// "CallStack: " and a line break before the first entry, then "name (Line: n)" and a line break
// for each; empty when there is no entry.
std::string formatCallStack(const std::vector<StackEntry>& entries);

} // namespace norq::diag
