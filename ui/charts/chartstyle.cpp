/*
 * Styles a Qt chart view and its axes with the widget's own font and palette instead of the chart
 * theme's. applyWidgetPalette chooses text and line colours that read on the palette's base colour
 * and returns them, so the caller can colour its series with them.
 */
#include "chartstyle.h"

#include "ui/foundation/contrast.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>

namespace norq::ui::charts {

void applyWidgetFonts(QChartView* view, const QList<QAbstractAxis*>& axes) {
    QFont title = view->font();
    title.setBold(true);
    view->chart()->setTitleFont(title);
    for (QAbstractAxis* axis : axes) {
        axis->setLabelsFont(view->font());
        axis->setTitleFont(view->font());
    }
}

ChartColours applyWidgetPalette(QChartView* view, const QList<QAbstractAxis*>& axes) {
    const QPalette& p = view->palette();
    ChartColours colours;
    colours.background = p.color(QPalette::Base);
    // Text falls back to the window-text colour, and the line falls back to whichever text colour
    // was chosen.
    colours.text = readableOn(colours.background, p.color(QPalette::Text), p.color(QPalette::WindowText));
    colours.line = readableOn(colours.background, p.color(QPalette::Highlight), colours.text);
    QChart* c = view->chart();
    c->setBackgroundBrush(colours.background);
    c->setTitleBrush(colours.text);
    c->setPlotAreaBackgroundVisible(false);
    for (QAbstractAxis* axis : axes) {
        axis->setLabelsBrush(colours.text);
        axis->setTitleBrush(colours.text);
        axis->setLinePenColor(colours.text);
        QColor grid = colours.text;
        // Grid lines are the text colour at alpha 60 of 255.
        grid.setAlpha(60);
        axis->setGridLineColor(grid);
    }
    view->setBackgroundBrush(colours.background);
    return colours;
}

} // namespace norq::ui::charts
