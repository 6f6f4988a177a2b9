#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace norq::ui {

// A report about a window for tools that drive the program from outside (the end-to-end tests):
// made only when the environment variable NORQ_GEOMETRY_REPORT names a file, and rewritten whole
// whenever the text `report` gives changes, for as long as the window lives. A report that cannot
// be written is tried again at the next change or tick, and said on standard error once for each
// reason.
void attachWindowReport(QWidget& window, std::function<QString()> report);

} // namespace norq::ui
