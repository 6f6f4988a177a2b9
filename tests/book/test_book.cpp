// The book's own behaviour: what goes in comes out, filters and paging against a plain model,
// settling and voiding, and files it must not touch.
#include "bookfixture.h"

#include "book/bookcsv.h"
#include "book/legstext.h"
#include "book/settlement.h"
#include "book/sqlite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace norq;
using namespace norq::book;
using namespace norq::book::testing;

namespace {

using Cents = norq::book::Cents; // the book's, not the payoff's

// Each character is passed to std::tolower as an unsigned char, because tolower is only defined
// for values an unsigned char can hold or EOF. The model filter below uses this to match notes
// without regard to case.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Every test time is a fixed instant plus a number of seconds, so times repeat from run to run and
// order as their arguments do; for example, at(3600) is one hour after at(0).
Clock::time_point at(int seconds) {
    return Clock::time_point(std::chrono::seconds(1'796'000'000 + seconds));
}

// Thirty random bets, seeded so that every run checks the same ones, each read back field by field
// right after it is recorded.
TEST(Book, keepsWhatItRecordsAndReadsItBack) {
    TempFolder folder;
    std::mt19937 rng(7);
    // A missing folder is made for the usual book only; any other is refused and left unmade.
    EXPECT_THROW(Book(folder / "a/b/bets.sqlite"), BookError);
    // The refused constructor must not have created even the first missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
    // NORQ_BOOK points the usual book at a path whose folders are missing, so Book::defaultPath()
    // yields the path that is allowed to create them.
    ASSERT_EQ(setenv("NORQ_BOOK", (folder / "a/b/bets.sqlite").c_str(), 1), 0);
    Book book(Book::defaultPath());
    // The variable is removed straight away, so that no later test in the process picks up this
    // folder.
    unsetenv("NORQ_BOOK");
    for (int i = 0; i < 30; ++i) {
        const PlacedBet placed = randomPlacedBet(rng);
        const auto id = book.record(placed, at(i));
        const std::optional<PlacedBet> back = book.placedBet(id);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->bet, placed.bet);
        EXPECT_EQ(back->split.tickets, placed.split.tickets);
        EXPECT_EQ(back->split.stakes.stakes, placed.split.stakes.stakes);
        EXPECT_EQ(back->lines, placed.lines);
        EXPECT_EQ(back->stake, placed.stake);
        EXPECT_EQ(back->percentage, placed.percentage);
        const Entry entry = *book.find(id);
        EXPECT_EQ(entry.time, isoTime(at(i)));
        // The entry keeps its stake in cents while the bet's total is in whole dollars, so a $25
        // total must read back as 2500.
        EXPECT_EQ(entry.stake, placed.total() * 100);
        EXPECT_EQ(entry.combinations, combinations(placed.split.tickets));
        EXPECT_EQ(entry.status, Status::Open);
        // The legs must survive a round trip through their text form.
        EXPECT_EQ(parseLegs(legsText(placed.bet.legs)), placed.bet.legs);
    }
}

// Two hundred bets are listed through eight filters, seven at a time, and compared with a filter
// done by hand over a copy of every entry.
TEST(Book, listsPagesAndTotalsAsAPlainFilterWould) {
    TempFolder folder;
    Book book(folder / "bets.sqlite");
    std::mt19937 rng(11);
    std::vector<Entry> model;
    for (int i = 0; i < 200; ++i) {
        // Times repeat, so that the order falls back on the id.
        const auto id = book.record(randomPlacedBet(rng), at(static_cast<int>(rng() % 40) * 3600));
        // Fates 0 and 3 leave the bet open, so about half stay open, a quarter are settled and a
        // quarter are voided.
        const int fate = static_cast<int>(rng() % 4);
        if (fate == 1) {
            // The return is a random number of cents from 0 to 99,999.
            book.settle(id, "1/2/3/4", "12.50", static_cast<Cents>(rng() % 100000));
        } else if (fate == 2) {
            book.markVoid(id);
        }
        if (rng() % 3 == 0) {
            // One note holds % and _, so filter 5 can check that they match only themselves; the
            // other is lower case, for filter 7's upper-case search.
            book.setNote(id, rng() % 2 ? "Lucky 50%_Tip" : "from the form guide");
        }
        // The model copies the entry as the book now holds it, so settled, void and note fields
        // match what list() returns.
        model.push_back(*book.find(id));
    }
    // Newest first, with the larger id first among equal times; the paged ids below must come out
    // in exactly this order.
    std::sort(model.begin(), model.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.time, a.id) > std::tie(b.time, b.id); });

