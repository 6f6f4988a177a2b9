#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over the SQLite C library: a connection and its prepared statements, each
// released exactly once, and every failing call turned into an SqliteError with SQLite's code.
namespace norq::book::sqlite {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const noexcept { return code_; } // the extended result code
    int primaryCode() const noexcept { return code_ & 0xff; }

private:
    int code_;
};

class Statement;

class Database {
public:
    // Immutable reads the file with no locks and makes no -shm or -wal file beside it: only for a
    // file that nobody writes while it is open (a write-protected file, a read-only mount).
    enum class Mode { ReadWriteCreate, ReadOnly, Immutable };
    // Throws SqliteError when the file cannot be opened.
    Database(const std::string& path, Mode mode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements that return no rows.
    void exec(std::string_view sql);
    // The first column of the first row of a query returning one integer.
    std::int64_t queryInt(std::string_view sql);
    std::int64_t lastInsertId() const;
    int changes() const;
    bool readOnly() const;
    void setBusyTimeout(int milliseconds);

    sqlite3* handle() const { return db_; }
    // Throws SqliteError for a result code other than OK, ROW and DONE.
    void check(int code) const;

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bindNull(int index);
    Statement& bind(int index, const std::optional<std::int64_t>& value);

    // Steps once: true while there is a row to read.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    // Columns are numbered from 0.
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::optional<double> optionalReal(int column) const;

private:
    Database& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A transaction that rolls back unless committed; BEGIN IMMEDIATE takes the write lock at once so
// that two writers wait for each other (within the busy timeout) instead of failing mid-way.
class Transaction {
public:
    enum class Kind { Deferred, Immediate };
    explicit Transaction(Database& db, Kind kind = Kind::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

} // namespace norq::book::sqlite
