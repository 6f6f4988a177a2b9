#pragma once

#include "routing.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/foundation/grid/norqbbrowser.h"

#include <QObject>

namespace norq::ui::betbuilder {

// The height of the footers of the selection grid and the bet list, in the grid library's units
// (DialogUnits::gridY).
inline constexpr int GridFooterHeight = 20;

// Every row of the grid the given number of pixels high, whatever its contents.
void setRowHeight(NORQBBROWSER& grid, int pixels);

// The three grids of the bet builder: the selection grid BBROWSER1 over SelectionServer, the
// forecast grid BBFORECASTCOSTS over ForecastServer and the bet list BBBETLIST over TallyServer.
// It lays them out, shows the builder's footers, colours and column looks, and hands their events
// to the builder: the space bar, cell selection and double clicks.
class BetBuilderGrids : public QObject, private GridEventHandler {
    Q_OBJECT
public:
    BetBuilderGrids(BetBuilder& builder, NORQBBROWSER& selection, NORQBBROWSER& forecast,
                    NORQBBROWSER& betList);
    // Lets go of the builder's tables, which may go first.
    ~BetBuilderGrids() override;

    void SETUPBROWSERVEXTER();
    void SETUPBROWSERBETLIST();
    // Binds the forecast grid to the builder's forecast table, or empties it when there is none.
    void SETUPBROWSERFORECASTS();

    // Footers (each leg's MarkedCount), cursor colour and column looks of the selection grid.
    void refreshSelectionGrid();
    void refreshInvestedFooter();
    // Sets the footer of data column `dataColumn` (1 to 8) of the selection grid to `value`.
    void CALCFOOTER(int dataColumn, int value);

    void unregisterEventHandler();

private:
    bool gridEvent(NORQBBROWSER& grid, QEvent& event) override;
    void cellSelected(NORQBBROWSER* grid, int row, int column);
    void cellDoubleClicked(NORQBBROWSER* grid, int row, int column);
    Grid whichGrid(const NORQBBROWSER* grid) const;
    // What a screen reader says for a forecast row: "$40, 125.00%".
    QString forecastRowWords(std::size_t record) const;

    BetBuilder& builder_;
    NORQBBROWSER& selection_;
    NORQBBROWSER& forecast_;
    NORQBBROWSER& betList_;
    bool forecastLaidOut_ = false;
};

} // namespace norq::ui::betbuilder
