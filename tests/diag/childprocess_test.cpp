#include "testsupport.h"

#include "diag/deferror.h"

#include "base/conventions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace norq::diag::test {
namespace {

struct Ending {
    bool exited = false;
    int code = -1;
    int signal = 0;
    bool hung = false; // still running after the time allowed, and killed
};

// Starts a program in the test's folder, with the environment less the variables named in unset
// and with the extra ones ("NAME=value"); its standard output goes to out.txt there, its standard
// error to err.txt.
pid_t startProgram(const std::string& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& extraEnv, std::vector<std::string> unset) {
    for (const std::string& e : extraEnv) {
        unset.push_back(e.substr(0, e.find('=')));
    }
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (std::none_of(unset.begin(), unset.end(),
                         [&entry](const std::string& name) { return entry.starts_with(name + "="); })) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = folder + "/out.txt";
    const std::string err = folder + "/err.txt";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, all.at(0).c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Starts diag_child, which works in the test's folder, with extra variables in its environment.
pid_t startChild(const std::string& folder, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> all{NORQ_DIAG_CHILD, folder};
    all.insert(all.end(), args.begin(), args.end());
    return startProgram(folder, all, extraEnv, {});
}

// Waits for the child; one that is still running after the time allowed is killed as hung.
Ending waitFor(pid_t pid, std::chrono::seconds allowed = std::chrono::seconds(60)) {
    Ending ending;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    pid_t done = 0;
    while (pid > 0 && (done = ::waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ending.hung = true;
            ::kill(pid, SIGKILL);
            done = ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(10'000);
    }
    if (done == pid) {
        ending.exited = WIFEXITED(status);
        ending.code = ending.exited ? WEXITSTATUS(status) : -1;
        ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return ending;
}

Ending runChild(const std::string& folder, const std::vector<std::string>& args,
                const std::vector<std::string>& extraEnv = {},
                std::chrono::seconds allowed = std::chrono::seconds(60)) {
    return waitFor(startChild(folder, args, extraEnv), allowed);
}

// Whether text matches a pattern in which '9' stands for any digit.
bool matchesDigits(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(DiagTest, QuitWithoutAProtectedBlockEndsTheProcessWithTheGeneralCode) {
    const Ending raised = runChild(folder(), {"quit-raise"});
    EXPECT_TRUE(raised.exited);
    EXPECT_EQ(raised.code, 21);
    const auto records = splitRecords(readLog());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(field(records[0], "FileName"), "MISSING.DBF");

    const Ending event = runChild(folder(), {"quit-event"});
    EXPECT_TRUE(event.exited);
    EXPECT_EQ(event.code, 28);
    EXPECT_EQ(splitRecords(readLog()).size(), 2u);
    EXPECT_EQ(readFile(folder() + "/out.txt").find("returned"), std::string::npos);

    // A record without a general code must not end the process as a success.
    EXPECT_EQ(exitCodeFor(0), 1);
    EXPECT_EQ(exitCodeFor(gencodes::Open), 21);
    EXPECT_EQ(exitCodeFor(SubCodeProcessorException), 255);
}

// Quit inside a modal loop ends the program in order: the loops are left, the outermost returns the
// general code, and the abandoned windows are deleted without harm. A protected block outside the
// loop is not left to, which would unwind across the loop.
TEST_F(DiagTest, QuitInsideAModalLoopEndsTheProgramWithTheGeneralCode) {
    for (const std::string kind : {"dialog", "messagebox", "menu", "dialog-messagebox", "protected-dialog"}) {
        std::filesystem::remove(folder() + "/QXERROR.LOG");
        std::filesystem::remove(folder() + "/out.txt");
        const Ending ending = runChild(folder(), {"quit-in", kind});
        EXPECT_FALSE(ending.hung) << kind;
        EXPECT_TRUE(ending.exited) << kind << " signal " << ending.signal;
        EXPECT_EQ(ending.code, static_cast<int>(gencodes::Write)) << kind;
        const auto records = splitRecords(readLog());
        EXPECT_EQ(records.size(), 1u) << kind << "\n" << readLog();
        EXPECT_EQ(field(records.at(0), "GenCode"), "Write error") << kind;
        EXPECT_EQ(field(records.at(0), "Description"), "failed inside a modal loop") << kind;
        const std::string out = readFile(folder() + "/out.txt");
        EXPECT_NE(out.find("exec: 24\n"), std::string::npos) << kind << "\n" << out;
        EXPECT_EQ(out.find("broke out"), std::string::npos) << kind;
    }
}

// A segmentation fault and a bus error, with the sanitizer's own handlers in place and without.
TEST_F(DiagTest, AFaultLeavesAProcessorExceptionRecord) {
    struct Fault {
        std::string mode;
        int signal;
        std::string code;
        std::string name;
    };
    const std::vector<Fault> faults{{"segv", SIGSEGV, "0000000B", "SIGSEGV"},
                                    {"sigbus", SIGBUS, "00000007", "SIGBUS"}};
    const std::vector<std::vector<std::string>> environments{{},
                                                             {"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0"}};
    for (const auto& [mode, signal, code, name] : faults) {
        for (const auto& env : environments) {
            std::filesystem::remove(folder() + "/QXERROR.LOG");
            std::filesystem::remove(folder() + "/out.txt");
            std::filesystem::remove(folder() + "/err.txt");
            const std::time_t before = std::time(nullptr);
            const Ending ending = runChild(folder(), {mode}, env);
            EXPECT_FALSE(ending.exited && ending.code == 0);
            EXPECT_EQ(ending.signal, signal) << mode;

            const auto records = splitRecords(readLog());
            ASSERT_EQ(records.size(), 1u) << mode << readLog();
            const std::string& r = records[0];
            EXPECT_EQ(field(r, "SubCode"), "5333");
            EXPECT_EQ(field(r, "ExceptionCode"), code);
            EXPECT_EQ(field(r, "GenCode"), "Processor exception");
            EXPECT_NE(r.find("Error Subcode: 5333 (" + name + ")\r\n"), std::string::npos);
            EXPECT_NE(readFile(folder() + "/err.txt").find("Fatal signal: the report is in QXERROR.LOG\n"),
                      std::string::npos);
            // The fault concerns the page the child wrote to.
            std::string page = readFile(folder() + "/out.txt");
            page = page.substr(0, page.find('\n'));
            ASSERT_TRUE(page.starts_with("0x")) << page;
            EXPECT_EQ(std::stoull(field(r, "ExceptionInfo"), nullptr, 16), std::stoull(page, nullptr, 16));
            EXPECT_NE(field(r, "ExceptionAddress"), "0000000000000000");

            // Written by the handler's own date arithmetic in the process's format.
            const std::string when = splitLines(r).at(2);
            ASSERT_TRUE(matchesDigits(when, "99/99/9999 99:99:99")) << when;
            std::tm local{};
            localtime_r(&before, &local);
            const std::string today =
                conventions::formatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            const std::string hour = conventions::formatTime(local.tm_hour, 0, 0).substr(0, 2);
            EXPECT_EQ(when.substr(0, 13), today + " " + hour) << "unless the hour turned meanwhile";
        }
    }
}

TEST_F(DiagTest, AbortAndTerminateLeaveOneRecordEach) {
    const Ending aborted = runChild(folder(), {"abort"});
    EXPECT_EQ(aborted.signal, SIGABRT);
    auto records = splitRecords(readLog());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("Error Subcode: 5333 (SIGABRT)"), std::string::npos);
    // abort() sends the signal; no fault address is made up of the sender's process id.
    EXPECT_EQ(field(records[0], "Description"), "Abort, raised by the program itself");
    EXPECT_EQ(field(records[0], "ExceptionInfo"), "");
    EXPECT_EQ(field(records[0], "ParamNumber"), "0");

    // std::terminate writes a full record of the escaped exception; its abort adds none.
    const Ending terminated = runChild(folder(), {"terminate"});
    EXPECT_EQ(terminated.signal, SIGABRT);
    records = splitRecords(readLog());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(field(records[1], "Arg"), "escaped a noexcept");
    EXPECT_EQ(field(records[1], "Severity"), "3");
}

// A fatal signal sent by another process says who sent it, and has no fault address; standard error
// tells of a report only when there is one.
TEST_F(DiagTest, ASignalFromAnotherProcessNamesItsSender) {
    const pid_t child = startChild(folder(), {"wait"});
    ASSERT_GT(child, 0);
    for (int i = 0; i < 3000 && readFile(folder() + "/out.txt").find("waiting") == std::string::npos; ++i) {
        ::usleep(10'000);
    }
    ASSERT_EQ(::kill(child, SIGSEGV), 0);
    const Ending ending = waitFor(child);
    EXPECT_EQ(ending.signal, SIGSEGV);
    const auto records = splitRecords(readLog());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(field(records[0], "Description"),
              "Segmentation fault, sent by process " + std::to_string(::getpid()));
    EXPECT_EQ(field(records[0], "ExceptionInfo"), "");
    EXPECT_EQ(field(records[0], "FuncSym"), "");
    EXPECT_EQ(records[0].find("\r\nFunction: "), std::string::npos);
    EXPECT_NE(readFile(folder() + "/err.txt").find("the report is in QXERROR.LOG"), std::string::npos);

    // No report can be written: none is claimed.
    std::filesystem::remove(folder() + "/QXERROR.LOG");
    std::filesystem::remove(folder() + "/err.txt");
    std::filesystem::create_directory(folder() + "/QXERROR.LOG");
    const Ending unlogged = runChild(folder(), {"segv"});
    EXPECT_EQ(unlogged.signal, SIGSEGV);
    const std::string err = readFile(folder() + "/err.txt");
    EXPECT_EQ(err.find("the report is in QXERROR.LOG"), std::string::npos) << err;
    EXPECT_NE(err.find("Fatal signal: no report could be written to QXERROR.LOG"), std::string::npos) << err;
}

// The program with no display to open: Qt cannot start, and says so through the error handler,
// which is in place before the application object: a plain reason on standard error, a record, and
// a non-zero exit code instead of an abort.
TEST_F(DiagTest, AProgramThatCannotOpenADisplaySaysSoAndEndsWithAnExitCode) {
    const pid_t pid =
        startProgram(folder(), {NORQ_PROGRAM}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const Ending ending = waitFor(pid);
    EXPECT_TRUE(ending.exited) << "ended by signal " << ending.signal;
    EXPECT_NE(ending.code, 0);
    const std::string err = readFile(folder() + "/err.txt");
    EXPECT_NE(err.find("norq-vexter: there is no display to show the windows on (DISPLAY is not set)\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("norq-vexter: the report is in QXERROR.LOG\n"), std::string::npos) << err;
    const auto records = splitRecords(readLog());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(field(records[0], "SubSystem"), "Qt");
    EXPECT_EQ(field(records[0], "Severity"), "3");
}

// The numbers of the records that "diag_child append" left in a log, in order; every record must
// be whole, one blank line from the next.
std::vector<int> wholeRecordNumbers(const std::string& log, const std::string& writer) {
    std::vector<int> numbers;
    const std::string padding(3000, '=');
    const std::string prefix = "writer " + writer + " record ";
    for (const std::string& r : splitRecords(log)) {
        const std::string d = field(r, "Description");
        const std::string header = "***********************ERROR";
        const bool whole = r.starts_with(header) && r.find(header, 1) == std::string::npos &&
                           r.ends_with("--------------------\r\n") && d.starts_with(prefix) &&
                           d.ends_with(" " + padding) &&
                           r.find("\r\nDescription: " + d + "\r\n") != std::string::npos;
        EXPECT_TRUE(whole) << r.substr(0, 200) << "..." << r.substr(r.size() > 200 ? r.size() - 200 : 0);
        if (whole) {
            numbers.push_back(std::stoi(d.substr(prefix.size())));
        }
    }
    return numbers;
}

// A FIFO in the log's place: opening it must not wait for a reader, and nothing goes into it when
// there is one; the fatal-signal path does not wait either, and claims no report.
TEST_F(DiagTest, ALogThatIsNoRegularFileIsNeitherWaitedForNorWritten) {
    const std::string log = folder() + "/QXERROR.LOG";
    ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    constexpr auto Allowed = std::chrono::seconds(20);

    Ending ending = runChild(folder(), {"append", "1", "fifo"}, {}, Allowed);
    EXPECT_FALSE(ending.hung) << "opening the FIFO waited for a reader";
    EXPECT_TRUE(ending.exited && ending.code == 0) << ending.code << " " << ending.signal;
    EXPECT_NE(readFile(folder() + "/out.txt").find("boxes 1\n"), std::string::npos);

    const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ending = runChild(folder(), {"append", "1", "fifo"}, {}, Allowed);
    EXPECT_TRUE(ending.exited && ending.code == 0) << ending.code << " " << ending.signal;
    char buffer[256];
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "a record went into the FIFO";
    ::close(reader);

    ending = runChild(folder(), {"segv"}, {}, Allowed);
    EXPECT_FALSE(ending.hung) << "the fatal-signal path waited for a reader";
    EXPECT_EQ(ending.signal, SIGSEGV);
}

// Over the file-size limit the process neither dies (SIGXFSZ) nor leaves part of a record: the
// error box still comes, only the log record is lost.
TEST_F(DiagTest, OverTheFileSizeLimitARecordIsSkippedWhole) {
    constexpr std::size_t Limit = 12'000;
    const Ending ending = runChild(folder(), {"append-limited", std::to_string(Limit), "4"});
    EXPECT_TRUE(ending.exited && ending.code == 0) << ending.code << " signal " << ending.signal;
    EXPECT_NE(readFile(folder() + "/out.txt").find("boxes 4\n"), std::string::npos);
    const std::string log = readLog();
    EXPECT_LE(log.size(), Limit);
    const std::vector<int> numbers = wholeRecordNumbers(log, "limited");
    // The records are 4 to 7 KB: the first ones fit, the next is cut off by the limit and taken back.
    ASSERT_FALSE(numbers.empty());
    EXPECT_LT(numbers.size(), 4u);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i], static_cast<int>(i));
    }
    EXPECT_TRUE(log.ends_with("--------------------\r\n"));
}

// A full disk: a record that does not fit whole is taken back, and once there is room again the
// next record follows the last whole one after a blank line.
TEST_F(DiagTest, OnAFullDiskTheLogHoldsOnlyWholeRecords) {
    const Ending ending = runChild(folder(), {"append-tmpfs"});
    const std::string out = readFile(folder() + "/out.txt");
    if (ending.exited && ending.code == 77) {
        GTEST_SKIP() << "no tiny file system can be mounted here: " << out;
    }
    EXPECT_TRUE(ending.exited && ending.code == 0)
        << ending.code << " signal " << ending.signal << " " << out;
    EXPECT_NE(out.find("boxes 7\n"), std::string::npos) << out;
    const std::string log = readFile(folder() + "/tmpfs.log");
    ASSERT_FALSE(log.empty());
    const std::vector<int> numbers = wholeRecordNumbers(log, "tiny");
    ASSERT_FALSE(numbers.empty());
    EXPECT_LT(numbers.size(), 7u) << "the disk never filled, so the test proves nothing";
    EXPECT_EQ(numbers.back(), 6) << "the record after space was freed";
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    std::printf("[ figures  ] tiny file system: %zu of 7 records logged whole, %zu bytes\n", numbers.size(),
                log.size());
}

// A fatal signal with a full working folder: no report can be written, and the attempt leaves no
// empty log behind.
TEST_F(DiagTest, AFatalSignalOnAFullDiskLeavesNoEmptyLog) {
    const Ending ending = runChild(folder(), {"segv-full-disk"});
    const std::string out = readFile(folder() + "/out.txt");
    if (ending.exited && ending.code == 77) {
        GTEST_SKIP() << "no tiny file system can be mounted here: " << out;
    }
    EXPECT_TRUE(ending.exited && ending.code == 0)
        << ending.code << " signal " << ending.signal << " " << out;
    EXPECT_NE(out.find("log absent\n"), std::string::npos) << out;
}

TEST_F(DiagTest, EightProcessesAppendingAtOnceLeaveEveryRecordWhole) {
    constexpr int Writers = 8;
    constexpr int Each = 500;
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        children.push_back(startChild(folder(), {"append", std::to_string(Each), std::to_string(w)}));
    }
    for (const pid_t pid : children) {
        const Ending ending = waitFor(pid);
        EXPECT_TRUE(ending.exited && ending.code == 0) << ending.code << " " << ending.signal;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string log = readLog();
    ASSERT_TRUE(log.starts_with("***********************ERROR"));
    const auto records = splitRecords(log);
    const std::size_t lines = splitLines(records.at(0)).size();
    std::set<std::string> seen;
    const std::string padding(3000, '=');
    for (const std::string& r : records) {
        ASSERT_TRUE(r.starts_with("***********************ERROR") && r.ends_with("--------------------\r\n"))
            << r;
        ASSERT_EQ(splitLines(r).size(), lines) << r;
        const std::string d = field(r, "Description");
        ASSERT_TRUE(d.starts_with("writer ") && d.ends_with(" " + padding)) << d.substr(0, 40);
        ASSERT_NE(r.find("Description: " + d + "\r\n"), std::string::npos) << "report and fields agree";
        seen.insert(d.substr(0, d.size() - padding.size()));
    }
    EXPECT_EQ(records.size(), static_cast<std::size_t>(Writers * Each));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Writers * Each));
    std::printf("[ figures  ] %d processes x %d records: %zu whole records, %zu bytes, %.2f s\n", Writers,
                Each, records.size(), log.size(), seconds);
}

} // namespace
} // namespace norq::diag::test
