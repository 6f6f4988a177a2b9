#pragma once

#include <QString>

namespace norq::graded {

class GradedWindow;

// The graded bet builder's focus and cursor for the window report (attachWindowReport) that the
// end-to-end test reads; empty while the window is hidden.
QString gradedReport(GradedWindow& window);

} // namespace norq::graded
