#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Reading comma-separated values as RFC 4180 writes them (see csv.h for writing): fields separated
// by commas, lines ended by CRLF or a bare LF, a field in double quotes may hold commas, line ends
// and doubled double quotes. Empty lines are no records.
namespace norq::csv {

struct Record {
    std::vector<std::string> fields;
    int line = 0; // where the record begins, the first line being 1
};

struct ReadError {
    std::string reason; // "a quoted field is not closed"
    int line = 0;
};

std::variant<std::vector<Record>, ReadError> read(std::string_view text);

// The columns of a header record, found by name: blanks around a name and case do not count.
class Header {
public:
    explicit Header(const Record& header) : names_(header.fields) {}
    // The column of the name; nullopt when the header lacks it.
    std::optional<std::size_t> column(std::string_view name) const;
    // A name that two columns share, if any (as the header spells its first).
    std::optional<std::string> repeated() const;
    std::size_t size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
};

} // namespace norq::csv
