#include "childwindowhost.h"

#include <QWidget>

namespace norq::ui {

ChildWindowHost* ChildWindowHost::of(QWidget* owner) {
    // The owner may be given as the shell itself or as a widget inside it.
    for (QWidget* widget = owner; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* host = dynamic_cast<ChildWindowHost*>(widget)) {
            return host;
        }
    }
    return nullptr;
}

} // namespace norq::ui
