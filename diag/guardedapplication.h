#pragma once

#include <QApplication>

// The application object with the error hook in place: an exception that escapes any event
// handler is caught here, turned into an error record and handed to DefError.
//   Ignore abandons that event's work and the program goes on;
//   Retry delivers the same event again;
//   Quit ends the event loops, so that exec() returns the general code and the program ends in
//   order (or leaves to an enclosing protected block, when there is one in the same loop). No
//   exception crosses an event loop: inside a modal dialog, message box or menu the nested loops
//   are left in order, their windows closed, and the outermost loop returns the code.
namespace norq::diag {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace norq::diag
