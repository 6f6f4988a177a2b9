#pragma once

#include "coveragepicture.h"
#include "payoffdialogs.h"
#include "payoffmodels.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace norq::ui {

// The Coverage dialog (see showCoverage).
class CoverageDialog : public QDialog {
    Q_OBJECT

public:
    explicit CoverageDialog(const PlacedBet& bet, const std::vector<std::optional<double>>& chances = {},
                            QWidget* parent = nullptr);

    CoverageShown shown() const;
    CoveragePicture* picture() const { return picture_; }

private:
    TicketModel* model_;
    QTableView* table_;
    CoveragePicture* picture_;
    QLabel* uncovered_;
};

// The bars of the picture: one per ticket, then the uncovered combinations when there are some.
// With the tickets' chances (a card open) each ticket's bar ends ", chance 2.4%".
std::vector<CoveragePicture::Bar> coverageBars(const PlacedBet& bet, const Coverage& coverage,
                                               const std::vector<std::optional<double>>& chances = {});

} // namespace norq::ui
