#include "ui/foundation/grid/memorytable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace norq;

namespace {

std::vector<FieldDef> twoFields() {
    return {{"NUM", FieldType::Numeric, 2, 0}, {"TXT", FieldType::Character, 3, 0}};
}

// Writes every notice down; "about to" notices with a "?". With a table given, also notes the
// record count the table had when each notice came ("@n").
struct Log : TableObserver {
    explicit Log(const MemoryTable* watched = nullptr) : table(watched) {}
    const MemoryTable* table;
    std::vector<std::string> events;
    void note(std::string event) {
        if (table != nullptr) {
            event += "@" + std::to_string(table->recordCount());
        }
        events.push_back(std::move(event));
    }
    static std::string range(std::size_t f, std::size_t l) {
        return std::to_string(f) + "-" + std::to_string(l);
    }
    void recordsAboutToBeAppended(std::size_t f, std::size_t l) override { note("+?" + range(f, l)); }
    void recordsAppended(std::size_t f, std::size_t l) override { note("+" + range(f, l)); }
    void recordsAboutToBeRemoved(std::size_t f, std::size_t l) override { note("-?" + range(f, l)); }
    void recordsRemoved(std::size_t f, std::size_t l) override { note("-" + range(f, l)); }
    void fieldChanged(std::size_t r, std::size_t f) override {
        note("~" + std::to_string(r) + "." + std::to_string(f));
    }
    void recordChanged(std::size_t r) override { note("#" + std::to_string(r)); }
    void valuesChanged() override { note("values"); }
    void tableAboutToBeReset() override { note("reset?"); }
    void tableReset() override { note("reset"); }
};

} // namespace

TEST(MemoryTable, AppendGetPutByNameAndNumber) {
    MemoryTable t(twoFields());
    EXPECT_EQ(t.recNo(), 0u);
    EXPECT_TRUE(t.eof());
    ASSERT_TRUE(t.append());
    EXPECT_EQ(t.number("NUM"), 0.0);
    EXPECT_EQ(t.text(2), "");
    t.put("NUM", 123.0);           // wider than its width of 2: kept whole
    t.put(2, std::string("TAS1")); // wider than 3: kept whole
    EXPECT_EQ(t.number(1), 123.0);
    EXPECT_EQ(t.text("TXT"), "TAS1");
    EXPECT_EQ(t.fieldNumber("TXT"), 2u);
    EXPECT_EQ(t.fieldNumber("NONE"), 0u);
}

TEST(MemoryTable, RefusesWhatItCannotDo) {
    MemoryTable t(twoFields());
    EXPECT_THROW(t.number(1), std::out_of_range); // no current record
    t.append();
    EXPECT_THROW(t.put("NUM", std::string("x")), std::invalid_argument);
    EXPECT_THROW(t.put(3, 1.0), std::out_of_range);
    EXPECT_THROW(t.number("MISSING"), std::out_of_range);
    EXPECT_THROW(t.goTo(2), std::out_of_range);
    EXPECT_THROW(t.putRecord({1.0}), std::invalid_argument);
    EXPECT_THROW(MemoryTable({}), std::invalid_argument);
    EXPECT_THROW(MemoryTable({{"A", FieldType::Numeric, 1, 0}, {"A", FieldType::Numeric, 1, 0}}),
                 std::invalid_argument);
    t.close();
    EXPECT_FALSE(t.append());
    EXPECT_THROW(t.goTop(), std::logic_error);
}

TEST(MemoryTable, RecordPointerSkipsAndStopsAtTheEnds) {
    MemoryTable t(twoFields());
    for (int i = 1; i <= 3; ++i) {
        t.append();
        t.put(1, double(i));
    }
    t.goTop();
    t.skip();
    EXPECT_EQ(t.number(1), 2.0);
    t.skip(5);
    EXPECT_TRUE(t.eof());
    t.skip(-10);
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_FALSE(t.eof());
    t.goBottom();
    EXPECT_EQ(t.number(1), 3.0);
}

TEST(MemoryTable, DeleteKeepsTheOrderOfTheRest) {
    MemoryTable t(twoFields());
    for (int i = 1; i <= 4; ++i) {
        t.append();
        t.put(1, double(i));
    }
    t.goTo(2);
    t.deleteCurrent();
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(t.number(1), 3.0); // the pointer stays at position 2, now the former third
    t.goBottom();
    t.deleteCurrent();
    EXPECT_EQ(t.recNo(), 2u); // deleting the last record moves back to the new last
    std::vector<double> rest;
    for (std::size_t r = 1; r <= t.recordCount(); ++r) {
        rest.push_back(std::get<double>(t.value(r, 1)));
    }
    EXPECT_EQ(rest, (std::vector<double>{1.0, 3.0}));
    t.deleteAll();
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_THROW(t.deleteCurrent(), std::out_of_range);
}

