#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace norq {

// Field types of an in-memory table: "N" numeric, "C" character.
enum class FieldType { Numeric, Character };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Numeric;
    int width = 0;    // a display hint, never a truncation
    int decimals = 0; // a display hint for numeric fields
};

using FieldValue = std::variant<double, std::string>;

// Told what changes in a table, so that a grid can follow it without a second copy of the data.
// Rows are 1-based record numbers.
//
// Records that come or go are announced twice: an "about to" notice while the table still holds
// what it held, then the matching notice once the change is made (recordsAboutToBeAppended() then
// recordsAppended(), recordsAboutToBeRemoved() then recordsRemoved(), tableAboutToBeReset() then
// tableReset()). Changed values are told after the change: fieldChanged() for one field,
// recordChanged() for a record written whole.
//
// While notifications are suspended no row or value notice is sent. The first change of records
// in that time sends tableAboutToBeReset() before it is made; the last resume then sends
// tableReset(), or valuesChanged() when only field values changed. Closing the table sends
// tableAboutToBeReset() (unless a suspended scan already did) and tableReset(). An observer that
// is attached between the two reset notices gets tableReset() alone.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void recordsAboutToBeAppended(std::size_t first, std::size_t last) = 0;
    virtual void recordsAppended(std::size_t first, std::size_t last) = 0;
    virtual void recordsAboutToBeRemoved(std::size_t first, std::size_t last) = 0;
    virtual void recordsRemoved(std::size_t first, std::size_t last) = 0;
    virtual void fieldChanged(std::size_t record, std::size_t field) = 0;
    virtual void recordChanged(std::size_t record) = 0;
    virtual void valuesChanged() = 0;
    virtual void tableAboutToBeReset() = 0;
    virtual void tableReset() = 0;
};

// An ordered array of records with typed, named fields and a record pointer.
// Field numbers and record numbers are 1-based. Operations on a closed table, on a field that does
// not exist or with a value of the wrong type throw std::logic_error subclasses with a clear text.
class MemoryTable {
public:
    explicit MemoryTable(std::vector<FieldDef> structure);
    // Closes the table, so that an observer still attached is told and can let go.
    ~MemoryTable();
    MemoryTable(const MemoryTable&) = delete;
    MemoryTable& operator=(const MemoryTable&) = delete;

    const std::vector<FieldDef>& structure() const { return fields_; }
    std::size_t fieldCount() const { return fields_.size(); }
    std::size_t recordCount() const { return records_.size(); }
    std::size_t fieldNumber(std::string_view name) const; // 0 when there is no such field
    bool isOpen() const { return open_; }

    // Appends an empty record (0 in numeric fields, "" in character ones) and makes it current.
    bool append();
    // Writes the whole current record at once; the values follow the structure's order. Every
    // value's type is checked first: when one is wrong nothing is written. One recordChanged()
    // notice when any value differs.
    void putRecord(const std::vector<FieldValue>& values);

    double number(std::size_t field) const;
    double number(std::string_view field) const { return number(require(field)); }
    const std::string& text(std::size_t field) const;
    const std::string& text(std::string_view field) const { return text(require(field)); }
    const FieldValue& value(std::size_t record, std::size_t field) const;
    void put(std::size_t field, FieldValue value);
    void put(std::string_view field, FieldValue value) { put(require(field), std::move(value)); }

    // Record pointer: 0 when the table is empty; eof() after skipping past the last record.
    void goTop();
    void goBottom();
    void goTo(std::size_t record);
    void skip(long count = 1);
    std::size_t recNo() const { return current_; }
    bool eof() const { return eof_; }

    void deleteCurrent();
    void deleteAll();

    void suspendNotification();
    void resumeNotification();
    bool notificationsSuspended() const { return suspended_ > 0; }

    // The 1-based position of a record in the table's current order (the table has no index,
    // so it is the record number).
    std::size_t orderKeyNo(std::size_t record) const { return record; }

    void close();

    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);

private:
    std::size_t require(std::string_view field) const;
    void requireOpen() const;
    void requireCurrent() const;
    void checkField(std::size_t field) const;
    void checkType(std::size_t field, const FieldValue& value) const;
    template <typename F> void notify(F&& f);
    template <typename F> bool announceRecordChange(F&& aboutTo);

    std::vector<FieldDef> fields_;
    std::vector<std::vector<FieldValue>> records_;
    std::vector<TableObserver*> observers_;
    std::size_t current_ = 0;
    bool eof_ = true;
    bool open_ = true;
    int suspended_ = 0;
    bool valuesChangedWhileSuspended_ = false;
    bool resetAnnounced_ = false; // tableAboutToBeReset() sent, tableReset() still owed
};

// Remembers the record pointer and suspends notifications for a scan; restores both at the end.
class TableScan {
public:
    explicit TableScan(MemoryTable& table);
    // Moves only to a record that exists in an open table; an observer that throws from the
    // resumed notices ends the program, as from any destructor.
    ~TableScan(); // NOLINT(bugprone-exception-escape)
    TableScan(const TableScan&) = delete;
    TableScan& operator=(const TableScan&) = delete;

private:
    MemoryTable& table_;
    std::size_t saved_;
};

} // namespace norq
