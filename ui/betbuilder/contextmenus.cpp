/*
 * Opens the builder window's context menus and bet dialogs from the selection grid, the results
 * box and the bet list. These come from a right click, the menu key, Shift+F10 or a shortcut key.
 * One event filter, installed on each widget and its viewport, sorts the events and calls
 * selectionMenu, resultsMenu or betListMenu; menu entries and keys both end in showBetDialog or
 * suggestBet. The bet list's dialogs act on the bet under the grid cursor. The suggest and
 * scratchings paths need a race day with a card open, and both may replace the builder's marks and
 * take a stake.
 */
#include "contextmenus.h"

#include "legmenu.h"
#include "routing.h"
#include "savefiles.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/foundation/childwindowhost.h"
#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/foundation/menukey.h"
#include "ui/foundation/messagebox.h"
#include "ui/payoff/payoffdialogs.h"
#include "ui/raceday/raceday.h"
#include "ui/scratchings/scratchingsdialog.h"
#include "ui/shared/formcontrols.h"
#include "ui/suggest/suggestdialog.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace norq::ui::betbuilder {
namespace {

// The keys of the bet list's "What If…" and "Coverage…".
const QKeySequence WhatIfKey(Qt::CTRL | Qt::Key_I);
const QKeySequence CoverageKey(Qt::CTRL | Qt::Key_G);
const QKeySequence ScratchingsKey(Qt::CTRL | Qt::Key_K);
const QKeySequence SuggestKey(SuggestBetKey);

// True only for a key press whose key and modifiers together match the sequence; every other event
// type is false.
bool isKey(const QEvent& event, const QKeySequence& sequence) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    return QKeySequence(key.keyCombination()) == sequence;
}

} // namespace

ContextMenus::ContextMenus(BetBuilder& builder, CursorGrid& selection, QPlainTextEdit& results,
                           CursorGrid& betList, QWidget& window)
    : QObject(&window), builder_(builder), selection_(selection), results_(results), betList_(betList),
      window_(window) {
    // A right click reaches a scroll area's viewport; the keyboard reaches the focused control.
    for (QWidget* widget :
         {static_cast<QWidget*>(&selection_), selection_.viewport(), static_cast<QWidget*>(&results_),
          results_.viewport(), static_cast<QWidget*>(&betList_), betList_.viewport()}) {
        widget->installEventFilter(this);
    }
}

bool ContextMenus::eventFilter(QObject* watched, QEvent* event) {
    bool byMouse = false;
    QPoint local;
    QPoint global;
    // A context menu event carries positions in the watched widget's coordinates; one raised by
    // the menu key has byMouse false and is placed at the cursor later.
    if (event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        byMouse = menuEvent->reason() == QContextMenuEvent::Mouse;
        local = menuEvent->pos();
        global = menuEvent->globalPos();
    } else if (watched == &betList_ &&
               (isKey(*event, WhatIfKey) || isKey(*event, CoverageKey) || isKey(*event, ScratchingsKey))) {
        // Only the bet list takes these three keys; showBetDialog does nothing when no bet is
        // under the cursor.
        showBetDialog(isKey(*event, WhatIfKey)     ? BetDialog::WhatIf
                      : isKey(*event, CoverageKey) ? BetDialog::Coverage
                                                   : BetDialog::Scratchings);
        event->accept();
        return true;
    } else if (watched == &selection_ && isKey(*event, SuggestKey)) {
        suggestBet();
        event->accept();
        return true;
    } else if (!ui::isShiftF10(*event)) {
        // Any other event passes on. Shift+F10 falls through with byMouse false, so each menu
        // places itself from the cursor instead of local and global.
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget == &selection_ || widget == selection_.viewport()) {
        // Mapped into the viewport because indexAt works in viewport coordinates, whichever of the
        // two widgets got the event.
        selectionMenu(byMouse, selection_.viewport()->mapFrom(widget, local), global);
    } else if (widget == &results_ || widget == results_.viewport()) {
        resultsMenu(byMouse, results_.viewport()->mapFrom(widget, local), global);
    } else if (widget == &betList_ || widget == betList_.viewport()) {
        betListMenu(byMouse, global);
    } else {
        return false;
    }
    event->accept();
    // Returning true keeps the event from the widget, so the editor's own context menu does not
    // open as well.
    return true;
}

