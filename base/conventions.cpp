/*
 * Turns numbers, dates and times into text by fixed rules that never consult the locale.
 * roundHalfUp rounds a number, splitDigits writes the rounded value as whole and fraction digit
 * strings, and formatNumber or formatPicture then lays those digits out. Dates and times are
 * range-checked and zero-padded. Input that is out of range throws ArgumentFailure instead of
 * producing partial text. All separators come from the header's constants.
 */
#include "base/conventions.h"

#include "base/failure.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <system_error>

namespace norq::conventions {

namespace {

// Built by repeated multiplication; 0 gives 1.0. Callers pass 0 to 15, and every power up to 10^15
// is exact in a double.
double powerOfTen(int decimals) {
    double p = 1.0;
    for (int i = 0; i < decimals; ++i) {
        p *= 10.0;
    }
    return p;
}

// The digits of |value| rounded to `decimals`, split at the decimal point.
struct Digits {
    bool negative = false;
    std::string whole;    // at least "0"
    std::string fraction; // exactly `decimals` digits
};

Digits splitDigits(double value, int decimals) {
    if (decimals < 0 || decimals > 15) {
        throw ArgumentFailure("number format: decimals must be 0 to 15");
    }
    if (!std::isfinite(value)) {
        throw ArgumentFailure("number format: the value is not a finite number");
    }
    // Rounding first means the half-up rule, not to_chars' rounding of the binary value, decides
    // the last digit.
    const double rounded = roundHalfUp(value, decimals);
    Digits d;
    // The sign is taken after rounding. For example, -0.004 at 2 decimals becomes -0.0, which is
    // not below 0.0, so it is written "0.00" with no minus.
    d.negative = rounded < 0.0;
    std::array<char, 400> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(rounded),
                                   std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) {
        throw ArgumentFailure("number format: the value is too large to write");
    }
    const std::string_view all(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const auto dot = all.find('.');
    d.whole = std::string(all.substr(0, dot));
    // With 0 decimals to_chars writes no point, so the fraction stays empty.
    if (dot != std::string_view::npos) {
        d.fraction = std::string(all.substr(dot + 1));
    }
    return d;
}

// A separator goes before position i when the digits left from i are a multiple of three:
// "1234567" becomes "1,234,567".
std::string grouped(std::string_view whole) {
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += ThousandsSeparator;
        }
        out += whole[i];
    }
    return out;
}

bool isDigitPosition(char c) {
    return c == '9' || c == '#' || c == '$';
}

} // namespace

double roundHalfUp(double value, int decimals) {
    const double scale = powerOfTen(decimals);
    const double scaled = std::fabs(value) * scale;
    // At or above 2^52 every double is already a whole number when scaled; a NaN also fails this
    // comparison and is returned unchanged.
    if (!(scaled < 0x1p52)) {
        return value; // no fraction left to round (and not a number or infinite)
    }
    // A hair below the half still goes up: the tolerance is relative, for values that arithmetic
    // left a little short, and never over a thousandth of the last place, so that it cannot carry
    // a large value up by itself.
    const double r = std::floor(scaled + 0.5 + std::min(scaled * 1e-12, 1e-3));
    return std::copysign(r / scale, value);
}

std::string formatNumber(double value, int decimals, bool grouping) {
    const Digits d = splitDigits(value, decimals);
    std::string out = d.negative ? "-" : "";
    out += grouping ? grouped(d.whole) : d.whole;
    if (decimals > 0) {
        out += DecimalSeparator;
        out += d.fraction;
    }
    return out;
}

std::string formatWhole(long long value) {
    // 24 bytes holds any long long, whose longest text is 20 characters with its sign.
    std::array<char, 24> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::string formatDate(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year(year),
                                          std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day))};
    // ok() checks the month and the day within that month, leap years included, so 29/02/2023 is
    // refused. A negative month or day becomes a huge unsigned value and fails too. The 1 to 9999
    // limit keeps the padded year at four digits, so year 33 gives "0033".
    if (!ymd.ok() || year < 1 || year > 9999) {
        throw ArgumentFailure("date format: " + formatWhole(day) + "/" + formatWhole(month) + "/" +
                              formatWhole(year) + " is not a date");
    }
    auto two = [](int v) {
        return std::string(v < 10 ? "0" : "") + formatWhole(v);
    };
    std::string y = formatWhole(year);
    y.insert(0, 4 - y.size(), '0');
    return two(day) + "/" + two(month) + "/" + y;
}

