/*
 * Resolves test folders from the environment: output falls back to a folder under the current
 * directory and is created on demand, while a missing source root ends the process.
 */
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

QString sourcePath(const QString& relative)
{
    const QString root = qEnvironmentVariable("ZANTIRO_SOURCE_DIR");
    if (root.isEmpty())
        qFatal("ZANTIRO_SOURCE_DIR is not set: run the suite through ctest (ctest -R <suite>)");
    return QDir(root).filePath(relative);
}

} // namespace zantiro::test
