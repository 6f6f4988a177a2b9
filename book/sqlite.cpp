/*
 * Wraps SQLite's C calls for Database, Statement and Transaction. Each call's result code goes
 * through Database::check or raise, which throw SqliteError with the connection's message and
 * extended code. A Statement holds a reference to its Database and must not outlive it.
 * Transaction issues BEGIN, COMMIT and ROLLBACK through Database::exec.
 */
#include "sqlite.h"

#include <sqlite3.h>

namespace norq::book::sqlite {

namespace {

// With a connection, its last error message and extended code are used; without one, only SQLite's
// generic text for the code is available.
[[noreturn]] void raise(sqlite3* db, int code) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db != nullptr ? sqlite3_extended_errcode(db) : code;
    throw SqliteError(extended, message);
}

// "file:/a%20b/bets.sqlite?mode=ro&immutable=1": every byte but the path's plain ones escaped.
std::string immutableUri(const std::string& path) {
    // Every byte outside letters, digits and "/._-" is escaped, so characters such as "?", "#" and
    // "%" in a file name are not read as URI syntax; a space becomes "%20".
    constexpr char Hex[] = "0123456789ABCDEF";
    // "file:///a/b" for an absolute path, so that a path opening with "//" names no host.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '-' || c == '_';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 0xf];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

} // namespace

Database::Database(const std::string& path, Mode mode) {
    // NOMUTEX leaves the connection without SQLite's own serialising, so one connection is used by
    // one thread at a time; EXRESCODE makes calls return extended result codes.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    switch (mode) {
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        break;
    }
    const std::string name = mode == Mode::Immutable ? immutableUri(path) : path;
    const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails. The message is read from that
        // handle before it is closed, and the constructor throws, so the destructor never runs.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(code, message);
    }
}

Database::~Database() {
    sqlite3_close_v2(db_);
}

void Database::check(int code) const {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
        raise(db_, code);
    }
}

void Database::exec(std::string_view sql) {
    // The view is copied to gain the terminating null the C call needs; sqlite3_exec runs every
    // statement in the text in turn.
    check(sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr));
}

std::int64_t Database::queryInt(std::string_view sql) {
    Statement statement(*this, sql);
    // A query that yields no row gives 0 rather than throwing.
    return statement.step() ? statement.integer(0) : 0;
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

bool Database::readOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

void Database::setBusyTimeout(int milliseconds) {
    check(sqlite3_busy_timeout(db_, milliseconds));
}

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
    // The length is passed, so the view need not be null-terminated; only the first statement in
    // the text is prepared.
    db_.check(
        sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::int64_t value) {
    db_.check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    db_.check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after bind returns.
    db_.check(
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindNull(int index) {
    db_.check(sqlite3_bind_null(statement_, index));
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::int64_t>& value) {
    return value ? bind(index, *value) : bindNull(index);
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    raise(db_.handle(), code);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // Resetting rewinds the statement for another run, and clearing the bindings sets every
    // parameter back to NULL, so no value carries over.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
    // A NULL column gives an empty string. The byte count is asked for after the text pointer, and
    // copying by length keeps embedded null bytes.
    const auto* bytes = sqlite3_column_text(statement_, column);
    if (bytes == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return integer(column);
}

std::optional<double> Statement::optionalReal(int column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return real(column);
}

Transaction::Transaction(Database& db, Kind kind) : db_(db) {
    db_.exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            db_.exec("ROLLBACK");
        } catch (const SqliteError&) {
            // The transaction may already have been rolled back by SQLite itself (a full disk).
        }
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // open_ is cleared only after COMMIT succeeds, so a failing commit leaves the destructor to
    // roll back.
    open_ = false;
}

} // namespace norq::book::sqlite
