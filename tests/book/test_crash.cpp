// The book under kill -9 and under several writers: every bet whose record call returned is in
// the book, the file passes SQLite's integrity check, and no two bets share an id.
#include "bookfixture.h"

#include "book/sqlite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <thread>

using namespace norq;
using namespace norq::book;
using namespace norq::book::testing;

namespace {

// A child that records bets until it has `count` of them (or for ever), writing each id to `fd` once
// record() has returned.
pid_t startRecorder(const std::filesystem::path& path, int fd, unsigned seed, int count) {
    // The parent gets the child's pid back at once; only the child records bets.
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    // The child reports failures with write() and leaves with _exit, so that no buffered streams
    // or exit handlers of the test process run in it.
    try {
        Book book(path);
        std::mt19937 rng(seed);
        for (int i = 0; count < 0 || i < count; ++i) {
            const std::int64_t id = book.record(randomPlacedBet(rng));
            // The id is sent only after record() returns, so every id the parent reads must be in
            // the book.
            if (write(fd, &id, sizeof id) != sizeof id) {
                _exit(3);
            }
        }
        _exit(0);
    } catch (const std::exception& error) {
        const std::string what = std::string(error.what()) + "\n";
        [[maybe_unused]] auto ignored = write(STDERR_FILENO, what.data(), what.size());
        _exit(2);
    }
}

// The loop reads 8-byte ids until the write end is closed, and stops at a short read.
std::vector<std::int64_t> readIds(int fd) {
    std::vector<std::int64_t> ids;
    std::int64_t id = 0;
    while (read(fd, &id, sizeof id) == sizeof id) {
        ids.push_back(id);
    }
    return ids;
}

std::set<std::int64_t> bookIds(Book& book) {
    std::set<std::int64_t> ids;
    for (const Entry& entry : book.list(withVoid())) {
        ids.insert(entry.id);
    }
    return ids;
}

std::string integrity(const std::filesystem::path& path) {
    sqlite::Database db(path.string(), sqlite::Database::Mode::ReadOnly);
    sqlite::Statement check(db, "PRAGMA integrity_check");
    // A sound file gives a first row of exactly "ok".
    return check.step() ? check.text(0) : std::string();
}

// Twenty-five rounds, each killing a recorder that never stops on its own after 20 to 199 ms; the
// book carries over from round to round.
TEST(Crash, killNineLosesNoRecordedBet) {
    TempFolder folder;
    const auto path = folder / "bets.sqlite";
    std::mt19937 rng(17);
    std::set<std::int64_t> reported;
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = startRecorder(path, pipeFds[1], static_cast<unsigned>(round), -1);
        // The parent closes its write end, so readIds reaches end of file once the child is dead.
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 180));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the recorder stopped by itself";
        const std::vector<std::int64_t> ids = readIds(pipeFds[0]);
        close(pipeFds[0]);
        reported.insert(ids.begin(), ids.end());

        ASSERT_EQ(integrity(path), "ok");
        Book book(path);
        const std::set<std::int64_t> kept = bookIds(book);
        for (std::int64_t id : reported) {
            ASSERT_TRUE(kept.contains(id)) << "bet " << id << " was lost";
        }
        // At most the one bet in flight when the kill came went in without being reported.
        EXPECT_LE(kept.size(), reported.size() + static_cast<std::size_t>(round + 1));
        reported = kept;
    }
    // Across all rounds more than 25 bets must have been recorded.
    EXPECT_GT(reported.size(), 25u);
}

TEST(Concurrency, eightWritersLoseNothingAndShareNoId) {
    TempFolder folder;
    const auto path = folder / "bets.sqlite";
    constexpr int Writers = 8;
    constexpr int Each = 40;
    std::vector<std::pair<pid_t, int>> children;
    for (int w = 0; w < Writers; ++w) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        children.emplace_back(startRecorder(path, pipeFds[1], static_cast<unsigned>(100 + w), Each),
                              pipeFds[0]);
        close(pipeFds[1]);
    }
    std::vector<std::int64_t> all;
    // Each pipe is read to its end before waiting, so a writer blocked on a full pipe cannot stall
    // waitpid.
    for (auto [child, fd] : children) {
        const std::vector<std::int64_t> ids = readIds(fd);
        close(fd);
        all.insert(all.end(), ids.begin(), ids.end());
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::set<std::int64_t> unique(all.begin(), all.end());
    // All 320 records must have been reported, and no id may appear twice.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(Writers * Each));
    EXPECT_EQ(unique.size(), all.size());
    Book book(path);
    // The book must hold exactly the ids that were reported, with nothing extra.
    EXPECT_EQ(bookIds(book), unique);
    EXPECT_EQ(integrity(path), "ok");
}

} // namespace
