/*
 * Keeps the bet book, a SQLite file of bets and their tickets. Opening creates, migrates or
 * rejects the file, or falls back to reading it without writing anything beside it. Every database
 * call runs inside guarded(), so each SqliteError reaches the caller as a BookError with a kind
 * and a message that names the path. The schema version read at open decides which columns the
 * queries select. A set readOnlyReason_ makes requireWritable refuse every write. Writes that
 * touch several rows, or check a bet before changing it, do so inside one Transaction that is
 * committed at the end.
 */
#include "book.h"

#include "bookcsv.h"
#include "bookfiles.h"

#include "legstext.h"
#include "schema.h"
#include "sqlite.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>

namespace norq::book {

namespace {

// How long a call waits for another program's write to finish before it reports the book locked.
constexpr int BusyTimeoutMs = 5000;

// Runs a statement that another program running it at the same moment can refuse at once, without
// waiting, to break a deadlock (each holds a shared lock and wants the exclusive one): the switch
// to write-ahead logging. It is tried again until the busy timeout has passed.
void execRetryingWhileBusy(sqlite::Database& db, const std::string& sql) {
    // Any error other than SQLITE_BUSY is rethrown at once, and so is a busy error once the
    // deadline has passed; otherwise the statement is tried again every 10 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    for (;;) {
        try {
            db.exec(sql);
            return;
        } catch (const sqlite::SqliteError& error) {
            if (error.primaryCode() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Wraps the path in double quotes for messages only; nothing inside it is escaped.
std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

std::string newerReason(const std::filesystem::path& path, std::int64_t version) {
    return "the bet book " + quoted(path) + " was written by a newer version of the program (schema " +
           std::to_string(version) + ", this one knows " + std::to_string(currentSchemaVersion()) +
           "): it is open read-only";
}

// Only the primary code counts, so extended codes fall into their family. For example, any
// SQLITE_IOERR variant reads as Unreadable, and every code not listed reads as Failed.
BookError::Kind kindOf(const sqlite::SqliteError& error) {
    switch (error.primaryCode()) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return BookError::Kind::Corrupt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return BookError::Kind::Locked;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
        return BookError::Kind::Unreadable;
    case SQLITE_READONLY:
        return BookError::Kind::ReadOnly;
    default:
        return BookError::Kind::Failed;
    }
}

// The message pairs a phrase for the kind with SQLite's own text in parentheses, for example: the
// bet book "x" is locked by another program (database is locked).
BookError bookError(const std::filesystem::path& path, const sqlite::SqliteError& error) {
    const BookError::Kind kind = kindOf(error);
    std::string what = "the bet book " + quoted(path);
    switch (kind) {
    case BookError::Kind::Corrupt:
        what += " is damaged or is no bet book";
        break;
    case BookError::Kind::Locked:
        what += " is locked by another program";
        break;
    case BookError::Kind::Unreadable:
        what += " cannot be read";
        break;
    case BookError::Kind::ReadOnly:
        what += " cannot be written";
        break;
    default:
        what += " failed";
        break;
    }
    return BookError(kind, what + " (" + error.what() + ")");
}

// Runs `work`, turning SQLite's failures into the book's.
template <class Work> auto guarded(const std::filesystem::path& path, Work work) {
    try {
        // The return type is whatever `work` returns, so callers get the result of their lambda
        // unchanged.
        return work();
    } catch (const sqlite::SqliteError& error) {
        throw bookError(path, error);
    }
}

// Vexter leaves the switch and returns after it, so any value outside the three named ones also
// reads as "Vexter".
const char* ticketTypeText(TicketType type) {
    switch (type) {
    case TicketType::AllWays:
        return "All Ways";
    case TicketType::Structure:
        return "Structure";
    case TicketType::Vexter:
        break;
    }
    return "Vexter";
}

// The inverse of ticketTypeText for its three names; any other text, including an empty one, reads
// as Vexter.
TicketType ticketTypeFrom(const std::string& text) {
    if (text == "All Ways") {
        return TicketType::AllWays;
    }
    return text == "Structure" ? TicketType::Structure : TicketType::Vexter;
}

// Rounds to the nearest cent, with halves away from zero: 0.125 dollars gives 12.5 and then 13
// cents.
Cents cents(double dollars) {
    return std::llround(dollars * 100.0);
}

// The WHERE clause of a filter and its parameters, bound in order.
struct Where {
    std::string sql;
    std::vector<std::string> parameters;

    // The first condition opens the clause with WHERE and each later one joins it with AND. This
    // overload binds nothing, so its condition must hold no placeholder.
    void add(const std::string& condition) { sql += (sql.empty() ? " WHERE " : " AND ") + condition; }
    void add(const std::string& condition, std::string parameter) {
        add(condition);
        parameters.push_back(std::move(parameter));
    }
    // Parameters are bound from index 1 in the order they were added. The next free index is
    // returned so the caller can bind more: two parameters give 3.
    int bind(sqlite::Statement& statement) const {
        int index = 1;
        for (const std::string& parameter : parameters) {
            statement.bind(index++, std::string_view(parameter));
        }
        return index;
    }
};

// "2026-12-07" means the whole day when it ends a range.
std::string rangeEnd(const std::string& to) {
    // Only a bare date, 10 characters long, is stretched to its last second: "2026-12-07" becomes
    // "2026-12-07T23:59:59Z". Since isoTime writes fixed-width UTC text, comparing as text orders
    // by time.
    return to.size() == 10 ? to + "T23:59:59Z" : to;
}

// Escapes %, _ and backslash with a backslash to match ESCAPE '\\', then wraps the text in % so it
// matches anywhere in the note: "50%" becomes "%50\%%".
std::string likePattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

// A chosen status wins over includeVoid. Without a status, void bets are left out unless
// includeVoid is set.
Where whereOf(const Filter& filter) {
    Where where;
    if (filter.status) {
        where.add("status = ?", statusText(*filter.status));
    } else if (!filter.includeVoid) {
        where.add("status <> 'void'");
    }
    if (filter.from) {
        where.add("time >= ?", *filter.from);
    }
    if (filter.to) {
        where.add("time <= ?", rangeEnd(*filter.to));
    }
    if (!filter.tote.empty()) {
        where.add("tote = ?", filter.tote);
    }
    if (!filter.meeting.empty()) {
        where.add("meeting = ?", filter.meeting);
    }
    if (!filter.noteText.empty()) {
        where.add("note LIKE ? ESCAPE '\\'", likePattern(filter.noteText));
    }
    return where;
}

// The order must match the indexes entryOf reads, 0 to 17. The two subqueries give each bet's
// ticket count and its summed combinations, with 0 for a bet without tickets. entryColumns()
// appends indexes 18 and 19.
constexpr const char* EntryColumns =
    "id, time, bet_type, ticket_type, structure, tote, meeting, legs, stake_taken, stake, percentage, "
    "status, "
    "result, dividends, returned, note, "
    "(SELECT count(*) FROM tickets WHERE bet_id = bets.id), "
    "(SELECT coalesce(sum(combinations), 0) FROM tickets WHERE bet_id = bets.id)";

// The first schema versions with the bet's chance, and with the substitutions it was settled with.
constexpr std::int64_t ChanceVersion = 2;
constexpr std::int64_t ScratchedVersion = 3;

// Reads columns by position. An unknown bet_type reads as Quaddie and an unknown status as Open.
// Legs that do not parse throw SQLITE_CORRUPT, which guarded() turns into a Corrupt BookError.
Entry entryOf(const sqlite::Statement& row) {
    Entry entry;
    entry.id = row.integer(0);
    entry.time = row.text(1);
    entry.bet.type = row.text(2) == "Treble" ? BetType::Treble : BetType::Quaddie;
    entry.bet.ticket = ticketTypeFrom(row.text(3));
    entry.bet.structure = row.text(4);
    entry.bet.tote = row.text(5);
    entry.bet.meeting = row.text(6);
    if (auto legs = parseLegs(row.text(7))) {
        entry.bet.legs = std::move(*legs);
    } else {
        throw sqlite::SqliteError(SQLITE_CORRUPT,
                                  "bet " + std::to_string(entry.id) + " has legs that do not read");
    }
    entry.stakeTaken = row.integer(8);
    entry.stake = row.integer(9);
    entry.percentage = row.real(10);
    entry.status = statusFromText(row.text(11)).value_or(Status::Open);
    entry.result = row.text(12);
    entry.dividends = row.text(13);
    entry.returned = row.optionalInteger(14);
    entry.note = row.text(15);
    entry.tickets = static_cast<int>(row.integer(16));
    entry.combinations = row.integer(17);
    entry.chance = row.optionalReal(18);
    entry.scratched = row.text(19);
    return entry;
}

} // namespace

const char* betTypeText(BetType type) {
    return type == BetType::Treble ? "Treble" : "Quaddie";
}

// Only a Structure ticket shows its stored structure text; the others show their type name.
std::string structureText(const Bet& bet) {
    return bet.ticket == TicketType::Structure ? bet.structure : ticketTypeText(bet.ticket);
}

const char* statusText(Status status) {
    switch (status) {
    case Status::Settled:
        return "settled";
    case Status::Void:
        return "void";
    case Status::Open:
        break;
    }
    return "open";
}

// The inverse of statusText; any other text gives nullopt, which the callers here treat as Open.
std::optional<Status> statusFromText(std::string_view text) {
    for (Status status : {Status::Open, Status::Settled, Status::Void}) {
        if (text == statusText(status)) {
            return status;
        }
    }
    return std::nullopt;
}

// Known only once a return is recorded: a return of 1500 cents on a stake of 1000 gives 500.
std::optional<Cents> Entry::profit() const {
    if (!returned) {
        return std::nullopt;
    }
    return *returned - stake;
}

// Writes UTC to the second in a fixed width, so the text sorts in time order; anything finer than
// a second is dropped.
std::string isoTime(Clock::time_point time) {
    const std::time_t seconds = Clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Looks at NORQ_BOOK, then XDG_DATA_HOME, then HOME/.local/share, then the working folder,
// treating an empty variable as unset.
std::filesystem::path Book::defaultPath() {
    if (const char* book = std::getenv("NORQ_BOOK"); book != nullptr && *book != '\0') {
        return book;
    }
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        data = ".";
    }
    return data / "norq-vexter" / "bets.sqlite";
}

int Book::schemaVersion() {
    return currentSchemaVersion();
}

Book::Book(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    // A missing folder fails the open unless the path is the default one, in which case the folder
    // is created; a bare file name has no folder and skips this step.
    if (const auto folder = path.parent_path(); !folder.empty() && !std::filesystem::exists(folder, error)) {
        // A folder given by mistake is not made: only the usual place is made on first use.
        if (path != defaultPath()) {
            throw BookError(BookError::Kind::Unreadable,
                            "the folder of the bet book " + quoted(path) + " does not exist");
        }
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw BookError(BookError::Kind::Unreadable, "the folder of the bet book " + quoted(path) +
                                                             " cannot be made (" + error.message() + ")");
        }
    }
    // A missing file passes this check, because the read-write open below creates it.
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        throw BookError(BookError::Kind::Unreadable,
                        "the bet book " + quoted(path) + " is not a regular file");
    }
    guarded(path_, [&] {
        // A file that may not be written is opened by openReadOnly, which creates no side files
        // beside it.
        if (!mayWrite(path_)) {
            openReadOnly();
            return;
        }
        restoreSideFileModes(path_);
        db_ = std::make_unique<sqlite::Database>(path_.string(), sqlite::Database::Mode::ReadWriteCreate);
        if (db_->readOnly()) {
            // SQLite found the file write-protected after all; reading it so would make side files.
            db_.reset();
            openReadOnly();
            return;
        }
        db_->setBusyTimeout(BusyTimeoutMs);
        const auto version = readVersion();
        // A newer schema is reopened read-only with neither the WAL switch nor migration. The
        // reason is stored so that every write is refused with it.
        if (version > currentSchemaVersion()) {
            db_ = std::make_unique<sqlite::Database>(path_.string(), sqlite::Database::Mode::ReadOnly);
            db_->setBusyTimeout(BusyTimeoutMs);
            readOnlyReason_ = newerReason(path_, version);
            version_ = version;
            return;
        }
        // WAL is switched on before migrating. The switch retries on busy because two programs
        // opening the same book at once can refuse each other immediately.
        execRetryingWhileBusy(*db_, "PRAGMA journal_mode = WAL");
        db_->exec("PRAGMA synchronous = FULL");
        db_->exec("PRAGMA foreign_keys = ON");
        migrate(*db_);
        // migrate() has brought the book up to this version, so version_ is the current one.
        version_ = currentSchemaVersion();
    });
}

// A book that cannot be written is read as it is, making nothing beside it (no -shm or -wal file
// that a later writer would trip over): immutable when its log is empty, else through a copy.
void Book::openReadOnly() {
    // Decided by logHoldsBets: with it, the book is read from a PrivateCopy, and otherwise the
    // file is opened immutable in place.
    if (logHoldsBets(path_)) {
        copy_ = std::make_unique<PrivateCopy>(path_);
        db_ = std::make_unique<sqlite::Database>(copy_->file().string(), sqlite::Database::Mode::ReadOnly);
    } else {
        db_ = std::make_unique<sqlite::Database>(path_.string(), sqlite::Database::Mode::Immutable);
    }
    db_->setBusyTimeout(BusyTimeoutMs);
    version_ = readVersion();
    if (version_ > currentSchemaVersion()) {
        readOnlyReason_ = newerReason(path_, version_);
    } else if (version_ == 0) {
        // An empty or new file that cannot be written cannot become a book, so opening it fails
        // rather than leaving a book with no tables.
        throw BookError(BookError::Kind::ReadOnly,
                        "the bet book " + quoted(path_) + " is read-only and holds no book yet");
    } else {
        // A book of an older version is read as it is: what it lacks reads as unknown.
        readOnlyReason_ = "the bet book " + quoted(path_) + " is read-only";
    }
}

// Older schemas lack chance or scratched, so NULL and '' keep entryOf's indexes 18 and 19 in
// place: version 1 selects ", NULL, ''" and version 3 selects ", chance, scratched".
std::string Book::entryColumns() const {
    return std::string(EntryColumns) + (version_ >= ChanceVersion ? ", chance" : ", NULL") +
           (version_ >= ScratchedVersion ? ", scratched" : ", ''");
}

// The schema version; throws BookError Corrupt for a database of another program.
std::int64_t Book::readVersion() {
    // Reading the header first: a file that is no database fails here, before anything is written.
    const auto version = db_->queryInt("PRAGMA user_version");
    // A database of another program is no book: it is not ours to add tables to. Version and
    // tables are read in one statement, so that a book another program is making right now
    // (tables and version committed together) is never seen half made.
    if (version == 0 && db_->queryInt("SELECT count(*) FROM sqlite_master "
                                      "WHERE (SELECT user_version FROM pragma_user_version) = 0") > 0) {
        throw BookError(BookError::Kind::Corrupt, "the bet book " + quoted(path_) +
                                                      " is a database of another program, not a bet book");
    }
    return version;
}

Book::~Book() = default;

// Throws ReadOnly with the reason stored when the book was opened.
void Book::requireWritable() const {
    if (readOnly()) {
        throw BookError(BookError::Kind::ReadOnly, readOnlyReason_);
    }
}

std::int64_t Book::record(const PlacedBet& placed, Clock::time_point time) {
    return record(placed, std::nullopt, time);
}

// The bet and all its tickets go in one transaction. stake_taken is placed.stake rounded to cents,
// while stake is placed.total() in whole dollars times 100. A ticket without a matching stake or
// line is stored with 0 or an empty line.
std::int64_t Book::record(const PlacedBet& placed, std::optional<double> chance, Clock::time_point time) {
    requireWritable();
    return guarded(path_, [&] {
        sqlite::Transaction transaction(*db_);
        sqlite::Statement bet(*db_,
                              "INSERT INTO bets (time, bet_type, ticket_type, structure, tote, meeting, "
                              "legs, stake_taken, stake, percentage, chance) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const Bet& b = placed.bet;
        bet.bind(1, std::string_view(isoTime(time)))
            .bind(2, std::string_view(betTypeText(b.type)))
            .bind(3, std::string_view(ticketTypeText(b.ticket)))
            .bind(4, std::string_view(b.structure))
            .bind(5, std::string_view(b.tote))
            .bind(6, std::string_view(b.meeting))
            .bind(7, std::string_view(legsText(b.legs)))
            .bind(8, cents(placed.stake))
            .bind(9, static_cast<std::int64_t>(placed.total()) * 100)
            .bind(10, placed.percentage);
        if (chance) {
            bet.bind(11, *chance);
        } else {
            bet.bindNull(11);
        }
        bet.run();
        // The new bet's rowid becomes bet_id for every ticket row below.
        const std::int64_t id = db_->lastInsertId();
        sqlite::Statement ticket(*db_,
                                 "INSERT INTO tickets (bet_id, number, legs, combinations, stake, line) "
                                 "VALUES (?, ?, ?, ?, ?, ?)");
        const auto& tickets = placed.split.tickets;
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            const long long stake = i < placed.split.stakes.stakes.size() ? placed.split.stakes.stakes[i] : 0;
            const std::string line = i < placed.lines.size() ? placed.lines[i] : std::string();
            // One prepared statement serves every ticket, so it is reset before each new set of
            // bindings; tickets are numbered from 1.
            ticket.reset();
            ticket.bind(1, id)
                .bind(2, static_cast<std::int64_t>(i + 1))
                .bind(3, std::string_view(runnersText(tickets[i].legs)))
                .bind(4, static_cast<std::int64_t>(tickets[i].combinations()))
                .bind(5, static_cast<std::int64_t>(stake) * 100)
                .bind(6, std::string_view(line));
            ticket.run();
        }
        // With WAL and synchronous=FULL the commit returns once the log is synced to disk.
        transaction.commit();
        return id;
    });
}

// Gives nullopt when no bet has the id; legs that do not read throw Corrupt.
std::optional<Entry> Book::find(std::int64_t id) {
    return guarded(path_, [&]() -> std::optional<Entry> {
        sqlite::Statement row(*db_, "SELECT " + entryColumns() + " FROM bets WHERE id = ?");
        row.bind(1, id);
        if (!row.step()) {
            return std::nullopt;
        }
        return entryOf(row);
    });
}

// Tickets come back in the order of their numbers; a bet without tickets, or an id that is not
// there, gives an empty vector.
std::vector<BookTicket> Book::tickets(std::int64_t id) {
    return guarded(path_, [&] {
        std::vector<BookTicket> tickets;
        sqlite::Statement row(*db_, "SELECT legs, combinations, stake, line FROM tickets WHERE bet_id = ? "
                                    "ORDER BY number");
        row.bind(1, id);
        while (row.step()) {
            BookTicket ticket;
            if (auto legs = parseRunners(row.text(0))) {
                ticket.legs = std::move(*legs);
            } else {
                throw sqlite::SqliteError(SQLITE_CORRUPT,
                                          "a ticket of bet " + std::to_string(id) + " does not read");
            }
            ticket.combinations = row.integer(1);
            ticket.stake = row.integer(2);
            ticket.line = row.text(3);
            tickets.push_back(std::move(ticket));
        }
        return tickets;
    });
}

// Rebuilds what record() was given. Stored cents become whole dollars by integer division:
// stake_taken 1050 gives a stake of 10.5, and tickets of 600 and 500 cents give 6 and 5. Their
// total is 11, so the difference is 0.5.
std::optional<PlacedBet> Book::placedBet(std::int64_t id) {
    const std::optional<Entry> entry = find(id);
    if (!entry) {
        return std::nullopt;
    }
    PlacedBet placed;
    placed.bet = entry->bet;
    placed.stake = static_cast<double>(entry->stakeTaken) / 100.0;
    placed.percentage = entry->percentage;
    placed.split.stakes.stake = placed.stake;
    for (BookTicket& ticket : tickets(id)) {
        placed.split.tickets.push_back(Ticket{std::move(ticket.legs)});
        placed.split.stakes.stakes.push_back(ticket.stake / 100);
        placed.split.stakes.total += ticket.stake / 100;
        placed.lines.push_back(std::move(ticket.line));
    }
    placed.split.stakes.difference = static_cast<double>(placed.split.stakes.total) - placed.stake;
    return placed;
}

// Lists newest first by (time, id). Passing the last entry of one page as `after` gives the rows
// strictly older than it, so no bet repeats or goes missing between pages. The cursor and the
// limit are bound after the filter's own parameters.
std::vector<Entry> Book::list(const Filter& filter, int limit, const std::optional<Cursor>& after) {
    return guarded(path_, [&] {
        Where where = whereOf(filter);
        if (after) {
            where.add("(time, id) < (?, ?)");
        }
        sqlite::Statement rows(*db_, "SELECT " + entryColumns() + " FROM bets" + where.sql +
                                         " ORDER BY time DESC, id DESC LIMIT ?");
        int index = where.bind(rows);
        if (after) {
            rows.bind(index++, std::string_view(after->time));
            rows.bind(index++, after->id);
        }
        rows.bind(index, static_cast<std::int64_t>(limit));
        std::vector<Entry> entries;
        while (rows.step()) {
            entries.push_back(entryOf(rows));
        }
        return entries;
    });
}

// count(*) always returns one row. coalesce turns the sums of an empty match into 0. settledStake
// counts only the stakes of bets with a return, so it can be set against `returned`.
Totals Book::totals(const Filter& filter) {
    return guarded(path_, [&] {
        const Where where = whereOf(filter);
        sqlite::Statement row(*db_,
                              "SELECT count(*), coalesce(sum(stake), 0), coalesce(sum(returned), 0), "
                              "coalesce(sum(CASE WHEN returned IS NULL THEN 0 ELSE stake END), 0) FROM bets" +
                                  where.sql);
        where.bind(row);
        Totals totals;
        if (row.step()) {
            totals.bets = row.integer(0);
            totals.staked = row.integer(1);
            totals.returned = row.integer(2);
            totals.settledStake = row.integer(3);
        }
        return totals;
    });
}

// A running sum of profit over the bets with a return, in time order: profits of 500 and -1000
// give the points 500 and -500.
std::vector<ProfitPoint> Book::profitCurve(const Filter& filter) {
    return guarded(path_, [&] {
        Where where = whereOf(filter);
        where.add("returned IS NOT NULL");
        sqlite::Statement rows(*db_,
                               "SELECT time, returned - stake FROM bets" + where.sql + " ORDER BY time, id");
        where.bind(rows);
        std::vector<ProfitPoint> curve;
        Cents sum = 0;
        while (rows.step()) {
            sum += rows.integer(1);
            curve.push_back({rows.text(0), sum});
        }
        return curve;
    });
}

namespace {

std::vector<std::string> distinct(sqlite::Database& db, const char* sql) {
    sqlite::Statement rows(db, sql);
    std::vector<std::string> values;
    while (rows.step()) {
        values.push_back(rows.text(0));
    }
    return values;
}

} // namespace

std::vector<std::string> Book::totes() {
    return guarded(path_, [&] { return distinct(*db_, "SELECT DISTINCT tote FROM bets ORDER BY tote"); });
}

std::vector<std::string> Book::meetings() {
    return guarded(path_,
                   [&] { return distinct(*db_, "SELECT DISTINCT meeting FROM bets ORDER BY meeting"); });
}

// SQLite's data_version changes when another connection commits, so callers can compare two
// readings to notice another program's writes.
std::int64_t Book::dataVersion() {
    return guarded(path_, [&] { return db_->queryInt("PRAGMA data_version"); });
}

// changes() refers to the last statement on this connection, so this must follow the UPDATE
// directly; 0 means no row had the id.
void Book::requireChanged(std::int64_t id) {
    if (db_->changes() == 0) {
        throw BookError(BookError::Kind::NotFound, "there is no bet " + std::to_string(id) + " in the book");
    }
}

// Throws NotFound when no bet has the id, and Settled for a settled bet unless it may be changed.
Status Book::statusForChange(std::int64_t id, IfSettled ifSettled) {
    // Runs inside the caller's transaction, so the status checked is the one the following UPDATE
    // changes.
    sqlite::Statement row(*db_, "SELECT status, returned FROM bets WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) {
        throw BookError(BookError::Kind::NotFound, "there is no bet " + std::to_string(id) + " in the book");
    }
    const Status status = statusFromText(row.text(0)).value_or(Status::Open);
    if (status == Status::Settled && ifSettled == IfSettled::Refuse) {
        throw BookError(BookError::Kind::Settled, "bet " + std::to_string(id) +
                                                      " is settled with a return of " +
                                                      moneyText(row.optionalInteger(1).value_or(0)));
    }
    return status;
}

void Book::settle(std::int64_t id, const std::string& result, const std::string& dividends, Cents returned,
                  IfSettled ifSettled, const std::string& scratched) {
    // A void bet is refused, and a settled one is refused unless `ifSettled` allows it, in which
    // case its result, dividends, return and substitutions are overwritten.
    requireWritable();
    guarded(path_, [&] {
        sqlite::Transaction transaction(*db_);
        if (statusForChange(id, ifSettled) == Status::Void) {
            throw BookError(BookError::Kind::InvalidState, "bet " + std::to_string(id) + " is void");
        }
        sqlite::Statement update(
            *db_, "UPDATE bets SET status = 'settled', result = ?, dividends = ?, returned = ?, "
                  "scratched = ? WHERE id = ?");
        update.bind(1, std::string_view(result))
            .bind(2, std::string_view(dividends))
            .bind(3, returned)
            .bind(4, std::string_view(scratched))
            .bind(5, id);
        update.run();
        transaction.commit();
    });
}

void Book::markVoid(std::int64_t id, IfSettled ifSettled) {
    // Only a settled bet can be refused here, so voiding a bet that is already void passes and
    // simply clears its return again.
    requireWritable();
    guarded(path_, [&] {
        sqlite::Transaction transaction(*db_);
        statusForChange(id, ifSettled);
        // The result and dividends stay for the record; a void bet returns nothing.
        sqlite::Statement update(*db_, "UPDATE bets SET status = 'void', returned = NULL WHERE id = ?");
        update.bind(1, id);
        update.run();
        transaction.commit();
    });
}

void Book::setNote(std::int64_t id, const std::string& note) {
    requireWritable();
    // A single statement needs no transaction, and any bet, whatever its status, may take a note;
    // only a missing id fails, through requireChanged.
    guarded(path_, [&] {
        sqlite::Statement update(*db_, "UPDATE bets SET note = ? WHERE id = ?");
        update.bind(1, std::string_view(note)).bind(2, id);
        update.run();
        requireChanged(id);
    });
}

} // namespace norq::book
