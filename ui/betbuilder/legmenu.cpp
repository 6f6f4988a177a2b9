#include "legmenu.h"

#include "routing.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/betbuilder/legmarking.h"
#include "ui/foundation/grid/norqbbrowser.h"
#include "ui/foundation/numberdialog.h"

#include <QMenu>

namespace norq::ui::betbuilder {
namespace {

QString legName(int leg) {
    return QStringLiteral("Leg %1").arg(leg);
}

// The space bar leaves the cursor with the colour of the runner it toggled; here the runners
// toggled are many, so the cursor takes the colour of the one it rests on, if the leg changed it.
void recolourCursor(BetBuilder& builder, const CursorGrid& grid, int leg) {
    const std::optional<RunnerCell> current = runnerAt(grid.currentRow(), grid.currentColumn());
    if (current && current->leg == leg) {
        builder.cursorOn(current->leg, current->runner);
    }
}

} // namespace

bool execLegMenu(BetBuilder& builder, CursorGrid& grid, int leg, const QPoint& where, bool cardOpen) {
    if (!legMarkingOffered(builder, leg)) {
        return false;
    }
    QMenu menu(&grid);
    menu.setObjectName(QStringLiteral("LegMenu"));
    menu.setAccessibleName(legName(leg));
    QAction* upTo = menu.addAction(selectRunnersText());
    QAction* all = menu.addAction(QString::fromLatin1(SelectAllText));
    QAction* clear = menu.addAction(QString::fromLatin1(ClearLegText));
    menu.addSeparator();
    QAction* suggest = menu.addAction(QString::fromUtf8(SuggestBetText));
    suggest->setObjectName(QStringLiteral("SuggestBet"));
    suggest->setShortcut(QKeySequence(SuggestBetKey)); // shown beside the text; the grid takes the key
    suggest->setShortcutVisibleInContextMenu(true);
    suggest->setEnabled(cardOpen);

    QAction* chosen = menu.exec(where);
    if (chosen == suggest) {
        return true;
    }
    if (chosen == upTo) {
        const QString label =
            QStringLiteral("&Runners in the field of leg %1 (1 to %2):").arg(leg).arg(FieldSizeMaximum);
        const std::optional<int> last = KitAskNumber(&grid, QString::fromLatin1(SelectRunnersCaption), label,
                                                     1, FieldSizeMaximum, fieldSizeSuggestion(builder, leg));
        if (!last) {
            return false;
        }
        selectRunnersUpTo(builder, leg, *last);
    } else if (chosen == all) {
        selectAllRunners(builder, leg);
    } else if (chosen == clear) {
        // What the leg's Clear button does, Top Rater and all.
        builder.clearLeg(leg);
    } else {
        return false;
    }
    recolourCursor(builder, grid, leg);
    return false;
}

} // namespace norq::ui::betbuilder
