/*
 * Parses comma-separated text in a single pass over its characters, counting lines so that each
 * Record and each ReadError carries the line where it began. Characters build up in `field`. A
 * comma moves the field into `record`, and a line end moves the record into the result. A line
 * with nothing on it yields no record. Header finds a column by name, ignoring case and
 * surrounding blanks.
 */
#include "base/csvreader.h"

#include "base/conventions.h"

#include <algorithm>

namespace norq::csv {

namespace {

// Only ASCII letters are folded, so "  Race " matches "race".
bool sameName(std::string_view a, std::string_view b) {
    a = conventions::trim(a);
    b = conventions::trim(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

} // namespace

std::variant<std::vector<Record>, ReadError> read(std::string_view text) {
    std::vector<Record> records;
    Record record;
    std::string field;
    int line = 1;
    std::size_t i = 0;
    // A blank line is skipped, but a line holding only "," gives a record of two empty fields.
    bool lineEmpty = true; // nothing read on this record's line yet
    const auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
    };
    const auto endRecord = [&] {
        if (!lineEmpty) {
            endField();
            records.push_back(std::move(record));
        }
        record = Record{};
        lineEmpty = true;
    };
    while (i < text.size()) {
        if (lineEmpty) {
            // Set at the first character of a line, so a record whose quoted field spans several
            // lines keeps its starting line.
            record.line = line;
        }
        const char c = text[i];
        // A lone CR falls through to the error below. Text that ends without a line end is closed
        // by the endRecord after the loop.
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 2 : 1;
            endRecord();
            ++line;
            continue;
        }
        lineEmpty = false;
        if (c == ',') {
            endField();
            ++i;
            continue;
        }
        // A quote opens a quoted field only as a field's first character; `ab"c` is an error.
        if (c != '"' || !field.empty()) {
            if (c == '"' || c == '\r') {
                return ReadError{c == '"' ? "a double quote inside a field that is not quoted"
                                          : "a carriage return without its line feed",
                                 line};
            }
            field += c;
            ++i;
            continue;
        }
        // A quoted field: up to the quote that is not doubled.
        const int opened = line;
        for (++i;; ++i) {
            if (i >= text.size()) {
                return ReadError{"a quoted field is not closed", opened};
            }
            if (text[i] == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            // Newlines inside quotes still advance the count, so later records and errors name the
            // right line.
            line += text[i] == '\n' ? 1 : 0;
            field += text[i];
        }
        // After the closing quote only a comma, a line end or the end of the text may follow:
        // `"ab"c` is refused.
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
            return ReadError{"text after the closing double quote of a field", line};
        }
    }
    endRecord();
    return records;
}

// Returns the index of the first matching name, or nothing when no name matches.
std::optional<std::size_t> Header::column(std::string_view name) const {
    const auto it =
        std::find_if(names_.begin(), names_.end(), [&](const std::string& n) { return sameName(n, name); });
    return it == names_.end() ? std::nullopt : std::optional<std::size_t>(it - names_.begin());
}

// Returns the first name that appears again, trimmed. Blank names may repeat without being
// reported.
std::optional<std::string> Header::repeated() const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        for (std::size_t k = i + 1; k < names_.size(); ++k) {
            if (!conventions::trim(names_[i]).empty() && sameName(names_[i], names_[k])) {
                return std::string(conventions::trim(names_[i]));
            }
        }
    }
    return std::nullopt;
}

} // namespace norq::csv
