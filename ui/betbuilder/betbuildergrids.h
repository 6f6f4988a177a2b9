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
void setRowHeight(CursorGrid& grid, int pixels);

// The three grids of the bet builder over their typed models: the selection grid BBROWSER1, the
// forecast grid BBFORECASTCOSTS and the bet list BBBETLIST. It lays them out, shows the builder's
// footers, colours and column looks, and hands their events to the builder: the space bar, cell
// selection and double clicks.
class BetBuilderGrids : public QObject, private GridEventHandler {
    Q_OBJECT
public:
    BetBuilderGrids(BetBuilder& builder, CursorGrid& selection, CursorGrid& forecast, CursorGrid& betList);
    // The grids let go of the models.
    ~BetBuilderGrids() override;

    void setUpSelectionGrid();
    void setUpBetList();
    // Shows the builder's forecast in the forecast grid, or empties it when there is none.
    void setUpForecastGrid();

    // Footers (each leg's MarkedCount), cursor colour and column looks of the selection grid.
    void refreshSelectionGrid();
    void refreshInvestedFooter();
    void tallyEdited(const TallyEdit& edit) { tally_.edited(edit); }
    // Sets the footer under the leg's first runner column to `value`.
    void setLegFooter(int leg, int value);

    // The grids' tables, each a typed model over the builder.
    const SelectionModel& SelectionServer() const { return selectionModel_; }
    const ForecastModel& ForecastServer() const { return forecastModel_; }
    const TallyModel& TallyServer() const { return tally_; }

    void unregisterEventHandler();

private:
    bool gridEvent(CursorGrid& grid, QEvent& event) override;
    void cellSelected(CursorGrid* grid, int row, int column);
    void cellDoubleClicked(CursorGrid* grid, int row, int column);
    Grid whichGrid(const CursorGrid* grid) const;

    BetBuilder& builder_;
    CursorGrid& selection_;
    CursorGrid& forecast_;
    CursorGrid& betList_;
    SelectionModel selectionModel_;
    ForecastModel forecastModel_;
    TallyModel tally_;
};

} // namespace norq::ui::betbuilder
