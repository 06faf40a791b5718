#include "support/test_output.h"

#include <QDir>

namespace zantiro::test {

QString testOutputDir()
{
    QString dir = qEnvironmentVariable("ZANTIRO_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::current().absoluteFilePath(QStringLiteral("test-output"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace zantiro::test
