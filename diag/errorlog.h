#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The error log "QXERROR.LOG" in the program's working folder. It only grows: records are appended,
// one blank line apart, and never removed.
namespace norq::diag {

enum class LogOutcome {
    Written,
    PathNotFound, // the working folder is gone
    Failed,       // the log cannot be opened, created or written
};

// Appends one record. The record goes out in one write under an advisory lock, so that several
// processes writing at once never mix their records, and a record is never cut by another.
LogOutcome appendToErrorLog(std::string_view record);

// The same with async-signal-safe calls only (open, fcntl, fstat, write, close), for a signal
// handler. text must begin with the carriage return and line feed that separates a record from
// the one before it; they are left out when the log is empty or new.
LogOutcome appendToErrorLogSignalSafe(const char* text, std::size_t size);

// The working folder with a trailing "/"; for a removed folder the path it had, or "".
std::string workingFolder();

} // namespace norq::diag
