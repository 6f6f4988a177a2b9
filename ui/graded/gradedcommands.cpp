// The graded bet builder's commands and events: grading keys, the structure's live summary,
// forecast, stake, CALC, the results box and the tally with its payoff dialogs.
#include "wingraded.h"

#include "base/conventions.h"
#include "engine/betrecorder.h"
#include "engine/ticketsplit.h"
#include "gradedmodels.h"
#include "selectionmodel.h"
#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/messagebox.h"
#include "ui/foundation/savefile.h"
#include "ui/payoff/payoffdialogs.h"
#include "ui/raceday/raceday.h"
#include "ui/scratchings/scratchingsdialog.h"
#include "ui/shared/betfiles.h"
#include "ui/shared/closewindow.h"
#include "ui/shared/commandtexts.h"
#include "ui/shared/confirmtexts.h"
#include "ui/suggest/suggestdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolTip>

#include <charconv>

namespace norq::graded {

namespace {

// The grading action of a key in the selection grid; nullopt for any other key.
std::optional<GradeAction> gradeKey(const QKeyEvent& key) {
    // Ctrl, Alt and Meta combinations are left to the window's shortcuts, so only plain or shifted
    // keys grade. Shift+A still gives GradeAction::A, because key() reports the same code for A
    // whether or not Shift is held.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;
    }
    switch (key.key()) {
    case Qt::Key_A:
        return GradeAction::A;
    case Qt::Key_B:
        return GradeAction::B;
    case Qt::Key_C:
        return GradeAction::C;
    case Qt::Key_Space:
        return GradeAction::Toggle;
    case Qt::Key_Delete:
        return GradeAction::Unmark;
    // Return and Enter cycle the grade the way a double click does: B, then A, then C, then
    // unmarked.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GradeAction::Cycle;
    default:
        return std::nullopt;
    }
}

// The picture's padding is trimmed so the units field shows only the figure and its percent sign.
QString percentText(double percentage) {
    return QString::fromStdString(
        std::string(conventions::trim(conventions::formatPicture(percentage, "###.##%"))));
}

// Whole dollars without a fraction; cents when there are some.
QString dollarsField(double dollars) {
    // The amount is cast to a whole number and back to see whether it has cents. For example, 40.0
    // comes back unchanged and shows "40", while 40.5 does not and is written with two places.
    return dollars == static_cast<double>(static_cast<long long>(dollars))
               ? QString::number(static_cast<long long>(dollars))
               : QString::fromStdString(conventions::formatNumber(dollars, 2, false));
}

} // namespace

// Each control hands its change to the builder and then redraws what depends on it. The meeting
// alone skips selectionsChanged, because choosing it does not touch the runners, the terms or the
// bet type.
void GradedWindow::connectControls() {
    connect(quaddie_, &QRadioButton::clicked, this, [this] {
        builder_.setBetType(BetType::Quaddie);
        // The bet type decides which legs the grid offers, so every cell is redrawn, not one
        // runner.
        selection_->allChanged();
        selectionsChanged();
    });
    connect(treble_, &QRadioButton::clicked, this, [this] {
        builder_.setBetType(BetType::Treble);
        selection_->allChanged();
        selectionsChanged();
    });
    connect(tote_, &QComboBox::activated, this, [this](int index) {
        builder_.chooseTote(index);
        selectionsChanged();
    });
    connect(meeting_, &QComboBox::activated, this, [this](int index) { builder_.chooseMeeting(index); });
    connect(atLeastA_, &QSpinBox::valueChanged, this, [this](int k) {
        // Only a real change reaches the builder, so a spin that ends on the value the builder
        // already holds does not make the forecast stale.
        if (k != builder_.atLeastA()) {
            builder_.setAtLeastA(k);
            selectionsChanged();
        }
    });
    connect(atMostC_, &QSpinBox::valueChanged, this, [this](int m) {
        if (m != builder_.atMostC()) {
            builder_.setAtMostC(m);
            selectionsChanged();
        }
    });
    // textEdited fires only for the punter's typing, not for setText, so loading a bet into the
    // field does not come back through here.
    connect(terms_, &QLineEdit::textEdited, this, [this](const QString& text) {
        builder_.setFreeTerms(text.toStdString());
        selectionsChanged();
    });
    // Activating a forecast row takes that row's stake and percentage, then the stake fields and
    // tickets are redrawn.
    connect(forecastView_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        builder_.takeForecastRow(index.row() + 1);
        refreshStake();
    });
    connect(dollars_, &QLineEdit::editingFinished, this, &GradedWindow::stakeEdited);
}

