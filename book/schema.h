#pragma once

namespace norq::book {

namespace sqlite {
class Database;
}

// The schema version this program writes.
int currentSchemaVersion();

// Brings a book of an older version (0 for a new, empty file) up to the current one, one step per
// version, in one transaction that takes the write lock first, so that two programs opening a new
// book at once migrate it once.
void migrate(sqlite::Database& db);

} // namespace norq::book
