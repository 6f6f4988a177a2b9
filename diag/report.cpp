/*
 * Builds the two texts an error record produces. composeReport writes the short report, one line
 * for each field that is set, and composeLogRecord places a report given by the caller between a
 * header and a dump of every field, with the labels padded to one column. Both build a std::string
 * through addLine, so each line ends with a carriage return and a line feed. currentLogHeader
 * takes the date and time from the local clock, the version text, and the program's name read from
 * /proc/self/exe. hexText gives fixed-width hexadecimal and firstCharacters cuts UTF-8 text
 * without splitting a character.
 */
#include "diag/report.h"

#include "base/conventions.h"

#include "norq/version.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace norq::diag {

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr int PointerDigits = 16;

using conventions::formatWhole;

void addLine(std::string& text, std::string_view line) {
    text += line;
    text += CrLf;
}

// A log field: the label padded so that the colon stands in column 17, the value right after it.
void addField(std::string& text, std::string_view label, std::string_view value) {
    std::string line(label);
    // resize pads shorter labels and cuts longer ones to 16 characters, so the colon always lands
    // in column 17; "SubSystem" (9 characters) gets 7 spaces.
    line.resize(16, ' ');
    line += ':';
    line += value;
    addLine(text, line);
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string boolText(bool b) {
    return b ? "TRUE" : "FALSE";
}

// The argument's type: its own name (an object's class) when the record's type is the argument's.
std::string argTypeName(const ErrorRecord& r) {
    // When the record's type code differs from the argument's own type, the record's code is named
    // through TypeString instead.
    return r.ArgType == r.Arg.type() ? r.Arg.typeName() : TypeString(r.ArgType);
}

std::string pointerText(std::uintptr_t p) {
    // A null pointer gives an empty field rather than sixteen zeros.
    return p == 0 ? std::string() : hexText(p, PointerDigits);
}

} // namespace

