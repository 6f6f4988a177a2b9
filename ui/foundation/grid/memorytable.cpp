/*
 * Keeps an in-memory table of typed records with a 1-based record pointer, and reports every
 * change of records or values to the attached observers. Each writer first checks that the table
 * is open, that a current record exists and that the value types match the structure, and only
 * then touches the data. Appends and deletions go through announceRecordChange, so observers get
 * an "about to" notice before the change and the matching notice after it. While notifications are
 * suspended, those notices collapse into one reset, which the last resumeNotification settles.
 * TableScan wraps a scan in suspend and resume and puts the record pointer back afterwards.
 */
#include "ui/foundation/grid/memorytable.h"

#include "engine/failure.h"

#include <algorithm>
#include <utility>

namespace norq {

// The structure is checked once, here. Names are compared pairwise, so a duplicate is reported at
// its second occurrence: fields a, b, a fail with 'a' given twice. Because of this check,
// fieldNumber's first match is the only match.
MemoryTable::MemoryTable(std::vector<FieldDef> structure) : fields_(std::move(structure)) {
    if (fields_.empty()) {
        throw ArgumentFailure("MemoryTable: a table needs at least one field");
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.empty()) {
            throw ArgumentFailure("MemoryTable: field " + std::to_string(i + 1) + " has no name");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (fields_[j].name == fields_[i].name) {
                throw ArgumentFailure("MemoryTable: field name '" + fields_[i].name + "' given twice");
            }
        }
    }
}

MemoryTable::~MemoryTable() {
    // Observers get tableAboutToBeReset and tableReset while the records still exist, so an
    // observer still attached can let go.
    close();
}

// Linear search that returns a 1-based number, which leaves 0 free to mean "no such field": with
// fields a and b, "b" gives 2 and "c" gives 0.
std::size_t MemoryTable::fieldNumber(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name) {
            return i + 1;
        }
    }
    return 0;
}

std::size_t MemoryTable::require(std::string_view field) const {
    const std::size_t n = fieldNumber(field);
    if (n == 0) {
        throw BoundFailure("MemoryTable: no field named '" + std::string(field) + "'");
    }
    return n;
}

void MemoryTable::requireOpen() const {
    if (!open_) {
        throw StateFailure("MemoryTable: the table is closed");
    }
}

void MemoryTable::requireCurrent() const {
    requireOpen();
    // Both checks are needed: current_ is 0 only on an empty table, while after skipping past the
    // end current_ still names the last record and only eof_ marks it.
    if (current_ == 0 || eof_) {
        throw BoundFailure("MemoryTable: there is no current record");
    }
}

void MemoryTable::checkField(std::size_t field) const {
    if (field == 0 || field > fields_.size()) {
        throw BoundFailure("MemoryTable: field number " + std::to_string(field) + " is outside 1 to " +
                           std::to_string(fields_.size()));
    }
}

void MemoryTable::checkType(std::size_t field, const FieldValue& value) const {
    checkField(field);
    const bool numeric = fields_[field - 1].type == FieldType::Numeric;
    // FieldValue has just two alternatives, so holding a double decides both cases: numeric fields
    // take only double, and character fields take only std::string.
    if (numeric != std::holds_alternative<double>(value)) {
        throw ArgumentFailure("MemoryTable: wrong type of value for field '" + fields_[field - 1].name + "'");
    }
}

template <typename F> void MemoryTable::notify(F&& f) {
    // A copy: an observer may detach itself while it is told.
    const auto observers = observers_;
    for (TableObserver* o : observers) {
        f(*o);
    }
}

// Before records come or go, while the table is unchanged. Returns whether the matching notice
// is owed once the change is made; in a suspended scan it is not: the observers are told once
// that the table will be reset, and the last resume tells them it was.
template <typename F> bool MemoryTable::announceRecordChange(F&& aboutTo) {
    if (suspended_ > 0) {
        // Only the first record change of a suspended period sends tableAboutToBeReset; later ones
        // send nothing, because the tableReset sent at the last resume covers them all.
        if (!resetAnnounced_) {
            resetAnnounced_ = true;
            notify([](TableObserver& o) { o.tableAboutToBeReset(); });
        }
        return false;
    }
    notify(std::forward<F>(aboutTo));
    return true;
}