    // Filter 0 is left as it comes and so must hide void bets.
    std::vector<Filter> filters(8);
    filters[1].includeVoid = true;
    filters[2].tote = "OZBET";
    // In the model, a status filter replaces the void rule, so filter 3 shows only the void bets
    // even though includeVoid is false.
    filters[3].status = Status::Void;
    filters[4].from = isoTime(at(5 * 3600));
    filters[4].to = isoTime(at(20 * 3600));
    filters[5].noteText = "50%_t"; // LIKE's wildcards are taken as text
    filters[6].meeting = "SR";
    filters[6].status = Status::Settled;
    filters[7].noteText = "FORM";
    for (const Filter& filter : filters) {
        std::vector<Entry> expected;
        Totals totals;
        for (const Entry& e : model) {
            // Both time bounds are inclusive and are compared as ISO text; a note matches when it
            // contains the filter text in any case.
            const bool shown =
                (filter.status ? e.status == *filter.status
                               : filter.includeVoid || e.status != Status::Void) &&
                (!filter.from || e.time >= *filter.from) && (!filter.to || e.time <= *filter.to) &&
                (filter.tote.empty() || e.bet.tote == filter.tote) &&
                (filter.meeting.empty() || e.bet.meeting == filter.meeting) &&
                (filter.noteText.empty() || lower(e.note).find(lower(filter.noteText)) != std::string::npos);
            if (shown) {
                expected.push_back(e);
                ++totals.bets;
                totals.staked += e.stake;
                // An unsettled bet has no return and adds nothing here.
                totals.returned += e.returned.value_or(0);
                // Only bets that have a return add their stake to settledStake.
                totals.settledStake += e.returned ? e.stake : 0;
            }
        }
        std::vector<Entry> paged;
        std::optional<Cursor> after;
        // A page shorter than 7 ends the loop; when the total is a multiple of 7, one more empty
        // page is fetched, so list() must return an empty page after the last entry.
        while (true) {
            const std::vector<Entry> page = book.list(filter, 7, after);
            paged.insert(paged.end(), page.begin(), page.end());
            if (page.size() < 7) {
                break;
            }
            // The cursor is the last entry's time and id, and the next page must begin strictly
            // after it in the sort order above, with no entry repeated or skipped.
            after = Cursor{page.back().time, page.back().id};
        }
        std::vector<std::int64_t> expectedIds, pagedIds;
        for (const Entry& e : expected) {
            expectedIds.push_back(e.id);
        }
        for (const Entry& e : paged) {
            pagedIds.push_back(e.id);
        }
        EXPECT_EQ(pagedIds, expectedIds);
        const Totals got = book.totals(filter);
        EXPECT_EQ(got.bets, totals.bets);
        EXPECT_EQ(got.staked, totals.staked);
        EXPECT_EQ(got.returned, totals.returned);
        EXPECT_EQ(got.profit(), totals.profit());
        const auto curve = book.profitCurve(filter);
        // The curve's last cumulative value must equal the filter's profit; an empty curve stands
        // for a profit of 0.
        EXPECT_EQ(curve.empty() ? 0 : curve.back().cumulative, totals.profit());
    }
}

