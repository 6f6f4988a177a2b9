#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace norq::ui {

// Closes a window the punter asked to leave: hosted in the shell, its sub-window closes and takes
// the window with it; on its own, the window itself.
inline void closeWindow(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        sub->close();
    } else {
        window->close();
    }
}

} // namespace norq::ui
