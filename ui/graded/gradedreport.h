#pragma once

#include <QObject>
#include <QString>

namespace norq::graded {

class WINGRADED;

// The graded bet builder's focus and cursor written to a file for the end-to-end test.
class GradedReport : public QObject {
    Q_OBJECT
public:
    static void attachIfAsked(WINGRADED& window);

private:
    GradedReport(WINGRADED& window, QString path);
    QString report() const;
    void write();

    WINGRADED& window_;
    QString path_;
    QString last_;
};

} // namespace norq::graded
