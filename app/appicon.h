#pragma once

#include <QIcon>

namespace norq::app {

// The application's icon: the icon theme's image named by the application id, as installed with the
// program, or the same SVG image bundled with the program where the theme has none.
QIcon applicationIcon();

} // namespace norq::app
