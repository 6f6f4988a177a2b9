#pragma once

#include "book/book.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;

namespace norq::ui {
class ChildWindowHost;
}
namespace norq::ui::charts {
class ProfitChartView;
}

namespace norq::ui::book {

class BookModel;
class DateFilter;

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
    // The cumulative profit; nullptr when the charts cannot be loaded (a label says why instead).
    charts::ProfitChartView* chart() { return chart_; }
    // The totals line: "Bets 12, staked $480.   Settled 3: staked $120, returned $140, profit $20,
    // ROI 16.7%".
    QString totalsText() const;
    // The bet of the table's current row, if any.
    std::optional<std::int64_t> currentBet() const;
    // Builds the filter from the controls and shows its bets again.
    void applyFilter();
    // Room for a dozen rows of bets above the chart.
    QSize sizeHint() const override;

public slots:
    // Reads the book again, keeping the filter and the current bet: after a bet was recorded or
    // settled elsewhere (F5; the window also notices changes made by others within a second).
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
    void watchBook();
    std::int64_t bookVersion();
    int tableHeight(int rows) const;

    norq::book::Book& book_;
    ChildWindowHost* host_ = nullptr;
    BookModel* model_ = nullptr;
    charts::ProfitChartView* chart_ = nullptr;
    DateFilter* from_ = nullptr;
    DateFilter* to_ = nullptr;
    QComboBox* tote_ = nullptr;
    QComboBox* meeting_ = nullptr;
    QComboBox* status_ = nullptr;
    QLineEdit* note_ = nullptr;
    QTimer* noteDelay_ = nullptr;
    QTableView* table_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* settle_ = nullptr;
    QPushButton* export_ = nullptr;
    QTimer* watch_ = nullptr;
    norq::book::Totals shown_;
    std::int64_t settled_ = 0;
    std::int64_t seenVersion_ = 0;
    bool closed_ = false;
};

} // namespace norq::ui::book