TEST(Book, settlesAndVoids) {
    TempFolder folder;
    Book book(folder / "bets.sqlite");
    std::mt19937 rng(3);
    const PlacedBet placed = randomPlacedBet(rng);
    const auto id = book.record(placed, at(0));
    // The dividends are stored as given, with "$" and a single decimal, and only the export
    // reformats them.
    book.settle(id, "3/7+9/all/1", "12.4,$8.1", 123456);
    book.setNote(id, "tip");
    Entry entry = *book.find(id);
    EXPECT_EQ(entry.status, Status::Settled);
    EXPECT_EQ(entry.result, "3/7+9/all/1");
    EXPECT_EQ(entry.dividends, "12.4,$8.1");
    // The profit is the return in cents less the stake in cents.
    EXPECT_EQ(entry.profit(), 123456 - placed.total() * 100);
    // The export writes the dividends with two decimals, then the note and the chance.
    const std::vector<std::string> fields = exportFields(entry);
    // Field 12 of the export is the dividends, each with two decimals and without the "$".
    EXPECT_EQ(fields[12], "12.40,8.10");
    // The note is third from the end, and its column is named "note".
    EXPECT_EQ(fields[fields.size() - 3], "tip");
    EXPECT_EQ(exportColumns()[fields.size() - 3], "note");
    EXPECT_EQ(exportColumns().back(), "scratched");

    // A settled bet changes only when the change may alter it.
    for (auto change : {+[](Book&b, std::int64_t i) { b.settle(i, "1/1/1/1", "1", 0, IfSettled::Refuse); },
                        +[](Book&b, std::int64_t i) {
                            b.markVoid(i);
                        }}) {
        try {
            change(book, id);
            FAIL() << "a settled bet was changed";
        } catch (const BookError& error) {
            EXPECT_EQ(error.kind(), BookError::Kind::Settled);
            // The message names bet 1 and its return of 123456 cents, shown as $1,234.56.
            EXPECT_EQ(std::string(error.what()), "bet 1 is settled with a return of $1,234.56");
        }
    }
    EXPECT_EQ(book.find(id)->returned, 123456);
    // Called without IfSettled, settle overwrites a settled bet, so the return goes from 123456 to
    // 100.
    book.settle(id, "1/1/1/1", "1", 100);
    EXPECT_EQ(book.find(id)->returned, 100);
    // Voiding a settled bet needs IfSettled::Change, unlike the plain markVoid call refused above.
    book.markVoid(id, IfSettled::Change);
    EXPECT_EQ(book.find(id)->status, Status::Void);
    // The default filter hides the now-void bet, and withVoid() shows it.
    EXPECT_TRUE(book.list({}).empty());
    EXPECT_EQ(book.list(withVoid()).size(), 1u);
    try {
        // Settling a void bet is refused as InvalidState, a different kind from Settled.
        book.settle(id, "1/1/1/1", "1", 0);
        FAIL() << "a void bet was settled";
    } catch (const BookError& error) {
        EXPECT_EQ(error.kind(), BookError::Kind::InvalidState);
    }
    for (auto change : {+[](Book& b) { b.markVoid(99); }, +[](Book& b) { b.settle(99, "1", "1", 0); },
                        +[](Book& b) {
                            b.setNote(99, "x");
                        }}) {
        // Only bet 1 exists, so each change to bet 99 (void, settle or note) must throw NotFound.
        try {
            change(book);
            FAIL() << "an unknown bet was changed";
        } catch (const BookError& error) {
            EXPECT_EQ(error.kind(), BookError::Kind::NotFound);
        }
    }
}

