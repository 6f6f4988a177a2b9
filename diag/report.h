#pragma once

#include "diag/errorrecord.h"

#include <cstdint>
#include <string>
#include <string_view>

// The texts made from an error record: the report shown in the error box and the record appended
// to the error log. Every line ends with a carriage return and a line feed.
namespace norq::diag {

inline constexpr std::string_view LogFileName = "QXERROR.LOG";
inline constexpr std::size_t ReportFileNameLength = 40;

// The lines that open a log record besides the report: who wrote it and when.
struct LogHeader {
    std::string version;     // the runtime's version text
    std::string dateTime;    // "dd/mm/yyyy hh:mm:ss"
    std::string application; // the program's file name without its folder
};

// The report text without the call stack.
std::string composeReport(const ErrorRecord& record);

// The log record: header, the report (with its call stack, as given), and every field of the record.
std::string composeLogRecord(const ErrorRecord& record, std::string_view report, const LogHeader& header);

// Upper-case hexadecimal digits, padded with zeros to width.
std::string hexText(std::uintptr_t value, int width);

// The first count characters of a UTF-8 text; a character is never cut in half.
std::string firstCharacters(std::string_view utf8, std::size_t count);

// The date and time of now in the process's format, the version text and the program's name.
LogHeader currentLogHeader();
std::string applicationName();
std::string versionText();

} // namespace norq::diag
