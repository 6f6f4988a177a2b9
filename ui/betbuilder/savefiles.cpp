/*
 * Builds the bytes for the two save commands, the results text and the bet list as CSV, and passes
 * them to the shared file helpers, which ask for a name and write them.
 */
#include "savefiles.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/foundation/grid/gridmodel.h"
#include "ui/shared/betfiles.h"

namespace norq::ui::betbuilder {

QByteArray tallyCsvBytes(const GridModel& betList) {
    return QByteArray::fromStdString(gridCsv(betList));
}

QString saveTabBetsAs(QWidget* owner, const BetBuilder& builder) {
    return saveTabBetsText(owner, QString::fromStdString(builder.resultsText()));
}

QString exportTallyAsCsv(QWidget* owner, const GridModel& betList) {
    return exportTallyBytes(owner, tallyCsvBytes(betList), betList.rowCount());
}

} // namespace norq::ui::betbuilder
