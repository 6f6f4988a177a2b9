/*
 * Exercises the default error handler end to end. Each test builds an ErrorRecord, most often from
 * sampleRecord. It queues answers on the error-box hook and raises or throws the record. It then
 * checks the value returned, the boxes the hook recorded and the records appended to QXERROR.LOG.
 * The tests count one box and one log record after a single raise, so each test relies on starting
 * with an empty log and no recorded boxes. The nested level functions give the call stack test
 * frames whose names and call lines are known.
 */
#include "diag/callstack.h"
#include "diag/deferror.h"
#include "diag/errorbox.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace norq::diag::test {
namespace {

// Seven nested calls; the innermost raises. callLine[k] is the line where level k calls the next.
int callLine[8] = {};
// Keeps what raiseError returned at the innermost level, because level1's int result carries only
// the depth count and not the handler's answer.
Value answerOfLevel7;

// The innermost level raises here, so level7, not the test body, must head the reported call
// stack.
NORQ_OWN_FRAME int level7() {
    ErrorRecord r = sampleRecord("nested seven deep");
    answerOfLevel7 = raiseError(r);
    return 7;
}
// clang-format off
NORQ_OWN_FRAME int level6() { callLine[6] = __LINE__; const int n = level7(); return n + 1; }
NORQ_OWN_FRAME int level5() { callLine[5] = __LINE__; const int n = level6(); return n + 1; }
NORQ_OWN_FRAME int level4() { callLine[4] = __LINE__; const int n = level5(); return n + 1; }
NORQ_OWN_FRAME int level3() { callLine[3] = __LINE__; const int n = level4(); return n + 1; }
NORQ_OWN_FRAME int level2() { callLine[2] = __LINE__; const int n = level3(); return n + 1; }
NORQ_OWN_FRAME int level1() { callLine[1] = __LINE__; const int n = level2(); return n + 1; }
// clang-format on

using Hook = ErrorBoxHook;

// CanDefault is false, but CanSubstitute still makes Ignore available. Answering Ignore yields the
// empty value of SubstituteType, and for LongInt that value prints as "0".
TEST_F(DiagTest, IgnoreOnASubstitutableErrorGivesTheEmptyValueAndLeavesOneRecord) {
    ErrorRecord r = sampleRecord("no number here");
    r.CanDefault = false;
    r.CanSubstitute = true;
    r.SubstituteType = types::LongInt;
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);

    const Value result = raiseError(r);

    EXPECT_EQ(result, Value::empty(types::LongInt));
    EXPECT_EQ(result.text(), "0");
    ASSERT_EQ(Hook::shown().size(), 1u);
    EXPECT_TRUE(Hook::shown()[0].request.ignore);
    EXPECT_EQ(splitRecords(readLog()).size(), 1u);
}

// Without a substitute the answer becomes a logic value: Ignore gives false, and Retry gives true.
// Retry can only be answered because CanRetry is set.
TEST_F(DiagTest, IgnoreWithoutSubstituteGivesFalseAndRetryGivesTrue) {
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_EQ(raiseError(sampleRecord("a")), Value::logic(false));
    ErrorRecord r = sampleRecord("b");
    r.CanRetry = true;
    Hook::setNextAnswer(ErrorBoxAnswer::Retry);
    EXPECT_EQ(raiseError(r), Value::logic(true));
}

// The first record starts at the very top of the log. Every later record is preceded by a CRLF
// blank line, and the earlier bytes stay an exact prefix of the file.
TEST_F(DiagTest, ASecondErrorAppendsAfterABlankLineAndChangesNothingEarlier) {
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(sampleRecord("first"));
    const std::string before = readLog();
    ASSERT_TRUE(before.starts_with("***********************ERROR")) << "no blank line before the first";

    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(sampleRecord("second"));
    const std::string after = readLog();

    ASSERT_TRUE(after.starts_with(before));
    EXPECT_TRUE(after.substr(before.size()).starts_with("\r\n***********************ERROR"));
    const auto records = splitRecords(after);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(field(records[0], "Description"), "first");
    EXPECT_EQ(field(records[1], "Description"), "second");
}

