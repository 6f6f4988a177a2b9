#pragma once

#include <QComboBox>

namespace norq::ui {

// A drop-down list whose dropped-down part stays within the height the form gives it: it shows as
// many rows as fit below the closed box, with a scroll bar for the rest, whatever the style (some
// styles would otherwise open the whole list over the window).
class ChooserBox : public QComboBox {
    Q_OBJECT

public:
    explicit ChooserBox(QWidget* parent = nullptr);

    // The height of the closed box and its list together, in pixels.
    void setDroppedHeight(int pixels);
    int droppedHeight() const { return droppedHeight_; }

    void showPopup() override;

private:
    void fitVisibleItems();

    int droppedHeight_ = 0;
};

} // namespace norq::ui
