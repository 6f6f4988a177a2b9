#include "diag/deferror.h"

#include "base/failure.h"
#include "diag/callstack.h"
#include "diag/errorbox.h"
#include "diag/errorlog.h"
#include "diag/report.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <cfenv>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace norq::diag {

namespace {

thread_local detail::ProtectedScope* innermostProtected = nullptr;
thread_local detail::DispatchScope* innermostDispatch = nullptr;
// Set by a Quit inside an event loop until the loops have been left.
thread_local std::optional<int> leavingCode;
// Set while the handler reports that the log's folder is gone, so that report does not raise another.
thread_local bool reportingLostFolder = false;

bool networkErrorFlag = false;
bool bellOn = false;
ToneOutput toneOutput;
std::function<void()> closeAllTables;

void soundBell() {
    for (const int frequency : BellTones) {
        if (toneOutput) {
            toneOutput(frequency, 1);
        } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            QApplication::beep();
        }
    }
}

[[noreturn]] void endProgram(unsigned genCode) {
    if (closeAllTables) {
        closeAllTables();
    }
    const int code = exitCodeFor(genCode);
    if (innermostDispatch != nullptr) {
        // Unwinds to the event dispatch, which leaves the event loops in order.
        throw detail::QuitRequest{code};
    }
    std::exit(code);
}

Value handleError(ErrorRecord e);

// The log's folder is gone: say so with an error of the handler's own; its log record is lost too.
void reportLostFolder(int osError) {
    std::string folder = workingFolder();
    ErrorRecord internal;
    internal.GenCode = gencodes::Create;
    internal.SubSystem = "DIAG";
    internal.OsCode = static_cast<unsigned>(osError);
    internal.Severity = SeverityError;
    internal.CanDefault = true;
    internal.Operation = "Create error log";
    internal.Description = "SetDefaultDir: " + folder;
    internal.FileName = folder + std::string(LogFileName);
    reportingLostFolder = true;
    try {
        handleError(std::move(internal));
    } catch (...) {
        reportingLostFolder = false;
        throw;
    }
    reportingLostFolder = false;
}

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

Value handleError(ErrorRecord e) {
    // The program is on its way out after a Quit: the failing work is abandoned as well.
    if (leavingCode && innermostDispatch != nullptr) {
        throw detail::QuitRequest{*leavingCode};
    }
    // Network rule: a sharing or lock violation on open that may default is settled silently.
    if (e.CanDefault && e.GenCode == gencodes::Open &&
        (e.OsCode == OsSharingViolation || e.OsCode == OsLockViolation)) {
        networkErrorFlag = true;
        return Value::logic(false);
    }
    const std::string title = e.Severity == SeverityWarning ? "WARNING" : "ERROR";
    if (e.SubstituteType == types::Ptr) {
        e.Severity = SeverityAboveError;
    }
    const std::string report = composeReport(e) + formatCallStack(resolveCallStack(e.CallStack));
    if (bellOn) {
        soundBell();
    }
    if (e.GenCode == gencodes::NoVar) {
        e.CanRetry = false;
    }
    ErrorBoxRequest box{report, title, e.CanDefault || e.CanSubstitute, e.CanRetry, detail::canBreakOut()};

    const int savedErrno = errno;
    const LogOutcome logged = appendToErrorLog(composeLogRecord(e, report, currentLogHeader()));
    if (logged == LogOutcome::PathNotFound && !reportingLostFolder) {
        reportLostFolder(ENOENT);
    }
    errno = savedErrno;

    switch (showErrorBox(box)) {
    case ErrorBoxAnswer::Ignore:
        return e.CanSubstitute ? Value::empty(e.SubstituteType) : Value::logic(false);
    case ErrorBoxAnswer::Retry:
        return Value::logic(true);
    case ErrorBoxAnswer::Quit:
        break;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
    if (box.breakOut) {
        throw detail::BreakOut{std::move(e)};
    }
    endProgram(e.GenCode);
}

} // namespace

__attribute__((noinline)) Error::Error(ErrorRecord record) : record_(std::move(record)) {
    if (record_.CallStack.empty()) {
        record_.CallStack = captureCallStackFrom(__builtin_return_address(0));
    }
    what_ = record_.Description.empty() ? ErrString(record_.GenCode) : record_.Description;
}

__attribute__((noinline)) Value DefError(ErrorRecord record) {
    if (record.CallStack.empty()) {
        record.CallStack = captureCallStackFrom(__builtin_return_address(0));
    }
    return handleError(std::move(record));
}

__attribute__((noinline)) Value DefError(const Value& notARecord) {
    ErrorRecord record = wrapValue(notARecord);
    record.CallStack = captureCallStackFrom(__builtin_return_address(0));
    return handleError(std::move(record));
}

