#pragma once

#include "diag/errorrecord.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

// Keeps a test function a frame of its own in the call stacks the tests read: GCC neither inlines
// nor clones it, nor lets its callers see through it; Clang has no noipa, so noinline is the
// nearest it offers.
#if defined(__clang__)
#define NORQ_OWN_FRAME __attribute__((noinline))
#else
#define NORQ_OWN_FRAME __attribute__((noipa))
#endif

namespace norq::diag::test {

// Each test works in a fresh folder of its own, which is the working folder while it runs, with
// no box answered in advance and the handler's switches as at start.
class DiagTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder() const;
    std::string readLog() const;

private:
    QTemporaryDir dir_;
    std::string previous_;
};

// The records of a log text, each without the blank line between them.
std::vector<std::string> splitRecords(const std::string& log);
// The lines of a text whose lines end in carriage return and line feed.
std::vector<std::string> splitLines(const std::string& text);
// The value after "Label...:" in a record, or "<missing>".
std::string field(const std::string& record, const std::string& label);
// The entries of the call stack that ends an error report (the lines after "CallStack: "); none
// when the report has no call stack.
std::vector<std::string> callStackOf(const std::string& report);

// A record that allows going on, with a text to find it by.
ErrorRecord sampleRecord(const std::string& description);

} // namespace norq::diag::test
