#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QObject;
class QWidget;

namespace norq::ui {

// Where MoveWindow puts a window in the reference area (its owner's client area, or the screen).
enum MoveWinPosition {
    MoveWinTopLeft,
    MoveWinTopRight,
    MoveWinBottomRight,
    MoveWinBottomLeft,
    // Any other position: the top-left corner, where a y offset takes effect only when it is
    // negative and then moves the window down by its amount, unclamped.
    MoveWinOther,
};

// The corner arithmetic of MoveWindow as a pure function. The result is the window's origin
// inside the reference area. The free space is the reference size minus the window's outer size;
// it is negative when the window is the larger, and the window then overhangs on the side away
// from the corner's edges. Offsets move the window inward from the corner; their sign is ignored
// and each is clamped to the free space (never below 0).
QPoint cornerOrigin(QSize reference, QSize window, MoveWinPosition position, int xOffset = 0,
                    int yOffset = 0);

// A window's client area in global coordinates. For a main window it is the part below its menu
// bar and above its status bar (the area its central widget fills), where the platform the
// program was designed for has the client area of an MDI frame; for any other widget its contents
// rectangle.
QRect clientArea(const QWidget* window);

// Puts the window's outer rectangle flush with a corner of its owner's client area (or of the
// screen, for a window without an owner) and returns its new origin, in the coordinates of
// QWidget::pos(). A widget hosted in an MDI sub-window moves its sub-window within the MDI area.
QPoint MoveWindow(QWidget* window, MoveWinPosition position, int xOffset = 0, int yOffset = 0);

// The origin that centres a window on the desktop: half the desktop size minus half the window's
// size, each half rounded down on its own.
QPoint centredOrigin(QSize desktop, QSize window);

// Centres a top-level window on the desktop, size unchanged, and repaints it. Objects that are not
// widgets or have no native window yet are left alone.
void KitCenterWindow(QObject* object);

// The primary screen's width and height in pixels.
QSize FullWinSize();

// The primary screen's available area: the full screen less what panels and docks of the desktop
// claim. Without a window manager it is the full screen, at (0, 0).
QRect FullWinArea();

} // namespace norq::ui
