#pragma once

// What both sides of the start-up benchmark share: the clock and the probe that reports the end of
// the first paint of the main window.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

inline long long monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reports the moment the first paint of a widget of the watched window has finished, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(bool (*watched)(QWidget*)) : watched_(watched) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget != nullptr && watched_(widget->window())) {
                seen_ = true;
                QTimer::singleShot(0, qApp, [] {
                    std::printf("%lld\n", monotonicNanoseconds());
                    std::fflush(stdout);
                    QCoreApplication::exit(0); // quit() would ask the shell to close first
                });
            }
        }
        return false;
    }

private:
    bool (*watched_)(QWidget*);
    bool seen_ = false;
};
