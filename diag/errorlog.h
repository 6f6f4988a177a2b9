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
    Failed,       // the log cannot be opened, created or written whole, or is no regular file
};

// Appends one record, whole or not at all. The log is written only when it is a regular file or
// is not there yet (then it is made; never through a link that leads nowhere), and opening it
// never waits: a FIFO, a device or a folder in its place is a failed log step. The record goes out
// under an advisory lock, so that several processes writing at once never mix their records; when
// it cannot all be written (a full disk, the file-size limit) the log is cut back to where it was,
// and a log that this call made is removed again.
LogOutcome appendToErrorLog(std::string_view record);

// The same with async-signal-safe calls only (open, fstat, fcntl, nanosleep, write, ftruncate,
// unlink, close), for a signal handler. text must begin with the carriage return and line feed that
// separates a record from the one before it; they are left out when the log is empty or new.
LogOutcome appendToErrorLogSignalSafe(const char* text, std::size_t size);

// The working folder with a trailing "/"; for a removed folder the path it had, or "".
std::string workingFolder();

} // namespace norq::diag
