// The race card as CSV: a header row naming the columns, then one runner a row.
#include "racecardreader.h"

#include "base/conventions.h"
#include "base/csvreader.h"

#include <charconv>
#include <cmath>

namespace norq::cardreader {

namespace {

std::string lineText(int line) {
    return "line " + conventions::formatWhole(line);
}

// A decimal number; NaN for text that is none, infinite for one beyond a double.
double decimalValue(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty field must be caught here, because from_chars then stops exactly at the end of the
    // empty text. "4,2" stops at the comma and also gives NaN. Any out-of-range result, whatever
    // its sign, becomes +HUGE_VAL, which priceRule refuses.
    if (end != text.data() + text.size() || text.empty()) {
        return std::nan("");
    }
    return error == std::errc::result_out_of_range ? HUGE_VAL : value;
}

// Compares case-insensitively over ASCII. A blank cell or missing column means not scratched, and
// any other word, such as "Y", is nullopt for the caller to refuse.
std::optional<bool> flagValue(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (lower.empty() || lower == "no" || lower == "false" || lower == "0") {
        return false;
    }
    if (lower == "yes" || lower == "true" || lower == "1") {
        return true;
    }
    return std::nullopt;
}

} // namespace

// The first record is the header, and columns are found by name, so their order is free. Every
// later record is one runner; its race is created on first sight and reused by later rows.
RaceCard parseCsv(std::string_view text, Assembly& card) {
    auto read = csv::read(text);
    if (const auto* error = std::get_if<csv::ReadError>(&read)) {
        refuse(card.place(lineText(error->line)), error->reason);
    }
    const auto& records = std::get<std::vector<csv::Record>>(read);
    if (records.empty()) {
        refuse(card.place(""), "the card has no races");
    }
    const csv::Header header(records.front());
    const std::string headerPlace = card.place(lineText(records.front().line));
    if (const auto name = header.repeated()) {
        refuse(headerPlace, "the column " + *name + " is given twice");
    }
    // Refuses a missing required column, so the three dereferences below always find a value;
    // optional columns may stay empty.
    const auto column = [&](const char* name, bool required) {
        const auto at = header.column(name);
        if (!at && required) {
            refuse(headerPlace, std::string("the column ") + name + " is missing");
        }
        return at;
    };
    const std::size_t raceColumn = *column("race", true);
    const std::size_t numberColumn = *column("number", true);
    const std::size_t nameColumn = *column("name", true);
    const auto priceColumn = column("price", false);
    const auto scratchedColumn = column("scratched", false);
    const auto meetingColumn = column("meeting", false);
    const auto substituteColumn = column("substitute", false);

    for (std::size_t row = 1; row < records.size(); ++row) {
        const csv::Record& record = records[row];
        const std::string place = card.place(lineText(record.line));
        const auto check = [&](const std::string& rule) {
            if (!rule.empty()) {
                refuse(place, rule);
            }
        };
        // The field count is checked before any field is indexed.
        if (record.fields.size() != header.size()) {
            refuse(place, conventions::formatWhole(static_cast<long long>(record.fields.size())) +
                              " fields where the header has " +
                              conventions::formatWhole(static_cast<long long>(header.size())));
        }
        // An absent optional column reads as empty text, which the price, meeting and substitute
        // branches treat as not given.
        const auto field = [&](std::optional<std::size_t> at) {
            return at ? conventions::trim(record.fields[*at]) : std::string_view();
        };
        const std::string_view raceText = field(raceColumn);
        check(raceRule(wholeValue(raceText), raceText));
        // The cast runs only after raceRule passed, so the value is a whole number from 1 to
        // MaxRace.
        Race& race = card.race(static_cast<int>(wholeValue(raceText)), false, place);

        Runner runner;
        const std::string_view numberText = field(numberColumn);
        check(numberRule(wholeValue(numberText), numberText));
        runner.number = static_cast<int>(wholeValue(numberText));
        runner.name = field(nameColumn);
        check(textRule("name", runner.name, true));
        if (const std::string_view price = field(priceColumn); !price.empty()) {
            check(priceRule(decimalValue(price), price));
            runner.price = decimalValue(price);
        }
        const std::string_view scratched = field(scratchedColumn);
        const auto flag = flagValue(scratched);
        if (!flag) {
            refuse(place, "scratched \"" + std::string(scratched) + "\" is not yes, no, true, false, 1 or 0");
        }
        runner.scratched = *flag;
        card.addRunner(race, std::move(runner), place);

        // Any row may carry the meeting or a substitute; non-blank values must agree across rows,
        // which setMeeting and setSubstitute enforce.
        if (const std::string_view meeting = field(meetingColumn); !meeting.empty()) {
            check(textRule("meeting", meeting, false));
            card.setMeeting(std::string(meeting), place);
        }
        if (const std::string_view substitute = field(substituteColumn); !substitute.empty()) {
            const double value = wholeValue(substitute);
            check(wholeRule("substitute", value, substitute, 1, MaxRunners));
            card.setSubstitute(race, static_cast<int>(value), place);
        }
    }
    // Checks that need every row, such as a substitute missing from its race, happen only now.
    return card.finish();
}

} // namespace norq::cardreader
