#pragma once

#include "book/book.h"
#include "engine/suggest.h"

#include <QPointF>
#include <QString>
#include <QtPlugin>

#include <optional>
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

// The best chance to collect against the outlay, as the Suggest a Bet dialog draws it: a step line
// from the smallest budget that fits up to the budget given, the suggestion (the last step) marked.
class FrontierChartView {
public:
    virtual ~FrontierChartView() = default;
    // The chart as a widget; deleting it deletes the view.
    virtual QWidget* widget() = 0;
    // The steps rise in budget and chance; the line runs on level to `budget`. No steps: no line.
    virtual void setFrontier(const std::vector<norq::FrontierStep>& steps, long long budget) = 0;
    // The corners of the step line drawn.
    virtual int pointCount() const = 0;
    // Where the suggestion is marked: dollars, chance in percent; nullopt without steps.
    virtual std::optional<QPointF> suggestionPoint() const = 0;
};

// What the plugin makes. A chart of another window is another function here, and a new
// interface id.
class ChartPlugin {
public:
    virtual ~ChartPlugin() = default;
    virtual ProfitChartView* createProfitChart(QWidget* parent) = 0;
    virtual FrontierChartView* createFrontierChart(QWidget* parent) = 0;
};

// The plugin, loaded on the first call and kept; nullptr when it cannot be loaded, and then
// chartPluginProblem() says why.
ChartPlugin* chartPlugin();
QString chartPluginProblem();

} // namespace norq::ui::charts

#define NORQ_CHART_PLUGIN_IID "au.com.norq.QuaddieVexter.ChartPlugin/2"
Q_DECLARE_INTERFACE(norq::ui::charts::ChartPlugin, NORQ_CHART_PLUGIN_IID)
