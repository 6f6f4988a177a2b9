/*
 * Computes window positions and applies them: flush with a corner of a reference area, or centred
 * on the primary screen. MoveWindow finds the widget that really moves and picks a reference area:
 * the parent's contents for a child, the owner's client area for an owned top-level window,
 * otherwise the primary screen's size. It leaves the arithmetic to cornerOrigin. KitCenterWindow
 * places the window with centredOrigin inside the primary screen's geometry. The screen helpers
 * return empty values when there is no primary screen.
 */
#include "placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace norq::ui {
namespace {

// Rounds down, also for negative values, as a half of a negative size must be.
int halfDown(int value) {
    // -5 gives -((5 + 1) / 2) = -3, where plain division would give -2; 5 gives 2.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

int inward(int offset, int freeSpace) {
    // An offset of -30 with 20 pixels free gives 20; with negative free space the offset always
    // becomes 0.
    return std::clamp(std::abs(offset), 0, std::max(freeSpace, 0));
}

// The widget that actually moves: a window hosted in an MDI sub-window moves the sub-window.
QWidget* movingWidget(QWidget* window) {
    // This applies only when the sub-window hosts this very widget, not a deeper descendant of it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->widget() == window) {
        return sub;
    }
    return window;
}

} // namespace

QPoint cornerOrigin(QSize reference, QSize window, MoveWinPosition position, int xOffset, int yOffset) {
    const int freeWidth = reference.width() - window.width();
    const int freeHeight = reference.height() - window.height();
    // For an 800x600 reference, a 300x200 window, top-right and an x offset of 10: freeWidth 500,
    // x 10, origin (490, y).
    const int x = inward(xOffset, freeWidth);
    const int y = inward(yOffset, freeHeight);
    switch (position) {
    case MoveWinTopLeft:
        return {x, y};
    case MoveWinTopRight:
        return {freeWidth - x, y};
    case MoveWinBottomRight:
        return {freeWidth - x, freeHeight - y};
    case MoveWinBottomLeft:
        return {x, freeHeight - y};
    case MoveWinOther:
        break;
    }
    // Also reached for any value outside the listed positions. A y offset of -15 gives (x, 15); a
    // positive one gives y 0.
    return {x, yOffset < 0 ? -yOffset : 0};
}

QRect clientArea(const QWidget* window) {
    if (window == nullptr) {
        return {};
    }
    if (const auto* main = qobject_cast<const QMainWindow*>(window); main && main->centralWidget()) {
        const QWidget* central = main->centralWidget();
        // The central widget's own origin is mapped, so the menu bar and status bar above and
        // below it are left out.
        return {central->mapToGlobal(QPoint(0, 0)), central->size()};
    }
    const QRect contents = window->contentsRect();
    return {window->mapToGlobal(contents.topLeft()), contents.size()};
}

QPoint MoveWindow(QWidget* window, MoveWinPosition position, int xOffset, int yOffset) {
    if (window == nullptr) {
        return {};
    }
    QWidget* moving = movingWidget(window);
    if (!moving->isWindow()) {
        // A child (an MDI sub-window among them): the reference is the parent's client area.
        QWidget* parent = moving->parentWidget();
        // A child's position is relative to its parent, so the origin is used as it is, with no
        // global offset added.
        const QSize reference = parent != nullptr ? parent->contentsRect().size() : FullWinSize();
        const QPoint origin =
            cornerOrigin(reference, moving->frameGeometry().size(), position, xOffset, yOffset);
        moving->move(origin);
        return origin;
    }
    const QSize outer = moving->frameGeometry().size();
    // A top-level window's position is global, so the owner's client area, itself global, supplies
    // the offset.
    if (QWidget* owner = moving->parentWidget(); owner != nullptr) {
        const QRect client = clientArea(owner);
        const QPoint origin =
            client.topLeft() + cornerOrigin(client.size(), outer, position, xOffset, yOffset);
        moving->move(origin);
        return origin;
    }
    // An unowned window is measured from (0, 0) with the primary screen's size.
    const QPoint origin = cornerOrigin(FullWinSize(), outer, position, xOffset, yOffset);
    moving->move(origin);
    return origin;
}

QPoint centredOrigin(QSize desktop, QSize window) {
    // For a 1920x1080 desktop and a 401x301 window: 960 - 200 = 760 and 540 - 150 = 390.
    return {halfDown(desktop.width()) - halfDown(window.width()),
            halfDown(desktop.height()) - halfDown(window.height())};
}

void KitCenterWindow(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Child widgets fail isWindow() and are left where they are.
    if (widget == nullptr || !widget->testAttribute(Qt::WA_WState_Created) || !widget->isWindow()) {
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect desktop = screen->geometry();
    // Adding the desktop's top-left keeps the result right when the primary screen does not start
    // at (0, 0).
    widget->move(desktop.topLeft() + centredOrigin(desktop.size(), widget->frameGeometry().size()));
    widget->update();
}

QSize FullWinSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize();
}

QRect FullWinArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace norq::ui
