#pragma once

#include "engine/betsession.h"
#include "engine/raceday.h"
#include "ui/shared/cardrunner.h"
#include "ui/shared/formcontrols.h"
#include "ui/shared/statusnote.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace norq::ui {
class ChildWindowHost;
class RaceDay;
} // namespace norq::ui

namespace norq::graded {

class SelectionModel;
class ForecastModel;
class TicketModel;
class TallyModel;

// "Graded Quaddie": the bet builder for graded runners and a structure over their grades. The
// builder holds every value; the window turns keys and clicks into its calls and shows what it holds.
class GradedWindow : public QWidget {
    Q_OBJECT
public:
    explicit GradedWindow(QWidget* owner = nullptr);
    ~GradedWindow() override;

    BetSession& builder() { return builder_; }
    QTableView* selectionGrid() const { return grid_; }
    SelectionModel* selectionModel() const { return selection_; }
    TicketModel* ticketModel() const { return tickets_; }
    QTableView* tallyView() const { return tallyView_; }
    // A control that has the bet builder's name and kind, by that Control.
    template <typename T> T* control(Control c) const {
        return findChild<T*>(QString::fromLatin1(ui::controlSpec(c).name));
    }
    // What the structure panel says of the combinations and tickets, as shown.
    QString coverText() const;
    QString resultsText() const; // the results box, lines joined with CR LF

    // The window's commands, as its buttons and keys run them.
    void forecastCosts();
    void calculate();
    void copyBets();
    void clearBets();
    void clearTally();
    void exitWindow();
    // The selected bet of the tally (the last one when none is selected) in the payoff dialogs.
    void whatIf();
    void coverage();
    // Once a race card is open: "Suggest a Bet…", whose Use grades its runners, takes its terms and
    // its budget as the stake; and "Scratchings…" for the selected bet, whose Rebuild grades and
    // calculates it anew over the runners that remain.
    void suggestBet();
    void scratchings();
    // Applies the grading action to the runner under the selection grid's cursor.
    void gradeCurrent(GradeAction action);
    // The results box's "Save TAB Bets As…" and the tally's "Export Tally As CSV…".
    void saveTabBets();
    void exportTally();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    QWidget* buildTopRow();
    QWidget* buildSelections();
    QWidget* buildStructurePanel();
    QWidget* buildStakePanel();
    QWidget* buildTally();
    void connectControls();
    // Shows the builder's state: form values, the live structure, the forecast, the tally.
    void selectionsChanged();
    void refreshStake();
    // The structure panel's words of the tickets, with a card the bet's chance to collect.
    void refreshCover();
    void refreshTally();
    void stakeEdited();
    void clearLeg(int leg);
    // The race card: its races for the legs, the runners a reload scratched taken off (and the
    // tally's bets that hold them reported), and
    // "Chance to collect 11.3%" in the status bar once the bet changed.
    void takeCard();
    void takeOffScratched(const std::vector<Scratching>& runners);
    void followChance();
    // Digits typed on the forecast go to the first row that costs at least that many dollars;
    // false for any other key.
    bool forecastTypeAhead(const QKeyEvent& key);
    // The context menus of the selection grid (the leg's), the results box and the tally, opened by
    // a right click, the Menu key or Shift+F10; false for any other event or control.
    bool contextMenu(QObject* watched, QEvent* event);
    // At a global position, or (nullopt) where the keyboard puts it.
    void legMenu(std::optional<QPoint> at);
    void resultsMenu(std::optional<QPoint> at);
    void tallyMenu(std::optional<QPoint> at);
    void deleteTallyBet();
    // Where the window's host keeps the bets calculated; nullptr when nothing does.
    BetRecorder* recorder() const;
    const PlacedBet* chosenBet() const;
    // The shell's race day when a card is open; nullptr otherwise.
    ui::RaceDay* openCard() const;
    // Grades the bet in place of the window's marks, forecasts and takes the stake; false (with the
    // alert) when the forecast is refused.
    bool enterBet(const Bet& bet, double dollars);

    BetSession builder_;
    SelectionModel* selection_ = nullptr;
    ForecastModel* forecast_ = nullptr;
    TicketModel* tickets_ = nullptr;
    TallyModel* tally_ = nullptr;

    QRadioButton* quaddie_ = nullptr;
    QRadioButton* treble_ = nullptr;
    QComboBox* tote_ = nullptr;
    QComboBox* meeting_ = nullptr;
    QTableView* grid_ = nullptr;
    QList<QLabel*> legLabels_;
    QList<QPushButton*> clearLeg_;
    QSpinBox* atLeastA_ = nullptr;
    QSpinBox* atMostC_ = nullptr;
    QLineEdit* terms_ = nullptr;
    QLabel* cover_ = nullptr;
    QTableView* ticketView_ = nullptr;
    QTableView* forecastView_ = nullptr;
    QLineEdit* dollars_ = nullptr;
    QLineEdit* units_ = nullptr;
    QPlainTextEdit* results_ = nullptr;
    QTableView* tallyView_ = nullptr;
    QLabel* tallyTotal_ = nullptr;
    ui::ChildWindowHost* host_ = nullptr;
    QString typed_; // the forecast's type-ahead so far
    QElapsedTimer typedTimer_;
    bool focusPending_ = false;
    bool closed_ = false;
    bool exitConfirmed_ = false;
    ui::StatusNote note_;
    ui::ChanceNote chance_;
};

// Makes WINGRADED a window class that the shell's menu opens by name, with the shell as owner.
void registerGradedWindow();

} // namespace norq::graded
