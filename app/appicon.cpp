/*
 * Supplies the application icon from the icon theme, or the bundled SVG when the theme lacks it.
 */
#include "appicon.h"

#include "norq/version.h"

namespace norq::app {

QIcon applicationIcon() {
    return QIcon::fromTheme(QString::fromLatin1(norq::build::AppId),
                            QIcon(QStringLiteral(":/icons/appicon.svg")));
}

} // namespace norq::app
