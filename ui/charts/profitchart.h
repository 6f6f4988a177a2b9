#pragma once

#include "chartplugin.h"

#include <QChartView>
#include <QDate>
#include <QList>
#include <QPointF>

#include <vector>

class QAbstractAxis;
class QCategoryAxis;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace norq::ui::charts {

// Round steps for an axis of amounts: the least of 1, 2 and 5 times a power of ten dollars that
// covers low..high (and $0) in at most maxTicks - 1 steps, with the ends on whole steps.
struct AmountTicks {
    double low = 0;
    double high = 0;
    double step = 1;
};
AmountTicks amountTicks(double low, double high, int maxTicks);
// "$1,250", "-$40": an axis label in whole dollars, signed as the Bet Book's table writes money.
QString amountLabel(double dollars);

// The cumulative profit of the settled bets over time, drawn in the colours and fonts of the
// widget so that it reads in a dark palette and at any font size. Bets of a single day are drawn
// one point each, in the order they were settled. The axes carry only as many labels as fit whole.
class ProfitChart : public QChartView, public ProfitChartView {
    Q_OBJECT
public:
    // At most this many points are drawn; a longer curve is thinned evenly, its last point kept.
    static constexpr int MaxPoints = 2000;

    explicit ProfitChart(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void setCurve(const std::vector<norq::book::ProfitPoint>& curve) override;
    int pointCount() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QAbstractAxis*> axes() const;
    void applyPalette();
    void applyFonts();
    // Fits the axes to the curve and to the room the widget gives their labels.
    void layoutAxes();
    void useTimeAxis(QAbstractAxis* axis);

    QLineSeries* series_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;   // several days
    QValueAxis* orderAxis_ = nullptr;     // one day: the bets in the order settled
    QCategoryAxis* profitAxis_ = nullptr; // labels at round amounts, written as money
    QAbstractAxis* shownTimeAxis_ = nullptr;
    QList<QPointF> times_; // milliseconds since the epoch, dollars
    double low_ = 0;
    double high_ = 0;
    QDate oneDay_; // the day of every point, when they share one
};

} // namespace norq::ui::charts
