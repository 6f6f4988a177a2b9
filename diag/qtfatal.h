#pragma once

// Qt's fatal messages: Qt ends the process with abort() after a qFatal, for example when no
// display can be opened at start. The handler installed here writes an error record instead and
// says on standard error, in plain words, why the program cannot go on; then the process ends with
// a non-zero exit code (no abort, no core, no second record).
namespace norq::diag {

void installQtFatalMessageHandler();

} // namespace norq::diag
