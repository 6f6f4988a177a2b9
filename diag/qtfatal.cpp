/*
 * Installs a Qt message handler that first passes every message on to the handler that was
 * installed before it. Only a fatal message goes further: it becomes an error record appended to
 * the error log, a short note on standard error, and an immediate exit with the code exitCodeFor
 * gives for the record's general code.
 */
#include "diag/qtfatal.h"

#include "diag/deferror.h"
#include "diag/errorlog.h"
#include "diag/report.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace norq::diag {

namespace {

QtMessageHandler previousHandler = nullptr;

bool noDisplay() {
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The earlier handler runs first, so the message still goes out the usual way before the
    // process ends.
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
    if (type != QtFatalMsg) {
        return;
    }
    ErrorRecord r;
    r.SubSystem = "Qt";
    r.Severity = SeverityAboveError;
    r.Operation = "Qt fatal error";
    // A record has one line per field: the message's lines are joined.
    r.Description = message.simplified().toStdString();
    const std::string report = composeReport(r);
    const bool logged =
        appendToErrorLog(composeLogRecord(r, report, currentLogHeader())) == LogOutcome::Written;

    const std::string name = applicationName() + ": ";
    // Only the first line of the message goes to standard error; the log gets the whole message
    // with its lines joined.
    std::string text = name + "cannot go on: " + message.section(u'\n', 0, 0).toStdString() + "\n";
    if (noDisplay()) {
        text += name + "there is no display to show the windows on (DISPLAY is not set)\n";
    }
    text +=
        name + (logged ? "the report is in QXERROR.LOG\n" : "no report could be written to QXERROR.LOG\n");
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    // Qt would abort next; a fatal error of the toolkit is no processor exception.
    std::_Exit(exitCodeFor(r.GenCode));
}

} // namespace

void installQtFatalMessageHandler() {
    previousHandler = qInstallMessageHandler(onQtMessage);
}

} // namespace norq::diag