// --- Grading -----------------------------------------------------------------------------------

void GradedWindow::gradeCurrent(GradeAction action) {
    // runnerAt gives nothing for a grid cell that is not a runner.
    const std::optional<RunnerCell> cell = SelectionModel::runnerAt(grid_->currentIndex());
    if (!cell || !builder_.grade(cell->leg, cell->runner, action)) {
        // A runner the race card scratched or does not have: the status bar says why.
        const auto why = cell ? builder_.markRefusal(cell->leg, cell->runner) : std::nullopt;
        // The status message is shown only when the action would leave the runner graded, so
        // unmarking a refused runner stays silent. The host can be null, and then nothing is
        // shown.
        if (why && host_ != nullptr && gradeAfter(builder_.leg(cell->leg).grade(cell->runner), action)) {
            host_->ShowStatusMessage(QString::fromStdString(*why));
        }
        return;
    }
    // Only the changed runner's cell is redrawn; selectionsChanged then updates the labels,
    // counts, stake, tickets and cover.
    selection_->runnerChanged(cell->leg, cell->runner);
    selectionsChanged();
}

// Keys are matched first, then context menus, then double clicks. Anything left passes to the base
// filter.
bool GradedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // A grading key is consumed so the grid's own navigation never sees it; other keys go on
        // to the view.
        if (watched == grid_) {
            if (const auto action = gradeKey(key)) {
                gradeCurrent(*action);
                return true;
            }
        } else if (watched == tallyView_ &&
                   (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Return ||
                    key.key() == Qt::Key_Enter) &&
                   (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter as in the bet builder's Bet List, Delete as anywhere else
            deleteTallyBet();
            return true;
        } else if (watched == forecastView_ && forecastTypeAhead(key)) {
            return true;
        } else if (watched == forecastView_ && key.key() == Qt::Key_F2 && key.modifiers() == Qt::NoModifier) {
            // The tool-tip that the pointer would show on the current row, for the keyboard.
            const QModelIndex current = forecastView_->currentIndex();
            // A row with no tip shows nothing, but F2 is still consumed.
            if (const QString tip = current.data(Qt::ToolTipRole).toString(); !tip.isEmpty()) {
                const QRect cell = forecastView_->visualRect(current);
                QToolTip::showText(forecastView_->viewport()->mapToGlobal(cell.center()), tip,
                                   forecastView_->viewport(), cell);
            }
            return true;
        }
    }
    if (contextMenu(watched, event)) {
        return true;
    }
    // Double clicks are read here, whatever the views make of them: on a runner it cycles the grade,
    // on a forecast row it takes the stake, on a bet it deletes the bet after a question.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Mouse events arrive at a view's viewport, not at the view itself, so the watched object
        // is matched against each viewport.
        for (QTableView* view : {grid_, forecastView_, tallyView_}) {
            if (watched != view->viewport()) {
                continue;
            }
            const QModelIndex index = view->indexAt(mouse.position().toPoint());
            // A double click with another button, or on an empty or disabled cell, is swallowed so
            // the view does nothing with it either.
            if (mouse.button() != Qt::LeftButton || !(view->model()->flags(index) & Qt::ItemIsEnabled)) {
                return true;
            }
            // The clicked cell is made current first, because gradeCurrent and deleteTallyBet both
            // act on the current index.
            view->setCurrentIndex(index);
            if (view == grid_) {
                gradeCurrent(GradeAction::Cycle);
            } else if (view == forecastView_) {
                builder_.takeForecastRow(index.row() + 1);
                refreshStake();
            } else {
                deleteTallyBet();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Every digit key returns true, even when no row matches, so the view's own keyboard search never
// acts on digits.
bool GradedWindow::forecastTypeAhead(const QKeyEvent& key) {
    const QString digit = key.text();
    // isDigit also accepts digits from other scripts; the bound on the code point keeps only '0'
    // to '9'. The keypad modifier is masked so keypad digits count too.
    if (digit.size() != 1 || !digit.front().isDigit() || digit.front().unicode() > u'9' ||
        (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    // Digits typed in quick succession name one stake: 4 then 0 is $40.
    if (!typedTimer_.isValid() || typedTimer_.elapsed() > QApplication::keyboardInputInterval()) {
        typed_.clear();
    }
    typed_ += digit;
    typedTimer_.start();
    bool inRange = false;
    // toLongLong reports failure when the typed digits overflow, and the current row then does not
    // move.
    const int row = builder_.forecastRowFor(typed_.toLongLong(&inRange));
    if (inRange && row > 0) {
        forecastView_->setCurrentIndex(forecast_->index(row - 1, ForecastModel::Cost));
    }
    return true;
}

// --- What the window shows ---------------------------------------------------------------------

void GradedWindow::selectionsChanged() {
    // Every one of the four leg labels is updated. Legs beyond the bet's count, such as the fourth
    // leg of a Treble, are disabled rather than hidden.
    const int legs = builder_.legCount();
    for (int leg = 1; leg <= QuaddieLegs; ++leg) {
        const auto i = static_cast<qsizetype>(leg - 1);
        const int marked = builder_.leg(leg).count();
        legLabels_[i]->setAccessibleName(
            QStringLiteral("%1, %2 marked").arg(legLabels_[i]->text()).arg(marked));
        legLabels_[i]->setEnabled(leg <= legs);
        clearLeg_[i]->setEnabled(leg <= legs);
    }
    // Blocking the spin boxes' signals keeps setMaximum and setValue from calling back into the
    // builder and marking the selections changed again.
    const QSignalBlocker a(atLeastA_);
    const QSignalBlocker c(atMostC_);
    atLeastA_->setMaximum(legs);
    atMostC_->setMaximum(legs);
    atLeastA_->setValue(builder_.atLeastA());
    atMostC_->setValue(builder_.atMostC());
    // When free terms are taken they replace the two counts, so the spin boxes are greyed out.
    atLeastA_->setEnabled(!builder_.freeTermsTaken());
    atMostC_->setEnabled(!builder_.freeTermsTaken());
    // The meeting list is rebuilt only when its size or first item differs from the builder's
    // list, so an unchanged list is left as it is.
    if (meeting_->count() != static_cast<int>(builder_.meeting().items.size()) ||
        meeting_->itemText(0) != QString::fromStdString(builder_.meeting().items.front())) {
        const QSignalBlocker m(meeting_);
        meeting_->clear();
        for (const std::string& item : builder_.meeting().items) {
            meeting_->addItem(QString::fromStdString(item));
        }
    }
    // A current of -1 clears the combo box's selection.
    meeting_->setCurrentIndex(builder_.meeting().current);

    // refreshCover reads the tickets model's summary, so the tickets must be refreshed here first.
    refreshStake(); // the tickets with them
    refreshCover();
    followChance();
}

void GradedWindow::refreshCover() {
    cover_->setText(coverText());
    cover_->setAccessibleDescription(cover_->text());
}

QString GradedWindow::coverText() const {
    const BetSummary& s = tickets_->summary();
    // When the summary has no canonical terms, the terms are shown as the punter gave them.
    QString text = QStringLiteral("Terms: %1\nCombinations covered: %2 of %3\nTickets: %4")
                       .arg(QString::fromStdString(s.terms.empty() ? builder_.structureTerms() : s.terms))
                       .arg(QString::fromStdString(conventions::formatWhole(s.covered)))
                       .arg(QString::fromStdString(conventions::formatWhole(s.marked)))
                       .arg(s.tickets.size());
    // "the fewest" is added only when the summary has proved the ticket count minimal and there is
    // at least one ticket.
    if (s.proven && !s.tickets.empty()) {
        text += QStringLiteral(", the fewest");
    }
    if (s.why) {
        text += u'\n' + QString::fromStdString(s.why->text);
    }
    if (const QString chance = ui::chanceNote(builder_); !chance.isEmpty()) {
        text += u'\n' + chance;
    }
    return text;
}

void GradedWindow::refreshStake() {
    forecast_->reload();
    // The forecast view is disabled while the runners, terms or bet type differ from those the
    // forecast was made on, so a stale row cannot be taken.
    forecastView_->setEnabled(!builder_.selectionsChanged());
    // While the punter is typing in the field and no stake is held, the text is left alone.
    // Otherwise the field shows the stake, or goes blank at zero.
    if (!dollars_->hasFocus() || builder_.dollars() > 0.0) {
        dollars_->setText(builder_.dollars() > 0.0 ? dollarsField(builder_.dollars()) : QString());
    }
    units_->setText(builder_.percentage() > 0.0 ? percentText(builder_.percentage()) : QString());
    tickets_->refresh();
}

void GradedWindow::stakeEdited() {
    // from_chars ignores the locale and must use every character. "40" and "12.5" are taken, but
    // "$40" or "40 " fail and the stake stays as it was.
    const QByteArray typed = dollars_->text().toLatin1();
    double dollars = 0.0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), dollars);
    // An unchanged amount returns early, so leaving the field without editing does not split the
    // stake again.
    if (error != std::errc() || end != typed.data() + typed.size() || dollars == builder_.dollars()) {
        return;
    }
    builder_.takeStake(dollars);
    refreshStake();
}

void GradedWindow::refreshTally() {
    tally_->reload();
    tallyTotal_->setText(tally_->totalText());
    tallyTotal_->setAccessibleDescription(tallyTotal_->text());
}

// --- Commands ----------------------------------------------------------------------------------

void GradedWindow::forecastCosts() {
    // On a refusal the alert names the problem and focus goes back to the grid.
    if (const auto refusal = builder_.forecastCosts()) {
        ui::KitMessageAlert(refusal->text, refusal->title, this);
        grid_->setFocus(Qt::OtherFocusReason);
        return;
    }
    refreshStake();
}

BetRecorder* GradedWindow::recorder() const {
    return host_ != nullptr ? host_->betRecorder() : nullptr;
}

void GradedWindow::calculate() {
    stakeEdited(); // a stake typed and not yet left counts
    // The book keeps the bet before its lines are shown.
    auto placed = builder_.calc(recorder());
    if (const auto* refusal = std::get_if<Refusal>(&placed)) {
        note_.show(host_, QString(), true); // a refused CALC is a CALC: the last split goes
        ui::KitMessageAlert(refusal->text, refusal->title, this);
        // Focus moves to the control that can answer the refusal. Any other kind of refusal sends
        // it to the button named ONFORECASTCOSTS.
        switch (refusal->kind) {
        case RefusalKind::NoTote:
            tote_->setFocus(Qt::OtherFocusReason);
            break;
        case RefusalKind::NoMeeting:
            meeting_->setFocus(Qt::OtherFocusReason);
            break;
        case RefusalKind::NoAmount:
        case RefusalKind::AmountBelowOne:
        case RefusalKind::NoUnits:
            dollars_->setFocus(Qt::OtherFocusReason);
            break;
        default:
            findChild<QPushButton*>(QStringLiteral("ONFORECASTCOSTS"))->setFocus(Qt::OtherFocusReason);
            break;
        }
        return;
    }
    const PlacedBet& bet = std::get<PlacedBet>(placed);
    // Each bet-slip line is appended to the results box, which keeps the lines of every CALC until
    // it is cleared.
    for (const std::string& line : bet.lines) {
        results_->appendPlainText(QString::fromStdString(line));
    }
    // The note after a CALC previews the ticket split, with any ticket warnings after a semicolon.
    const std::string warnings = ticketWarningLine(bet.split.stakes);
    note_.show(
        host_,
        QString::fromStdString(ticketPreview(bet.split.stakes) + (warnings.empty() ? "" : "; " + warnings)),
        true);
    refreshTally();
    refreshStake();
}

QString GradedWindow::resultsText() const {
    // The box keeps lines as paragraphs; the bet slips are pasted with CR LF between them.
    QStringList lines = results_->toPlainText().split(u'\n');
    // Trailing blank lines are dropped so the copied or saved text ends on the last bet-slip line.
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines.join(QStringLiteral("\r\n"));
}

void GradedWindow::copyBets() {
    ui::copyBetsText(this, resultsText());
}

void GradedWindow::clearBets() {
    if (ui::KitMessageYesNo(AreYouSure, ClearBetsCaption, ui::YesNoDefaultYes, this)) {
        results_->clear();
    }
}

void GradedWindow::clearTally() {
    if (ui::KitMessageYesNo(AreYouSure, ClearTallyCaption, ui::YesNoDefaultYes, this)) {
        builder_.clearTally();
        refreshTally();
        note_.show(host_, QString(), true);
    }
}

void GradedWindow::exitWindow() {
    if (!ui::KitMessageYesNo(AreYouSure, CloseProgramCaption, ui::YesNoDefaultYes, this)) {
        return;
    }
    exitConfirmed_ = true; // the question is not asked a second time as the window closes
    ui::closeWindow(this);
}

// --- The tally ---------------------------------------------------------------------------------

const PlacedBet* GradedWindow::chosenBet() const {
    // With an empty tally there is no bet to choose. Otherwise the current row is used, or the
    // last bet when there is no current row: with three bets and none current, bet 3 is chosen.
    const Tally& tally = builder_.tally();
    if (tally.empty()) {
        return nullptr;
    }
    const QModelIndex current = tallyView_->currentIndex();
    // View rows are 0-based and tally numbers 1-based, hence the +1.
    const std::size_t number = current.isValid() ? static_cast<std::size_t>(current.row() + 1) : tally.size();
    return &tally.bet(number).placed;
}

void GradedWindow::whatIf() {
    if (const PlacedBet* bet = chosenBet()) {
        ui::showWhatIf(this, *bet);
    }
}

void GradedWindow::coverage() {
    if (const PlacedBet* bet = chosenBet()) {
        ui::showCoverage(this, *bet, builder_.chances(bet->split.tickets).tickets);
    }
}

// --- The race card ------------------------------------------------------------------------------

ui::RaceDay* GradedWindow::openCard() const {
    // A race day that holds no card counts as no card; the menus use a null result to disable the
    // card commands.
    ui::RaceDay* day = host_ != nullptr ? host_->raceDay() : nullptr;
    return day != nullptr && day->hasCard() ? day : nullptr;
}

// Loads the bet into the builder and mirrors it into the controls. Returns true only when the
// forecast accepts the bet and the stake has been taken.
bool GradedWindow::enterBet(const Bet& bet, double dollars) {
    norq::enterBet(builder_, bet);
    terms_->setText(QString::fromStdString(builder_.freeTerms()));
    quaddie_->setChecked(bet.type == BetType::Quaddie);
    treble_->setChecked(bet.type == BetType::Treble);
    // setChecked and setCurrentIndex do not emit clicked or activated, so the builder, already
    // loaded, is not changed a second time.
    tote_->setCurrentIndex(builder_.tote().current);
    selection_->allChanged();
    selectionsChanged();
    forecastCosts();
    // The builder still reports a change after forecastCosts only when the forecast was refused,
    // and that is how the refusal is detected here.
    if (builder_.selectionsChanged()) {
        return false; // refused, with its alert
    }
    builder_.takeStake(dollars);
    refreshStake();
    return true;
}

void GradedWindow::suggestBet() {
    const ui::RaceDay* day = openCard();
    if (day == nullptr) {
        return;
    }
    ui::SuggestInputs inputs{*day->card(),        day->firstRace(),       builder_.betType(),
                             builder_.bet().legs, builder_.tote().text(), builder_.meeting().text()};
    inputs.rule = SuggestRule::Structure;
    const std::optional<ui::SuggestChoice> choice = ui::showSuggestBet(this, std::move(inputs));
    if (!choice) {
        return;
    }
    // Only a structure ticket can be entered in this builder; any other suggestion gets an alert
    // and changes nothing.
    if (choice->bet.ticket != TicketType::Structure) {
        ui::KitMessageAlert(ui::SuggestSplitRefused, ui::SuggestCaption, this);
        return;
    }
    // Existing marks are replaced only after the punter confirms.
    if (holdsMarks(builder_) && !ui::confirmReplaceMarks(this)) {
        return;
    }
    enterBet(choice->bet, static_cast<double>(choice->budget));
}

void GradedWindow::scratchings() {
    const ui::RaceDay* day = openCard();
    const PlacedBet* chosen = chosenBet();
    if (day == nullptr || chosen == nullptr) {
        return;
    }
    const PlacedBet bet = *chosen; // a copy: the tally grows when it is rebuilt
    // legRaces gives either the races for the bet's legs or text saying why they cannot be found,
    // and that text is shown as an alert.
    auto races = day->legRaces(bet.bet.legCount());
    if (const auto* refusal = std::get_if<std::string>(&races)) {
        ui::KitMessageAlert(*refusal, ui::ScratchingsCaption, this);
        return;
    }
    const auto& legs = std::get<std::vector<Race>>(races);
    // Stops when the scratchings dialog is cancelled, or when marks are held and the punter
    // declines to replace them.
    if (!ui::showScratchings(this, bet, legs) ||
        (holdsMarks(builder_) && !ui::KitMessageYesNo(std::string_view(ui::ReplaceWithRebuiltQuestion),
                                                      ui::ScratchingsCaption, ui::YesNoDefaultYes, this))) {
        return;
    }
    // The same structure and stake over the runners that remain, calculated as CALC does: terms
    // they no longer meet are refused with the builder's own alert.
    if (enterBet(remainingRunners(bet.bet, legs), bet.stake)) {
        calculate();
    }
}

void GradedWindow::deleteTallyBet() {
    // Without a current bet nothing is asked.
    const QModelIndex current = tallyView_->currentIndex();
    if (!current.isValid() ||
        !ui::KitMessageYesNo(AreYouSure, DeleteRecordCaption, ui::YesNoDefaultYes, this)) {
        return;
    }
    // The 0-based row becomes the tally's 1-based number. The recorder is null when the window has
    // no host.
    builder_.removeBet(static_cast<std::size_t>(current.row() + 1), recorder());
    refreshTally();
}

// --- Lifecycle ---------------------------------------------------------------------------------

void GradedWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show gives the grid focus; later shows leave focus where it was.
    if (!focusPending_) {
        focusPending_ = true;
        grid_->setFocus(Qt::OtherFocusReason);
    }
}

void GradedWindow::closeEvent(QCloseEvent* event) {
    // Closed by the platform (close box, Ctrl+F4, Close All) with bet-slip lines or bets in the
    // tally: nothing keeps them, so ask as Exit does, as the bet builder does.
    const bool holdsBets = !results_->toPlainText().trimmed().isEmpty() || !builder_.tally().empty();
    // closed_ skips the question once the window has already closed, and exitConfirmed_ skips it
    // after Exit has already asked.
    if (!closed_ && !exitConfirmed_ && holdsBets &&
        !ui::KitMessageYesNo(AreYouSure, CloseProgramCaption, ui::YesNoDefaultYes, this)) {
        event->ignore();
        return;
    }
    // The host is told only once, because closed_ is set just after.
    if (!closed_ && host_ != nullptr) {
        note_.show(host_, QString()); // the note on the last CALC goes with the window
        host_->DeleteChildWindow(this);
    }
    closed_ = true;
    event->accept();
}

} // namespace norq::graded
