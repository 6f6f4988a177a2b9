#pragma once

#include <QIcon>

namespace norq::app {

// The application's icon, large and small: drawn in code, so that no image file has to ship.
QIcon applicationIcon();

} // namespace norq::app
