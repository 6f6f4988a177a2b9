#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QString>

namespace norq::testing {

// The least width at which a frame shows a title whole: the title in bold and room for a window icon
// and three buttons, each at least a line high.
inline int titleRoom(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 4 * metrics.height();
}

} // namespace norq::testing
