#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace norq::ui {

// Shift+F10: the keyboard's way to a context menu besides the Menu key.
inline bool isShiftF10(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

} // namespace norq::ui
