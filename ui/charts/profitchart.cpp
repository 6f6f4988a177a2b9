/*
 * Draws the cumulative profit of settled bets against a money axis labelled at round amounts and a
 * bottom axis that shows either dates or bet order. setCurve converts the book's points to dollars
 * and times, thins them to MaxPoints, checks whether they fall on one local day and swaps in the
 * matching bottom axis. layoutAxes then fits the ticks to the room the widget gives and runs again
 * on resize and font change. amountTicks also sets the frontier chart's axes.
 */
#include "profitchart.h"

#include "chartstyle.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QEvent>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace norq::ui::charts {

namespace {

// "$1,234.50", "-$40.00": money as the Bet Book's table writes it, with `decimals` places.
QString moneyLabel(double dollars, int decimals) {
    // Trace for 1234.5 at 2 places: the digits are "1234.50" with the point at 4, and a comma goes
    // before index 1, giving "$1,234.50".
    const QString digits = QString::number(std::abs(dollars), 'f', decimals);
    const qsizetype point = decimals > 0 ? digits.indexOf(QLatin1Char('.')) : digits.size();
    QString grouped;
    for (qsizetype i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0) {
            grouped += QLatin1Char(',');
        }
        grouped += digits[i];
    }
    // An amount that rounds to zero, such as -0.004 at 2 places, is written "$0.00" without a
    // minus sign.
    const bool negative = dollars < 0 && digits != QString::number(0.0, 'f', decimals);
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + grouped + digits.mid(point);
}

// The least step of 1, 2 or 5 times a power of ten (at least 1) that is no less than `least`.
double roundStep(double least) {
    // Trace: a least of 14.6 stops the power at 10, and 2 × 10 is the first factor to reach it,
    // giving 20; any least up to 1 gives 1.
    double power = 1;
    while (power * 10 <= least) {
        power *= 10;
    }
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= least) {
            return factor * power;
        }
    }
    return 10 * power;
}

// The calendar day in the local time zone.
QDate localDate(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().date();
}

} // namespace

AmountTicks amountTicks(double low, double high, int maxTicks) {
    // Stretching the ends to straddle zero keeps $0 on every amount axis.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    const int steps = std::max(1, maxTicks - 1);
    double step = roundStep((high - low) / steps);
    AmountTicks ticks;
    // Rounding the ends outwards can take one step more than the span needs: then the next step.
    for (;;) {
        ticks.low = std::floor(low / step) * step;
        ticks.high = std::ceil(high / step) * step;
        // The ends meet only when both are 0, as for an empty curve; one step above keeps the axis
        // from having no height.
        if (ticks.high == ticks.low) {
            ticks.high = ticks.low + step;
        }
        if (std::lround((ticks.high - ticks.low) / step) <= steps) {
            break;
        }
        // Trace for -1..9 in two steps: a step of 5 rounds the ends out to -5..10, which is three
        // steps, so 7.5 rounds up to 10, giving -10..10 in two steps.
        step = roundStep(step * 1.5);
    }
    ticks.step = step;
    return ticks;
}

QString amountLabel(double dollars) {
    return moneyLabel(dollars, 0);
}

// The view is made with its chart: a view made without one makes its own, which setChart() would
// then leave behind undeleted.
ProfitChart::ProfitChart(QWidget* parent) : QChartView(new QChart(), parent) {
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Cumulative profit"));
    series_ = new QLineSeries(chart);
    chart->addSeries(series_);
    timeAxis_ = new QDateTimeAxis(chart);
    orderAxis_ = new QValueAxis(chart);
    // Order labels are whole numbers, and the ticks are anchored at 1, so they fall on bet 1 and
    // every interval after it.
    orderAxis_->setLabelFormat(QStringLiteral("%.0f"));
    orderAxis_->setTickType(QValueAxis::TicksDynamic);
    orderAxis_->setTickAnchor(1);
    profitAxis_ = new QCategoryAxis(chart);
    profitAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart->addAxis(profitAxis_, Qt::AlignLeft);
    series_->attachAxis(profitAxis_);
    // The bottom axis goes through useTimeAxis, so only one of the date and order axes is on the
    // chart at a time.
    useTimeAxis(timeAxis_);
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(QStringLiteral("Cumulative profit"));
    setMinimumHeight(160);
    setFocusPolicy(Qt::NoFocus); // a picture, not a control: its figures are in the totals line
    applyFonts();
    applyPalette();
    setCurve({});
}

void ProfitChart::useTimeAxis(QAbstractAxis* axis) {
    if (shownTimeAxis_ == axis) {
        return;
    }
    if (shownTimeAxis_ != nullptr) {
        series_->detachAxis(shownTimeAxis_);
        chart()->removeAxis(shownTimeAxis_);
        shownTimeAxis_->setParent(this); // the chart lets go of it; the view keeps it to show again
    }
    chart()->addAxis(axis, Qt::AlignBottom);
    series_->attachAxis(axis);
    shownTimeAxis_ = axis;
    applyPalette();
}

