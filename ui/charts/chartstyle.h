#pragma once

#include <QColor>
#include <QList>

class QAbstractAxis;
class QChartView;

// The chart's own themes have fonts and colours of their own that know nothing of the application:
// every chart takes the widget's instead, so that it grows with the desktop's fonts and reads in a
// dark palette as the rest of the window does.
namespace norq::ui::charts {

// The widget's font for the axes, bold for the title.
void applyWidgetFonts(QChartView* view, const QList<QAbstractAxis*>& axes);

// The colours of a chart drawn on the palette's base colour, set in pairs.
struct ChartColours {
    QColor background;
    QColor text; // titles, labels and axis lines
    QColor line; // the highlight colour where it reads on the background, else the text colour
};

// Sets the chart's and the axes' colours from the widget's palette and returns them for the series.
ChartColours applyWidgetPalette(QChartView* view, const QList<QAbstractAxis*>& axes);

} // namespace norq::ui::charts
