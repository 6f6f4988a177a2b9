/*
 * Writes comma-separated text. field decides whether a value needs quotes and doubles any quotes
 * inside it; line runs each field through field, joins them with commas and ends the line with
 * CRLF.
 */
#include "base/csv.h"

namespace norq::csv {

std::string field(std::string_view text) {
    const bool special = text.find_first_of(",\"\r\n") != std::string_view::npos;
    // Only a space at either end counts: ` a` is quoted, `a b` is not.
    const bool padded = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    if (!special && !padded) {
        return std::string(text);
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        if (c == '"') {
            // Doubling turns `say "x"` into `"say ""x"""`.
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string line(const std::vector<std::string>& fields) {
    std::string result;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            result += ',';
        }
        result += field(fields[i]);
    }
    result += "\r\n";
    return result;
}

} // namespace norq::csv
