/*
 * Measures colours by relative luminance, using the sRGB linearisation and channel weights, and
 * compares them by contrast ratio. readableOn returns the preferred colour, or else the fallback,
 * when either reaches MinimumContrast on the background, and otherwise black or white, whichever
 * contrasts more.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace norq::ui {
namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first) + 0.05;
    const double b = relativeLuminance(second) + 0.05;
    // Ratios run from 1 for equal luminance to 21 for black against white: 1.05 / 0.05.
    return std::max(a, b) / std::min(a, b);
}

QColor readableOn(const QColor& background, const QColor& preferred, const QColor& fallback) {
    if (contrastRatio(preferred, background) >= MinimumContrast) {
        return preferred;
    }
    if (contrastRatio(fallback, background) >= MinimumContrast) {
        return fallback;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Ties go to black.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace norq::ui
