#include "profitchart.h"

#include "ui/foundation/contrast.h"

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
    const QString digits = QString::number(std::abs(dollars), 'f', decimals);
    const qsizetype point = decimals > 0 ? digits.indexOf(QLatin1Char('.')) : digits.size();
    QString grouped;
    for (qsizetype i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0) {
            grouped += QLatin1Char(',');
        }
        grouped += digits[i];
    }
    const bool negative = dollars < 0 && digits != QString::number(0.0, 'f', decimals);
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + grouped + digits.mid(point);
}

} // namespace

// The view is made with its chart: a view made without one makes its own, which setChart() would
// then leave behind undeleted.
ProfitChart::ProfitChart(QWidget* parent) : QChartView(new QChart(), parent) {
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Cumulative profit"));
    series_ = new QLineSeries(chart);
    chart->addSeries(series_);
    timeAxis_ = new QDateTimeAxis(chart);
    timeAxis_->setFormat(QStringLiteral("yyyy-MM-dd"));
    profitAxis_ = new QValueAxis(chart);
    profitAxis_->setLabelFormat(QStringLiteral("$%.0f"));
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    chart->addAxis(profitAxis_, Qt::AlignLeft);
    series_->attachAxis(timeAxis_);
    series_->attachAxis(profitAxis_);
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(QStringLiteral("Cumulative profit"));
    setMinimumHeight(160);
    setFocusPolicy(Qt::NoFocus); // a picture, not a control: its figures are in the totals line
    applyPalette();
    setCurve({});
}

void ProfitChart::setCurve(const std::vector<norq::book::ProfitPoint>& curve) {
    QList<QPointF> points;
    const std::size_t step = std::max<std::size_t>(1, (curve.size() + MaxPoints - 1) / MaxPoints);
    double low = 0.0;
    double high = 0.0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double dollars = static_cast<double>(curve[i].cumulative) / 100.0;
        low = std::min(low, dollars);
        high = std::max(high, dollars);
        if (i % step == 0 || i + 1 == curve.size()) {
            const QDateTime time = QDateTime::fromString(QString::fromStdString(curve[i].time), Qt::ISODate);
            points.append(QPointF(static_cast<double>(time.toMSecsSinceEpoch()), dollars));
        }
    }
    series_->replace(points);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    timeAxis_->setRange(
        points.isEmpty() ? now.addDays(-30)
                         : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points.first().x())),
        points.isEmpty() ? now : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points.last().x())));
    const double margin = std::max(1.0, (high - low) * 0.05);
    profitAxis_->setRange(low - margin, high + margin);
    const norq::book::Cents last = curve.empty() ? 0 : curve.back().cumulative;
    setAccessibleDescription(QStringLiteral("Profit after %1 settled bets: %2")
                                 .arg(curve.size())
                                 .arg(moneyLabel(static_cast<double>(last) / 100.0, 2)));
}

int ProfitChart::pointCount() const {
    return static_cast<int>(series_->count());
}

void ProfitChart::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    }
}

// The chart's own themes know nothing of the application's palette: its colours are set in pairs
// from the palette instead (text on base, the line in the highlight colour where that reads).
void ProfitChart::applyPalette() {
    const QPalette& p = palette();
    const QColor background = p.color(QPalette::Base);
    const QColor text = readableOn(background, p.color(QPalette::Text), p.color(QPalette::WindowText));
    QChart* c = chart();
    c->setBackgroundBrush(background);
    c->setTitleBrush(text);
    c->setPlotAreaBackgroundVisible(false);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(timeAxis_), static_cast<QAbstractAxis*>(profitAxis_)}) {
        axis->setLabelsBrush(text);
        axis->setLinePenColor(text);
        QColor grid = text;
        grid.setAlpha(60);
        axis->setGridLineColor(grid);
    }
    QPen pen(readableOn(background, p.color(QPalette::Highlight), text));
    pen.setWidthF(2.0);
    series_->setPen(pen);
    setBackgroundBrush(background);
}

} // namespace norq::ui::charts
