/*
 * Gives each diag test a fresh temporary working folder and resets the error handler's box
 * answers, history, network error, bell and tone output before it runs, then returns to the
 * previous folder afterwards. The free functions take apart the CR LF text of a log: its records,
 * its lines, a field with a padded label, and the call stack at the end of a report.
 */
#include "testsupport.h"

#include "diag/deferror.h"
#include "diag/errorbox.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace norq::diag::test {

void DiagTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    char buffer[4096];
    // If the current folder cannot be read, falls back to the root so TearDown still has a folder
    // to return to.
    previous_ = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    ASSERT_EQ(::chdir(dir_.path().toStdString().c_str()), 0);
    ErrorBoxHook::clearNextAnswers();
    ErrorBoxHook::resetHistory();
    clearNetworkError();
    setBell(false);
    setToneOutput({});
}

void DiagTest::TearDown() {
    ErrorBoxHook::clearNextAnswers();
    ASSERT_EQ(::chdir(previous_.c_str()), 0);
}

std::string DiagTest::folder() const {
    return dir_.path().toStdString();
}

std::string DiagTest::readLog() const {
    // Binary mode keeps each CR LF as written, which splitRecords and splitLines depend on.
    std::ifstream in(folder() + "/QXERROR.LOG", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitRecords(const std::string& log) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < log.size()) {
        const auto end = log.find("\r\n\r\n", start);
        if (end == std::string::npos) {
            records.push_back(log.substr(start));
            break;
        }
        // Keeps the record's own final CR LF and skips the blank line: "A\r\n\r\nB\r\n" gives
        // "A\r\n" and "B\r\n".
        records.push_back(log.substr(start, end + 2 - start));
        start = end + 4;
    }
    return records;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start)); // an unterminated rest
    }
    return lines;
}

std::string field(const std::string& record, const std::string& label) {
    std::string prefix = label;
    // Pads the label to sixteen characters and adds the colon, so only a whole label in the column
    // layout matches; a longer label is cut to sixteen.
    prefix.resize(16, ' ');
    prefix += ':';
    for (const std::string& line : splitLines(record)) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return "<missing>";
}

std::vector<std::string> callStackOf(const std::string& report) {
    const std::string heading = "CallStack: \r\n";
    const auto at = report.find(heading);
    return at == std::string::npos ? std::vector<std::string>{}
                                   : splitLines(report.substr(at + heading.size()));
}

ErrorRecord sampleRecord(const std::string& description) {
    ErrorRecord r;
    r.GenCode = gencodes::Read;
    r.SubSystem = "TEST";
    r.Severity = SeverityError;
    r.CanDefault = true;
    r.Operation = "read sample";
    r.Description = description;
    return r;
}

} // namespace norq::diag::test