TEST(MemoryTable, NotifiesObserversAndHoldsNoticesWhileSuspended) {
    MemoryTable t(twoFields());
    Log log;
    t.addObserver(&log);
    t.append();
    t.put(1, 5.0);
    t.put(1, 5.0); // no change, no notice
    EXPECT_EQ(log.events, (std::vector<std::string>{"+?1-1", "+1-1", "~1.1"}));

    log.events.clear();
    {
        TableScan scan(t); // remembers record 1, suspends
        t.put(1, 6.0);
        EXPECT_TRUE(log.events.empty());
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"values"}));

    log.events.clear();
    t.suspendNotification();
    t.suspendNotification();
    t.append();
    t.append();
    t.resumeNotification();
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset?"})); // still suspended once
    t.resumeNotification();
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset?", "reset"}));

    log.events.clear();
    t.goTo(1);
    t.deleteCurrent();
    t.deleteAll();
    EXPECT_EQ(log.events, (std::vector<std::string>{"-?1-1", "-1-1", "-?1-2", "-1-2"}));
    t.removeObserver(&log);
    t.append();
    EXPECT_EQ(log.events.size(), 4u);
}

// Every "about to" notice comes while the table still holds what it held, so that a grid can let
// go of the rows concerned while it can still read them.
TEST(MemoryTable, AnnouncesRecordChangesBeforeMakingThem) {
    MemoryTable t(twoFields());
    Log log(&t);
    t.addObserver(&log);
    t.append();
    t.append();
    t.append();
    t.goTo(2);
    t.deleteCurrent();
    t.deleteAll();
    EXPECT_EQ(log.events, (std::vector<std::string>{"+?1-1@0", "+1-1@1", "+?2-2@1", "+2-2@2", "+?3-3@2",
                                                    "+3-3@3", "-?2-2@3", "-2-2@2", "-?1-2@2", "-1-2@0"}));

    // A suspended scan announces one reset at its first change of records, before that change.
    t.append();
    t.append();
    log.events.clear();
    {
        TableScan scan(t);
        t.put(1, 9.0); // values alone announce nothing
        t.deleteCurrent();
        t.deleteCurrent();
        t.append();
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset?@2", "reset@1"}));

    log.events.clear();
    t.close();
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset?@1", "reset@0"}));
}

// Closing in a suspended scan that already announced a reset completes that reset; the resume
// after it owes nothing more.
TEST(MemoryTable, CloseInAScanEndsTheAnnouncedReset) {
    MemoryTable t(twoFields());
    t.append();
    Log log;
    t.addObserver(&log);
    t.suspendNotification();
    t.deleteCurrent();
    t.close();
    t.resumeNotification();
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset?", "reset"}));
}

// A record is written whole or not at all, and told as one change.
TEST(MemoryTable, PutRecordChecksEveryValueFirstAndTellsOnce) {
    Log log; // outlives the table, which tells it when it goes
    MemoryTable t({{"A", FieldType::Numeric, 2, 0},
                   {"B", FieldType::Character, 3, 0},
                   {"C", FieldType::Numeric, 2, 0}});
    t.append();
    t.addObserver(&log);
    // The last value is of the wrong type: the first two must not have been written.
    EXPECT_THROW(t.putRecord({1.0, std::string("x"), std::string("y")}), std::invalid_argument);
    EXPECT_EQ(t.number("A"), 0.0);
    EXPECT_EQ(t.text("B"), "");
    EXPECT_TRUE(log.events.empty());

    t.putRecord({1.0, std::string("x"), 3.0});
    EXPECT_EQ(log.events, (std::vector<std::string>{"#1"}));
    EXPECT_EQ(t.number("C"), 3.0);
    t.putRecord({1.0, std::string("x"), 3.0}); // the same values: no notice
    EXPECT_EQ(log.events.size(), 1u);

    {
        TableScan scan(t);
        t.putRecord({2.0, std::string("y"), 3.0});
        EXPECT_EQ(log.events.size(), 1u);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"#1", "values"}));
}

TEST(MemoryTable, ObserversAreToldWhenTheTableGoes) {
    Log log;
    {
        MemoryTable t(twoFields());
        t.append();
        t.addObserver(&log);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset?", "reset"}));
}

TEST(MemoryTable, ScanRestoresTheRecordPointer) {
    MemoryTable t(twoFields());
    for (int i = 0; i < 5; ++i) {
        t.append();
    }
    t.goTo(3);
    {
        TableScan scan(t);
        EXPECT_EQ(t.recNo(), 1u);
        t.goBottom();
    }
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_FALSE(t.notificationsSuspended());
}
