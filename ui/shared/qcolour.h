#pragma once

#include "ui/shared/colours.h"

#include <QColor>

namespace norq {

// A colour of the bet builder as Qt draws it.
inline QColor qcolour(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace norq
