#pragma once

#include "payoffdialogs.h"
#include "payoffmodels.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

namespace norq::ui {

// The What If dialog (see showWhatIf): works the answer out again whenever an entry changes.
class WhatIfDialog : public QDialog {
    Q_OBJECT

public:
    explicit WhatIfDialog(const PlacedBet& bet, QWidget* parent = nullptr);

    void enter(const WhatIfAnswer& answer);
    WhatIfShown shown() const;

private:
    void workOut();
    void showProblem(const std::string& text);

    PlacedBet bet_;
    QLineEdit* winners_;
    QLineEdit* dividends_;
    WinningCombinationModel* model_;
    QTableView* table_;
    QLabel* total_;
    QString problem_;
};

} // namespace norq::ui
