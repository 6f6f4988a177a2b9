/*
 * Checks the CSV writer. field quotes a text only when it holds a comma, a double quote, a line
 * break, or a leading or trailing blank, and it doubles any quotes inside; line joins fields with
 * commas and ends the line with CRLF.
 */
#include "base/csv.h"

#include <gtest/gtest.h>

namespace {

using norq::csv::field;
using norq::csv::line;

struct FieldCase {
    const char* text;
    const char* written;
};

TEST(Csv, FieldsAreQuotedOnlyWhenTheyNeedIt) {
    const FieldCase cases[] = {
        {"", ""},
        {"NSW", "NSW"},
        {"12.50", "12.50"},
        {"Nml $'s", "Nml $'s"},               // an apostrophe needs nothing
        {"THE TOTE", "THE TOTE"},             // a blank inside needs nothing
        {"1,234.5", "\"1,234.5\""},           // a comma
        {"say \"hi\"", "\"say \"\"hi\"\"\""}, // quotes doubled
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"bare\nfeed", "\"bare\nfeed\""},
        {"ABC ", "\"ABC \""}, // a trailing blank is kept by quoting
        {" ABC", "\" ABC\""},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(field(c.text), c.written) << "field: " << c.text;
    }
}

TEST(Csv, LinesJoinFieldsWithCommasAndEndInCrLf) {
    // An empty row and a row of one empty field both give a bare CRLF, while two empty fields give
    // a single comma.
    EXPECT_EQ(line({}), "\r\n");
    EXPECT_EQ(line({""}), "\r\n");
    EXPECT_EQ(line({"", ""}), ",\r\n");
    EXPECT_EQ(line({"No.", "Invested", "a,b", "Q"}), "No.,Invested,\"a,b\",Q\r\n");
}

} // namespace
