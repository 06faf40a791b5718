// Included ahead of every suite that shares an executable with others of its folder (z_add_test):
// QTEST_MAIN and its kin then register the suite under its file's name instead of defining main,
// and the shared main (suite_main.cpp) runs the one named on its command line.
#pragma once

#include "support/suite_registry.h"

#include <QtTest/qtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace ztest {

// Runs what the last test left for the event loop's next turns (a provider disposed with runs
// waiting on it wakes them there, and they end), so that it is freed before the application goes
// rather than reported as a leak. A few turns: what one turn resumes may post its next step.
inline void runWhatTheLastTestLeft()
{
    if (!QCoreApplication::instance())
        return;
    for (int turn = 0; turn < 8; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace ztest

// The body stays Qt's own (application, initMain, source path); only the function is renamed.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    static int zSuiteMain_##TestObject(int argc, char* argv[])                                               \
    {                                                                                                        \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        const int zFailed = QTest::qExec(&tc, argc, argv);                                                   \
        ::ztest::runWhatTheLastTestLeft();                                                                   \
        return zFailed;                                                                                      \
    }                                                                                                        \
    [[maybe_unused]] static const bool zSuiteAdded_##TestObject                                              \
        = ::ztest::addSuite(__FILE__, &zSuiteMain_##TestObject);

// Inside a group, a suite's code sits in a namespace of its own (Z_SUITE_NAMESPACE, see
// z_add_suite_groups), where Qt's metatype declaration cannot go: the type is named there, and
// declared to Qt outside it.
#define Z_SUITE_CAT_(a, b) a##b
#define Z_SUITE_CAT(a, b) Z_SUITE_CAT_(a, b)
#define Z_SUITE_METATYPE_AS(space, alias, ...)                                                               \
    using alias = __VA_ARGS__;                                                                               \
    }                                                                                                        \
    Q_DECLARE_METATYPE_IMPL(space::alias)                                                                    \
    namespace space {
#define Z_SUITE_METATYPE(...)                                                                                \
    Z_SUITE_METATYPE_AS(Z_SUITE_NAMESPACE, Z_SUITE_CAT(zSuiteMetaType, __LINE__), __VA_ARGS__)
