#include "titlewidth.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace norq::ui {

int titleBarWidth(const QWidget* window) {
    // Window managers draw titles in their own font, often bold: the application's title-bar font in
    // bold is the widest we can expect.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A frame button is about as wide as the bar is high.
    const int button = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                                metrics.height() + 8);
    return metrics.horizontalAdvance(window->windowTitle()) + 4 * button + 2 * metrics.height();
}

void fitToTitle(QWidget* window) {
    const int width = titleBarWidth(window);
    QLayout* layout = window->layout();
    if (layout == nullptr) {
        window->setMinimumWidth(width);
        return;
    }
    // Through the layout rather than a minimum size of the window, so that the layout still sets
    // the height, and a box that sizes itself (a message box) counts it too.
    const QMargins margins = layout->contentsMargins();
    const int inside = width - margins.left() - margins.right();
    if (auto* box = qobject_cast<QBoxLayout*>(layout);
        box != nullptr &&
        (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addStrut(inside);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        // A spacer of no height across the first row widens the grid without adding a row.
        grid->addItem(new QSpacerItem(inside, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                      std::max(1, grid->columnCount()));
    } else {
        window->setMinimumWidth(width);
    }
}

} // namespace norq::ui
