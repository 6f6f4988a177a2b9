#include "dialogunits.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <cmath>

namespace norq::ui {
namespace {

constexpr int PixelsPerInch = 96;
constexpr int PointsPerInch = 72;
// The template font's average character and cell, in the grid library's units (its pixels).
constexpr int GridUnitsPerCharacter = 6;
constexpr int GridUnitsPerCell = 13;

// a * b / c rounded to the nearest integer, halves away from zero.
int scaleRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

} // namespace

void installFontSubstitutes() {
    const QString substitute = QString::fromLatin1(SubstituteFontFamily);
    for (const char* family : {TemplateFontFamily, SansSerifFontFamily, "MS Shell Dlg 2", "MS Sans Serif"}) {
        const QString name = QString::fromLatin1(family);
        if (!QFont::substitutes(name).contains(substitute)) {
            QFont::insertSubstitution(name, substitute);
        }
    }
}

QFont fixedFont(const char* family, int points, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(scaleRounded(points, PixelsPerInch, PointsPerInch));
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont templateFont() {
    return fixedFont(TemplateFontFamily, 8);
}

const DialogUnits& DialogUnits::standard() {
    static const DialogUnits units = fromFont(templateFont());
    return units;
}

DialogUnits DialogUnits::fromFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    // The average width of the Latin letters, rounded, as dialog templates measure it.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int average = (letters / 26 + 1) / 2;
    // The character cell's height with ascent and descent each rounded up, as the templates' own
    // platform measures it (13 pixels for the 8-point template font, where Qt's rounding gives 12).
    const int height = static_cast<int>(std::ceil(exact.ascent()) + std::ceil(exact.descent()));
    return DialogUnits(average > 0 ? average : 1, height > 0 ? height : 1);
}

int DialogUnits::x(int units) const {
    return scaleRounded(units, baseWidth_, 4);
}

int DialogUnits::y(int units) const {
    return scaleRounded(units, baseHeight_, 8);
}

int DialogUnits::gridX(int units) const {
    return scaleRounded(units, baseWidth_, GridUnitsPerCharacter);
}

int DialogUnits::gridY(int units) const {
    return scaleRounded(units, baseHeight_, GridUnitsPerCell);
}

} // namespace norq::ui
