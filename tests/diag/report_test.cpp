/*
 * Checks the text the error handler builds from an ErrorRecord. composeReport writes one CR LF
 * line for each field that is set, in a fixed order. composeLogRecord wraps that report in a
 * header and a block of fields whose labels are padded so the colon sits in column 17. fullRecord
 * supplies the record most tests start from, and field, splitLines and the other helpers come from
 * testsupport. The last test reads the real header of the running program rather than one passed
 * in.
 */
#include "diag/report.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace norq::diag::test {
namespace {

// Sets each field the report can show, so every optional line appears; CanRetry is left as it is,
// which the log writes as FALSE.
ErrorRecord fullRecord() {
    ErrorRecord r;
    r.GenCode = gencodes::DataType;
    r.SubSystem = "DBFCDX";
    r.SubCode = 1021;
    r.SubCodeText = "field type mismatch";
    r.OsCode = 5;
    r.Severity = SeverityError;
    r.CanDefault = true;
    r.CanSubstitute = true;
    r.SubstituteType = types::LongInt;
    r.Operation = "FIELDPUT";
    r.Description = "wrong value";
    r.FuncSym = "FORECASTSERVER:FIELDPUT";
    r.FuncPtr = 0x4a10;
    r.CallFuncSym = "FIELDPUT";
    r.Arg = Value::string("12x");
    r.ArgNum = 2;
    r.ArgType = types::String;
    r.ArgTypeReq = types::Float;
    r.FileName = "forecast.dbf";
    r.FileHandle = 7;
    r.Tries = 3;
    r.MaxSize = 255;
    return r;
}

TEST(Report, ShowsEveryFieldThatIsSetInOrder) {
    // The first line joins the padded general code with its name in capitals, the subcode text
    // goes in brackets, and both types show by name because they differ.
    EXPECT_EQ(composeReport(fullRecord()), "Error Code:  33 [ DATA TYPE ERROR ]\r\n"
                                           "Subsystem: DBFCDX\r\n"
                                           "Error Subcode: 1021 (field type mismatch)\r\n"
                                           "Operation: FIELDPUT\r\n"
                                           "Function: FORECASTSERVER:FIELDPUT\r\n"
                                           "Filename: forecast.dbf\r\n"
                                           "Argument: 12x\r\n"
                                           "Type: STRING\r\n"
                                           "Argument Number: 2\r\n"
                                           "Requested type: FLOAT\r\n"
                                           "Description: wrong value\r\n");
}

TEST(Report, LeavesOutWhatIsNotSet) {
    ErrorRecord r;
    r.GenCode = gencodes::ZeroDiv;
    r.Severity = SeverityWarning;
    r.SubCode = 7; // no subcode text: no brackets
    r.ArgType = types::LongInt;
    r.ArgTypeReq = types::LongInt; // the same as the argument's: not shown
    // A warning severity turns the first line's label into WARNING; only the subcode line follows,
    // since no other shown field is set.
    EXPECT_EQ(composeReport(r), "WARNING :  5 [ ZERO DIVISOR ]\r\n"
                                "Error Subcode: 7\r\n");

    // Without a general code the first line carries the description.
    ErrorRecord free;
    free.Description = "something odd";
    free.Arg = Value::number(0); // "0" is a text: shown, but no type line for type 0
    // With no subsystem, operation or type set, only the argument and description lines follow the
    // first line.
    EXPECT_EQ(composeReport(free), "Error Code:  something odd\r\n"
                                   "Argument: 0\r\n"
                                   "Description: something odd\r\n");
}

TEST(Report, CutsTheFileNameToFortyCharactersAndTheLogKeepsItWhole) {
    ErrorRecord r = fullRecord();
    // Sixty characters, twenty each of a, b and c, so the cut at forty falls between the b's and
    // the c's.
    r.FileName = std::string(20, 'a') + std::string(20, 'b') + std::string(20, 'c');
    const std::string report = composeReport(r);
    // The report line ends right after the b's, so the c's were dropped.
    EXPECT_NE(report.find("\r\nFilename: " + std::string(20, 'a') + std::string(20, 'b') + "\r\n"),
              std::string::npos);
    const std::string log = composeLogRecord(r, report, {"v", "01/02/2003 04:05:06", "app"});
    // The log's FileName field holds all sixty characters; only the report is cut.
    EXPECT_EQ(field(log, "FileName"), r.FileName);

    // Characters, not bytes: a two-byte character at the cut stays whole.
    EXPECT_EQ(firstCharacters(std::string(39, 'x') + "\xC3\xA9zz", 40), std::string(39, 'x') + "\xC3\xA9");
}

TEST(LogRecord, HasEveryLineInOrderWithColonsInColumn17) {
    ErrorRecord r = fullRecord();
    const std::string report = composeReport(r);
    // The header values are passed in, so the first lines of the log are known in advance.
    const std::string log = composeLogRecord(r, report, {"NORQ 2.5.0", "05/03/2010 07:05:09", "norq"});

    ASSERT_TRUE(log.ends_with("\r\n"));
    EXPECT_EQ(log.find('\n'), log.find("\r\n") + 1) << "every line ends in CR LF";
    const std::vector<std::string> lines = splitLines(log);
    // The header is seven lines: a banner, the version, the time, the application, a line holding
    // one space, and the message heading with its underline.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{"***********************ERROR********************************",
                                              "NORQ 2.5.0", "05/03/2010 07:05:09", "Application: norq", " ",
                                              "Error message:", "--------------"}));
    // The report follows unchanged, then the heading of the field block and the twenty-dash line
    // that opens it.
    ASSERT_NE(log.find("--------------\r\n" + report + "Error Object created:\r\n--------------------\r\n"),
              std::string::npos);

    std::vector<std::string> labels;
    bool inFields = false;
    for (const std::string& line : lines) {
        // Twenty dashes open and close the field block, so the toggle marks the lines between
        // them; the fourteen-dash underline in the header does not match.
        if (line == "--------------------") {
            inFields = !inFields;
            continue;
        }
        if (inFields) {
            // Each field line pads its label with spaces to sixteen characters, which puts the
            // colon at index 16, column 17.
            ASSERT_GE(line.size(), 17u) << line;
            EXPECT_EQ(line[16], ':') << line;
            // Drops the padding: the last non-space within the first sixteen characters ends the
            // label.
            const auto label = line.substr(0, line.find_last_not_of(' ', 15) + 1);
            labels.push_back(label);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"SubSystem",  "SubCode",        "GenCode",    "OsCode",
                                                "ArgType",    "FuncPtr",        "ArgNum",     "FuncSym",
                                                "Severity",   "CanDefault",     "CanRetry",   "CanSubstitute",
                                                "Operation",  "Description",    "FileName",   "Tries",
                                                "FileHandle", "SubCodeText",    "Arg",        "ArgTypeReq",
                                                "MaxSize",    "SubstituteType", "CallFuncSym"}));
    // The closing twenty dashes end the log, so no field follows the block.
    EXPECT_EQ(lines.back(), "--------------------");

    // Values in their text form; the general code and the types by name.
    EXPECT_EQ(field(log, "GenCode"), "Data type error");
    EXPECT_EQ(field(log, "ArgType"), "STRING");
    EXPECT_EQ(field(log, "ArgTypeReq"), "FLOAT");
    EXPECT_EQ(field(log, "SubstituteType"), "LONGINT");
    EXPECT_EQ(field(log, "CanDefault"), "TRUE");
    EXPECT_EQ(field(log, "CanRetry"), "FALSE");
    // FuncPtr is written as sixteen upper-case hex digits with leading zeros, so 0x4a10 becomes
    // 0000000000004A10.
    EXPECT_EQ(field(log, "FuncPtr"), "0000000000004A10");
    EXPECT_EQ(field(log, "MaxSize"), "255");
    // The exception lines appear only for a processor exception, so this record has none.
    EXPECT_EQ(field(log, "ExceptionCode"), "<missing>");
}

