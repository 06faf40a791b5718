/*
 * Runs a script over a small planted source tree and checks its verdict on two units that differ
 * only in where a metatype is declared. Each data row supplies source text; the tree writes it
 * beside a one-entry compile_commands.json, python3 runs the script on that directory, and the
 * exit code and output are compared with what the row expects. write() has to succeed before
 * check(), as the script is handed nothing but the directory.
 */
#include "support/test_output.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome {
    // Stays -1 when the script could not start, timed out or crashed, so it matches neither
    // expected code, 0 or 1.
    int exitCode = -1;
    QString output;
};

// A debug tree of one unit, compiled at -O0 as the debug configuration does, never built.
class PlantedTree {
public:
    bool write(const QString& code)
    {
        QFile source(m_dir.filePath(QStringLiteral("unit.cpp")));
        // The byte count is compared with the UTF-8 size, since a non-ASCII character takes
        // several bytes. Leaving the function closes both files, which flushes them before the
        // script reads.
        if (!source.open(QIODevice::WriteOnly) || source.write(code.toUtf8()) != code.toUtf8().size())
            return false;
        const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        // A single arg() call fills all three %1 with the headers path, so a percent sign in it is
        // not taken for a placeholder.
        const QString command = QStringLiteral("c++ -std=c++20 -fPIC -O0 -g -I%1 -I%1/QtCore -I%1/QtTest "
                                               "-o unit.o -c %2")
                                    .arg(headers, source.fileName());
        const QJsonArray units { QJsonObject {
            { "directory", m_dir.path() }, { "command", command }, { "file", source.fileName() } } };
        QFile commands(m_dir.filePath(QStringLiteral("compile_commands.json")));
        const QByteArray json = QJsonDocument(units).toJson();
        return commands.open(QIODevice::WriteOnly) && commands.write(json) == json.size();
    }

    Outcome check() const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("python3"),
            { zantiro::test::sourcePath(QStringLiteral("scripts/check-optimised")), m_dir.path() });
        if (!process.waitForFinished(120'000))
            return {};
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()) };
    }

private:
    QTemporaryDir m_dir;
};

constexpr const char* kScale = "#include <QtTest/QtTest>\nstruct Scale { int step; };\n";

} // namespace

class TestCheckOptimised : public QObject {
    Q_OBJECT

private slots:
    void readsAUnitAsTheOptimisedTreeCompilesIt_data();
    void readsAUnitAsTheOptimisedTreeCompilesIt();
};

void TestCheckOptimised::readsAUnitAsTheOptimisedTreeCompilesIt_data()
{
    // The column names must match the QFETCH names in the test body.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused");

    // Passes at -O0: only a compiler that optimises instantiates Qt's default at the fetch.
    QTest::newRow("a table's value fetched before its type is declared") << QString::fromLatin1(kScale)
            + "void fetch() { QFETCH(Scale, scale); (void)scale; }\n"
              "Q_DECLARE_METATYPE(Scale)\n" << true;
    QTest::newRow("its type declared before the fetch") << QString::fromLatin1(kScale)
            + "Q_DECLARE_METATYPE(Scale)\n"
              "void fetch() { QFETCH(Scale, scale); (void)scale; }\n"
                                                        << false;
}

void TestCheckOptimised::readsAUnitAsTheOptimisedTreeCompilesIt()
{
    QFETCH(QString, code);
    QFETCH(bool, refused);
    PlantedTree tree;
    QVERIFY(tree.write(code));
    const Outcome outcome = tree.check();
    QVERIFY2(outcome.exitCode == (refused ? 1 : 0), qPrintable(outcome.output));
    QCOMPARE(outcome.output.contains(QStringLiteral("refused once optimised: ")), refused);
    // Ties the refusal to the late metatype specialization; another compile error, such as a
    // header not found, would not satisfy it.
    if (refused)
        QVERIFY2(outcome.output.contains(QStringLiteral("specialization of")), qPrintable(outcome.output));
}

QTEST_MAIN(TestCheckOptimised)
#include "test_check_optimised.moc"