std::string formatTime(int hours, int minutes, int seconds) {
    // A second of 60 is accepted, for a leap second.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 60) {
        throw ArgumentFailure("time format: not a time of day");
    }
    auto two = [](int v) {
        return std::string(v < 10 ? "0" : "") + formatWhole(v);
    };
    return two(hours) + TimeSeparator + two(minutes) + TimeSeparator + two(seconds);
}

// Worked case: 12.5 with "#,##9.99" has whole digits "12" and fraction "50". Filling from the
// right puts '2' and '1' in the last two positions and blanks the rest, the comma included, giving
// "   12.50". With -5 and "##9", the sign takes the free position next to the digits: " -5".
std::string formatPicture(double value, std::string_view picture) {
    const auto dot = picture.find('.');
    const std::string_view intPicture = picture.substr(0, dot);
    const std::string_view fracPicture =
        dot == std::string_view::npos ? std::string_view() : picture.substr(dot + 1);
    int decimals = 0;
    for (char c : fracPicture) {
        decimals += (c == '9' || c == '#') ? 1 : 0;
    }
    const Digits d = splitDigits(value, decimals);

    // Integer part, filled from the right. A "$" only takes a digit when the number would not fit
    // otherwise, which counts as not fitting: the number is then shown whole.
    std::size_t capacity = 0;
    for (char c : intPicture) {
        capacity += (c == '9' || c == '#') ? 1 : 0;
    }
    std::string out(intPicture);
    std::size_t next = d.whole.size(); // digits of d.whole still to place are [0, next)
    bool signPlaced = !d.negative;
    // The loop runs only when the digits fit. `i-- > 0` walks from the last character down to the
    // first.
    for (std::size_t i = out.size(); d.whole.size() <= capacity && i-- > 0;) {
        const char c = intPicture[i];
        if (isDigitPosition(c)) {
            if (next > 0) {
                out[i] = d.whole[--next];
            } else if (!signPlaced) {
                out[i] = '-';
                signPlaced = true;
            } else {
                out[i] = c == '$' ? '$' : ' ';
            }
        } else if (c == ThousandsSeparator) {
            out[i] = next > 0 ? ThousandsSeparator : ' ';
        }
    }
    // Overflow case: 45 with "$$9" has two digits but one counted position, so the result is
    // "$45". With "Total ##9", 12345 keeps the leading literal and gives "Total 12345".
    if (next > 0 || d.whole.size() > capacity) {
        // More digits than positions: show the number whole, after the picture's leading literals.
        std::size_t lead = 0;
        while (lead < intPicture.size() && !isDigitPosition(intPicture[lead]) &&
               intPicture[lead] != ThousandsSeparator) {
            ++lead;
        }
        const bool groups = intPicture.find(ThousandsSeparator) != std::string_view::npos;
        std::string prefix(intPicture.substr(0, lead));
        if (intPicture.find('$') != std::string_view::npos) {
            prefix += '$';
        }
        out = prefix + (d.negative ? "-" : "") + (groups ? grouped(d.whole) : d.whole);
        signPlaced = true;
    }
    if (!signPlaced) {
        // Reached when every position held a digit, so the minus goes in front: -123 with "999"
        // gives "-123".
        out.insert(out.begin(), '-');
    }
    if (dot == std::string_view::npos) {
        return out;
    }
    out += DecimalSeparator;
    std::size_t f = 0;
    for (char c : fracPicture) {
        if (c == '9' || c == '#') {
            // f stays within the fraction, because decimals counted these same '9' and '#'
            // positions.
            out += d.fraction[f++];
        } else {
            out += c;
        }
    }
    return out;
}

// The result views the caller's text and lives only as long as that text; empty or all-blank text
// gives an empty view.
std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace norq::conventions