// level1 runs seven frames down to level7, yet the report lists five entries: the raiser level7,
// then level6 through level3. level2 and level1 fall outside the list.
TEST_F(DiagTest, AFailureSevenLevelsDeepListsExactlyFiveCallers) {
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    level1();
    EXPECT_EQ(answerOfLevel7, Value::logic(false));

    const std::string report = Hook::shown().at(0).request.text;
    const auto entries = callStackOf(report);
    ASSERT_EQ(entries.size(), 5u) << report;
    // The function that raised comes first, then its callers outward.
    EXPECT_NE(entries[0].find("level7"), std::string::npos) << entries[0];
    // entries[7 - k] maps level6 to index 1 and level3 to index 4. Each entry is the fully
    // qualified name plus the line of that level's call, for example callLine[6] for level6.
    for (int k = 6; k >= 3; --k) {
        EXPECT_EQ(entries[7 - k], "norq::diag::test::(anonymous namespace)::level" + std::to_string(k) +
                                      "() (Line: " + std::to_string(callLine[k]) + ")");
    }
    // The log holds the same report, call stack included.
    EXPECT_NE(readLog().find(report), std::string::npos);
}

// A failed write of the program's own, thrown where it happens.
NORQ_OWN_FRAME void writeReport() {
    ErrorRecord r;
    r.GenCode = gencodes::Write;
    r.Severity = SeverityError;
    r.CanDefault = true;
    r.CanRetry = true;
    r.OsCode = 28;
    r.FileName = "REPORT.TXT";
    r.Operation = "write report";
    r.Description = "No space left on device";
    // The record travels inside the thrown Error, and the call stack is taken at this throw, so
    // writeReport heads it.
    throw Error(r);
}
// Only a caller, so the captured stack has a known second frame.
NORQ_OWN_FRAME int saveReport() {
    writeReport();
    return 1;
}

// The stack is taken where the error is made, and in any build it begins with the function that
// raised it, never with the handler's own frames.
TEST_F(DiagTest, AThrownErrorKeepsItsRecordAndTheCallStackOfWhereItWasRaised) {
    ErrorRecord r;
    try {
        saveReport();
    } catch (...) {
        // recordFromException recovers the thrown record, including its raw CallStack, which
        // resolveCallStack turns into named frames below.
        r = recordFromException(std::current_exception());
    }
    EXPECT_EQ(r.GenCode, gencodes::Write);
    EXPECT_EQ(r.FileName, "REPORT.TXT");
    const auto stack = resolveCallStack(r.CallStack);
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[0].name, "norq::diag::test::(anonymous namespace)::writeReport()");
    EXPECT_EQ(stack[1].name, "norq::diag::test::(anonymous namespace)::saveReport()");

    // The second half raises directly from the test body. The report's stack must start with the
    // test's own function, not with raiseError or the box code.
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    const ErrorRecord raised = sampleRecord("raised here");
    raiseError(raised);
    const std::string report = Hook::shown().at(0).request.text;
    const auto entries = callStackOf(report);
    ASSERT_FALSE(entries.empty()) << report;
    EXPECT_TRUE(entries[0].starts_with("norq::diag::test::(anonymous namespace)::DiagTest_AThrown"))
        << report;
}

TEST_F(DiagTest, ASharingViolationOnOpenThatCanDefaultIsSettledSilently) {
    // An Open error whose OS code is a sharing or a lock violation, and that can default, is
    // settled without a box or a log. DefError returns false and sets the network-error flag, so
    // the flag is cleared before each case.
    for (const unsigned os : {OsSharingViolation, OsLockViolation}) {
        clearNetworkError();
        ErrorRecord r;
        r.GenCode = gencodes::Open;
        r.OsCode = os;
        r.CanDefault = true;
        r.FileName = "SHARED.DBF";
        EXPECT_EQ(DefError(r), Value::logic(false));
        EXPECT_TRUE(networkError());
    }
    EXPECT_TRUE(Hook::shown().empty());
    // Not even the log file is created on this silent path.
    EXPECT_FALSE(std::filesystem::exists("QXERROR.LOG"));

    // The same error that may not default is reported like any other.
    ErrorRecord strict;
    strict.GenCode = gencodes::Open;
    strict.OsCode = OsSharingViolation;
    clearNetworkError();
    Hook::setNextAnswer(ErrorBoxAnswer::Quit);
    // protect returns the record when Quit breaks out of its block, so a value here means the box
    // was shown and answered Quit.
    const auto brokeOut = protect([&] { DefError(strict); });
    EXPECT_TRUE(brokeOut.has_value());
    // The reported path leaves the network-error flag clear.
    EXPECT_FALSE(networkError());
    EXPECT_EQ(splitRecords(readLog()).size(), 1u);
}

