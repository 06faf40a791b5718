// The real process runner: a program's exit code and output once it ends, and a program that
// cannot be started said as such. The program run is this suite itself, which lists its tests
// (-functions) or refuses an option it does not know, on every system.
#include "features/printing/data/process_runner.h"

#include "support/await_task.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// This suite again, with these options: an executable that holds several suites is told first
// which one to run, the one it named this process after.
QStringList thisSuite(QStringList options)
{
    const QString named = QFileInfo(QCoreApplication::arguments().constFirst()).completeBaseName();
    if (QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() != named)
        options.prepend(named);
    return options;
}

} // namespace

class TestProcessRunner : public QObject {
    Q_OBJECT

private slots:
    void programEndsWithItsCodeAndOutput_data();
    void programEndsWithItsCodeAndOutput();
    void missingProgramIsNotStarted();
};

void TestProcessRunner::programEndsWithItsCodeAndOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::newRow("lists its tests") << QStringList { QStringLiteral("-functions") } << 0
                                     << QStringLiteral("missingProgramIsNotStarted()");
    QTest::newRow("refuses an option")
        << QStringList { QStringLiteral("-no-such-option") } << 1 << QStringLiteral("-no-such-option");
}

void TestProcessRunner::programEndsWithItsCodeAndOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QProcessRunner runner;
    const ProcessResult result
        = awaitTask(runner.run(QCoreApplication::applicationFilePath(), thisSuite(arguments)));
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.standardOutput.contains(standardOutput) || result.standardError.contains(standardOutput),
        qPrintable(result.standardOutput + QLatin1Char('\n') + result.standardError));
}

void TestProcessRunner::missingProgramIsNotStarted()
{
    QProcessRunner runner;
    const QString missing = QCoreApplication::applicationDirPath() + QStringLiteral("/no-such-program");
    try {
        awaitTask(runner.run(missing, {}));
        QFAIL("a missing program ran");
    } catch (const ProcessRunError& error) {
        QVERIFY(!error.timedOut());
        QVERIFY(QString::fromUtf8(error.what()).startsWith(missing + QStringLiteral(" : ")));
    }
}

QTEST_MAIN(TestProcessRunner)
#include "test_process_runner.moc"
