/*
 * Shows the error box and the plain message box, or answers them in advance for tests, and records
 * every box shown. showErrorBox first takes a queued test answer; failing that, it runs a modal
 * QMessageBox when a QApplication exists and the call is on its thread; otherwise it writes the
 * report to standard error and answers Quit. showPlainMessage follows the same order, taking any
 * queued answer as OK. The answer queue and the history live in one shared state reached through
 * hook().
 */
#include "diag/errorbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <deque>

namespace norq::diag {

namespace {

struct HookState {
    std::deque<ErrorBoxAnswer> nextAnswers;
    std::vector<ErrorBoxHook::Shown> shown;
};

// Made on first use, so the ErrorBoxHook calls and the boxes always reach the same queue and
// history.
HookState& hook() {
    static HookState state;
    return state;
}

// Widgets need a QApplication, not just a QCoreApplication, and must be made on the thread that
// owns it.
bool canShowWindow() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The report's lines end in carriage return and line feed; the box needs only the line feed.
QString displayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

ErrorBoxAnswer runBox(const ErrorBoxRequest& request) {
    QMessageBox box(request.title == "WARNING" ? QMessageBox::Warning : QMessageBox::Critical,
                    QString::fromStdString(request.title), displayText(request.text));
    QPushButton* ignore = nullptr;
    QPushButton* retry = nullptr;
    if (request.ignore) {
        ignore = box.addButton(QString::fromLatin1(IgnoreText), QMessageBox::AcceptRole);
    }
    if (request.retry) {
        retry = box.addButton(QString::fromLatin1(RetryText), QMessageBox::ActionRole);
    }
    QPushButton* quit = box.addButton(QString::fromLatin1(QuitText), QMessageBox::DestructiveRole);
    // Ignore is preferred, then Retry, then Quit, the one button that is always there.
    box.setDefaultButton(ignore != nullptr ? ignore : retry != nullptr ? retry : quit);
    // Escape and the close button go on where the error allows it, and never quit by accident.
    box.setEscapeButton(ignore != nullptr ? ignore : retry != nullptr ? retry : quit);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked != nullptr && clicked == ignore) {
        return ErrorBoxAnswer::Ignore;
    }
    if (clicked != nullptr && clicked == retry) {
        return ErrorBoxAnswer::Retry;
    }
    if (clicked == quit) {
        return ErrorBoxAnswer::Quit;
    }
    // No known button was clicked, so the answer is the escape button's: a box with Retry and Quit
    // gives Retry.
    return ignore != nullptr  ? ErrorBoxAnswer::Ignore
           : retry != nullptr ? ErrorBoxAnswer::Retry
                              : ErrorBoxAnswer::Quit;
}

} // namespace

ErrorBoxAnswer showErrorBox(const ErrorBoxRequest& request) {
    HookState& state = hook();
    ErrorBoxAnswer answer = ErrorBoxAnswer::Quit;
    if (!state.nextAnswers.empty()) {
        answer = state.nextAnswers.front();
        state.nextAnswers.pop_front();
    } else if (canShowWindow()) {
        answer = runBox(request);
    } else {
        std::fprintf(stderr, "%s\n%s", request.title.c_str(), request.text.c_str());
    }
    // Recorded however it was answered, so tests can check boxes that were never drawn.
    state.shown.push_back({request, false, answer});
    return answer;
}

void showPlainMessage(const std::string& text, const std::string& title) {
    HookState& state = hook();
    if (!state.nextAnswers.empty()) {
        state.nextAnswers.pop_front();
    } else if (canShowWindow()) {
        QMessageBox::critical(nullptr, QString::fromStdString(title), QString::fromStdString(text));
    } else {
        std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    }
    state.shown.push_back({{text, title, false, false, false}, true, std::nullopt});
}

void ErrorBoxHook::setNextAnswer(ErrorBoxAnswer answer) {
    hook().nextAnswers.push_back(answer);
}
void ErrorBoxHook::clearNextAnswers() {
    hook().nextAnswers.clear();
}
std::vector<ErrorBoxHook::Shown> ErrorBoxHook::shown() {
    return hook().shown;
}
void ErrorBoxHook::resetHistory() {
    hook().shown.clear();
}

} // namespace norq::diag
