#include "savefiles.h"

#include "ui/betbuilder/betbuilder.h"
#include "ui/foundation/grid/tablecsv.h"
#include "ui/foundation/savefile.h"

namespace norq::ui::betbuilder {

QByteArray tabBetsFileBytes(const BetBuilder& builder) {
    return QByteArray::fromStdString(builder.MLERESULTS());
}

QByteArray tallyCsvBytes(const TableModel& betList) {
    return QByteArray::fromStdString(tableCsv(betList));
}

QString saveTabBetsAs(QWidget* owner, const BetBuilder& builder) {
    const SaveRequest request{QString::fromLatin1(SaveTabBetsCaption), QStringLiteral("TAB Bets.txt"),
                              QStringLiteral("Text files (*.txt);;All files (*)")};
    return saveBytesAs(owner, request, tabBetsFileBytes(builder));
}

QString exportTallyAsCsv(QWidget* owner, const TableModel& betList) {
    const SaveRequest request{QString::fromLatin1(ExportTallyCaption), QStringLiteral("Bet Tally.csv"),
                              QStringLiteral("CSV files (*.csv);;All files (*)")};
    return saveBytesAs(owner, request, tallyCsvBytes(betList));
}

} // namespace norq::ui::betbuilder
