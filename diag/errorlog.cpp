#include "diag/errorlog.h"

#include "diag/report.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norq::diag {

namespace {

// The log's name as a C string, relative to the working folder.
constexpr char LogPath[] = "QXERROR.LOG";
static_assert(std::string_view(LogPath) == LogFileName);

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

LogOutcome appendToErrorLogSignalSafe(const char* text, std::size_t size) {
    const int savedErrno = errno;
    const int fd = ::open(LogPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const LogOutcome outcome = errno == ENOENT ? LogOutcome::PathNotFound : LogOutcome::Failed;
        errno = savedErrno;
        return outcome;
    }
    // The lock keeps other writers out between the size check and the write; without it (a file
    // system that has none) O_APPEND still keeps each write whole.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_SETLKW, &lock) < 0 && errno == EINTR) {
    }
    struct stat info {};
    const bool empty = ::fstat(fd, &info) == 0 && info.st_size == 0;
    const std::size_t skip = empty && size >= 2 ? 2 : 0;
    const bool ok = writeAll(fd, text + skip, size - skip);
    ::close(fd); // also releases the lock
    errno = savedErrno;
    return ok ? LogOutcome::Written : LogOutcome::Failed;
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
