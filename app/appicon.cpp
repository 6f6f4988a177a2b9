#include "appicon.h"

#include <QPainter>
#include <QPixmap>

namespace norq::app {
namespace {

// Four cells of the selection grid: grey, red (Selected), yellow (Top Rater) and red again. Shapes
// only, so that no font has to be loaded to draw it at start-up.
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int half = size / 2;
    const int gap = size >= 32 ? 2 : 1;
    const QColor colours[4] = {QColor(221, 221, 221), QColor(255, 0, 0), QColor(255, 255, 0),
                               QColor(255, 0, 0)};
    for (int cell = 0; cell < 4; ++cell) {
        const QRect area((cell % 2) * half, (cell / 2) * half, half - gap, half - gap);
        painter.fillRect(area, colours[cell]);
        painter.setPen(Qt::black);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    return pixmap;
}

} // namespace

QIcon applicationIcon() {
    // Not cached: pixmaps must not outlive the application object.
    QIcon icon;
    icon.addPixmap(drawIcon(32));
    icon.addPixmap(drawIcon(16));
    return icon;
}

} // namespace norq::app
