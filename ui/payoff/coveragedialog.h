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
    explicit CoverageDialog(const PlacedBet& bet, QWidget* parent = nullptr);

    CoverageShown shown() const;
    CoveragePicture* picture() const { return picture_; }

private:
    TicketModel* model_;
    QTableView* table_;
    CoveragePicture* picture_;
    QLabel* uncovered_;
};

// The bars of the picture: one per ticket, then the uncovered combinations when there are some.
std::vector<CoveragePicture::Bar> coverageBars(const PlacedBet& bet, const Coverage& coverage);

} // namespace norq::ui