TEST(LogRecord, AProcessorExceptionAddsTheExceptionLinesInHexadecimal) {
    ErrorRecord r;
    r.GenCode = gencodes::Exception;
    // For a processor exception some fields are written under other labels: OsCode 11 as
    // ExceptionCode 0000000B, ArgType 1 as ExceptionFlags, FuncPtr as ExceptionAddress, ArgNum as
    // ParamNumber and FuncSym as ExceptionInfo, while OsCode is still written in decimal.
    r.SubCode = SubCodeProcessorException;
    r.OsCode = 11;
    r.ArgType = 1;
    r.FuncPtr = 0xDEADBEEF;
    r.FuncSym = "00000000000000A8";
    r.ArgNum = 1;
    const std::string log = composeLogRecord(r, composeReport(r), {"v", "d", "a"});
    // One contiguous block checks the order: the exception lines sit between GenCode and OsCode,
    // with eight hex digits for the code and flags and sixteen for the address.
    const auto at = log.find("GenCode         :Processor exception\r\n"
                             "ExceptionCode   :0000000B\r\n"
                             "ExceptionFlags  :00000001\r\n"
                             "ExceptionAddress:00000000DEADBEEF\r\n"
                             "ParamNumber     :1\r\n"
                             "ExceptionInfo   :00000000000000A8\r\n"
                             "OsCode          :11\r\n");
    EXPECT_NE(at, std::string::npos) << log;
}

// The header of a record written now names the program with its built version (never a stand-in),
// the time in the process's format and the running file's name.
TEST(LogRecord, TheHeaderOfNowNamesTheBuiltVersionTheTimeAndTheProgram) {
    const auto matches = [](const std::string& text, const char* pattern) {
        // anchoredPattern makes the pattern match the whole text, not just a part of it.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
        return whole.match(QString::fromStdString(text)).hasMatch();
    };
    const LogHeader header = currentLogHeader();
    // The major number must start with a nonzero digit and be followed by two dot-separated
    // numbers.
    EXPECT_TRUE(matches(header.version, R"(NORQ Quaddie Vexter [1-9]\d*\.\d+\.\d+)")) << header.version;
    // Day, month and four-digit year, then hours, minutes and seconds, each in two digits.
    EXPECT_TRUE(matches(header.dateTime, R"([0-3]\d/[01]\d/\d{4} [0-2]\d:[0-5]\d:[0-5]\d)"))
        << header.dateTime;
    // The application is the name of the running test executable.
    EXPECT_EQ(header.application, "norq_diag_tests");
}

} // namespace
} // namespace norq::diag::test
