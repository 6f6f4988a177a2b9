#pragma once

#include <filesystem>

// The book's file as the file system sees it: whether this process may write it, and a private
// copy to read a book that cannot be written while its write-ahead log still holds bets.
namespace norq::book {

// Whether this process may write the file, or make it when it is missing, and make the side files
// of the write-ahead log beside it: false for a write-protected file or folder and a read-only mount.
bool mayWrite(const std::filesystem::path& path);

// Gives the book's own side files (-wal, -shm) left write-protected beside a writable book, as
// earlier versions left them after reading a write-protected book, the book's mode again, so that
// recording works. Files of another owner are left alone.
void restoreSideFileModes(const std::filesystem::path& path);

// Whether the file's write-ahead log holds anything: bets not yet written into the file itself.
bool logHoldsBets(const std::filesystem::path& path);

// A copy of the book and its log in a private folder, removed with the copy. The copy is taken
// again while the book or its log change under it. Throws BookError when it cannot be made.
class PrivateCopy {
public:
    explicit PrivateCopy(const std::filesystem::path& book);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

} // namespace norq::book
