#pragma once

#include "chartplugin.h"

#include <QChartView>

#include <vector>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace norq::ui::charts {

// The cumulative profit of the settled bets over time, drawn in the colours of the palette so that
// it reads in a dark palette as in a light one.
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

private:
    void applyPalette();

    QLineSeries* series_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* profitAxis_ = nullptr;
};

} // namespace norq::ui::charts
