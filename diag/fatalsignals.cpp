#include "diag/fatalsignals.h"

#include "diag/callstack.h"
#include "diag/deferror.h"
#include "diag/errorlog.h"
#include "diag/qtfatal.h"
#include "diag/report.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <ucontext.h>
#include <unistd.h>

namespace norq::diag {

namespace {

// Placeholders in the prebuilt record; the handler writes the real values in their place.
constexpr char DateTimeMark[] = "DD/MM/YYYY hh:mm:ss";
constexpr std::uintptr_t AddressMark = 0xF1F2F3F4F5F6F7F8u;
constexpr char InfoMark[] = "E1E2E3E4E5E6E7E8";
constexpr char PidMark[] = "P1P2P3P4P5"; // as long as the longest process id in digits
constexpr std::size_t HexDigits = 16;

constexpr std::size_t MaxRecord = 4096;
constexpr std::size_t MaxMarks = 16;

enum class Mark { DateTime, Address, Info, Pid };

struct MarkAt {
    std::size_t pos = 0;
    std::size_t length = 0;
    Mark kind = Mark::DateTime;
};

// How the signal came: a fault of the processor (it has an address), or sent with kill, raise,
// abort or the like, by the program itself or by another process (it has a sender).
enum Cause { Fault, RaisedBySelf, SentByOther, CauseCount };

struct Template {
    std::array<char, MaxRecord> text{}; // begins with the separating line break
    std::size_t size = 0;
    std::array<MarkAt, MaxMarks> marks{}; // in order of position
    std::size_t markCount = 0;
};

struct SignalInfo {
    int signal;
    const char* name;
    const char* description;
};
constexpr std::array<SignalInfo, 5> FatalSignals{{
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGFPE, "SIGFPE", "Arithmetic exception"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGABRT, "SIGABRT", "Abort"},
}};

std::array<std::array<Template, CauseCount>, FatalSignals.size()> templates;
std::array<char, MaxRecord> scratch;
long utcOffsetSeconds = 0;
volatile std::sig_atomic_t handling = 0;
volatile std::sig_atomic_t terminateLogged = 0;
alignas(16) std::array<char, 64 * 1024> alternateStack;

// Only marks that lie wholly inside the kept text are filled in.
void findAll(Template& t, const std::string& text, std::string_view mark, Mark kind) {
    for (auto pos = text.find(mark);
         pos != std::string::npos && pos + mark.size() <= t.size && t.markCount < MaxMarks;
         pos = text.find(mark, pos + 1)) {
        t.marks[t.markCount++] = {pos, mark.size(), kind};
    }
}

void buildTemplate(Template& t, const SignalInfo& info, Cause cause) {
    ErrorRecord r;
    r.GenCode = gencodes::Exception;
    r.SubSystem = "Kernel";
    r.SubCode = SubCodeProcessorException;
    r.SubCodeText = info.name;
    r.OsCode = static_cast<unsigned>(info.signal);
    r.Severity = SeverityAboveError;
    r.Description = info.description;
    r.FuncPtr = AddressMark; // where the processor was
    r.ArgType = 1;           // flags: the process cannot go on
    if (cause == Fault) {
        r.FuncSym = InfoMark; // the address the fault concerns
        r.ArgNum = 1;         // one item of information: that address
    } else if (cause == RaisedBySelf) {
        r.Description += ", raised by the program itself";
    } else {
        r.Description += std::string(", sent by process ") + PidMark;
    }
    const std::string text =
        "\r\n" + composeLogRecord(r, composeReport(r), {versionText(), DateTimeMark, applicationName()});
    t.size = std::min(text.size(), t.text.size());
    std::memcpy(t.text.data(), text.data(), t.size);
    t.markCount = 0;
    findAll(t, text, DateTimeMark, Mark::DateTime);
    findAll(t, text, hexText(AddressMark, HexDigits), Mark::Address);
    findAll(t, text, InfoMark, Mark::Info);
    findAll(t, text, PidMark, Mark::Pid);
    std::sort(t.marks.begin(), t.marks.begin() + static_cast<std::ptrdiff_t>(t.markCount),
              [](const MarkAt& a, const MarkAt& b) { return a.pos < b.pos; });
}

// Async-signal-safe formatting: digits written over a placeholder.
void putDigits(char* at, unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

void putHex(char* at, std::uintptr_t value) {
    for (int i = HexDigits - 1; i >= 0; --i) {
        at[i] = "0123456789ABCDEF"[value % 16];
        value /= 16;
    }
}

// The digits of value, as many as it has; returns how many.
std::size_t putDecimal(char* at, unsigned long value) {
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = digits[n - 1 - i];
    }
    return n;
}

// dd/mm/yyyy hh:mm:ss of now, local time by the offset taken at start.
void putDateTime(char* at) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long local = now.tv_sec + utcOffsetSeconds;
    long long days = local / 86400;
    long long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (the proleptic Gregorian calendar).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const unsigned day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const unsigned year = static_cast<unsigned>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    putDigits(at, day, 2);
    putDigits(at + 3, month, 2);
    putDigits(at + 6, year, 4);
    putDigits(at + 11, static_cast<unsigned>(secs / 3600), 2);
    putDigits(at + 14, static_cast<unsigned>(secs / 60 % 60), 2);
    putDigits(at + 17, static_cast<unsigned>(secs % 60), 2);
}