void ProfitChart::setCurve(const std::vector<norq::book::ProfitPoint>& curve) {
    times_.clear();
    // Trace: 4,500 points give a step of 3, keeping indices 0, 3, … 4,497 and the last, 4,499,
    // which makes 1,501 points. An empty curve gets a step of 1.
    const std::size_t step = std::max<std::size_t>(1, (curve.size() + MaxPoints - 1) / MaxPoints);
    low_ = 0.0;
    high_ = 0.0;
    oneDay_ = QDate();
    bool sameDay = true;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double dollars = static_cast<double>(curve[i].cumulative) / 100.0;
        // Low and high take every point, thinned or not, and start at 0, so the axis covers
        // extremes that are not drawn.
        low_ = std::min(low_, dollars);
        high_ = std::max(high_, dollars);
        if (i % step == 0 || i + 1 == curve.size()) {
            const QDateTime time = QDateTime::fromString(QString::fromStdString(curve[i].time), Qt::ISODate);
            const qint64 msecs = time.toMSecsSinceEpoch();
            // Each kept point's local date is compared with that of the first kept point; one
            // mismatch makes it a multi-day curve.
            sameDay =
                sameDay && (times_.isEmpty() || localDate(msecs) == localDate(qint64(times_.first().x())));
            times_.append(QPointF(static_cast<double>(msecs), dollars));
        }
    }
    if (!times_.isEmpty() && sameDay) {
        oneDay_ = localDate(static_cast<qint64>(times_.first().x()));
    }
    // One day's bets are drawn in the order they were settled, a point each; days, on a time axis.
    QList<QPointF> points = times_;
    // On one day x becomes the bet's place, 1 to n, while times_ keeps the milliseconds.
    if (oneDay_.isValid()) {
        for (qsizetype i = 0; i < points.size(); ++i) {
            points[i].setX(static_cast<double>(i + 1));
        }
    }
    series_->replace(points);
    series_->setPointsVisible(oneDay_.isValid());
    useTimeAxis(oneDay_.isValid() ? static_cast<QAbstractAxis*>(orderAxis_) : timeAxis_);
    layoutAxes();
    const double last = times_.isEmpty() ? 0.0 : times_.last().y();
    setAccessibleDescription(
        QStringLiteral("Profit after %1 settled bets: %2").arg(curve.size()).arg(moneyLabel(last, 2)));
}

void ProfitChart::layoutAxes() {
    const QFontMetrics metrics(profitAxis_->labelsFont());
    // The room of the plot, less the title and the labels around it.
    const int plotHeight = std::max(1, height() - 6 * metrics.height());
    // Trace: a plot 300 high with 15-pixel lines allows 300 / 30 + 1 = 11 ticks, clamped to 9; a
    // plot 60 high allows 3.
    const int maxAmountTicks = std::clamp(plotHeight / (2 * metrics.height()) + 1, 2, 9);
    const AmountTicks ticks = amountTicks(low_, high_, maxAmountTicks);
    for (const QString& label : profitAxis_->categoriesLabels()) {
        profitAxis_->remove(label);
    }
    // Each label sits on its value; the first category is a sliver below the lowest tick.
    profitAxis_->setStartValue(ticks.low - ticks.step / 1000);
    const auto count = std::lround((ticks.high - ticks.low) / ticks.step);
    for (long i = 0; i <= count; ++i) {
        const double value = ticks.low + static_cast<double>(i) * ticks.step;
        profitAxis_->append(amountLabel(value), value);
    }
    profitAxis_->setRange(ticks.low, ticks.high);

    const int plotWidth =
        std::max(1, width() - metrics.horizontalAdvance(amountLabel(ticks.low)) -
                        metrics.horizontalAdvance(amountLabel(ticks.high)) - 4 * metrics.height());
    if (oneDay_.isValid()) {
        const auto bets = std::max<qsizetype>(1, times_.size());
        // Trace: for 40 bets, labels 30 wide in a plot 300 wide fit 10, so the interval is
        // roundStep(4) = 5, and ticks fall on bets 1, 6, 11 and onward.
        const int label = metrics.horizontalAdvance(QString::number(bets)) + 3 * metrics.averageCharWidth();
        const int fit = std::max(1, plotWidth / std::max(1, label));
        orderAxis_->setTickInterval(roundStep(static_cast<double>(bets) / fit));
        orderAxis_->setRange(0.5, static_cast<double>(bets) + 0.5);
        orderAxis_->setTitleText(
            QStringLiteral("Settled bets of %1, in order").arg(oneDay_.toString(Qt::ISODate)));
        return;
    }
    const qint64 first = times_.isEmpty() ? QDateTime::currentMSecsSinceEpoch() - 30LL * 86'400'000
                                          : static_cast<qint64>(times_.first().x());
    const qint64 last =
        times_.isEmpty() ? QDateTime::currentMSecsSinceEpoch() : static_cast<qint64>(times_.last().x());
    const QString format = QStringLiteral("yyyy-MM-dd");
    const int label =
        metrics.horizontalAdvance(QStringLiteral("0000-00-00")) + 3 * metrics.averageCharWidth();
    // Never more labels than days, so that no date is written twice.
    const int days = static_cast<int>(std::max<qint64>(1, (last - first) / 86'400'000));
    // Trace: three days in a plot with room for 8 labels gives 4; the minimum of 2 keeps both ends
    // labelled.
    const int labels = std::clamp(plotWidth / std::max(1, label), 2, days + 1);
    timeAxis_->setFormat(format);
    timeAxis_->setTickCount(labels);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
}

int ProfitChart::pointCount() const {
    return static_cast<int>(series_->count());
}

// A font change lays out the axes again, since label widths and heights are measured with the
// font.
void ProfitChart::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    } else if (event->type() == QEvent::FontChange) {
        applyFonts();
        layoutAxes();
    }
}

void ProfitChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    layoutAxes();
}

// Both bottom axes are listed, shown or not, so the one swapped in already carries the widget's
// fonts and colours.
QList<QAbstractAxis*> ProfitChart::axes() const {
    return {timeAxis_, orderAxis_, profitAxis_};
}

void ProfitChart::applyFonts() {
    applyWidgetFonts(this, axes());
}

void ProfitChart::applyPalette() {
    QPen pen(applyWidgetPalette(this, axes()).line);
    pen.setWidthF(2.0);
    series_->setPen(pen);
}

} // namespace norq::ui::charts
