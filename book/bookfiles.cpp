/*
 * Decides whether the book may be written, keeps SQLite's -wal and -shm side files writable
 * alongside the book, and makes a private copy of a book. PrivateCopy copies the book and its log
 * into a fresh temporary folder, retrying until neither source changed during the copy, and
 * deletes that folder when destroyed.
 */
#include "bookfiles.h"

#include "bookerror.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace norq::book {

namespace {

namespace fs = std::filesystem;

fs::path logOf(const fs::path& book) {
    return fs::path(book.string() + "-wal");
}

bool writableByUs(const fs::path& path) {
    // AT_EACCESS checks against the effective user and group, so the answer matches what the
    // process itself may do.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Size and modification time in nanoseconds; both zero for a missing file.
struct Stamp {
    long long size = 0;
    long long modified = 0;
    bool operator==(const Stamp&) const = default;
};

// Nanosecond modification times let two writes within the same second still show as a change.
Stamp stampOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

} // namespace

bool mayWrite(const fs::path& path) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!writableByUs(folder)) {
        return false;
    }
    // errno is left by the failed check on the file: a missing file counts as writable when its
    // folder is.
    return writableByUs(path) || errno == ENOENT;
}

void restoreSideFileModes(const fs::path& path) {
    struct stat book {};
    if (stat(path.c_str(), &book) != 0) {
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side(path.string() + suffix);
        struct stat info {};
        // Only side files this user owns but cannot write are changed, and they take just the
        // permission bits of the book's mode.
        if (stat(side.c_str(), &info) == 0 && info.st_uid == geteuid() && !writableByUs(side)) {
            chmod(side.c_str(), book.st_mode & 07777);
        }
    }
}

bool logHoldsBets(const fs::path& path) {
    // A non-empty log means committed bets may still sit outside the main file.
    return stampOf(logOf(path)).size > 0;
}

PrivateCopy::PrivateCopy(const fs::path& book) {
    // mkdtemp fills in the XXXXXX in place and makes the folder readable only by its owner.
    std::string pattern = (fs::temp_directory_path() / "norq-book-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw BookError(BookError::Kind::Unreadable, "the bet book \"" + book.string() +
                                                         "\" cannot be read: no private folder for a copy");
    }
    folder_ = pattern;
    file_ = folder_ / "bets.sqlite";
    // A writer elsewhere may move the log into the file between the two copies: copy again until
    // neither changed while copying.
    constexpr int Attempts = 20;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const Stamp bookBefore = stampOf(book);
        const Stamp logBefore = stampOf(logOf(book));
        std::error_code error;
        fs::copy_file(book, file_, fs::copy_options::overwrite_existing, error);
        // The log is copied only when it held data before the book was copied.
        if (!error && logBefore.size > 0) {
            fs::copy_file(logOf(book), logOf(file_), fs::copy_options::overwrite_existing, error);
        }
        if (error) {
            fs::remove_all(folder_, error);
            throw BookError(BookError::Kind::Unreadable, "the bet book \"" + book.string() +
                                                             "\" cannot be read (" + error.message() + ")");
        }
        // Equal stamps before and after mean no writer came between the two copies; otherwise the
        // loop waits 10 ms and tries again.
        if (stampOf(book) == bookBefore && stampOf(logOf(book)) == logBefore) {
            return;
        }
        usleep(10'000);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    throw BookError(BookError::Kind::Locked,
                    "the bet book \"" + book.string() + "\" is locked by another program (it kept changing)");
}

PrivateCopy::~PrivateCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace norq::book
