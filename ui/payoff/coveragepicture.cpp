#include "coveragepicture.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace norq::ui {

namespace {

constexpr int Margin = 8;

QColor mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * t));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

CoveragePicture::CoveragePicture(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CoveragePicture::setBars(std::vector<Bar> bars) {
    bars_ = std::move(bars);
    longest_ = 1;
    highestFlexi_ = 0;
    for (const Bar& bar : bars_) {
        longest_ = std::max(longest_, bar.combinations);
        highestFlexi_ = std::max(highestFlexi_, bar.covered ? bar.flexi : 0);
    }
    updateGeometry();
    update();
}

int CoveragePicture::rowHeight() const {
    return fontMetrics().height() * 3 / 2 + 4;
}

int CoveragePicture::labelWidth() const {
    int width = 0;
    for (const Bar& bar : bars_) {
        width = std::max(width, fontMetrics().horizontalAdvance(bar.label));
    }
    return width + Margin;
}

int CoveragePicture::valueWidth() const {
    int width = 0;
    for (const Bar& bar : bars_) {
        width = std::max(width, fontMetrics().horizontalAdvance(bar.value));
    }
    return width + Margin;
}

QRect CoveragePicture::barRect(int index) const {
    const int left = Margin + labelWidth();
    const int room = std::max(1, width() - left - valueWidth() - Margin);
    const Bar& bar = bars_.at(static_cast<std::size_t>(index));
    // Every bar keeps a few pixels, so that a small ticket beside a large one still shows.
    const auto length = static_cast<int>(std::max<long long>(4, room * bar.combinations / longest_));
    const int top = Margin + index * rowHeight();
    return {left, top + 2, std::min(length, room), rowHeight() - 6};
}

QColor CoveragePicture::shade(long long flexi) const {
    const double t =
        highestFlexi_ > 0 ? static_cast<double>(flexi) / static_cast<double>(highestFlexi_) : 0.0;
    // A quarter of the way at least, so that the lowest flexi still stands out from the background.
    return mix(palette().color(QPalette::Base), palette().color(QPalette::Highlight), 0.25 + 0.75 * t);
}

QSize CoveragePicture::sizeHint() const {
    return {labelWidth() + valueWidth() + 320, 2 * Margin + static_cast<int>(bars_.size()) * rowHeight()};
}

QSize CoveragePicture::minimumSizeHint() const {
    return {labelWidth() + valueWidth() + 80, sizeHint().height()};
}

void CoveragePicture::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const QPalette& pal = palette();
    // Labels and values are text on the base colour; the bars are outlined in that text colour, so a
    // pale shade still shows against the background.
    const QColor text = pal.color(QPalette::Text);
    for (int i = 0; i < static_cast<int>(bars_.size()); ++i) {
        const Bar& bar = bars_[static_cast<std::size_t>(i)];
        const QRect r = barRect(i);
        painter.setPen(text);
        painter.drawText(QRect(Margin, r.top(), labelWidth() - Margin, r.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, bar.label);
        if (bar.covered) {
            painter.setBrush(shade(bar.flexi));
            painter.setPen(QPen(text, 1));
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(text, 1, Qt::DashLine));
        }
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(text);
        painter.drawText(QRect(r.right() + Margin, r.top(), valueWidth(), r.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, bar.value);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = pal.color(QPalette::Base);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace norq::ui
