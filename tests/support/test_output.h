#pragma once

#include <QString>

namespace zantiro::test {

// Folder inside the build tree where tests may leave screenshots and logs for review.
QString testOutputDir();

// A file of the checkout (a fixture, an asset, a script), found through the ZANTIRO_SOURCE_DIR each
// test gets from ctest: a path compiled in would differ in every clone and miss the compiler cache.
QString sourcePath(const QString& relative);

} // namespace zantiro::test
