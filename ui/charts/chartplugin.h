#pragma once

#include "book/book.h"

#include <QString>
#include <QtPlugin>

#include <vector>

class QWidget;

// The windows that draw charts take them from a plugin loaded the first time one is opened, so that
// Qt Charts (and the OpenGL libraries it brings) cost start-up nothing. This header is all the
// program knows of the plugin.
namespace norq::ui::charts {

// The cumulative profit of settled bets, as the Bet Book draws it.
class ProfitChartView {
public:
    virtual ~ProfitChartView() = default;
    // The chart as a widget; deleting it deletes the view.
    virtual QWidget* widget() = 0;
    virtual void setCurve(const std::vector<norq::book::ProfitPoint>& curve) = 0;
    // The points drawn.
    virtual int pointCount() const = 0;
};

// What the plugin makes. A chart of another window is another function here, and a new
// interface id.
class ChartPlugin {
public:
    virtual ~ChartPlugin() = default;
    virtual ProfitChartView* createProfitChart(QWidget* parent) = 0;
};

// The plugin, loaded on the first call and kept; nullptr when it cannot be loaded, and then
// chartPluginProblem() says why.
ChartPlugin* chartPlugin();
QString chartPluginProblem();

} // namespace norq::ui::charts

#define NORQ_CHART_PLUGIN_IID "au.com.norq.QuaddieVexter.ChartPlugin/1"
Q_DECLARE_INTERFACE(norq::ui::charts::ChartPlugin, NORQ_CHART_PLUGIN_IID)
