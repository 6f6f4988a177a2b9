// The graded bet builder's context menus, with the bet builder's texts: the leg's menu on the
// selection grid, "Save TAB Bets As…" on the results box, and on the tally "Export Tally As CSV…",
// "What If…" and "Coverage…". A right click, the Menu key or Shift+F10 opens them.
#include "wingraded.h"

#include "gradedmodels.h"
#include "selectionmodel.h"
#include "ui/foundation/menukey.h"
#include "ui/foundation/numberdialog.h"
#include "ui/shared/betfiles.h"
#include "ui/shared/commandtexts.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

#include <memory>

namespace norq::graded {

// A mouse context menu opens at the pointer. The Menu key and Shift+F10 leave `at` empty, so each
// menu places itself under the current item instead.
bool GradedWindow::contextMenu(QObject* watched, QEvent* event) {
    std::optional<QPoint> at;
    if (event->type() == QEvent::ContextMenu) {
        const auto& menu = static_cast<const QContextMenuEvent&>(*event);
        if (menu.reason() == QContextMenuEvent::Mouse) {
            at = menu.globalPos();
        }
    } else if (!ui::isShiftF10(*event)) {
        return false;
    }
    // Both the widget and its viewport are checked because either one can be the object that
    // receives the event.
    if (watched == grid_ || watched == grid_->viewport()) {
        legMenu(at);
    } else if (watched == results_ || watched == results_->viewport()) {
        resultsMenu(at);
    } else if (watched == tallyView_ || watched == tallyView_->viewport()) {
        tallyMenu(at);
    } else {
        return false;
    }
    event->accept();
    return true;
}

// Clearing can change every runner in the leg, so the whole grid is redrawn and the summary
// refreshed.
void GradedWindow::clearLeg(int leg) {
    builder_.clearLeg(leg);
    selection_->allChanged();
    selectionsChanged();
}

void GradedWindow::legMenu(std::optional<QPoint> at) {
    // From the mouse the menu acts on the cell under the pointer; from the keyboard, on the
    // current cell.
    const QModelIndex index =
        at ? grid_->indexAt(grid_->viewport()->mapFromGlobal(*at)) : grid_->currentIndex();
    const std::optional<RunnerCell> cell = SelectionModel::runnerAt(index);
    if (!cell || cell->leg > builder_.legCount()) {
        return; // a gap, or the fourth leg of a Treble
    }
    const int leg = cell->leg;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("LegMenu"));
    menu.setAccessibleName(QStringLiteral("Leg %1").arg(leg));
    QAction* upTo = menu.addAction(ui::selectRunnersText());
    QAction* all = menu.addAction(QString::fromLatin1(ui::SelectAllText));
    QAction* clear = menu.addAction(QString::fromLatin1(ui::ClearLegText));
    menu.addSeparator();
    QAction* suggest = menu.addAction(QString::fromUtf8(ui::SuggestBetText));
    suggest->setObjectName(QStringLiteral("SuggestBet"));
    suggest->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+G")));
    suggest->setEnabled(openCard() != nullptr);
    // From the keyboard the menu opens at the bottom-left corner of the cell.
    QAction* chosen =
        menu.exec(at.value_or(grid_->viewport()->mapToGlobal(grid_->visualRect(index).bottomLeft())));
    if (chosen == suggest) {
        suggestBet();
        return;
    }
    // The field size is asked from 1 to MaxRunners, starting at the leg's highest marked runner,
    // or 12 when the leg has none.
    if (chosen == upTo) {
        const QString label =
            QStringLiteral("&Runners in the field of leg %1 (1 to %2):").arg(leg).arg(MaxRunners);
        const std::optional<int> last =
            ui::KitAskNumber(this, QString::fromLatin1(ui::SelectRunnersCaption), label, 1, MaxRunners,
                             builder_.fieldSizeSuggestion(leg));
        if (!last) {
            return;
        }
        builder_.markField(leg, *last);
    } else if (chosen == all) {
        // Select all is the largest field: every unmarked runner up to MaxRunners becomes B and
        // graded runners keep their grades.
        builder_.markField(leg, MaxRunners);
    } else if (chosen == clear) {
        builder_.clearLeg(leg);
    } else {
        return;
    }
    selection_->allChanged();
    selectionsChanged();
}

void GradedWindow::resultsMenu(std::optional<QPoint> at) {
    // The text box's standard menu is kept and Save is added after a separator.
    // createStandardContextMenu gives the menu to the caller, so the unique_ptr deletes it.
    const QPoint local = at ? results_->viewport()->mapFromGlobal(*at) : results_->cursorRect().bottomLeft();
    std::unique_ptr<QMenu> menu(results_->createStandardContextMenu(local));
    menu->setObjectName(QStringLiteral("ResultsMenu"));
    menu->setAccessibleName(QStringLiteral("Results"));
    menu->addSeparator();
    QAction* save = menu->addAction(QString::fromUtf8(ui::SaveTabBetsText));
    save->setObjectName(QStringLiteral("SaveTabBets"));
    if (menu->exec(at.value_or(results_->viewport()->mapToGlobal(local))) == save) {
        saveTabBets();
    }
}

void GradedWindow::tallyMenu(std::optional<QPoint> at) {
    if (!at) {
        // From the keyboard: under the current bet, or at the list's corner.
        const QRect current = tallyView_->visualRect(tallyView_->currentIndex());
        at = tallyView_->viewport()->mapToGlobal(current.isValid() ? current.bottomLeft() : QPoint(0, 0));
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("BetListMenu"));
    menu.setAccessibleName(QStringLiteral("Bet List"));
    QAction* exportAction =
        menu.addAction(QString::fromUtf8(ui::ExportTallyText), this, &GradedWindow::exportTally);
    exportAction->setObjectName(QStringLiteral("ExportTally"));
    menu.addSeparator();
    QAction* whatIfAction = menu.addAction(QString::fromUtf8(ui::WhatIfText), this, &GradedWindow::whatIf);
    whatIfAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    QAction* coverageAction =
        menu.addAction(QString::fromUtf8(ui::CoverageText), this, &GradedWindow::coverage);
    coverageAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    QAction* scratchingsAction =
        menu.addAction(QString::fromUtf8(ui::ScratchingsText), this, &GradedWindow::scratchings);
    scratchingsAction->setObjectName(QStringLiteral("Scratchings"));
    scratchingsAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    // What If and Coverage need a bet in the tally, and Scratchings also needs a race card. Export
    // stays enabled even when the tally is empty.
    const bool any = !builder_.tally().empty();
    whatIfAction->setEnabled(any);
    coverageAction->setEnabled(any);
    scratchingsAction->setEnabled(any && openCard() != nullptr);
    menu.exec(*at);
}

void GradedWindow::saveTabBets() {
    ui::saveTabBetsText(this, resultsText());
}

void GradedWindow::exportTally() {
    // The tally's CSV is passed as bytes together with its row count.
    ui::exportTallyBytes(this, QByteArray::fromStdString(tally_->csv()), tally_->rowCount());
}

} // namespace norq::graded
