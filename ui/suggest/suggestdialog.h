#pragma once

#include "engine/racecard.h"
#include "engine/suggest.h"
#include "ui/foundation/dialoghook.h"

#include <QDialog>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDoubleSpinBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace norq::ui {

namespace charts {
class FrontierChartView;
}
class FrontierModel;
class SuggestedLegModel;
class SuggestRunner;

// What a bet window gives the Suggest a Bet dialog.
struct SuggestInputs {
    RaceCard card;
    int firstRace = 0; // the race of leg 1
    BetType type = BetType::Quaddie;
    // The window's marked runners with their grades, one leg each: a leg's pool is its marked
    // runners, or its race's whole field but the scratched runners when it has none. Empty: every
    // leg's whole field.
    std::vector<Leg> marks;
    std::string tote;
    std::string meeting;
    // What the dialog opens with.
    SuggestRule rule = SuggestRule::Vexter;
    long long budget = 100;            // whole dollars, 1 to MaxSuggestBudget
    double minFlexi = DefaultMinFlexi; // percent, 0.01 to 100
};

// What "Use" hands back: the bet to mark in the window (the type, Vexter Top Raters graded A and
// the other runners B, All Ways runners B, a structure's runners with their grades and its terms,
// the tote and meeting given) and the budget for the stake field. The punter still presses CALC.
struct SuggestChoice {
    Bet bet;
    long long budget = 0;
};

inline constexpr std::string_view SuggestCaption = "Suggest a Bet";
// Asked by the window before Use replaces marks it already holds.
inline constexpr std::string_view ReplaceMarksQuestion =
    "This window holds marked runners. Replace them with the suggested bet?";

// Asks ReplaceMarksQuestion (Yes the default); true when the punter answered Yes.
bool confirmReplaceMarks(QWidget* owner);

// What the dialog shows: the lines as norq-bet suggest writes them.
struct SuggestShown {
    QString legs;         // "legs: 1*,3,5 2*,7 4*,8,13 1*,6"; empty without a bet
    QString structure;    // "structure: a>=2"; empty but for a structure
    QString figures;      // "chance: 23.41%  combinations: 36  tickets: 4  flexi: 111.11%"
    QString problem;      // why there is no bet ("No bet of this kind fits $5 ..."); empty with one
    QStringList frontier; // one row each: "$12 | 23.41% | 36 | 4"
};

// "Suggest a Bet…": the budget, the minimum flexi and the rule; as they change, the bet with the
// highest chance to collect that the budget buys (searched off the GUI thread, the running search
// cancelled by every change) and the best chance at every smaller budget, drawn and listed.
class SuggestDialog : public QDialog {
    Q_OBJECT

public:
    explicit SuggestDialog(SuggestInputs inputs, QWidget* parent = nullptr);
    ~SuggestDialog() override;

    // Set when the punter pressed Use.
    const std::optional<SuggestChoice>& choice() const { return choice_; }
    // Whether a search is running; its answer is shown when it ends.
    bool searching() const;
    SuggestShown shown() const;
    // The chart; nullptr when the charts cannot be loaded.
    charts::FrontierChartView* chart() const { return chart_; }

signals:
    void used(const norq::ui::SuggestChoice& choice);

private:
    void search();
    void showSuggestion(const Suggestion& suggestion);
    void showProblem(const QString& text);
    void clearResult();
    void use();
    long long minFlexiHundredths() const;

    SuggestInputs inputs_;
    std::vector<Race> races_;
    std::optional<std::vector<std::vector<PoolRunner>>> pool_;
    QString poolProblem_; // why the card gives no pool
    std::optional<Suggestion> suggestion_;
    std::optional<SuggestChoice> choice_;

    QSpinBox* budget_;
    QDoubleSpinBox* minFlexi_;
    QComboBox* rule_;
    QProgressBar* progress_;
    SuggestedLegModel* legs_;
    QTableView* legTable_;
    QLabel* summary_;
    FrontierModel* frontier_;
    QTableView* frontierTable_;
    charts::FrontierChartView* chart_ = nullptr;
    QPushButton* use_;
    SuggestRunner* runner_;
};

// What a test types into the dialog before it is worked out, and whether it then presses Use.
struct SuggestAnswer {
    std::optional<long long> budget;
    std::optional<double> minFlexi;
    std::optional<SuggestRule> rule;
    bool use = true;
};

// Test hooks (see DialogHook): an advance answer is entered into the dialog, which is built and
// worked out but not shown; Use is pressed when asked and a bet fits.
class SuggestHook : public DialogHook<SuggestAnswer, SuggestShown> {};

// Opens the dialog, modal; the choice when the punter pressed Use, nullopt when they closed it.
std::optional<SuggestChoice> showSuggestBet(QWidget* parent, SuggestInputs inputs);

} // namespace norq::ui
