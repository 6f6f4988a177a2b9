#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemView;

namespace norq::ui {

// Tells assistive technology when what a cell says changes (Qt::AccessibleTextRole), as a name
// change of that one cell, so a screen reader hears "Leg 2 runner 7, Top Rater" when the runner
// under the cursor becomes the Top Rater. Only cells whose words really changed are announced;
// nothing is done while no assistive technology listens.
class AccessibleCells : public QObject {
    Q_OBJECT
public:
    explicit AccessibleCells(QAbstractItemView& view);
    // Follows the view's model afresh: call it after the view is given another model.
    void watch();

private:
    void cellsChanged(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void forget();
    QString textOf(int row, int column) const;

    QAbstractItemView& view_;
    QPointer<QAbstractItemModel> model_;
    QHash<quint64, QString> said_; // (row, column) -> the words last announced or seen
    bool seeded_ = false;          // said_ holds every cell
};

} // namespace norq::ui