bool MemoryTable::append() {
    if (!open_) {
        return false;
    }
    std::vector<FieldValue> record;
    record.reserve(fields_.size());
    for (const FieldDef& f : fields_) {
        if (f.type == FieldType::Numeric) {
            record.emplace_back(0.0);
        } else {
            record.emplace_back(std::string());
        }
    }
    // The new record's number is the count after the push: with 3 records, n is 4 and the range
    // announced is 4 to 4.
    const std::size_t n = records_.size() + 1;
    // The "about to" notice has to go out before push_back, so that observers still see the
    // unchanged table.
    const bool tell = announceRecordChange([n](TableObserver& o) { o.recordsAboutToBeAppended(n, n); });
    records_.push_back(std::move(record));
    current_ = n;
    eof_ = false;
    if (tell) {
        notify([n](TableObserver& o) { o.recordsAppended(n, n); });
    }
    return true;
}

void MemoryTable::putRecord(const std::vector<FieldValue>& values) {
    requireCurrent();
    if (values.size() != fields_.size()) {
        throw ArgumentFailure("MemoryTable: a record of " + std::to_string(values.size()) +
                              " values for a table of " + std::to_string(fields_.size()) + " fields");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        checkType(i + 1, values[i]);
    }
    std::vector<FieldValue>& record = records_[current_ - 1];
    // Writing values equal to the stored ones changes nothing and sends no notice.
    if (record == values) {
        return;
    }
    record = values;
    // While suspended, the change is only remembered; the last resume then sends valuesChanged,
    // unless a reset is owed.
    if (suspended_ > 0) {
        valuesChangedWhileSuspended_ = true;
    } else {
        notify([r = current_](TableObserver& o) { o.recordChanged(r); });
    }
}

double MemoryTable::number(std::size_t field) const {
    requireCurrent();
    checkField(field);
    const FieldValue& v = records_[current_ - 1][field - 1];
    if (const double* d = std::get_if<double>(&v)) {
        return *d;
    }
    throw ArgumentFailure("MemoryTable: field '" + fields_[field - 1].name + "' is not numeric");
}

