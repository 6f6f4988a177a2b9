#include "diag/errorlog.h"

#include "diag/report.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norq::diag {

namespace {

// The log's name as a C string, relative to the working folder.
constexpr char LogPath[] = "QXERROR.LOG";
static_assert(std::string_view(LogPath) == LogFileName);

// How long a writer waits for another to finish its record: 200 tries 10 ms apart.
constexpr int LockTries = 200;
constexpr long LockPauseNs = 10'000'000;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens the log to append to: the file that is there, or a new one when there is none. Never waits
// (a FIFO without a reader does not hold the caller up) and never creates a file through a link.
// Returns the descriptor, or -1 with the outcome; created tells whether this call made the file.
int openLog(LogOutcome& outcome, bool& created) {
    constexpr int Flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(LogPath, Flags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(LogPath, Flags | O_CREAT | O_EXCL, 0644);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            // Made by another writer meanwhile, or a link that leads nowhere (which stays a failure).
            fd = ::open(LogPath, Flags);
        } else if (fd < 0 && errno == ENOENT) {
            outcome = LogOutcome::PathNotFound;
            return -1;
        }
    }
    if (fd < 0) {
        outcome = LogOutcome::Failed;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        outcome = LogOutcome::Failed;
        return -1;
    }
    return fd;
}

// The lock keeps other writers out from the size check to the end of the record. A writer that
// holds it for long is not waited for without end.
bool lockLog(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (int i = 0; i < LockTries; ++i) {
        if (::fcntl(fd, F_SETLK, &lock) == 0) {
            return true;
        }
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
            // A file system without locks: O_APPEND still keeps each record in one place.
            return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
        }
        const timespec pause{0, LockPauseNs};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

} // namespace

LogOutcome appendToErrorLogSignalSafe(const char* text, std::size_t size) {
    const int savedErrno = errno;
    LogOutcome outcome = LogOutcome::Failed;
    bool created = false;
    const int fd = openLog(outcome, created);
    if (fd < 0) {
        errno = savedErrno;
        return outcome;
    }
    struct stat info {};
    const bool locked = lockLog(fd);
    if (locked && ::fstat(fd, &info) == 0) {
        const std::size_t skip = info.st_size == 0 && size >= 2 ? 2 : 0;
        if (writeAll(fd, text + skip, size - skip)) {
            outcome = LogOutcome::Written;
        } else {
            // A full disk or the file-size limit: take back what part of the record got out.
            [[maybe_unused]] const int rc = ::ftruncate(fd, info.st_size);
        }
    }
    // A log this attempt made and could not write is removed rather than left empty. It is still
    // locked, so no other writer has put a record in it.
    if (outcome != LogOutcome::Written && created && locked && ::fstat(fd, &info) == 0 && info.st_size == 0) {
        [[maybe_unused]] const int rc = ::unlink(LogPath);
    }
    ::close(fd); // also releases the lock
    errno = savedErrno;
    return outcome;
}

LogOutcome appendToErrorLog(std::string_view record) {
    std::string text = "\r\n";
    text += record;
    return appendToErrorLogSignalSafe(text.data(), text.size());
}

std::string workingFolder() {
    std::array<char, 4096> path{};
    std::string folder;
    if (::getcwd(path.data(), path.size()) != nullptr) {
        folder = path.data();
    } else {
        // A removed folder has no path any more; the kernel still knows the one it had.
        const ssize_t n = ::readlink("/proc/self/cwd", path.data(), path.size() - 1);
        if (n <= 0) {
            return {};
        }
        folder.assign(path.data(), static_cast<std::size_t>(n));
        constexpr std::string_view Deleted = " (deleted)";
        if (folder.ends_with(Deleted)) {
            folder.resize(folder.size() - Deleted.size());
        }
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace norq::diag