void ContextMenus::selectionMenu(bool byMouse, const QPoint& local, const QPoint& global) {
    int row = selection_.currentRow();
    int column = selection_.currentColumn();
    if (byMouse) {
        const QModelIndex index = selection_.indexAt(local);
        // Grid rows and columns count from 1 here; a click off any cell gives row and column 0.
        row = index.isValid() ? index.row() + 1 : 0;
        column = index.isValid() ? index.column() + 1 : 0;
    }
    const std::optional<RunnerCell> runner = runnerAt(row, column);
    if (!runner) {
        return;
    }
    const QPoint where =
        byMouse ? global : selection_.viewport()->mapToGlobal(selection_.cellRect(row, column).bottomLeft());
    if (execLegMenu(builder_, selection_, runner->leg, where, openCard() != nullptr)) {
        suggestBet();
    }
}

void ContextMenus::resultsMenu(bool byMouse, const QPoint& local, const QPoint& global) {
    const QPoint at = byMouse ? local : results_.cursorRect().bottomLeft();
    // The caller owns the editor's standard menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(results_.createStandardContextMenu(at));
    menu->setObjectName(QStringLiteral("ResultsMenu"));
    menu->setAccessibleName(QStringLiteral("Results"));
    menu->addSeparator();
    QAction* save = menu->addAction(QString::fromUtf8(SaveTabBetsText));
    save->setObjectName(QStringLiteral("SaveTabBets"));
    if (menu->exec(byMouse ? global : results_.viewport()->mapToGlobal(at)) == save) {
        saveTabBetsAs(&window_, builder_);
    }
}

void ContextMenus::betListMenu(bool byMouse, const QPoint& global) {
    QMenu menu(&betList_);
    menu.setObjectName(QStringLiteral("BetListMenu"));
    menu.setAccessibleName(QStringLiteral("Bet List"));
    QAction* exportTally = menu.addAction(QString::fromUtf8(ExportTallyText));
    exportTally->setObjectName(QStringLiteral("ExportTally"));
    menu.addSeparator();
    QAction* whatIf = menu.addAction(QString::fromUtf8(WhatIfText));
    whatIf->setObjectName(QStringLiteral("WhatIf"));
    QAction* coverage = menu.addAction(QString::fromUtf8(CoverageText));
    coverage->setObjectName(QStringLiteral("Coverage"));
    QAction* scratched = menu.addAction(QString::fromUtf8(ScratchingsText));
    scratched->setObjectName(QStringLiteral("Scratchings"));
    for (auto [action, key] : {std::pair{whatIf, WhatIfKey}, std::pair{coverage, CoverageKey},
                               std::pair{scratched, ScratchingsKey}}) {
        action->setShortcut(key); // shown beside the text; the bet list handles the key itself
        action->setShortcutVisibleInContextMenu(true);
        // Each dialog needs a bet under the grid cursor; Scratchings also needs an open card.
        action->setEnabled(currentBet() != nullptr);
    }
    scratched->setEnabled(scratched->isEnabled() && openCard() != nullptr);
    // From the keyboard, the menu opens at the viewport's top-left corner.
    const QPoint where = byMouse ? global : betList_.viewport()->mapToGlobal(QPoint(0, 0));
    QAction* chosen = menu.exec(where);
    if (chosen == exportTally) {
        exportTallyAsCsv(&window_, *betList_.gridModel());
    } else if (chosen == whatIf || chosen == coverage || chosen == scratched) {
        showBetDialog(chosen == whatIf     ? BetDialog::WhatIf
                      : chosen == coverage ? BetDialog::Coverage
                                           : BetDialog::Scratchings);
    }
}