// Settling after scratchings keeps the substitutions with the result; a book of the version before
// them is brought up to this one with its bets.
TEST(Book, keepsTheSubstitutionsABetWasSettledWith) {
    TempFolder folder;
    const auto path = folder / "bets.sqlite";
    std::mt19937 rng(11);
    const PlacedBet placed = randomPlacedBet(rng);
    // The first ticket's lowest runners, the one of leg 2 scratched for the next number.
    std::vector<int> winners;
    // The winning result takes the first runner that runnerList() gives in each leg of ticket 0.
    for (const RunnerSet& leg : placed.split.tickets[0].legs) {
        winners.push_back(runnerList(leg).front());
    }
    const std::string scratched = "2:" + std::to_string(winners[1]);
    // The substitute is the next runner number, and MaxRunners wraps round to 1; for example, 5
    // becomes 6.
    winners[1] = winners[1] % MaxRunners + 1;
    const std::string substitute = "2:" + std::to_string(winners[1]);
    const auto legs = static_cast<int>(winners.size());
    // The lambda parses the leg-2 scratching with whatever substitutes are given; std::get throws
    // if parseScratchings returns its other alternative.
    auto scratchings = [&](const std::string& given) {
        return std::get<std::vector<LegScratchings>>(parseScratchings(scratched, given, legs));
    };
    std::int64_t id = 0;
    std::optional<Cents> returned;
    {
        Book book(path);
        id = book.record(placed, at(0));
        // With no substitute given, settleByResult returns a problem instead of settling, and the
        // bet stays open.
        const auto unknown = settleByResult(book, id, combinationText(winners), "10", scratchings(""));
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown->text, "leg " + scratched.substr(0, 1) + " runner " + scratched.substr(2) +
                                     " is scratched and its substitute is unknown");
        EXPECT_EQ(book.find(id)->status, Status::Open);
        // An empty optional means the bet was settled.
        ASSERT_FALSE(settleByResult(book, id, combinationText(winners), "10", scratchings(substitute)));
        const Entry entry = *book.find(id);
        // The scratching is stored as "2:R>S", the scratched runner and then its substitute; for
        // example, "2:5>6".
        EXPECT_EQ(entry.scratched, scratched + ">" + substitute.substr(2));
        EXPECT_EQ(exportFields(entry).back(), entry.scratched);
        returned = entry.returned;
        sqlite::Database db(path.string(), sqlite::Database::Mode::ReadWriteCreate);
        // Dropping the scratched column and setting user_version to 2 makes this file look like a
        // book of the version before scratchings.
        db.exec("ALTER TABLE bets DROP COLUMN scratched; PRAGMA user_version = 2;");
    }
    Book book(path);
    // Reopening brings the book up to date in place instead of opening it read-only, and the
    // dropped column comes back empty.
    EXPECT_FALSE(book.readOnly());
    EXPECT_EQ(book.find(id)->returned, returned);
    EXPECT_EQ(book.find(id)->scratched, "");
    ASSERT_FALSE(settleByResult(book, id, combinationText(winners), "10", scratchings(substitute)));
    // Settling again with the same result and substitute must give the same return as before.
    EXPECT_EQ(book.find(id)->returned, returned);
}