__attribute__((noinline)) Value raiseError(ErrorRecord record) {
    if (record.CallStack.empty()) {
        record.CallStack = captureCallStackFrom(__builtin_return_address(0));
    }
    return handleError(std::move(record));
}

ErrorRecord wrapValue(const Value& value) {
    ErrorRecord record;
    record.GenCode = gencodes::WrongClass;
    record.Severity = SeverityError;
    record.FuncSym = "DefError";
    record.Arg = value;
    record.ArgType = value.type();
    return record;
}

namespace {

// The demangled name of the type of the exception being handled.
std::string currentExceptionTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        return {};
    }
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type->name());
}

// The subsystem named in the records of the engine's failures.
constexpr std::string_view EngineSubSystem = "ENGINE";

// The record of an engine failure: the general code of its kind, its text as the description, the
// call stack it took and the function that raised it.
ErrorRecord recordFromFailure(const Failure& failure) {
    ErrorRecord record;
    switch (failure.kind()) {
    case FailureKind::Argument:
        record.GenCode = gencodes::Arg;
        break;
    case FailureKind::Bound:
        record.GenCode = gencodes::Bound;
        break;
    case FailureKind::State:
        record.GenCode = gencodes::Unsupported;
        break;
    }
    record.SubSystem = std::string(EngineSubSystem);
    record.Severity = SeverityError;
    // An engine operation checks before it changes anything, so its work can be abandoned; done
    // again it fails the same way.
    record.CanDefault = true;
    // Every engine failure is also a standard exception (base/failure.h), which holds its text.
    const auto* standard = dynamic_cast<const std::exception*>(&failure);
    record.Description = standard != nullptr ? standard->what() : std::string();
    record.CallStack = failure.callStack();
    if (const auto raiser = resolveCallStack(record.CallStack, 1); !raiser.empty()) {
        record.FuncSym = raiser.front().name;
    }
    return record;
}

} // namespace

ErrorRecord recordFromException(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.record();
    } catch (const Failure& engineFailure) {
        return recordFromFailure(engineFailure);
    } catch (const std::exception& other) {
        const char* text = other.what();
        if (text == nullptr) {
            throw std::invalid_argument("an exception without a text");
        }
        return wrapValue(Value::object(currentExceptionTypeName(), text));
    } catch (...) {
        return wrapValue(Value::object(currentExceptionTypeName(), "unknown exception"));
    }
}

bool networkError() {
    return networkErrorFlag;
}
void clearNetworkError() {
    networkErrorFlag = false;
}
void setBell(bool on) {
    bellOn = on;
}
bool bell() {
    return bellOn;
}
void setToneOutput(ToneOutput output) {
    toneOutput = std::move(output);
}
void setCloseAllTables(std::function<void()> closer) {
    closeAllTables = std::move(closer);
}

int exitCodeFor(unsigned genCode) {
    if (genCode == 0) {
        return 1;
    }
    return genCode > 255 ? 255 : static_cast<int>(genCode);
}

namespace detail {

ProtectedScope::ProtectedScope() : outer_(innermostProtected), loopLevel_(currentLoopLevel()) {
    innermostProtected = this;
}
ProtectedScope::~ProtectedScope() {
    innermostProtected = outer_;
}

DispatchScope::DispatchScope() : outer_(innermostDispatch), loopLevel_(currentLoopLevel()) {
    innermostDispatch = this;
    if (leavingCode && outer_ == nullptr) {
        if (loopLevel_ == 0) {
            // No event loop runs any more: the Quit is over.
            leavingCode.reset();
        } else {
            // A loop started after the Quit ends as well.
            QCoreApplication::exit(*leavingCode);
        }
    }
}
DispatchScope::~DispatchScope() {
    innermostDispatch = outer_;
}
bool DispatchScope::enclosedInSameLoop() const {
    return outer_ != nullptr && outer_->loopLevel_ == loopLevel_;
}

bool canBreakOut() {
    return innermostProtected != nullptr && innermostProtected->loopLevel_ == currentLoopLevel();
}

void leaveEventLoops(int exitCode) {
    leavingCode = exitCode;
    // Every running loop returns once control is back in it; the outermost returns the code.
    QCoreApplication::exit(exitCode);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    for (int i = 0; i < 100 && QApplication::activePopupWidget() != nullptr; ++i) {
        QApplication::activePopupWidget()->close();
    }
    QList<QPointer<QDialog>> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) {
            dialogs.append(dialog);
        }
    }
    for (const QPointer<QDialog>& dialog : dialogs) {
        if (dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

Value handleFailure(const std::exception_ptr& failure) {
    ErrorRecord record;
    try {
        record = recordFromException(failure);
    } catch (...) {
        showPlainMessage("No error object created !", "FROM DefErrorGen");
        return Value::logic(false);
    }
    return handleError(std::move(record));
}

} // namespace detail

} // namespace norq::diag
