#pragma once

#include "chartplugin.h"

#include <QChartView>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace norq::ui::charts {

// The best chance to collect against the outlay as a step line, in the colours and fonts of the
// widget, the suggestion marked by a dot. A picture: its figures are in the dialog's table.
class FrontierChart : public QChartView, public FrontierChartView {
    Q_OBJECT
public:
    explicit FrontierChart(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void setFrontier(const std::vector<norq::FrontierStep>& steps, long long budget) override;
    int pointCount() const override;
    std::optional<QPointF> suggestionPoint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyPalette();
    void applyFonts();

    QLineSeries* line_ = nullptr;
    QScatterSeries* suggestion_ = nullptr;
    QValueAxis* outlayAxis_ = nullptr;
    QValueAxis* chanceAxis_ = nullptr;
};

} // namespace norq::ui::charts
