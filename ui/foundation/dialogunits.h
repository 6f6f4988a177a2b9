#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace norq::ui {

// The family names the window templates ask for. Neither exists on this platform; both are
// mapped to Liberation Sans, which has the same metrics, so every machine draws the same.
inline constexpr char TemplateFontFamily[] = "MS Shell Dlg";
inline constexpr char SansSerifFontFamily[] = "Microsoft Sans Serif";
inline constexpr char SubstituteFontFamily[] = "Liberation Sans";

// Maps the template family names to the metric-compatible substitute. Idempotent; call once
// after the QApplication exists and before any window is built.
void installFontSubstitutes();

// The template font: "MS Shell Dlg" at 8 points, fixed at 11 pixels (8 points at 96 dots per
// inch) so that the layout does not depend on the screen's resolution.
QFont templateFont();

// A font of the given family and point size, sized in pixels like templateFont().
QFont fixedFont(const char* family, int points, bool bold = false);

// Dialog units to pixels, from the template font's metrics: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its cell height, each conversion
// rounded to the nearest pixel. Every window sizes its controls through this one mapping.
class DialogUnits {
public:
    // The mapping of the template font.
    static const DialogUnits& standard();
    static DialogUnits fromFont(const QFont& font);
    DialogUnits(int baseWidth, int baseHeight) : baseWidth_(baseWidth), baseHeight_(baseHeight) {}

    int baseWidth() const { return baseWidth_; }
    int baseHeight() const { return baseHeight_; }

    int x(int units) const;
    int y(int units) const;
    // The grid library's width and height units: pixels of the template font's own layout, where
    // an average character is 6 pixels wide and a cell 13 high. They grow and shrink with the font
    // as dialog units do, so columns keep their share of a grid framed in dialog units.
    int gridX(int units) const;
    int gridY(int units) const;
    QPoint point(int x, int y) const { return {this->x(x), this->y(y)}; }
    QSize size(int width, int height) const { return {x(width), y(height)}; }
    QRect rect(int left, int top, int width, int height) const {
        return {point(left, top), size(width, height)};
    }

private:
    int baseWidth_;
    int baseHeight_;
};

} // namespace norq::ui
