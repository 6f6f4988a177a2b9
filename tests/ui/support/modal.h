#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace norq::testing {

// Runs the action on the next modal widget as soon as one is up, from inside its event loop.
// Gives up after five seconds; the test then fails on its own time limit or on what it checks.
inline void whenModalAppears(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && !deadline.hasExpired()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (modal != nullptr) {
            action(modal);
        }
    });
    timer->start();
}

} // namespace norq::testing
