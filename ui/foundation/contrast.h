#pragma once

#include <QColor>

namespace norq::ui {

// Readability of text on a background, as the accessibility guidelines (WCAG 2) measure it: the
// ratio of the two colours' relative luminances, each plus 0.05, from 1 (same colour) to 21
// (black on white). Normal text needs at least MinimumContrast.
inline constexpr double MinimumContrast = 4.5;

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& first, const QColor& second);

// `preferred` where it reads on `background`; else `fallback` where that reads; else whichever of
// black and white reads better.
QColor readableOn(const QColor& background, const QColor& preferred, const QColor& fallback);

} // namespace norq::ui
