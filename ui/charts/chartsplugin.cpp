// The plugin of the charts: the one place that links Qt Charts.
#include "chartplugin.h"
#include "frontierchart.h"
#include "profitchart.h"

#include <QObject>

namespace norq::ui::charts {

class ChartsPlugin : public QObject, public ChartPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NORQ_CHART_PLUGIN_IID)
    Q_INTERFACES(norq::ui::charts::ChartPlugin)

public:
    ProfitChartView* createProfitChart(QWidget* parent) override { return new ProfitChart(parent); }
    FrontierChartView* createFrontierChart(QWidget* parent) override { return new FrontierChart(parent); }
};

} // namespace norq::ui::charts

#include "chartsplugin.moc"
