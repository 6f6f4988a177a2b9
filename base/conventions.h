#pragma once

#include <string>
#include <string_view>

// The process-wide conventions for turning numbers and dates into text. They never follow the
// user's locale: "." decimal point, "," thousands separator, ":" time separator, a 24-hour clock,
// two decimals by default and dates as dd/mm/yyyy.
namespace norq::conventions {

inline constexpr char DecimalSeparator = '.';
inline constexpr char ThousandsSeparator = ',';
inline constexpr char TimeSeparator = ':';
inline constexpr int DefaultDecimals = 2;
inline constexpr std::string_view DateFormat = "dd/mm/yyyy";

// Rounds to the given number of decimals, an exact half away from zero. A value that lies within
// floating-point noise of a half counts as the half, so a computed 2.5 never becomes 2.
double roundHalfUp(double value, int decimals = 0);

// "1,234.50" for 1234.5 with the default decimals; no grouping when grouping is false.
std::string formatNumber(double value, int decimals = DefaultDecimals, bool grouping = true);

// A whole number in plain digits, the sign included ("-12"); no grouping.
std::string formatWhole(long long value);

// "05/03/2010" for 5 March 2010. Throws std::invalid_argument for a date that does not exist.
std::string formatDate(int year, int month, int day);

// "07:05:09": hours on the 24-hour clock, minutes and seconds, two digits each.
std::string formatTime(int hours, int minutes, int seconds);

// Formats a number with a display picture. Template characters: "9" and "#" digit positions,
// "$" a digit position that shows a dollar sign instead of a leading blank, "," a thousands
// separator shown only with a digit to its left, "." the decimal point; any other character is
// shown as it stands. A number with more integer digits than the picture has positions is shown
// in full, grouped in thousands when the picture groups, never cut or starred.
std::string formatPicture(double value, std::string_view picture);

// Strips leading and trailing blanks (spaces, tabs, carriage returns and line feeds).
std::string_view trim(std::string_view text);

} // namespace norq::conventions
