#pragma once

#include "book/book.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace norq::book::testing {

// A random bet as CALC would place it: legs of graded runners with a Top Rater each, its tickets,
// a whole-dollar stake split among them and the bet-slip lines.
inline PlacedBet randomPlacedBet(std::mt19937& rng) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    static const char* const Totes[] = {"NSW TAB", "OZBET", "SuperTAB"};
    static const char* const Meetings[] = {"MR", "SR", "BR", "AR"};
    Bet bet = emptyBet(pick(0, 1) == 0 ? BetType::Quaddie : BetType::Treble,
                       pick(0, 1) == 0 ? TicketType::Vexter : TicketType::AllWays);
    bet.tote = Totes[pick(0, 2)];
    bet.meeting = Meetings[pick(0, 3)];
    for (Leg& leg : bet.legs) {
        leg.mark(pick(1, 12), Grade::A);
        while (leg.count() < 2 || pick(0, 2) > 0) {
            const int runner = pick(1, 24);
            if (!leg.marked(runner)) {
                leg.mark(runner, pick(0, 3) == 0 ? Grade::C : Grade::B);
            }
            if (leg.count() >= 6) {
                break;
            }
        }
    }
    PlacedBet placed;
    placed.bet = bet;
    placed.stake = pick(1, 500);
    placed.percentage = pick(1, 20000) / 100.0;
    placed.split = splitTickets(betTickets(bet), placed.stake);
    placed.lines = betSlipLines(placed.split, bet.type, bet.tote, bet.meeting);
    return placed;
}

inline Filter withVoid() {
    Filter filter;
    filter.includeVoid = true;
    return filter;
}

// A fresh folder for one test's books, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "norq-book-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs `work` (returning an exit status) in a child process that has given up root first, since
// root ignores file modes; the child's exit status, 3 when it could not give up root and 2 when the
// work threw BookError.
template <class Work> int statusWithoutRoot(Work work) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        try {
            _exit(work());
        } catch (const BookError&) {
            _exit(2);
        }
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace norq::book::testing