std::string hexText(std::uintptr_t value, int width) {
    std::string digits;
    do {
        // Digits are prepended from the least significant one: 255 gives "F", then "FF". The
        // do-while makes zero come out as "0".
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    if (static_cast<int>(digits.size()) < width) {
        // This only pads: a value wider than width is never cut, so hexText(0x123, 2) gives "123".
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string firstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    // Each pass steps over one byte and then any continuation bytes after it. For "é" (bytes C3
    // A9) with count 1, pos ends at 2. A count of 0 gives an empty string.
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n) {
        ++pos;
        // Continuation bytes belong to the character before them.
        while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
    }
    return std::string(utf8.substr(0, pos));
}

std::string composeReport(const ErrorRecord& r) {
    std::string text;
    // A space is appended after either prefix, so the code or description follows "Error Code:"
    // after two spaces.
    std::string first = r.Severity == SeverityWarning ? "WARNING : " : "Error Code: ";
    first += ' ';
    // With no generic code the description stands on the first line, so it can appear again in the
    // Description line. Otherwise the code is followed by its ErrString text in upper case between
    // brackets.
    if (r.GenCode == 0) {
        first += r.Description;
    } else {
        first += formatWhole(r.GenCode) + " [ " + upper(ErrString(r.GenCode)) + " ]";
    }
    addLine(text, first);
    if (!r.SubSystem.empty()) {
        addLine(text, "Subsystem: " + r.SubSystem);
    }
    if (r.SubCode != 0) {
        std::string line = "Error Subcode: " + formatWhole(r.SubCode);
        if (!r.SubCodeText.empty()) {
            line += " (" + r.SubCodeText + ")";
        }
        addLine(text, line);
    }
    if (!r.Operation.empty()) {
        addLine(text, "Operation: " + r.Operation);
    }
    if (!r.FuncSym.empty()) {
        addLine(text, "Function: " + r.FuncSym);
    }
    if (!r.FileName.empty()) {
        // The report cuts the name to 40 characters; the log record keeps the full name in its
        // FileName field.
        addLine(text, "Filename: " + firstCharacters(r.FileName, ReportFileNameLength));
    }
    if (const std::string arg = r.Arg.text(); !arg.empty()) {
        addLine(text, "Argument: " + arg);
        // The Type line appears only under an Argument line, and only for a type other than Nil.
        if (r.ArgType != types::Nil) {
            addLine(text, "Type: " + argTypeName(r));
        }
    }
    if (r.ArgNum != 0) {
        addLine(text, "Argument Number: " + formatWhole(r.ArgNum));
    }
    // The requested type is shown only when it differs from the type the argument has.
    if (r.ArgTypeReq != types::Nil && r.ArgTypeReq != r.ArgType) {
        addLine(text, "Requested type: " + TypeString(r.ArgTypeReq));
    }
    if (!r.Description.empty()) {
        addLine(text, "Description: " + r.Description);
    }
    return text;
}

std::string composeLogRecord(const ErrorRecord& r, std::string_view report, const LogHeader& header) {
    std::string text;
    addLine(text, "***********************ERROR********************************");
    addLine(text, header.version);
    addLine(text, header.dateTime);
    addLine(text, "Application: " + header.application);
    addLine(text, " ");
    addLine(text, "Error message:");
    addLine(text, "--------------");
    // The report is inserted as given with no separator, so it must end with a line break or the
    // next label joins its last line; composeReport's lines all end with CR LF.
    text += report;
    addLine(text, "Error Object created:");
    addLine(text, "--------------------");
    addField(text, "SubSystem", r.SubSystem);
    addField(text, "SubCode", formatWhole(r.SubCode));
    addField(text, "GenCode", ErrString(r.GenCode));
    // For a processor exception, several fields carry the exception's data: OsCode the code,
    // ArgType the flags, FuncPtr the address, ArgNum the parameter count and FuncSym the
    // information. These fields are printed again below under their usual labels.
    if (r.SubCode == SubCodeProcessorException) {
        addField(text, "ExceptionCode", hexText(r.OsCode, 8));
        addField(text, "ExceptionFlags", hexText(r.ArgType, 8));
        addField(text, "ExceptionAddress", hexText(r.FuncPtr, PointerDigits));
        addField(text, "ParamNumber", formatWhole(r.ArgNum));
        addField(text, "ExceptionInfo", r.FuncSym);
    }
    addField(text, "OsCode", formatWhole(r.OsCode));
    addField(text, "ArgType", argTypeName(r));
    addField(text, "FuncPtr", pointerText(r.FuncPtr));
    addField(text, "ArgNum", formatWhole(r.ArgNum));
    addField(text, "FuncSym", r.FuncSym);
    addField(text, "Severity", formatWhole(r.Severity));
    addField(text, "CanDefault", boolText(r.CanDefault));
    addField(text, "CanRetry", boolText(r.CanRetry));
    addField(text, "CanSubstitute", boolText(r.CanSubstitute));
    addField(text, "Operation", r.Operation);
    addField(text, "Description", r.Description);
    addField(text, "FileName", r.FileName);
    addField(text, "Tries", formatWhole(r.Tries));
    addField(text, "FileHandle", formatWhole(r.FileHandle));
    addField(text, "SubCodeText", r.SubCodeText);
    addField(text, "Arg", r.Arg.text());
    addField(text, "ArgTypeReq", TypeString(r.ArgTypeReq));
    addField(text, "MaxSize", formatWhole(r.MaxSize));
    addField(text, "SubstituteType", TypeString(r.SubstituteType));
    addField(text, "CallFuncSym", r.CallFuncSym);
    addLine(text, "--------------------");
    return text;
}

std::string applicationName() {
    std::array<char, 4096> path{};
    // readlink writes no terminating null, so the returned length bounds the view. On a failure
    // (-1) or an empty result, the name the process was started with is used instead.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    std::string_view full = n > 0 ? std::string_view(path.data(), static_cast<std::size_t>(n))
                                  : std::string_view(program_invocation_name);
    // A name without a slash is kept whole.
    const auto slash = full.rfind('/');
    return std::string(slash == std::string_view::npos ? full : full.substr(slash + 1));
}

std::string versionText() {
    return build::VersionLine;
}

LogHeader currentLogHeader() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the adjustments below.
    localtime_r(&now, &local);
    return {versionText(),
            conventions::formatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + " " +
                conventions::formatTime(local.tm_hour, local.tm_min, local.tm_sec),
            applicationName()};
}

} // namespace norq::diag