// Opens the book, expecting a BookError of the kind; the file must be left byte for byte.
void expectRefused(const std::filesystem::path& path, BookError::Kind kind, const std::string& reason) {
    // The bytes are taken before opening, so that any write during a refused open shows up as a
    // difference.
    const std::string before = fileBytes(path);
    try {
        Book book(path);
        // ADD_FAILURE lets the function go on, so the file is still compared at the end even when
        // the book opens.
        ADD_FAILURE() << "the book opened";
    } catch (const BookError& error) {
        EXPECT_EQ(error.kind(), kind) << error.what();
        EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        // The message must name the file as well as the reason.
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(fileBytes(path), before);
}

TEST(BadBook, aCorruptFileIsRefusedAndLeftAlone) {
    TempFolder folder;
    std::mt19937 rng(5);
    // Eight kilobytes of seeded random bytes, which SQLite cannot read as a database.
    std::string garbage(8192, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(rng());
    }
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is opened.
    std::ofstream(folder / "garbage.sqlite", std::ios::binary) << garbage;
    expectRefused(folder / "garbage.sqlite", BookError::Kind::Corrupt, "damaged");

    // A real book whose first page was overwritten.
    {
        // The book is closed at the end of the block, before its first page is overwritten.
        Book book(folder / "bets.sqlite");
        book.record(randomPlacedBet(rng), at(0));
    }
    std::fstream file(folder / "bets.sqlite", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0);
    // This overwrites the start of the file, where SQLite keeps its header.
    file << "not a bet book, really not";
    file.close();
    expectRefused(folder / "bets.sqlite", BookError::Kind::Corrupt, "damaged");
}

TEST(BadBook, aLockedBookWaitsThenFails) {
    TempFolder folder;
    { Book book(folder / "bets.sqlite"); }
    sqlite::Database holder((folder / "bets.sqlite").string(), sqlite::Database::Mode::ReadWriteCreate);
    // Exclusive locking mode together with an open write transaction keeps the file locked until
    // the COMMIT below.
    holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE bets SET note = '';");
    const auto start = std::chrono::steady_clock::now();
    expectRefused(folder / "bets.sqlite", BookError::Kind::Locked, "locked");
    // Opening must wait at least four seconds for the lock before it reports Locked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    holder.exec("COMMIT");
}

TEST(BadBook, aNewerBookOpensReadOnly) {
    TempFolder folder;
    std::mt19937 rng(9);
    {
        Book book(folder / "bets.sqlite");
        book.record(randomPlacedBet(rng), at(0));
        sqlite::Database db((folder / "bets.sqlite").string(), sqlite::Database::Mode::ReadWriteCreate);
        // A user_version above the book's own marks the file as newer; the TRUNCATE checkpoint
        // moves everything into the main file, so the byte snapshot covers every bet.
        db.exec("PRAGMA user_version = 99; PRAGMA wal_checkpoint(TRUNCATE);");
    }
    const std::string before = fileBytes(folder / "bets.sqlite");
    Book book(folder / "bets.sqlite");
    EXPECT_TRUE(book.readOnly());
    EXPECT_NE(book.readOnlyReason().find("newer version"), std::string::npos);
    // A newer book can still be read.
    EXPECT_EQ(book.list({}).size(), 1u);
    try {
        book.record(randomPlacedBet(rng));
        FAIL() << "a newer book was written";
    } catch (const BookError& error) {
        EXPECT_EQ(error.kind(), BookError::Kind::ReadOnly);
    }
    EXPECT_EQ(fileBytes(folder / "bets.sqlite"), before);
}

// A write-protected book is read but never written, and reading it makes no file beside it, so that
// it takes bets again once it may be written; bets still in the log of a writer that has it open
// are read too. Root ignores file modes, so the check runs in a child that gives up root first.
TEST(BadBook, aWriteProtectedBookIsReadButNotWritten) {
    TempFolder folder;
    // The folder is opened to all, because the child runs under another user and must be able to
    // create the book in it.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const auto path = folder / "bets.sqlite";
    EXPECT_EQ(statusWithoutRoot([&] {
                  std::mt19937 rng(13);
                  // The lambda reports success only when the reader opened read-only, listed
                  // exactly the given number of bets, and refused a record with ReadOnly.
                  auto readsBets = [&](std::size_t bets) {
                      Book reader(path);
                      const bool read = reader.readOnly() && reader.list({}).size() == bets;
                      try {
                          reader.record(randomPlacedBet(rng));
                          return false;
                      } catch (const BookError& error) {
                          return read && error.kind() == BookError::Kind::ReadOnly;
                      }
                  };
                  Book(path).record(randomPlacedBet(rng), at(0));
                  chmod(path.c_str(), 0444);
                  const std::string before = fileBytes(path);
                  // Status 4 means the protected book was not read as expected or its bytes
                  // changed.
                  if (!readsBets(1) || fileBytes(path) != before) {
                      return 4;
                  }
                  // Status 5 means reading the protected book left a -shm or -wal file next to it.
                  if (std::filesystem::exists(path.string() + "-shm") ||
                      std::filesystem::exists(path.string() + "-wal")) {
                      return 5;
                  }
                  chmod(path.c_str(), 0644);
                  // A side file left write-protected, as earlier versions did, is given the book's mode.
                  std::ofstream(path.string() + "-shm").close();
                  chmod((path.string() + "-shm").c_str(), 0444);
                  // Opening must succeed even though the -shm file beside the book is
                  // write-protected.
                  Book(path).record(randomPlacedBet(rng), at(1));
                  // The writer stays open while readsBets runs, so the third bet may exist only in
                  // its log.
                  Book writer(path);
                  writer.record(randomPlacedBet(rng), at(2));
                  // The third bet is in the log while the writer stays open.
                  chmod(path.c_str(), 0444);
                  return readsBets(3) ? 0 : 6;
              }),
              0);
}

// Each bet keeps its chance to collect as recorded, in its column of the export. A book of the
// version before the chance opens: written, it gains the column; write-protected, it is read as it
// is; its bets' chances are unknown either way. Run without root, as above.
TEST(Book, keepsEachBetsChanceAndOpensBooksMadeBeforeIt) {
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const auto path = folder / "bets.sqlite";
    EXPECT_EQ(statusWithoutRoot([&] {
                  std::mt19937 rng(17);
                  {
                      Book(path).record(randomPlacedBet(rng), at(0));
                      sqlite::Database db(path.string(), sqlite::Database::Mode::ReadWriteCreate);
                      // Dropping both columns and setting user_version to 1 makes the file look
                      // like a book from before the chance; the checkpoint puts everything in the
                      // main file.
                      db.exec("ALTER TABLE bets DROP COLUMN scratched; ALTER TABLE bets DROP COLUMN chance; "
                              "PRAGMA user_version = 1; PRAGMA wal_checkpoint(TRUNCATE);");
                  }
                  chmod(path.c_str(), 0444);
                  const std::string before = fileBytes(path);
                  // Each Book here is a separate temporary open; the first bet has no chance, and
                  // the file must be unchanged.
                  if (!Book(path).readOnly() || Book(path).find(1)->chance || fileBytes(path) != before) {
                      return 4;
                  }
                  chmod(path.c_str(), 0644);
                  Book book(path);
                  // 0.125 is exact in binary, so the export can be compared with the exact text
                  // "0.125".
                  const Entry entry = *book.find(book.record(randomPlacedBet(rng), 0.125, at(1)));
                  // The chance is the second-to-last export column, since scratched is last.
                  const std::size_t column = exportColumns().size() - 2;
                  const bool kept = entry.chance == 0.125 && exportFields(entry)[column] == "0.125" &&
                                    exportColumns()[column] == "chance" && !book.find(1)->chance &&
                                    exportFields(*book.find(1))[column].empty();
                  return kept && !book.readOnly() ? 0 : 5;
              }),
              0);
}

} // namespace

