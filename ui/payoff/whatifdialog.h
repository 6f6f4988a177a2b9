#pragma once

#include "payoffdialogs.h"
#include "payoffmodels.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace norq::ui {

// The What If dialog (see showWhatIf): works the answer out again whenever an entry changes; with
// runners scratched after the bet, by the substituted payoff. The
// settling kind (see askSettlement) has Settle and Cancel instead of Close; Settle is enabled while
// the entries give a return.
class WhatIfDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { WhatIf, Settle };
    explicit WhatIfDialog(const PlacedBet& bet, QWidget* parent = nullptr, Kind kind = Kind::WhatIf,
                          const QString& caption = QString());

    void enter(const WhatIfAnswer& answer);
    WhatIfShown shown() const;
    // Whether the entries give a return, so that the bet can be settled with them.
    bool givesReturn() const;

private:
    void workOut();
    void showProblem(const std::string& text);

    PlacedBet bet_;
    QLineEdit* winners_;
    QLineEdit* dividends_;
    QLineEdit* scratched_;
    QLineEdit* substitutes_;
    WinningCombinationModel* model_;
    QTableView* table_;
    QLabel* total_;
    QPushButton* settle_ = nullptr;
    QString problem_;
};

} // namespace norq::ui
