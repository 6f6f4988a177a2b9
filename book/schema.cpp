#include "schema.h"

#include "sqlite.h"

#include <array>
#include <string>

namespace norq::book {

namespace {

// Step i brings version i to version i + 1. Never edit a step once released: add one.
constexpr std::array<const char*, 3> Steps = {
    // 0 -> 1: the bets and their tickets. AUTOINCREMENT keeps an id from ever being given twice.
    R"sql(
CREATE TABLE bets (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    time TEXT NOT NULL,
    bet_type TEXT NOT NULL,
    ticket_type TEXT NOT NULL,
    structure TEXT NOT NULL DEFAULT '',
    tote TEXT NOT NULL,
    meeting TEXT NOT NULL,
    legs TEXT NOT NULL,
    stake_taken INTEGER NOT NULL,
    stake INTEGER NOT NULL,
    percentage REAL NOT NULL,
    status TEXT NOT NULL DEFAULT 'open' CHECK (status IN ('open', 'settled', 'void')),
    result TEXT NOT NULL DEFAULT '',
    dividends TEXT NOT NULL DEFAULT '',
    returned INTEGER,
    note TEXT NOT NULL DEFAULT ''
);
-- Newest-first pages, and totals and the profit curve without reading whole rows.
CREATE INDEX bets_by_time ON bets (time, id, status, tote, meeting, stake, returned);
-- The totes and meetings the book holds, for the filters.
CREATE INDEX bets_by_tote ON bets (tote, meeting);
CREATE TABLE tickets (
    bet_id INTEGER NOT NULL REFERENCES bets (id) ON DELETE CASCADE,
    number INTEGER NOT NULL,
    legs TEXT NOT NULL,
    combinations INTEGER NOT NULL,
    stake INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (bet_id, number)
) WITHOUT ROWID;
)sql",
    // 1 -> 2: the bet's chance to collect as it was when recorded, from the race card's prices;
    // NULL when it was unknown or the bet was recorded without a card.
    R"sql(
ALTER TABLE bets ADD COLUMN chance REAL;
)sql",
    // 2 -> 3: the substitutions a bet was settled with ("2:7>1,3:4>2"), for runners scratched after it.
    R"sql(
ALTER TABLE bets ADD COLUMN scratched TEXT NOT NULL DEFAULT '';
)sql",
};

} // namespace

int currentSchemaVersion() {
    return static_cast<int>(Steps.size());
}

void migrate(sqlite::Database& db) {
    if (db.queryInt("PRAGMA user_version") >= currentSchemaVersion()) {
        return;
    }
    sqlite::Transaction transaction(db);
    // Read again under the lock: another program may have migrated the book meanwhile.
    for (auto version = db.queryInt("PRAGMA user_version"); version < currentSchemaVersion(); ++version) {
        db.exec(Steps[static_cast<std::size_t>(version)]);
        db.exec("PRAGMA user_version = " + std::to_string(version + 1));
    }
    transaction.commit();
}

} // namespace norq::book