namespace {

// Money reads back to the cents it was made from, whatever the sign and size.
TEST(BookText, moneyReadsBackToItsCents) {
    std::mt19937_64 rng(21);
    for (int i = 0; i < 2000; ++i) {
        // The cents are spread evenly from -1,000,000,000,000 up to just under 1,000,000,000,000.
        const Cents cents = static_cast<Cents>(rng() % 2'000'000'000'000) - 1'000'000'000'000;
        const std::string text = dollars(cents);
        const std::size_t point = text.find('.');
        // There must be exactly two digits after the point.
        ASSERT_EQ(text.size() - point, 3u) << text;
        const Cents whole = std::stoll(text.substr(0, point));
        const Cents part = std::stoll(text.substr(point + 1));
        // The sign is read from the text and not from the whole part, because -45 cents is "-0.45"
        // and stoll("-0") is 0; that gives 0*100-45 = -45, and "-123.45" gives -12300-45 = -12345.
        EXPECT_EQ(text[0] == '-' ? whole * 100 - part : whole * 100 + part, cents) << text;
        std::string shown = moneyText(cents);
        EXPECT_EQ(shown.find(cents < 0 ? "-$" : "$"), 0u);
        // Once the commas and the "$" are removed, "-$1,234.56" must equal the dollars() text
        // "-1234.56".
        std::erase_if(shown, [](char c) { return c == ',' || c == '$'; });
        EXPECT_EQ(shown, text);
    }
}

} // namespace

namespace {

// A database of another program is refused, not given the book's tables.
TEST(BadBook, anotherProgramsDatabaseIsLeftAlone) {
    TempFolder folder;
    {
        sqlite::Database other((folder / "other.sqlite").string(), sqlite::Database::Mode::ReadWriteCreate);
        // A valid SQLite file whose only table is not one of the book's.
        other.exec("CREATE TABLE recipes (name TEXT)");
    }
    expectRefused(folder / "other.sqlite", BookError::Kind::Corrupt, "another program");
}

} // namespace
