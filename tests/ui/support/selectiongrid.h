#pragma once

#include "ui/betbuilder/recordinghost.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/betbuildergrids.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/shared/formcontrols.h"

namespace norq::test {

// The bet builder's selection grid BBROWSER1 as the window builds it (BetBuilderGrids), as a
// top-level widget of its own over a real BetBuilder, without the rest of the form.
class SelectionGrid : public BetBuilderObserver {
public:
    SelectionGrid() {
        // The form's size first, as the window gives it before it sets the grid up.
        const ui::ControlSpec& spec = ui::controlSpec(Control::BBROWSER1);
        grid.resize(ui::DialogUnits::standard().rect(spec.x, spec.y, spec.width, spec.height).size());
        builder.setObserver(this);
        grids.setUpSelectionGrid();
        grids.refreshSelectionGrid();
    }
    // The tests' own watchers of the grid's signals go before the fixture: tell them nothing more.
    ~SelectionGrid() override {
        grid.disconnect();
        builder.setObserver(nullptr);
    }

    void changed(Aspect aspect) override {
        if (aspect == Aspect::SelectionGrid) {
            grids.refreshSelectionGrid();
        }
    }

    RecordingHost host;
    BetBuilder builder{host};
    ui::CursorGrid grid;
    ui::CursorGrid forecast;
    ui::CursorGrid betList;
    ui::betbuilder::BetBuilderGrids grids{builder, grid, forecast, betList};
};

} // namespace norq::test