// Ignore is offered when the record can default or substitute. Retry is offered when it can retry,
// except for an undefined variable. Break-out is always offered. The record protect hands back
// carries CanRetry as the box offered it, not as the raiser set it.
TEST_F(DiagTest, TheButtonsFollowWhatTheRecordAllows) {
    struct Case {
        bool canDefault, canSubstitute, canRetry;
        unsigned genCode;
        bool ignore, retry;
    };
    const Case cases[] = {
        {false, false, false, gencodes::Read, false, false},
        {true, false, false, gencodes::Read, true, false},
        {false, true, false, gencodes::Read, true, false},
        {false, false, true, gencodes::Read, false, true},
        {true, true, true, gencodes::Read, true, true},
        {true, false, true, gencodes::NoVar, true, false}, // an undefined variable is never retried
    };
    for (const Case& c : cases) {
        Hook::resetHistory();
        ErrorRecord r = sampleRecord("buttons");
        r.GenCode = c.genCode;
        r.CanDefault = c.canDefault;
        r.CanSubstitute = c.canSubstitute;
        r.CanRetry = c.canRetry;
        Hook::setNextAnswer(ErrorBoxAnswer::Quit);
        const auto brokeOut = protect([&] { raiseError(r); });
        ASSERT_TRUE(brokeOut.has_value());
        const ErrorBoxRequest box = Hook::shown().at(0).request;
        EXPECT_EQ(box.ignore, c.ignore) << c.canDefault << c.canSubstitute << c.canRetry << c.genCode;
        EXPECT_EQ(box.retry, c.retry) << c.canDefault << c.canSubstitute << c.canRetry << c.genCode;
        EXPECT_TRUE(box.breakOut);
        EXPECT_EQ(brokeOut->CanRetry, c.retry);
    }
    // The last case logs CanRetry FALSE although the raiser set it true, so the logged record is
    // the adjusted one.
    EXPECT_EQ(field(splitRecords(readLog()).back(), "CanRetry"), "FALSE");
}

// Warning severity changes both the box title and the first word of the report. "23 [ READ ERROR
// ]" is the general code that sampleRecord gives.
TEST_F(DiagTest, TitleSeverityAndThePointerType) {
    ErrorRecord warning = sampleRecord("careful");
    warning.Severity = SeverityWarning;
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(warning);
    EXPECT_EQ(Hook::shown().back().request.title, "WARNING");
    EXPECT_TRUE(Hook::shown().back().request.text.starts_with("WARNING :  23 [ READ ERROR ]\r\n"));

    ErrorRecord pointer = sampleRecord("no handle");
    pointer.CanSubstitute = true;
    // A Ptr substitute makes Ignore yield a value of pointer type. The record's unchanged severity
    // titles the box ERROR and logs as 3.
    pointer.SubstituteType = types::Ptr;
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_EQ(raiseError(pointer).type(), types::Ptr);
    EXPECT_EQ(Hook::shown().back().request.title, "ERROR");
    EXPECT_EQ(field(splitRecords(readLog()).back(), "Severity"), "3");
}

// Quit unwinds out of the block at the raise, so the statement after it never runs, and protect
// returns the raised record.
TEST_F(DiagTest, QuitInsideAProtectedBlockLeavesToItWithTheRecord) {
    bool after = false;
    Hook::setNextAnswer(ErrorBoxAnswer::Quit);
    const auto brokeOut = protect([&] {
        raiseError(sampleRecord("leave"));
        after = true;
    });
    ASSERT_TRUE(brokeOut.has_value());
    EXPECT_EQ(brokeOut->Description, "leave");
    EXPECT_FALSE(after);
    // Outside any block Quit may not break out.
    EXPECT_TRUE(protect([] {}) == std::nullopt);
}

// Handing DefError a plain Value instead of a record makes it build a WRONG CLASS record that
// names DefError as the function. The value's text and type become the Argument and Type lines, in
// that order.
TEST_F(DiagTest, AValueThatIsNoRecordIsWrappedWithGeneralCode28) {
    Hook::setNextAnswer(ErrorBoxAnswer::Quit);
    const auto brokeOut = protect([] { DefError(Value::string("stray text")); });
    ASSERT_TRUE(brokeOut.has_value());
    EXPECT_EQ(brokeOut->GenCode, gencodes::WrongClass);
    EXPECT_EQ(brokeOut->Severity, SeverityError);
    EXPECT_EQ(brokeOut->FuncSym, "DefError");
    const std::string report = Hook::shown().at(0).request.text;
    EXPECT_TRUE(report.starts_with("Error Code:  28 [ WRONG CLASS ]\r\nFunction: DefError\r\n"
                                   "Argument: stray text\r\nType: STRING\r\n"))
        << report;
}

