#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 writes them: fields separated by commas, every line ended by
// carriage return and line feed, and a field quoted only when it holds a comma, a double quote, a
// carriage return or a line feed (or begins or ends with a blank, which some readers would trim);
// a double quote inside a quoted field is doubled.
namespace norq::csv {

// One field, quoted when it needs to be.
std::string field(std::string_view text);

// One line: the fields joined by commas, ended by "\r\n".
std::string line(const std::vector<std::string>& fields);

} // namespace norq::csv
