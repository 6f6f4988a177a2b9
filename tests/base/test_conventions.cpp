/*
 * Checks the number, date, time and rounding formatters in norq::conventions against fixed
 * strings: two decimals with comma grouping by default, day/month/four-digit-year dates, halves
 * rounded away from zero, and picture templates run as a parameterised suite. The last test takes
 * on the environment's locale with setlocale, expects the output unchanged, and then puts the C
 * locale back so that later tests in the process run under C.
 */
#include "base/conventions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>

using namespace norq;
using namespace norq::conventions;

// The second argument sets the number of decimals and the third turns grouping off; 999.995 giving
// 1,000.00 shows that a carry out of the decimals adds both a digit and a separator.
TEST(Conventions, DefaultNumberHasTwoDecimalsPointAndCommaGrouping) {
    EXPECT_EQ(formatNumber(1234.5), "1,234.50");
    EXPECT_EQ(formatNumber(1234567.891), "1,234,567.89");
    EXPECT_EQ(formatNumber(-1234.5, 1), "-1,234.5");
    EXPECT_EQ(formatNumber(999.995), "1,000.00");
    EXPECT_EQ(formatNumber(0.0, 0), "0");
    EXPECT_EQ(formatNumber(1234.5, 2, false), "1234.50");
}

TEST(Conventions, DatesAreDayMonthFourDigitYear) {
    EXPECT_EQ(formatDate(2010, 3, 5), "05/03/2010");
    EXPECT_EQ(formatDate(2024, 12, 31), "31/12/2024");
    // 2023 is not a leap year, so 29 February is refused with invalid_argument; hour 24 is out of
    // range in the same way.
    EXPECT_THROW(formatDate(2023, 2, 29), std::invalid_argument);
    EXPECT_EQ(formatTime(7, 5, 9), "07:05:09");
    EXPECT_THROW(formatTime(24, 0, 0), std::invalid_argument);
}

// -2.5 going to -3 shows that halves move away from zero, not towards positive infinity; 81.0 * 50
// / 100.0 is 40.5 and so gives 41.
TEST(Conventions, RoundingTakesHalvesUp) {
    EXPECT_EQ(roundHalfUp(15.5), 16.0);
    EXPECT_EQ(roundHalfUp(15.49), 15.0);
    EXPECT_EQ(roundHalfUp(40.5), 41.0);
    EXPECT_EQ(roundHalfUp(-2.5), -3.0);
    EXPECT_EQ(roundHalfUp(1.005, 2), 1.01); // 1.005 is stored a hair below the half
    EXPECT_EQ(roundHalfUp(81.0 * 50 / 100.0), 41.0);
    // Large values keep their digits: the tolerance never carries them up a place.
    EXPECT_EQ(formatNumber(1e12, 0), "1,000,000,000,000");
    EXPECT_EQ(formatNumber(1e11, 2), "100,000,000,000.00");
    EXPECT_EQ(roundHalfUp(123456789.4), 123456789.0);
    EXPECT_EQ(roundHalfUp(9007199254740993.0), 9007199254740993.0);
}

// One row of the picture table: the value, the template it is formatted under, and the exact text
// expected, blanks included.
struct PictureCase {
    double value;
    const char* picture;
    const char* shown;
};

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, FormatsByTemplate) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(formatPicture(c.value, c.picture), c.shown) << c.value << " under " << c.picture;
}

// Digits in a template pad on the left with blanks to its width (32 under $999,999 gives "$
// 32"), a value too wide grows past it ($1,000,000, -123 under ###), decimals round half up
// (1234567.25 gives .3), a minus sign takes a padding place, and a trailing % is copied with no
// scaling.
INSTANTIATE_TEST_SUITE_P(
    Templates, Pictures,
    testing::Values(PictureCase{32, "$999,999", "$     32"}, PictureCase{1234, "$999,999", "$  1,234"},
                    PictureCase{999999, "$999,999", "$999,999"},
                    PictureCase{1000000, "$999,999", "$1,000,000"},
                    PictureCase{40, "$999,999.9", "$     40.0"}, PictureCase{1234.5, "#,###.#", "1,234.5"},
                    PictureCase{125, "#,###.#", "  125.0"}, PictureCase{12345, "#,###.#", "12,345.0"},
                    PictureCase{1234567.25, "#,###.#", "1,234,567.3"},
                    PictureCase{12.5, "###.##%", " 12.50%"}, PictureCase{100, "999.99%", "100.00%"},
                    PictureCase{50.617283, "999.99%", " 50.62%"}, PictureCase{0, "999.99%", "  0.00%"},
                    PictureCase{-5, "###.#", " -5.0"}, PictureCase{-123, "###", "-123"},
                    PictureCase{81.4, "$999,999", "$     81"}));

TEST(Conventions, OutputIgnoresTheUserLocale) {
    // Under the second run of these tests LC_ALL names a comma-decimal locale; take it on as a
    // program that called setlocale(LC_ALL, "") would, and check nothing changes.
    const bool wanted = std::getenv("NORQ_SET_LOCALE") != nullptr;
    // setlocale with "" adopts the environment's locale. Only when NORQ_SET_LOCALE is set must it
    // succeed and give a comma decimal point, so a plain run still passes under C.
    const char* name = std::setlocale(LC_ALL, "");
    if (wanted) {
        ASSERT_NE(name, nullptr) << "the locale named by LC_ALL is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    EXPECT_EQ(formatNumber(1234.5), "1,234.50");
    EXPECT_EQ(formatPicture(12345, "#,###.#"), "12,345.0");
    EXPECT_EQ(formatDate(2010, 3, 5), "05/03/2010");
    // Puts the C locale back so that the tests after this one are not run under the comma-decimal
    // locale.
    std::setlocale(LC_ALL, "C");
}
