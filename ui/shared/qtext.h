#pragma once

#include "base/conventions.h"

#include <QString>

#include <string>

// The engine's texts as the widgets show them.
namespace norq::ui {

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A whole number grouped as money and counts are written everywhere here: "1,234".
inline QString whole(long long value) {
    return qs(conventions::formatWhole(value));
}

} // namespace norq::ui