const PlacedBet* ContextMenus::currentBet() const {
    const int row = betList_.currentRow();
    const Tally& tally = builder_.tally();
    // Bet list rows count from 1, as the tally's bets do here; row 0 or a row past the last bet
    // gives no bet.
    return row >= 1 && static_cast<std::size_t>(row) <= tally.size()
               ? &tally.bet(static_cast<std::size_t>(row)).placed
               : nullptr;
}

void ContextMenus::showBetDialog(BetDialog dialog) {
    const PlacedBet* bet = currentBet();
    if (bet == nullptr) {
        return;
    }
    // A copy: the tally may change while the dialog is open.
    const PlacedBet shown = *bet;
    if (dialog == BetDialog::WhatIf) {
        showWhatIf(&window_, shown);
    } else if (dialog == BetDialog::Coverage) {
        // Coverage also gets the session's chances for the bet's split tickets.
        showCoverage(&window_, shown, builder_.session().chances(shown.split.tickets).tickets);
    } else {
        scratchings(shown);
    }
}

RaceDay* ContextMenus::openCard() const {
    ChildWindowHost* host = ChildWindowHost::of(&window_);
    RaceDay* day = host != nullptr ? host->raceDay() : nullptr;
    // No host, no race day, or a race day with no card all give null, and every caller then does
    // nothing.
    return day != nullptr && day->hasCard() ? day : nullptr;
}

void ContextMenus::suggestBet() {
    const RaceDay* day = openCard();
    if (day == nullptr) {
        return;
    }
    const BetSession& session = builder_.session();
    // Starts from the open card's first race and the session's bet type, tote and meeting; marks
    // is filled next from the session's current legs.
    SuggestInputs inputs{*day->card(), day->firstRace(),      session.betType(),
                         {},           session.tote().text(), session.meeting().text()};
    inputs.marks = session.bet().legs;
    inputs.rule = builder_.allWaysChosen() ? SuggestRule::AllWays : SuggestRule::Vexter;
    const std::optional<SuggestChoice> choice = showSuggestBet(&window_, std::move(inputs));
    if (!choice) {
        return;
    }
    // A suggested Structure ticket is refused with an alert, and nothing is entered.
    if (choice->bet.ticket == TicketType::Structure) {
        KitMessageAlert(SuggestStructureRefused, SuggestCaption, &window_);
        return;
    }
    // Existing marks are replaced only after the punter confirms.
    if (holdsMarks(session) && !confirmReplaceMarks(&window_)) {
        return;
    }
    // The suggested budget becomes the stake; a forecast refusal stops before the stake is taken.
    builder_.enterBetWithStake(choice->bet, static_cast<double>(choice->budget));
}

void ContextMenus::scratchings(const PlacedBet& bet) {
    const RaceDay* day = openCard();
    if (day == nullptr) {
        return;
    }
    auto races = day->legRaces(bet.bet.legCount());
    if (const auto* refusal = std::get_if<std::string>(&races)) {
        KitMessageAlert(*refusal, ScratchingsCaption, &window_);
        return;
    }
    const auto& legs = std::get<std::vector<Race>>(races);
    // Stops when the scratchings dialog returns false, or when marks exist and the punter answers
    // No to a question that defaults to Yes.
    if (!showScratchings(&window_, bet, legs) ||
        (holdsMarks(builder_.session()) && !KitMessageYesNo(std::string_view(ReplaceWithRebuiltQuestion),
                                                            ScratchingsCaption, YesNoDefaultYes, &window_))) {
        return;
    }
    // The same rule and stake over the runners that remain, calculated as CALC does: a rule they no
    // longer meet is refused with the builder's own alert.
    if (builder_.enterBetWithStake(remainingRunners(bet.bet, legs), bet.stake)) {
        // Runs CALC by clicking the window's button found by its control name, so it goes through
        // the same handler as a click.
        window_.findChild<QPushButton*>(QString::fromLatin1(controlSpec(Control::ONCALC).name))->click();
    }
}

} // namespace norq::ui::betbuilder
