/*
 * Runs every test on an offscreen Qt platform unless one is chosen, with the failure stack hook
 * installed and a GuardedApplication alive.
 */
#include "diag/callstack.h"
#include "diag/guardedapplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    norq::diag::installFailureStackHook();
    norq::diag::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
