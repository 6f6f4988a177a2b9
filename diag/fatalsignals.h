#pragma once

// The last resort below the last resort: a fatal signal (segmentation fault, division by zero,
// illegal instruction, abort) or std::terminate. Each leaves a processor-exception record in the
// error log, written with async-signal-safe calls only, and the process ends with the signal;
// no window is touched.
namespace norq::diag {

// Installs the handlers of SIGSEGV, SIGFPE, SIGILL and SIGABRT, and of std::terminate. The record
// texts are made here, so that the handler only fills in the time and the addresses.
void installFatalSignalHandlers();

// The whole error hook, at start before anything else runs: the fatal-signal handlers now; the
// event-loop hook comes with GuardedApplication.
void installErrorHandler();

} // namespace norq::diag
