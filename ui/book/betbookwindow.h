#pragma once

#include "book/book.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace norq::ui {
class ChildWindowHost;
}

namespace norq::ui::book {

class BookModel;
class ProfitChart;

// The Bet Book window: the book's bets newest first, filtered by date, tote, meeting, status and
// note, with the totals of the rows shown, the cumulative profit and an export to CSV. Inside the
// shell it is an MDI child (hosted and registered as every child is); without a host it is a
// window of its own.
class BetBookWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Bet Book";

    BetBookWindow(QWidget* parent, norq::book::Book& book);
    ~BetBookWindow() override;

    BookModel& model() { return *model_; }
    ProfitChart& chart() { return *chart_; }
    // The totals line: "Bets: 12   Staked: $480.00   Returned: $530.00   Profit: $50.00   ROI: 10.4%".
    QString totalsText() const;
    // The bet of the table's current row, if any.
    std::optional<std::int64_t> currentBet() const;
    // Builds the filter from the controls and shows its bets again.
    void applyFilter();

public slots:
    // Reads the book again, keeping the filter: after a bet was recorded or settled elsewhere.
    void refresh();

signals:
    // "Settle…" was chosen for the bet. Whoever connects asks for the result and dividends, works
    // out the return with the payoff rule, calls Book::settle and then refresh().
    void settleRequested(qint64 id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fillChoosers();
    void updateSummary();
    void updateButtons();
    void exportCsv();
    void showFailure(const QString& reason);

    norq::book::Book& book_;
    ChildWindowHost* host_ = nullptr;
    BookModel* model_ = nullptr;
    ProfitChart* chart_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QComboBox* tote_ = nullptr;
    QComboBox* meeting_ = nullptr;
    QComboBox* status_ = nullptr;
    QLineEdit* note_ = nullptr;
    QTimer* noteDelay_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* settle_ = nullptr;
    QPushButton* export_ = nullptr;
    norq::book::Totals shown_;
    bool closed_ = false;
};

} // namespace norq::ui::book
