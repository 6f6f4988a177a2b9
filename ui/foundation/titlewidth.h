#pragma once

class QWidget;

namespace norq::ui {

// The width a window needs for its frame to show its title whole: the title in a bold title-bar font,
// and room for the frame's icon, its minimise, maximise and close buttons and its borders.
int titleBarWidth(const QWidget* window);

// Keeps a dialog at least titleBarWidth() wide through its layout, so that a box sized to its
// contents never cuts its title. Call it once the title and the layout are set.
void fitToTitle(QWidget* window);

} // namespace norq::ui
