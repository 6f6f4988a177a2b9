#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace norq::ui {

// A bet's coverage as a picture: one bar per ticket, as long as its combinations, shaded by its flexi
// percentage (the higher, the stronger), and a last, hollow bar for the combinations
// of the marked runners that no ticket covers. Drawn in the widget's palette, every colour with the
// one it is drawn on.
class CoveragePicture : public QWidget {
    Q_OBJECT

public:
    struct Bar {
        QString label; // "Ticket 1", "Uncovered"
        long long combinations = 0;
        long long flexi = 0; // hundredths of a percent
        bool covered = true; // false: the hollow bar of what no ticket covers
        QString value;       // written after the bar: "8 combinations, 137.50%"
    };

    explicit CoveragePicture(QWidget* parent = nullptr);

    void setBars(std::vector<Bar> bars);
    // Where bar `index` is drawn, in the widget's coordinates.
    QRect barRect(int index) const;
    // The fill of a covered bar with this flexi, between the palette's base and highlight: the higher
    // the flexi among the bet's, the stronger.
    QColor shade(long long flexi) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowHeight() const;
    int labelWidth() const;
    int valueWidth() const;
    std::vector<Bar> bars_;
    long long longest_ = 1;
    std::vector<long long> flexis_; // the covered bars' flexis, ascending, each once
};

} // namespace norq::ui
