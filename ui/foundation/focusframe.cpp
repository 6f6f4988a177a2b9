/*
 * Paints a two-pixel focus frame in the palette's highlight colour, and keeps a plain-text edit's
 * viewport repainted so that the frame follows the focus.
 */
#include "ui/foundation/focusframe.h"

#include <QPainter>

namespace norq::ui {
namespace {

constexpr int FocusFrameWidth = 2;

} // namespace

void fillFrame(QPainter& painter, const QRect& rect, int width, const QColor& colour) {
    const QRect& r = rect;
    const int w = width;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
    // QRect::bottom() is top + height - 1, hence the + 1: in a 20-pixel-high rect at top 0 with
    // width 2, the bottom strip covers rows 18 and 19.
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
    painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), colour);
}

void paintFocusFrame(QWidget& surface) {
    QPainter painter(&surface);
    fillFrame(painter, surface.rect(), FocusFrameWidth, surface.palette().color(QPalette::Highlight));
}

void FramedTextEdit::paintEvent(QPaintEvent* event) {
    // The base paints the text first, so the frame lands on top of it.
    QPlainTextEdit::paintEvent(event);
    if (hasFocus()) {
        paintFocusFrame(*viewport());
    }
}

void FramedTextEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // Repainting the viewport lets the next paintEvent add the frame or drop it.
    viewport()->update();
}

void FramedTextEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void FramedTextEdit::scrollContentsBy(int dx, int dy) {
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (hasFocus()) {
        viewport()->update(); // the scrolled pixels carry the frame along: draw it afresh
    }
}

} // namespace norq::ui
