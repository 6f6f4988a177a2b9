#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace norq::testing {

// Runs the action on the widget `find` returns as soon as there is one, from inside its event
// loop. Gives up after `timeoutMs`; the test then fails on its own time limit or on what it checks.
inline void whenWidgetAppears(std::function<QWidget*()> find, std::function<void(QWidget*)> action,
                              int timeoutMs = 5000) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, deadline, find = std::move(find), action = std::move(action)] {
                         QWidget* widget = find();
                         if (widget == nullptr && !deadline.hasExpired()) {
                             return;
                         }
                         timer->stop();
                         timer->deleteLater();
                         if (widget != nullptr) {
                             action(widget);
                         }
                     });
    timer->start();
}

// Runs the action on the next modal widget as soon as one is up.
inline void whenModalAppears(std::function<void(QWidget*)> action) {
    whenWidgetAppears([] { return QApplication::activeModalWidget(); }, std::move(action));
}

// Runs the action on the next popup (a menu, a drop-down list) as soon as one is up.
inline void whenPopupAppears(std::function<void(QWidget*)> action, int timeoutMs = 2000) {
    whenWidgetAppears([] { return QApplication::activePopupWidget(); }, std::move(action), timeoutMs);
}

} // namespace norq::testing
