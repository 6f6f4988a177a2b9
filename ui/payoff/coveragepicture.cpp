#include "coveragepicture.h"

#include "ui/foundation/contrast.h"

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
    flexis_.clear();
    for (const Bar& bar : bars_) {
        longest_ = std::max(longest_, bar.combinations);
        if (bar.covered) {
            flexis_.push_back(bar.flexi);
        }
    }
    std::sort(flexis_.begin(), flexis_.end());
    flexis_.erase(std::unique(flexis_.begin(), flexis_.end()), flexis_.end());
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
    // Shaded by rank, in even steps: 125% and 150% side by side differ as much as 50% and 400%, and
    // the value written after each bar gives the figure.
    const auto rank = std::lower_bound(flexis_.begin(), flexis_.end(), flexi) - flexis_.begin();
    const double t =
        flexis_.size() > 1 ? static_cast<double>(rank) / static_cast<double>(flexis_.size() - 1) : 1.0;
    const QColor base = palette().color(QPalette::Base);
    // The highlight, where it stands out from the base; else the text, which always does.
    QColor strongest = palette().color(QPalette::Highlight);
    if (contrastRatio(strongest, base) < 3.0) {
        strongest = palette().color(QPalette::Text);
    }
    // Two fifths of the way at least, so that the lowest flexi still stands out from the base.
    return mix(base, strongest, 0.4 + 0.6 * t);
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
