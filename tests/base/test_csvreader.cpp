/*
 * Checks UTF-8 validation over every code point, and the CSV reader. A local encoder builds the
 * bytes for each value, and utf8::firstInvalid, length and hasControl must judge them. Random rows
 * from a fixed seed go through csv::line and back through csv::read, which must return the same
 * fields and each record's starting line. Broken quoting and header lookup are checked on
 * hand-written text.
 */
#include "base/csv.h"
#include "base/csvreader.h"
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace norq;

// Encodes c in one to four bytes chosen by range: the lead byte marks the length, and each
// continuation byte carries six bits (0xE9 gives 0xC3 0xA9). Surrogates are encoded too, so the
// test can check that they are refused.
std::string encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Utf8, EveryScalarValueIsValidAndNothingElse) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // The leading "a" puts c at offset 1, so a surrogate is expected to be reported at index
        // 1, and any other value to make a text of 2 code points.
        const std::string text = "a" + encode(c);
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        ASSERT_EQ(utf8::firstInvalid(text), surrogate ? std::optional<std::size_t>(1) : std::nullopt)
            << static_cast<unsigned>(c);
        if (!surrogate) {
            ASSERT_EQ(utf8::length(text), 2U);
            // A control here is a C0 code below 0x20, DEL, or anything in the C1 range up to 0x9F.
            ASSERT_EQ(utf8::hasControl(text), c < 0x20 || (c >= 0x7F && c <= 0x9F))
                << static_cast<unsigned>(c);
        }
    }
    // Overlong forms, a value past U+10FFFF, bytes that never occur, a lone continuation byte and
    // a sequence cut short are refused at their first byte.
    for (const std::string bad :
         {"\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
          "\xFF", "\x80", "\xE2\x82", "\xE2\x82x"}) {
        EXPECT_EQ(utf8::firstInvalid("ok" + bad), 2U) << bad;
    }
}

TEST(CsvReader, ReadsBackWhatTheWriterWrites) {
    // The fixed seed makes every run the same. The alphabet holds the comma, quote, CR and LF that
    // force quoting, so fields with line ends inside them are common.
    std::mt19937 random(5);
    const std::string alphabet = "ab ,\"\r\n";
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::vector<std::string>> rows(std::uniform_int_distribution(1, 4)(random));
        std::string text;
        std::vector<int> lines;
        int line = 1;
        for (auto& row : rows) {
            row.resize(std::uniform_int_distribution(1, 4)(random));
            for (std::string& field : row) {
                const int size = std::uniform_int_distribution(0, 4)(random);
                for (int i = 0; i < size; ++i) {
                    field +=
                        alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
                }
            }
            if (row.size() == 1 && row.front().empty()) {
                row.front() = "x"; // an empty line is no record
            }
            std::string written = csv::line(row);
            // On odd rounds the CR before the final LF is removed, so the reader must also accept
            // bare LF record ends. Line breaks quoted inside fields stay as written.
            if (round % 2 == 1) {
                written.erase(written.size() - 2, 1); // bare LF line ends
            }
            lines.push_back(line);
            // Each record starts on the line after the previous record's last line. Counting every
            // LF in the written text, including those inside quoted fields, gives the next
            // starting line.
            line += static_cast<int>(std::count(written.begin(), written.end(), '\n'));
            text += written;
        }
        const auto read = csv::read(text);
        // std::get throws if the reader returned a ReadError, which fails the round.
        const auto& records = std::get<std::vector<csv::Record>>(read);
        ASSERT_EQ(records.size(), rows.size()) << text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(records[i].fields, rows[i]) << text;
            EXPECT_EQ(records[i].line, lines[i]) << text;
        }
    }
}

TEST(CsvReader, RefusesBrokenQuotingAtItsLineAndFindsColumnsByName) {
    const auto error = [](std::string_view text) {
        return std::get<csv::ReadError>(csv::read(text));
    };
    EXPECT_EQ(error("a,b\n\"open,\nfield").line, 2);
    EXPECT_EQ(error("a,b\nx\"y\n").reason, "a double quote inside a field that is not quoted");
    EXPECT_EQ(error("a\n\n\"q\"x").line, 3);
    const auto records = std::get<std::vector<csv::Record>>(csv::read("\n Race ,NUMBER,name\n\n1,2,3"));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].line, 4);
    const csv::Header header(records[0]);
    EXPECT_EQ(header.column("race"), 0U);
    EXPECT_EQ(header.column("number"), 1U);
    EXPECT_EQ(header.column("price"), std::nullopt);
    EXPECT_EQ(header.repeated(), std::nullopt);
    // repeated gives a name that appears twice after that same normalising, here "race" and "
    // RACE".
    EXPECT_EQ(csv::Header(csv::Record{{"race", "x", " RACE"}, 1}).repeated(), "race");
}

} // namespace