const std::string& MemoryTable::text(std::size_t field) const {
    requireCurrent();
    checkField(field);
    const FieldValue& v = records_[current_ - 1][field - 1];
    if (const std::string* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    throw ArgumentFailure("MemoryTable: field '" + fields_[field - 1].name + "' is not character");
}

const FieldValue& MemoryTable::value(std::size_t record, std::size_t field) const {
    requireOpen();
    checkField(field);
    if (record == 0 || record > records_.size()) {
        throw BoundFailure("MemoryTable: record " + std::to_string(record) + " does not exist");
    }
    return records_[record - 1][field - 1];
}

void MemoryTable::put(std::size_t field, FieldValue value) {
    requireCurrent();
    checkType(field, value);
    FieldValue& slot = records_[current_ - 1][field - 1];
    if (slot == value) {
        return;
    }
    slot = std::move(value);
    if (suspended_ > 0) {
        valuesChangedWhileSuspended_ = true;
    } else {
        notify([r = current_, field](TableObserver& o) { o.fieldChanged(r, field); });
    }
}

void MemoryTable::goTop() {
    requireOpen();
    // An empty table leaves no current record, with eof set; otherwise the pointer goes to record
    // 1.
    current_ = records_.empty() ? 0 : 1;
    eof_ = records_.empty();
}

void MemoryTable::goBottom() {
    requireOpen();
    current_ = records_.size();
    eof_ = records_.empty();
}

void MemoryTable::goTo(std::size_t record) {
    requireOpen();
    if (record == 0 || record > records_.size()) {
        throw BoundFailure("MemoryTable: record " + std::to_string(record) + " does not exist");
    }
    current_ = record;
    eof_ = false;
}

void MemoryTable::skip(long count) {
    requireOpen();
    if (records_.empty()) {
        return;
    }
    // The target is computed signed, so negative counts work. With 5 records and the pointer on 4,
    // skip(3) targets 7, past 5, so the pointer stays on 5 with eof set; skip(-10) targets -6,
    // which is clamped to record 1 with eof cleared.
    const long target = static_cast<long>(current_) + count;
    if (target > static_cast<long>(records_.size())) {
        current_ = records_.size();
        eof_ = true;
    } else {
        current_ = static_cast<std::size_t>(std::max(1L, target));
        eof_ = false;
    }
}

void MemoryTable::deleteCurrent() {
    requireCurrent();
    const std::size_t gone = current_;
    const bool tell =
        announceRecordChange([gone](TableObserver& o) { o.recordsAboutToBeRemoved(gone, gone); });
    records_.erase(records_.begin() + static_cast<long>(gone - 1));
    if (records_.empty()) {
        current_ = 0;
        eof_ = true;
    } else if (current_ > records_.size()) {
        current_ = records_.size();
    }
    if (tell) {
        notify([gone](TableObserver& o) { o.recordsRemoved(gone, gone); });
    }
}

void MemoryTable::deleteAll() {
    requireOpen();
    if (records_.empty()) {
        return;
    }
    const std::size_t n = records_.size();
    // All records are announced as one range, 1 to n.
    const bool tell = announceRecordChange([n](TableObserver& o) { o.recordsAboutToBeRemoved(1, n); });
    records_.clear();
    current_ = 0;
    eof_ = true;
    if (tell) {
        notify([n](TableObserver& o) { o.recordsRemoved(1, n); });
    }
}

void MemoryTable::suspendNotification() {
    ++suspended_;
}

void MemoryTable::resumeNotification() {
    // An unmatched resume is ignored, so the count never drops below zero.
    if (suspended_ == 0) {
        return;
    }
    // Only the outermost resume settles what is owed; inner resumes just count down.
    if (--suspended_ > 0) {
        return;
    }
    const bool reset = resetAnnounced_;
    const bool values = valuesChangedWhileSuspended_;
    resetAnnounced_ = false;
    valuesChangedWhileSuspended_ = false;
    // A reset covers changed values too, so valuesChanged is sent only when no record came or went
    // during the suspension.
    if (reset) {
        notify([](TableObserver& o) { o.tableReset(); });
    } else if (values) {
        notify([](TableObserver& o) { o.valuesChanged(); });
    }
}

void MemoryTable::close() {
    if (!open_) {
        return;
    }
    // When a suspended scan has already sent tableAboutToBeReset, it is not sent a second time, so
    // observers get exactly one pair.
    if (!resetAnnounced_) {
        notify([](TableObserver& o) { o.tableAboutToBeReset(); });
    }
    records_.clear();
    // The storage is released. From here on every data call throws through requireOpen, and a
    // second close returns at once.
    records_.shrink_to_fit();
    current_ = 0;
    eof_ = true;
    // No member sets open_ back to true, so a closed table stays closed.
    open_ = false;
    // The reset owed to a suspended scan is this one.
    resetAnnounced_ = false;
    valuesChangedWhileSuspended_ = false;
    notify([](TableObserver& o) { o.tableReset(); });
}

void MemoryTable::addObserver(TableObserver* observer) {
    // Null pointers and repeats are ignored, so each observer hears each notice once.
    if (observer != nullptr &&
        std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void MemoryTable::removeObserver(TableObserver* observer) {
    // Removing an observer that is not attached does nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// The pointer is saved before goTop moves it, and notifications are suspended first, so that the
// scan's changes are gathered into the notices sent at resume.
TableScan::TableScan(MemoryTable& table) : table_(table), saved_(table.recNo()) {
    table_.suspendNotification();
    table_.goTop();
}

TableScan::~TableScan() { // NOLINT(bugprone-exception-escape): see the declaration
    // The saved record is restored only when it still exists. If a scan deletes down to 3 records
    // after 5 was saved, the pointer stays where the scan left it.
    if (table_.isOpen() && saved_ > 0 && saved_ <= table_.recordCount()) {
        table_.goTo(saved_);
    }
    table_.resumeNotification();
}

} // namespace norq