std::uintptr_t instructionAddress(void* context) {
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

Cause causeOf(const siginfo_t* info) {
    if (info == nullptr || info->si_code > 0) {
        return Fault;
    }
    const bool hasSender = info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL;
    return hasSender && info->si_pid != ::getpid() ? SentByOther : RaisedBySelf;
}

// The record of the template with its marks filled in; returns its length.
std::size_t fillTemplate(const Template& t, char* out, std::uintptr_t instruction, const siginfo_t* info) {
    std::size_t in = 0;
    std::size_t length = 0;
    for (std::size_t m = 0; m < t.markCount; ++m) {
        const MarkAt& mark = t.marks[m];
        std::memcpy(out + length, t.text.data() + in, mark.pos - in);
        length += mark.pos - in;
        switch (mark.kind) {
        case Mark::DateTime:
            // The separators stay; the digits are written over the placeholder's letters.
            std::memcpy(out + length, t.text.data() + mark.pos, mark.length);
            putDateTime(out + length);
            length += mark.length;
            break;
        case Mark::Address:
            putHex(out + length, instruction);
            length += HexDigits;
            break;
        case Mark::Info:
            putHex(out + length, reinterpret_cast<std::uintptr_t>(info != nullptr ? info->si_addr : nullptr));
            length += HexDigits;
            break;
        case Mark::Pid:
            length +=
                putDecimal(out + length, info != nullptr ? static_cast<unsigned long>(info->si_pid) : 0);
            break;
        }
        in = mark.pos + mark.length;
    }
    std::memcpy(out + length, t.text.data() + in, t.size - in);
    return length + t.size - in;
}

void say(const char* text, std::size_t size) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, size);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    if (handling == 0 && terminateLogged == 0) {
        handling = 1;
        for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
            const Template& t = templates[i][causeOf(info)];
            if (FatalSignals[i].signal != signal || t.size == 0) {
                continue;
            }
            const std::size_t size = fillTemplate(t, scratch.data(), instructionAddress(context), info);
            if (appendToErrorLogSignalSafe(scratch.data(), size) == LogOutcome::Written) {
                constexpr char Note[] = "Fatal signal: the report is in QXERROR.LOG\n";
                say(Note, sizeof Note - 1);
            } else {
                constexpr char Note[] = "Fatal signal: no report could be written to QXERROR.LOG\n";
                say(Note, sizeof Note - 1);
            }
        }
    }
    // End with the signal itself, so that the parent sees the cause (and a core can be written).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void onTerminate() {
    try {
        ErrorRecord r;
        if (const std::exception_ptr failure = std::current_exception()) {
            r = recordFromException(failure);
        } else {
            r.Description = "The program was ended by std::terminate";
        }
        r.Severity = SeverityAboveError;
        r.CallStack = captureCallStack(1);
        const std::string report = composeReport(r) + formatCallStack(resolveCallStack(r.CallStack));
        if (appendToErrorLog(composeLogRecord(r, report, currentLogHeader())) == LogOutcome::Written) {
            terminateLogged = 1;
        }
        std::fprintf(stderr, "%s", report.c_str());
    } catch (...) {
        // Nothing more can be done here; the abort below still leaves its record.
    }
    std::abort();
}

} // namespace

void installFatalSignalHandlers() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    utcOffsetSeconds = local.tm_gmtoff;
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
        for (int cause = 0; cause < CauseCount; ++cause) {
            buildTemplate(templates[i][cause], FatalSignals[i], static_cast<Cause>(cause));
        }
    }
    // A stack of its own, so that a stack overflow can still be reported.
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);
    for (const SignalInfo& info : FatalSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(info.signal, &action, nullptr);
    }
}

void installErrorHandler() {
    installFailureStackHook();
    installFatalSignalHandlers();
    installQtFatalMessageHandler();
    // Over the file-size limit a write fails (and the log record is skipped) instead of ending
    // the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    std::set_terminate(onTerminate);
}

} // namespace norq::diag
