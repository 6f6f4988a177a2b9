#pragma once

// The last resort below the last resort: a fatal signal (segmentation fault, bus error, division
// by zero, illegal instruction, abort) or std::terminate. Each leaves a processor-exception record
// in the error log, written with async-signal-safe calls only, and the process ends with the
// signal; no window is touched. A fault gives the address it concerns; a signal sent with kill or
// raise says who sent it (the program itself, or another process by its id) instead. Standard
// error says whether the report is in the log.
namespace norq::diag {

// Installs the handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. The record texts are made
// here, so that the handler only fills in the time, the addresses and the sender.
void installFatalSignalHandlers();

// The whole error hook, first thing in main, before the application object exists: the
// fatal-signal handlers, std::terminate, Qt's fatal messages, SIGXFSZ ignored, and the engine's
// failures taking their call stack; the event-loop hook comes with GuardedApplication.
void installErrorHandler();

} // namespace norq::diag
