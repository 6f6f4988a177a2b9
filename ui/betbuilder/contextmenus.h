#pragma once

#include "ui/shared/commandtexts.h"

#include <QObject>

class QContextMenuEvent;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace norq {
class BetBuilder;
struct PlacedBet;
} // namespace norq

namespace norq::ui {
class CursorGrid;
class RaceDay;
} // namespace norq::ui

namespace norq::ui::betbuilder {

// The context menus of the bet builder window, opened by a right click or from the keyboard (the
// Menu key, or Shift+F10) on the control that has the focus:
//   - the selection grid: the menu of the leg under the pointer, or of the cursor's leg, with
//     "Suggest a Bet…" (Ctrl+Shift+G) once a race card is open;
//   - the results box: the edit's own menu and "Save TAB Bets As…";
//   - the bet list: "Export Tally As CSV…", then "What If…" (Ctrl+I), "Coverage…" (Ctrl+G) and,
//     once a race card is open, "Scratchings…" (Ctrl+K) for the bet under the cursor.
// The keys work on their control without the menu too.
class ContextMenus : public QObject {
    Q_OBJECT
public:
    ContextMenus(BetBuilder& builder, CursorGrid& selection, QPlainTextEdit& results, CursorGrid& betList,
                 QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the menu of a widget opens; `pointer` when the punter clicked, else by the cursor.
    void selectionMenu(bool byMouse, const QPoint& local, const QPoint& global);
    void resultsMenu(bool byMouse, const QPoint& local, const QPoint& global);
    void betListMenu(bool byMouse, const QPoint& global);
    enum class BetDialog { WhatIf, Coverage, Scratchings };
    // The bet under the bet list's cursor; nullptr when there is none.
    const PlacedBet* currentBet() const;
    void showBetDialog(BetDialog dialog);
    // The shell's race day when a card is open; nullptr otherwise.
    RaceDay* openCard() const;
    // "Suggest a Bet…": the dialog over the window's bet; Use marks its bet and takes its budget.
    void suggestBet();
    // "Scratchings…" for the bet; Rebuild marks and calculates it anew over the runners that remain.
    void scratchings(const PlacedBet& bet);

    BetBuilder& builder_;
    CursorGrid& selection_;
    QPlainTextEdit& results_;
    CursorGrid& betList_;
    QWidget& window_;
};

} // namespace norq::ui::betbuilder
