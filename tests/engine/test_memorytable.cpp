/*
 * Exercises an in-memory table of typed fields with a record pointer: appending, reading and
 * writing by field name or 1-based number, moving and deleting records, and the notices it sends
 * to observers. The Log observer turns every notice into a short string, so each test compares the
 * exact sequence received. Suspending notification is counted, and notices are held until each
 * suspend is matched by a resume; the tests then expect one summary notice ("values" or "reset").
 * TableScan both suspends and moves to record 1, and on leaving its scope puts the pointer back.
 */
#include "engine/memorytable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace norq;

namespace {

// A numeric field of width 2 and a text field of width 3, numbered 1 and 2.
std::vector<FieldDef> twoFields() {
    return {{"NUM", FieldType::Numeric, 2, 0}, {"TXT", FieldType::Character, 3, 0}};
}

// Writes "+first-last" for appended records, "-first-last" for removed ones and "~record.field"
// for a changed field.
struct Log : TableObserver {
    std::vector<std::string> events;
    void recordsAppended(std::size_t f, std::size_t l) override {
        events.push_back("+" + std::to_string(f) + "-" + std::to_string(l));
    }
    void recordsRemoved(std::size_t f, std::size_t l) override {
        events.push_back("-" + std::to_string(f) + "-" + std::to_string(l));
    }
    void fieldChanged(std::size_t r, std::size_t f) override {
        events.push_back("~" + std::to_string(r) + "." + std::to_string(f));
    }
    void valuesChanged() override { events.push_back("values"); }
    void tableReset() override { events.push_back("reset"); }
};

} // namespace

TEST(MemoryTable, AppendGetPutByNameAndNumber) {
    MemoryTable t(twoFields());
    // An empty table has record number 0 and is at the end.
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
    // An unknown name gives field number 0, while reading it by name throws.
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
    // One value for a table of two fields is refused.
    EXPECT_THROW(t.putRecord({1.0}), std::invalid_argument);
    EXPECT_THROW(MemoryTable({}), std::invalid_argument);
    EXPECT_THROW(MemoryTable({{"A", FieldType::Numeric, 1, 0}, {"A", FieldType::Numeric, 1, 0}}),
                 std::invalid_argument);
    // Once closed, appending fails quietly and moving the pointer throws.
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
    // Skipping past the end sets eof, and skipping back past record 1 stops at it.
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
    EXPECT_EQ(log.events, (std::vector<std::string>{"+1-1", "~1.1"}));

    log.events.clear();
    {
        TableScan scan(t); // remembers record 1, suspends
        t.put(1, 6.0);
        EXPECT_TRUE(log.events.empty());
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"values"}));

    log.events.clear();
    // Suspends nest: two suspends need two resumes before any notice goes out.
    t.suspendNotification();
    t.suspendNotification();
    t.append();
    t.resumeNotification();
    EXPECT_TRUE(log.events.empty()); // still suspended once
    t.resumeNotification();
    // Held notices come out as one "reset" rather than the append's own notice.
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset"}));

    log.events.clear();
    t.goTo(1);
    t.deleteCurrent();
    t.deleteAll();
    // Deleting record 1 of two leaves one, so deleteAll removes the range 1 to 1.
    EXPECT_EQ(log.events, (std::vector<std::string>{"-1-1", "-1-1"}));
    t.removeObserver(&log);
    t.append();
    // After removal the observer hears nothing more.
    EXPECT_EQ(log.events.size(), 2u);
}

TEST(MemoryTable, ObserversAreToldWhenTheTableGoes) {
    Log log;
    {
        MemoryTable t(twoFields());
        t.append();
        t.addObserver(&log);
    }
    // The destructor tells the observer with a reset even though it was added after the append.
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset"}));
}

TEST(MemoryTable, ScanRestoresTheRecordPointer) {
    MemoryTable t(twoFields());
    for (int i = 0; i < 5; ++i) {
        t.append();
    }
    t.goTo(3);
    {
        TableScan scan(t);
        // The scan starts at record 1 and restores record 3 when it ends, also resuming
        // notification.
        EXPECT_EQ(t.recNo(), 1u);
        t.goBottom();
    }
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_FALSE(t.notificationsSuspended());
}
