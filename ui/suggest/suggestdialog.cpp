/*
 * Builds the Suggest a Bet dialog and drives its searches. The constructor turns the card and the
 * window's marks into a pool per leg, or into a problem text, then lays out the fields, tables and
 * chart and runs a first search. Each change of budget, minimum flexi or rule calls search, which
 * clears the shown answer and starts SuggestRunner. The runner's finished, failed and progressed
 * signals land in showSuggestion, showProblem and the progress bar. showSuggestBet either runs the
 * dialog modally or, given a test answer, fills it in and waits for the search without showing it.
 */
#include "suggestdialog.h"

#include "suggestmodels.h"
#include "suggestrunner.h"

#include "base/conventions.h"
#include "engine/suggestcard.h"
#include "ui/charts/chartplugin.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/placement.h"
#include "ui/payoff/payoffmodels.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace norq::ui {

namespace {

// Reads exactly text.size() bytes as UTF-8, so the view needs no terminating null.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The engine writes its messages as norq-bet does, in lower case; a dialog starts a sentence.
QString sentence(const std::string& text) {
    QString s = qs(text);
    // The check keeps an empty text from indexing s[0]. Only the first character is raised; the
    // rest stays as the engine wrote it.
    if (!s.isEmpty()) {
        s[0] = s[0].toUpper();
    }
    return s;
}

// The rules as the list offers them, in this order.
constexpr SuggestRule Rules[] = {SuggestRule::AllWays, SuggestRule::Vexter, SuggestRule::Structure};

QString ruleName(SuggestRule rule) {
    switch (rule) {
    case SuggestRule::AllWays:
        return QStringLiteral("All Ways");
    case SuggestRule::Vexter:
        return QStringLiteral("Vexter");
    case SuggestRule::Structure:
        return QStringLiteral("Structure");
    }
    // Reached only for a value outside the three enumerators; that value gets an empty name.
    return {};
}

QString heading(const SuggestInputs& inputs) {
    const RaceCard& card = inputs.card;
    QString source = QStringLiteral("Card");
    // Each non-empty part adds a space and itself. Meeting "M" and date "D" give "Card M D"; an
    // empty meeting with date "D" gives "Card D"; both empty leave "Card".
    for (const std::string& part : {card.meeting, card.date}) {
        source += part.empty() ? QString() : QLatin1Char(' ') + qs(part);
    }
    // The first arg fills %1 and %2 and the second fills %3, so a Quaddie from race 3 reads "Card
    // M D, Quaddie legs from race 3. …".
    return QStringLiteral("%1, %2 legs from race %3. Each leg takes its marked runners, or its whole "
                          "field but the scratched runners when none is marked.")
        .arg(source, inputs.type == BetType::Quaddie ? QStringLiteral("Quaddie") : QStringLiteral("Treble"))
        .arg(inputs.firstRace);
}

// A label for the control, with its mnemonic.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

bool confirmReplaceMarks(QWidget* owner) {
    return KitMessageYesNo(ReplaceMarksQuestion, SuggestCaption, YesNoDefaultYes, owner);
}

SuggestDialog::SuggestDialog(SuggestInputs inputs, QWidget* parent)
    : QDialog(parent), inputs_(std::move(inputs)), runner_(new SuggestRunner(this)) {
    setObjectName(QStringLiteral("SuggestDialog"));
    setWindowTitle(qs(SuggestCaption));
    setAccessibleName(qs(SuggestCaption));

    const int legCount = legsOf(inputs_.type);
    // No marks means every leg's whole field. Resizing gives one Leg without marks per leg, so the
    // leg-count check below passes.
    if (inputs_.marks.empty()) {
        inputs_.marks.resize(static_cast<std::size_t>(legCount));
    }
    // Three outcomes can leave no pool: the card refuses the races, the marks' leg count differs
    // from the bet type's, or cardSuggestPool refuses. Each sets poolProblem_ and leaves pool_
    // empty.
    auto onCard = legRaces(inputs_.card, inputs_.firstRace, legCount);
    if (const auto* refusal = std::get_if<std::string>(&onCard)) {
        poolProblem_ = sentence(*refusal);
    } else if (static_cast<int>(inputs_.marks.size()) != legCount) {
        poolProblem_ = QStringLiteral("The window's legs do not match the bet type.");
    } else {
        // The string alternative was handled above, so the variant holds the race vector here.
        races_ = std::get<std::vector<Race>>(std::move(onCard));
        auto pool = cardSuggestPool(races_, inputs_.marks);
        if (const auto* refusal = std::get_if<std::string>(&pool)) {
            poolProblem_ = sentence(*refusal);
        } else {
            pool_ = std::get<std::vector<std::vector<PoolRunner>>>(std::move(pool));
        }
    }

    auto* intro = new QLabel(heading(inputs_), this);
    intro->setWordWrap(true);

    budget_ = new QSpinBox(this);
    budget_->setObjectName(QStringLiteral("Budget"));
    budget_->setAccessibleName(QStringLiteral("Budget"));
    budget_->setAccessibleDescription(QStringLiteral("Whole dollars, 1 to 1,000,000"));
    budget_->setLocale(QLocale::c()); // the program's own number conventions, never the user's locale
    budget_->setRange(1, static_cast<int>(MaxSuggestBudget));
    budget_->setPrefix(QStringLiteral("$"));
    // The clamp opens an out-of-range budget at the nearest bound: 0 opens at $1.
    budget_->setValue(static_cast<int>(std::clamp(inputs_.budget, 1LL, MaxSuggestBudget)));

    minFlexi_ = new QDoubleSpinBox(this);
    minFlexi_->setObjectName(QStringLiteral("MinimumFlexi"));
    minFlexi_->setAccessibleName(QStringLiteral("Minimum flexi"));
    minFlexi_->setAccessibleDescription(QStringLiteral("The least flexi of every ticket, 0.01% to 100%"));
    minFlexi_->setLocale(QLocale::c());
    minFlexi_->setDecimals(2);
    minFlexi_->setRange(0.01, 100.0);
    minFlexi_->setSingleStep(0.5);
    minFlexi_->setSuffix(QStringLiteral("%"));
    // The spin box clamps this to its 0.01 to 100 range.
    minFlexi_->setValue(inputs_.minFlexi);

    rule_ = new QComboBox(this);
    rule_->setObjectName(QStringLiteral("Rule"));
    rule_->setAccessibleName(QStringLiteral("Rule"));
    for (const SuggestRule rule : Rules) {
        rule_->addItem(ruleName(rule));
    }
    rule_->setCurrentIndex(
        static_cast<int>(std::find(std::begin(Rules), std::end(Rules), inputs_.rule) - std::begin(Rules)));

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(buddyLabel(QStringLiteral("&Budget:"), budget_, this), budget_);
    form->addRow(buddyLabel(QStringLiteral("Minimum &flexi:"), minFlexi_, this), minFlexi_);
    form->addRow(buddyLabel(QStringLiteral("&Rule:"), rule_, this), rule_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("SearchProgress"));
    progress_->setAccessibleName(QStringLiteral("Search progress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);

    legs_ = new SuggestedLegModel(this);
    legTable_ = tableView(legs_, QStringLiteral("SuggestedLegs"), QStringLiteral("Suggested legs"), this);
    fitColumns(legTable_, [](int section) { return section == SuggestedLegModel::Runners; });
    // Every leg in sight without scrolling.
    legTable_->setMinimumHeight(legTable_->horizontalHeader()->sizeHint().height() +
                                legCount * legTable_->verticalHeader()->defaultSectionSize() +
                                2 * legTable_->frameWidth());

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Suggestion"));
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::PlainText);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summary_->setFocusPolicy(Qt::StrongFocus);
    // Its lines whole, never squeezed to one by the tables and the chart.
    summary_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    frontier_ = new FrontierModel(this);
    frontierTable_ = tableView(frontier_, QStringLiteral("Frontier"),
                               QStringLiteral("Best chance to collect at each budget"), this);
    fitColumns(frontierTable_, [](int) { return false; });

    auto* frontierBox = new QHBoxLayout;
    // Without the chart plugin, a label stating the plugin's problem takes the same stretch of 3
    // and sits beside the table.
    if (charts::ChartPlugin* plugin = charts::chartPlugin()) {
        chart_ = plugin->createFrontierChart(this);
        chart_->widget()->setObjectName(QStringLiteral("FrontierChart"));
        frontierBox->addWidget(chart_->widget(), 3);
    } else {
        auto* missing =
            new QLabel(QStringLiteral("The chart cannot be drawn: ") + charts::chartPluginProblem(), this);
        missing->setWordWrap(true);
        frontierBox->addWidget(missing, 3);
    }
    auto* frontierColumn = new QVBoxLayout;
    frontierColumn->addWidget(buddyLabel(QStringLiteral("Best chance by bu&dget:"), frontierTable_, this));
    frontierColumn->addWidget(frontierTable_);
    frontierBox->addLayout(frontierColumn, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoDefault(false);
    use_ = buttons->addButton(QStringLiteral("&Use"), QDialogButtonBox::AcceptRole);
    use_->setObjectName(QStringLiteral("Use"));
    use_->setAccessibleName(QStringLiteral("Use"));
    use_->setAccessibleDescription(QStringLiteral("Marks the suggested bet in the window and puts the budget "
                                                  "in the stake field"));
    // Use changes the window's marks: a button of its own (Alt+U), never Enter in a field.
    use_->setAutoDefault(false);
    // Use stays disabled until showSuggestion has a bet; clearResult disables it again on every
    // change.
    use_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(use_, &QPushButton::clicked, this, &SuggestDialog::use);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(progress_);
    layout->addWidget(buddyLabel(QStringLiteral("Suggested &legs:"), legTable_, this));
    layout->addWidget(legTable_);
    layout->addWidget(summary_);
    layout->addLayout(frontierBox, 2);
    layout->addWidget(buttons);

    setTabOrder(budget_, minFlexi_);
    setTabOrder(minFlexi_, rule_);
    setTabOrder(rule_, legTable_);
    setTabOrder(legTable_, summary_);
    setTabOrder(summary_, frontierTable_);
    setTabOrder(frontierTable_, use_);
    setTabOrder(use_, close);

    // These are connected only after every field holds its opening value, so building the dialog
    // starts no search; the call to search below runs the first one.
    connect(runner_, &SuggestRunner::finished, this, &SuggestDialog::showSuggestion);
    connect(runner_, &SuggestRunner::failed, this, &SuggestDialog::showProblem);
    connect(runner_, &SuggestRunner::progressed, progress_, &QProgressBar::setValue);
    connect(budget_, &QSpinBox::valueChanged, this, &SuggestDialog::search);
    connect(minFlexi_, &QDoubleSpinBox::valueChanged, this, &SuggestDialog::search);
    connect(rule_, &QComboBox::currentIndexChanged, this, &SuggestDialog::search);
    budget_->setFocus(Qt::OtherFocusReason);
    resize(760, 680);
    search();
}

SuggestDialog::~SuggestDialog() = default;

long long SuggestDialog::minFlexiHundredths() const {
    // The value is rounded to whole hundredths: 2.5% gives 250. search and the no-fit text both
    // use this rounded figure.
    return std::llround(minFlexi_->value() * 100.0);
}

bool SuggestDialog::searching() const {
    return runner_->busy();
}

void SuggestDialog::clearResult() {
    suggestion_.reset();
    use_->setEnabled(false);
    legs_->setBet(std::nullopt, races_);
    frontier_->setSteps({});
    if (chart_ != nullptr) {
        chart_->setFrontier({}, budget_->value());
    }
}

// Every change of an entry: the shown answer is stale at once, and the search for it is cancelled.
void SuggestDialog::search() {
    clearResult();
    // pool_ is set only in the constructor. Without a pool, every change shows the same problem
    // and no search starts.
    if (!pool_) {
        runner_->cancel();
        showProblem(poolProblem_);
        return;
    }
    SuggestRequest request;
    request.type = inputs_.type;
    // The clamp maps an index of -1, from an empty selection, to the first rule.
    request.rule = Rules[std::clamp(rule_->currentIndex(), 0, 2)];
    request.pool = *pool_;
    request.budget = budget_->value();
    // The search uses the value rounded to the two decimals the field shows, not the raw double.
    request.minFlexi = static_cast<double>(minFlexiHundredths()) / 100.0;
    summary_->setText(QStringLiteral("Searching…"));
    // The accessible name mirrors the text, so a screen reader hears each new status.
    summary_->setAccessibleName(summary_->text());
    progress_->setEnabled(true);
    runner_->start(request);
}

void SuggestDialog::showProblem(const QString& text) {
    clearResult();
    progress_->setEnabled(false);
    summary_->setText(text);
    summary_->setAccessibleName(text);
}

void SuggestDialog::showSuggestion(const Suggestion& suggestion) {
    progress_->setEnabled(false);
    // A refusal takes precedence. Without a refusal, an absent bet means nothing fits the budget
    // and flexi, and smallestBudget feeds the no-fit text.
    if (suggestion.refusal) {
        showProblem(sentence(suggestion.refusal->text));
        return;
    }
    if (!suggestion.bet) {
        showProblem(sentence(noFitText(budget_->value(), minFlexiHundredths(), suggestion.smallestBudget)));
        return;
    }
    // shown() reads suggestion_, so it must be set before the summary lines are built below.
    suggestion_ = suggestion;
    const SuggestedBet& found = *suggestion.bet;
    legs_->setBet(found.bet, races_);
    // The Top Rater column is shown only for a Vexter ticket.
    legTable_->setColumnHidden(SuggestedLegModel::TopRater, found.bet.ticket != TicketType::Vexter);
    frontier_->setSteps(suggestion.frontier);
    if (chart_ != nullptr) {
        chart_->setFrontier(suggestion.frontier, budget_->value());
    }
    const SuggestShown lines = shown();
    QStringList text{lines.legs};
    if (!lines.structure.isEmpty()) {
        text << lines.structure;
    }
    text << lines.figures;
    summary_->setText(text.join(QLatin1Char('\n')));
    summary_->setAccessibleName(summary_->text());
    use_->setEnabled(true);
}

SuggestShown SuggestDialog::shown() const {
    SuggestShown s;
    // The problem is taken from the summary only when no search runs, because a running search
    // shows "Searching…" there. Frontier rows are always listed, and there are none after
    // clearResult.
    if (suggestion_ && suggestion_->bet) {
        const SuggestedBet& found = *suggestion_->bet;
        s.legs = qs(suggestedLegsLine(found.bet));
        s.structure = qs(suggestedStructureLine(found.bet));
        s.figures = qs(suggestedFiguresLine(found));
    } else if (!searching()) {
        s.problem = summary_->text();
    }
    for (int row = 0; row < frontier_->rowCount(); ++row) {
        s.frontier << frontier_->rowText(row);
    }
    return s;
}

void SuggestDialog::use() {
    if (!suggestion_ || !suggestion_->bet) {
        return;
    }
    // The budget is read at press time. It equals the searched budget, because any change clears
    // suggestion_ and returns early above.
    SuggestChoice choice{suggestion_->bet->bet, budget_->value()};
    // The window's tote and meeting replace whatever the suggested bet carried.
    choice.bet.tote = inputs_.tote;
    choice.bet.meeting = inputs_.meeting;
    // choice_ is stored before accept so that showSuggestBet can return it after the dialog
    // closes.
    choice_ = choice;
    emit used(choice);
    accept();
}

std::optional<SuggestChoice> showSuggestBet(QWidget* parent, SuggestInputs inputs) {
    SuggestDialog dialog(std::move(inputs), parent);
    // The test path sets each field through its object name. A change of value fires the search
    // connections, and the dialog is never shown. An answer equal to the opening value fires no
    // signal, but the constructor has already started a search for it.
    if (const auto answer = SuggestHook::takeNextAnswer()) {
        if (answer->budget) {
            dialog.findChild<QSpinBox*>(QStringLiteral("Budget"))
                ->setValue(static_cast<int>(*answer->budget));
        }
        if (answer->minFlexi) {
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("MinimumFlexi"))->setValue(*answer->minFlexi);
        }
        if (answer->rule) {
            auto* rule = dialog.findChild<QComboBox*>(QStringLiteral("Rule"));
            rule->setCurrentIndex(static_cast<int>(
                std::find(std::begin(Rules), std::end(Rules), *answer->rule) - std::begin(Rules)));
        }
        while (dialog.searching()) {
            // WaitForMoreEvents blocks until events arrive, so the runner's finished or failed
            // signal is delivered here and ends the loop.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        auto* use = dialog.findChild<QPushButton*>(QStringLiteral("Use"));
        // Use is pressed only when asked and only if a bet was found, since Use stays disabled
        // otherwise.
        if (answer->use && use->isEnabled()) {
            use->click();
        }
    } else {
        KitCenterWindow(&dialog);
        dialog.exec();
    }
    // The shown lines are recorded on both paths, after the dialog has closed or finished its
    // search.
    SuggestHook::recordShown(dialog.shown());
    return dialog.choice();
}

} // namespace norq::ui
