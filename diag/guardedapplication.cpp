#include "diag/guardedapplication.h"

#include "diag/deferror.h"

#include <QPointer>
#include <QThread>

#include <cstdlib>

namespace norq::diag {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    detail::DispatchScope scope;
    const QPointer<QObject> alive(receiver);
    const bool accepted = event->isAccepted();
    for (;;) {
        try {
            std::exception_ptr failure;
            try {
                return QApplication::notify(receiver, event);
            } catch (const detail::BreakOut&) {
                throw;
            } catch (const detail::QuitRequest&) {
                throw;
            } catch (...) {
                failure = std::current_exception();
            }
            const bool retry = detail::handleFailure(failure).isTrue();
            // The receiver may have gone with the failed work; then there is nothing to deliver to.
            if (!retry || alive.isNull()) {
                return false;
            }
        } catch (const detail::QuitRequest& quit) {
            // Unwinding goes on only as far as no event loop lies between.
            if (scope.enclosedInSameLoop()) {
                throw;
            }
            if (QThread::currentThread()->loopLevel() == 0) {
                // No event loop runs: nothing to leave in order.
                std::exit(quit.exitCode);
            }
            detail::leaveEventLoops(quit.exitCode);
            return false;
        }
        event->setAccepted(accepted);
    }
}

} // namespace norq::diag