TEST_F(DiagTest, TheBellSoundsThreeTonesInOrderOnlyWhenOn) {
    std::vector<std::pair<int, int>> tones;
    // Tones are captured here instead of played. With the bell off no tone is sent. After
    // setBell(true) three tones of duration 1 follow in rising order.
    setToneOutput([&](int hz, int duration) { tones.emplace_back(hz, duration); });
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(sampleRecord("quiet"));
    EXPECT_TRUE(tones.empty());

    setBell(true);
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(sampleRecord("loud"));
    EXPECT_EQ(tones, (std::vector<std::pair<int, int>>{{440, 1}, {494, 1}, {523, 1}}));
}

// A folder in the log's path makes the write fail. The box is still shown and Ignore still returns
// false. Once the folder is removed, the next record is written alone, so the lost record is never
// replayed.
TEST_F(DiagTest, AnUnwritableLogStillShowsTheBoxAndLosesOnlyThatRecord) {
    // A folder in the log's place: nobody can write it, not even root.
    std::filesystem::create_directory("QXERROR.LOG");
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_EQ(raiseError(sampleRecord("lost")), Value::logic(false));
    ASSERT_EQ(Hook::shown().size(), 1u);
    EXPECT_NE(Hook::shown()[0].request.text.find("Description: lost"), std::string::npos);

    std::filesystem::remove("QXERROR.LOG");
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(sampleRecord("kept"));
    const auto records = splitRecords(readLog());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(field(records[0], "Description"), "kept");
}

// A link in the log's place is followed only to a regular file that is there: through a link that
// leads nowhere no log is made, and that is a failed log step, not a lost working folder.
TEST_F(DiagTest, ALinkThatLeadsNowhereIsAFailedLogStep) {
    // One target lies in a folder that does not exist, the other is a file that does not exist,
    // and neither may be created. Two Ignore answers are queued but only one box is expected, so a
    // failed log step here shows no second box. clearNextAnswers then drops the unused answer.
    for (const std::string target : {"missing/QXERROR.LOG", "elsewhere.log"}) {
        Hook::resetHistory();
        std::filesystem::remove("QXERROR.LOG");
        std::filesystem::create_symlink(target, "QXERROR.LOG");
        Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
        Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
        EXPECT_EQ(raiseError(sampleRecord("dangling")), Value::logic(false));
        ASSERT_EQ(Hook::shown().size(), 1u) << target << ": " << Hook::shown().front().request.text;
        EXPECT_NE(Hook::shown()[0].request.text.find("Description: dangling"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
    }
    Hook::clearNextAnswers();

    std::filesystem::remove("QXERROR.LOG");
    { std::ofstream("kept.log") << ""; }
    // A link to a regular file that exists is followed: the record lands in kept.log, readLog sees
    // it through the link, and the link stays a link.
    std::filesystem::create_symlink("kept.log", "QXERROR.LOG");
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    raiseError(sampleRecord("through the link"));
    EXPECT_EQ(splitRecords(readLog()).size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink("QXERROR.LOG"));
}

// The working folder is deleted while it is current. The handler first shows a box for the failed
// SetDefaultDir, giving the path with a trailing slash and offering Ignore. Only then does it show
// the box of the error itself, and each box consumes one queued Ignore.
TEST_F(DiagTest, AWorkingFolderThatIsGoneIsReportedBeforeTheError) {
    const std::string gone = folder() + "/gone";
    std::filesystem::create_directory(gone);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    std::filesystem::remove(gone);

    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    Hook::setNextAnswer(ErrorBoxAnswer::Ignore);
    EXPECT_EQ(raiseError(sampleRecord("homeless")), Value::logic(false));

    const auto shown = Hook::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].request.text.find("Description: SetDefaultDir: " + gone + "/\r\n"), std::string::npos)
        << shown[0].request.text;
    EXPECT_TRUE(shown[0].request.ignore);
    EXPECT_NE(shown[1].request.text.find("Description: homeless"), std::string::npos);
}

} // namespace
} // namespace norq::diag::test
