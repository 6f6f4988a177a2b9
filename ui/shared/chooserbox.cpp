#include "chooserbox.h"

#include <QAbstractItemView>

#include <algorithm>

namespace norq::ui {

ChooserBox::ChooserBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Styles that open the list over the box ignore the number of visible items; this keeps the
    // list below the box, where that number holds.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ChooserBox::setDroppedHeight(int pixels) {
    droppedHeight_ = pixels;
    fitVisibleItems();
}

void ChooserBox::fitVisibleItems() {
    if (droppedHeight_ <= 0) {
        return;
    }
    // The rows as the list draws them, which may be taller than a line of text.
    const int row = std::max({1, view()->sizeHintForRow(0), fontMetrics().height()});
    const int frame = 2 * view()->frameWidth() + 2;
    const int room = droppedHeight_ - height() - frame;
    setMaxVisibleItems(std::max(1, room / row));
}

void ChooserBox::showPopup() {
    fitVisibleItems();
    QComboBox::showPopup();
}

} // namespace norq::ui
