#pragma once

#include <QString>

namespace zantiro::test {

// Folder inside the build tree where tests may leave screenshots and logs for review.
QString testOutputDir();

} // namespace zantiro::test
