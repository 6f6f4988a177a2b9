#pragma once

#include "bookerror.h"

#include "engine/bet.h"
#include "engine/ticket.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The bet book: every calculated bet kept in an SQLite file, committed durably before record()
// returns, shared by any number of processes. Money is in integer cents throughout.
namespace norq::book {

namespace sqlite {
class Database;
}
class PrivateCopy;

using Cents = std::int64_t;
using Clock = std::chrono::system_clock;

enum class Status { Open, Settled, Void };

// What a change does to a bet already settled: refuse it, or change it all the same.
enum class IfSettled { Refuse, Change };

// "open", "settled", "void": the words stored in the file and shown to the punter.
const char* statusText(Status status);
std::optional<Status> statusFromText(std::string_view text);

// A bet as the book holds it.
struct Entry {
    std::int64_t id = 0;
    std::string time;        // UTC, ISO 8601: "2026-12-07T17:14:12Z"
    Bet bet;                 // type, ticket type or structure, legs with grades, tote, meeting
    Cents stake = 0;         // the tickets' total, as bet
    Cents stakeTaken = 0;    // the stake the punter gave
    double percentage = 0.0; // of the base cost that the stake buys
    int tickets = 0;
    long long combinations = 0;
    Status status = Status::Open;
    std::string result;            // as given when settled ("3/7+9/all/1")
    std::string dividends;         // as given when settled ("1234.50" or "12.40,8.10")
    std::optional<Cents> returned; // set once settled
    std::string scratched;         // the substitutions it was settled with ("2:7>1"); empty for none
    std::string note;
    std::optional<double> chance; // to collect, as it was when recorded; nullopt when unknown

    // return - stake for a settled bet.
    std::optional<Cents> profit() const;
};

// One ticket of a recorded bet.
struct BookTicket {
    std::vector<RunnerSet> legs;
    long long combinations = 0;
    Cents stake = 0;
    std::string line; // the bet-slip line as written
};

struct Filter {
    bool includeVoid = false;
    std::optional<std::string> from; // ISO 8601 times, inclusive; a bare date "2026-12-07" is that day
    std::optional<std::string> to;   // inclusive through the whole of a bare date
    std::string tote;                // empty: any
    std::string meeting;             // empty: any
    std::optional<Status> status;
    std::string noteText; // empty: any; otherwise bets whose note holds it (no case)
};

// Where a page of a newest-first listing continues: after the last entry of the page before.
struct Cursor {
    std::string time;
    std::int64_t id = 0;
};

struct Totals {
    std::int64_t bets = 0;
    Cents staked = 0;   // all the bets counted
    Cents returned = 0; // settled bets
    Cents settledStake = 0;
    // (returned - stake of the settled bets): open bets have no profit yet.
    Cents profit() const { return returned - settledStake; }
};

// A point of the cumulative profit: after the settled bet of this time.
struct ProfitPoint {
    std::string time;
    Cents cumulative = 0;
};

class Book {
public:
    // The file the book lives in: $NORQ_BOOK, else bets.sqlite in
    // ${XDG_DATA_HOME:-$HOME/.local/share}/norq-vexter/.
    static std::filesystem::path defaultPath();

    // Opens the book, making the file when missing. Only the folder of defaultPath() is made when
    // missing; another missing folder is refused. Throws BookError for an unreadable, corrupt or
    // locked file, which is left exactly as it was. A book this process cannot write (its mode, its
    // folder's, a read-only mount) or one written by a newer version of the program opens
    // read-only, and readOnlyReason() says so; a write-protected book is read without making any
    // file beside it.
    explicit Book(const std::filesystem::path& path);
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool readOnly() const { return !readOnlyReason_.empty(); }
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    // Records the bet as open and returns its id once the commit is durable on disk.
    std::int64_t record(const PlacedBet& placed, Clock::time_point time = Clock::now());
    // The same, keeping the bet's chance to collect as it is now (nullopt when unknown).
    std::int64_t record(const PlacedBet& placed, std::optional<double> chance,
                        Clock::time_point time = Clock::now());

    std::optional<Entry> find(std::int64_t id);
    std::vector<BookTicket> tickets(std::int64_t id);
    // The bet as it was calculated (the split keeps the stakes, not the shares before rounding).
    std::optional<PlacedBet> placedBet(std::int64_t id);

    // Newest first, at most `limit` entries, continuing after `after` when given.
    std::vector<Entry> list(const Filter& filter, int limit = -1, const std::optional<Cursor>& after = {});
    Totals totals(const Filter& filter);
    // The settled bets of the filter, oldest first, with the profit summed so far.
    std::vector<ProfitPoint> profitCurve(const Filter& filter);
    // The totes and meetings found in the book, sorted, for the window's filters.
    std::vector<std::string> totes();
    std::vector<std::string> meetings();
    // A number that changes whenever another connection (another window, norq-bet) commits a
    // change to the book; cheap enough to ask several times a second.
    std::int64_t dataVersion();

    // Marks the bet settled with the result and dividends as given, the substitutions for runners
    // scratched after the bet ("2:7>1", empty for none) and the return the payoff rule computed. A
    // settled bet is settled again (the window asks first) unless told to refuse.
    // Throws BookError NotFound, InvalidState for a void bet, or Settled when refused.
    void settle(std::int64_t id, const std::string& result, const std::string& dividends, Cents returned,
                IfSettled ifSettled = IfSettled::Change, const std::string& scratched = {});
    // Marks the bet void; a void bet stays in the book. A settled bet keeps its result unless told
    // to change it. Throws NotFound, or Settled when refused.
    void markVoid(std::int64_t id, IfSettled ifSettled = IfSettled::Refuse);
    void setNote(std::int64_t id, const std::string& note);

    // The schema version this program writes.
    static int schemaVersion();

private:
    void openReadOnly();
    std::int64_t readVersion();
    std::string entryColumns() const;
    void requireWritable() const;
    void requireChanged(std::int64_t id);
    Status statusForChange(std::int64_t id, IfSettled ifSettled);

    std::filesystem::path path_;
    std::unique_ptr<PrivateCopy> copy_; // outlives db_, which may read it
    std::unique_ptr<sqlite::Database> db_;
    std::string readOnlyReason_;
    std::int64_t version_ = 0; // the schema version of the file; older ones are read as they are
};

// An ISO 8601 UTC text of a time, to the second.
std::string isoTime(Clock::time_point time);

} // namespace norq::book
