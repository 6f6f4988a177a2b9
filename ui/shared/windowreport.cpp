/*
 * Polls a window's report text every 100 ms and writes it to the file named by
 * NORQ_GEOMETRY_REPORT. attachWindowReport creates a WindowReport only when that variable is set.
 * The report is parented to the window, and the report owns the timer, so polling stops when the
 * window is destroyed. write rewrites the file only when the text differs from the last text it
 * wrote successfully.
 */
#include "windowreport.h"

#include "ui/foundation/savefile.h"

#include <QDebug>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace norq::ui {

namespace {

constexpr int IntervalMs = 100;

class WindowReport : public QObject {
public:
    WindowReport(QWidget& window, QString path, std::function<QString()> report)
        : QObject(&window), path_(std::move(path)), report_(std::move(report)) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &WindowReport::write);
        timer->start(IntervalMs);
    }

private:
    void write() {
        const QString text = report_();
        if (text == last_) {
            return;
        }
        // Replaced in one step, so a reader always finds the whole of the last report or the whole
        // of the one before.
        const std::optional<QString> failure = writeFileWhole(path_, text.toUtf8());
        if (failure && *failure != lastFailure_) {
            qWarning().noquote() << QStringLiteral("The geometry report could not be written to %1: %2")
                                        .arg(QDir::toNativeSeparators(path_), *failure);
        }
        // Success clears the remembered failure, so a reason that was already reported is reported
        // again if it comes back after a successful write.
        lastFailure_ = failure.value_or(QString());
        if (!failure) {
            last_ = text;
        }
    }

    QString path_;
    std::function<QString()> report_;
    QString last_;
    QString lastFailure_;
};

} // namespace

void attachWindowReport(QWidget& window, std::function<QString()> report) {
    const QString path = qEnvironmentVariable("NORQ_GEOMETRY_REPORT");
    if (!path.isEmpty()) {
        // Nothing here keeps the pointer: the window owns the new object through its QObject
        // parent.
        new WindowReport(window, path, std::move(report));
    }
}

} // namespace norq::ui
