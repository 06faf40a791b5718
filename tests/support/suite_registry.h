// The suites an executable holds, by name (suite_main.h, suite_main.cpp).
#pragma once

namespace ztest {

using SuiteMain = int (*)(int argc, char* argv[]);

// Registers the suite of `file` ("tests/x/test_y.cpp" runs as "test_y"); always true.
bool addSuite(const char* file, SuiteMain main);

} // namespace ztest
