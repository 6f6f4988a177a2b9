/*
 * Draws the best chance to collect against outlay as a step line, with the suggestion as a single
 * scatter dot; both series share the dollar and percent axes. setFrontier rebuilds both series,
 * the axis ranges and the accessible description on each call, and the constructor calls it empty,
 * so the chart starts with no line. changeEvent reapplies the widget's colours and fonts when they
 * change.
 */
#include "frontierchart.h"

#include "chartstyle.h"
#include "profitchart.h"

#include <QChart>
#include <QEvent>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace norq::ui::charts {

namespace {

// An axis from 0 to a round value no less than `high`, in at most 6 steps.
void roundRange(QValueAxis* axis, double high) {
    // Trace for high 73: five steps of 14.6 round up to 20, so the axis runs from 0 to 80. The
    // floor of 1 gives an empty chart or a zero budget an axis of 0 to 1.
    const AmountTicks ticks = amountTicks(0.0, std::max(high, 1.0), 6);
    // The interval before the range: a wide range at the old, fine interval would lay out a
    // crowd of ticks first.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(ticks.step);
    axis->setRange(0.0, ticks.high);
}

} // namespace

FrontierChart::FrontierChart(QWidget* parent) : QChartView(new QChart(), parent) {
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Chance to collect against outlay"));
    line_ = new QLineSeries(chart);
    suggestion_ = new QScatterSeries(chart);
    suggestion_->setMarkerSize(11.0);
    chart->addSeries(line_);
    chart->addSeries(suggestion_);
    outlayAxis_ = new QValueAxis(chart);
    outlayAxis_->setTitleText(QStringLiteral("Outlay"));
    outlayAxis_->setLabelFormat(QStringLiteral("$%.0f")); // C formatting: never the user's locale
    chanceAxis_ = new QValueAxis(chart);
    chanceAxis_->setTitleText(QStringLiteral("Chance to collect"));
    chanceAxis_->setLabelFormat(QStringLiteral("%.0f%%"));
    chart->addAxis(outlayAxis_, Qt::AlignBottom);
    chart->addAxis(chanceAxis_, Qt::AlignLeft);
    // Both series attach to both axes, so the dot lands on the same coordinates as the corner of
    // the line it marks.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(line_), static_cast<QAbstractSeries*>(suggestion_)}) {
        series->attachAxis(outlayAxis_);
        series->attachAxis(chanceAxis_);
    }
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(QStringLiteral("Chance to collect against outlay"));
    setMinimumHeight(180);
    setFocusPolicy(Qt::NoFocus); // a picture, not a control: its figures are in the table beside it
    applyFonts();
    applyPalette();
    setFrontier({}, 0);
}

// Trace: steps ($100, 0.20) and ($150, 0.35) with a budget of $200 give the corners (100, 20),
// (150, 20), (150, 35) and (200, 35), with the dot at (150, 35).
void FrontierChart::setFrontier(const std::vector<norq::FrontierStep>& steps, long long budget) {
    QList<QPointF> points;
    for (const norq::FrontierStep& step : steps) {
        const auto dollars = static_cast<double>(step.budget);
        // Before each later step, a corner at the new budget and the previous chance draws the
        // level run, so the line steps up rather than slants.
        if (!points.isEmpty()) {
            points.append(QPointF(dollars, points.last().y()));
        }
        points.append(QPointF(dollars, step.chance * 100.0));
    }
    QList<QPointF> marked;
    // The dot is taken before the run to the budget is added, and that run is drawn only when the
    // budget lies to the right of the last step.
    if (!points.isEmpty()) {
        marked.append(points.last());
        if (static_cast<double>(budget) > points.last().x()) {
            points.append(QPointF(static_cast<double>(budget), points.last().y()));
        }
    }
    line_->replace(points);
    suggestion_->replace(marked);
    roundRange(outlayAxis_, static_cast<double>(budget));
    // The chance axis is sized to the suggestion, at most 100 percent; a chance of 35 gives 0 to
    // 40 in steps of 10.
    roundRange(chanceAxis_, marked.isEmpty() ? 0.0 : std::min(100.0, marked.first().y()));
    setAccessibleDescription(marked.isEmpty()
                                 ? QStringLiteral("No bet fits")
                                 : QStringLiteral("%1 steps up to $%2; the suggestion collects %3%")
                                       .arg(steps.size())
                                       .arg(budget)
                                       .arg(QString::number(marked.first().y(), 'f', 2)));
}

int FrontierChart::pointCount() const {
    return static_cast<int>(line_->count());
}

std::optional<QPointF> FrontierChart::suggestionPoint() const {
    // The scatter series holds only the suggestion, so its first point is the answer.
    return suggestion_->count() == 0 ? std::nullopt : std::optional<QPointF>(suggestion_->at(0));
}

void FrontierChart::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    } else if (event->type() == QEvent::FontChange) {
        applyFonts();
    }
}

void FrontierChart::applyFonts() {
    applyWidgetFonts(this, {outlayAxis_, chanceAxis_});
}

// The suggestion in the text colour, so that it stands out from the line.
void FrontierChart::applyPalette() {
    // The dot's border in the background colour outlines it where it sits on the line.
    const ChartColours colours = applyWidgetPalette(this, {outlayAxis_, chanceAxis_});
    QPen pen(colours.line);
    pen.setWidthF(2.0);
    line_->setPen(pen);
    suggestion_->setColor(colours.text);
    suggestion_->setBorderColor(colours.background);
}

} // namespace norq::ui::charts
