// The bet book: recording one bet with its durable commit (an fsync of the log on every bet), and
// opening a book of 100,000 bets to what the Bet Book window shows first: the newest page of rows,
// the totals and the cumulative profit curve.
// Goals: a bet recorded well within a CALC (under 20 ms on a plain disk); the first screen of
// 100,000 bets under 100 ms.
#include "book/book.h"
#include "book/sqlite.h"
#include "engine/ticket.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace norq;
using namespace norq::book;

constexpr int BookSize = 100'000;
constexpr int FirstScreen = 200;

PlacedBet sampleBet() {
    Bet bet = emptyBet(BetType::Quaddie, TicketType::Vexter);
    bet.tote = "NSW TAB";
    bet.meeting = "MR";
    const int marks[4][3] = {{1, 3, 5}, {2, 7, 9}, {4, 8, 13}, {1, 6, 11}};
    for (int leg = 0; leg < 4; ++leg) {
        bet.legs[static_cast<std::size_t>(leg)].mark(marks[leg][0], Grade::A);
        bet.legs[static_cast<std::size_t>(leg)].mark(marks[leg][1]);
        bet.legs[static_cast<std::size_t>(leg)].mark(marks[leg][2], Grade::C);
    }
    PlacedBet placed{bet, splitTickets(betTickets(bet), 40.0), 40.0, 61.73, {}};
    placed.lines = betSlipLines(placed.split, bet.type, bet.tote, bet.meeting);
    return placed;
}

std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("norq-book-bench-" + std::to_string(getpid())) / name;
}

void BM_RecordOneBet(benchmark::State& state) {
    const auto path = scratch("record.sqlite");
    Book book(path);
    const PlacedBet placed = sampleBet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.record(placed));
    }
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_RecordOneBet)->Unit(benchmark::kMillisecond);

// A book of 100,000 bets, a third of them settled, made in one transaction from one recorded bet.
std::filesystem::path bigBook() {
    static const std::filesystem::path path = [] {
        auto file = scratch("big.sqlite");
        { Book(file).record(sampleBet()); }
        sqlite::Database db(file.string(), sqlite::Database::Mode::ReadWriteCreate);
        db.exec("BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(BookSize) +
                ") INSERT INTO bets (id, time, bet_type, ticket_type, structure, tote, meeting, legs, "
                "stake_taken, stake, percentage, status, returned) "
                "SELECT i, strftime('%Y-%m-%dT%H:%M:%SZ', 1700000000 + i * 600, 'unixepoch'), bet_type, "
                "ticket_type, structure, tote, meeting, legs, stake_taken, stake, percentage, "
                "CASE WHEN i % 3 = 0 THEN 'settled' ELSE 'open' END, "
                "CASE WHEN i % 3 = 0 THEN (i * 7919) % 20000 END FROM n, bets WHERE bets.id = 1;"
                "INSERT INTO tickets SELECT b.id, t.number, t.legs, t.combinations, t.stake, t.line "
                "FROM bets b, tickets t WHERE t.bet_id = 1 AND b.id > 1;"
                "COMMIT;");
        return file;
    }();
    return path;
}

void BM_OpenToFirstScreen(benchmark::State& state) {
    const auto path = bigBook();
    for (auto _ : state) {
        Book book(path);
        const Filter filter;
        benchmark::DoNotOptimize(book.list(filter, FirstScreen));
        benchmark::DoNotOptimize(book.totals(filter));
        benchmark::DoNotOptimize(book.totes());
        benchmark::DoNotOptimize(book.meetings());
    }
}
BENCHMARK(BM_OpenToFirstScreen)->Unit(benchmark::kMillisecond);

// The parts of the first screen, to see where its time goes.
void BM_Open(benchmark::State& state) {
    const auto path = bigBook();
    for (auto _ : state) {
        Book book(path);
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_FirstPage(benchmark::State& state) {
    Book book(bigBook());
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.list(Filter(), FirstScreen));
    }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

void BM_Totals(benchmark::State& state) {
    Book book(bigBook());
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.totals(Filter()));
    }
}
BENCHMARK(BM_Totals)->Unit(benchmark::kMillisecond);

void BM_TotesAndMeetings(benchmark::State& state) {
    Book book(bigBook());
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.totes());
        benchmark::DoNotOptimize(book.meetings());
    }
}
BENCHMARK(BM_TotesAndMeetings)->Unit(benchmark::kMillisecond);

void BM_ProfitCurve(benchmark::State& state) {
    Book book(bigBook());
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.profitCurve(Filter()));
    }
}
BENCHMARK(BM_ProfitCurve)->Unit(benchmark::kMillisecond);

// The next page when the table scrolls: a keyset step from the middle of the book.
void BM_NextPage(benchmark::State& state) {
    Book book(bigBook());
    const auto middle = book.list(Filter(), BookSize / 2).back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.list(Filter(), FirstScreen, Cursor{middle.time, middle.id}));
    }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch("").parent_path());
    return 0;
}
