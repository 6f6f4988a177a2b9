#pragma once

#include <QPlainTextEdit>

class QPainter;
class QWidget;

namespace norq::ui {

// Fills a frame `width` pixels wide just inside the rectangle.
void fillFrame(QPainter& painter, const QRect& rect, int width, const QColor& colour);

// A control drawn by the program shows the keyboard focus with a frame in the palette's highlight
// colour just inside its border, whatever the style draws (Fusion draws none around a grid or a
// multi-line edit). Paints the frame over what `surface` (a scroll area's viewport) shows.
void paintFocusFrame(QWidget& surface);

// A multi-line edit that shows the focus frame while it has the keyboard focus.
class FramedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FramedTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

} // namespace norq::ui
