#pragma once

#include <QObject>
#include <QString>

namespace norq::graded {

class GradedWindow;

// The graded bet builder's focus and cursor written to a file for the end-to-end test.
class GradedReport : public QObject {
    Q_OBJECT
public:
    static void attachIfAsked(GradedWindow& window);

private:
    GradedReport(GradedWindow& window, QString path);
    QString report() const;
    void write();

    GradedWindow& window_;
    QString path_;
    QString last_;
};

} // namespace norq::graded
