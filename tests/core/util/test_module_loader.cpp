// Loading a module on first use: found in the folders in order, once, as its interface; missing,
// refused or of another interface it is null, and why goes to the log only.
#include "core/util/module_loader.h"
#include "core/util/modules/greeting_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The fixture module's file: written by the build beside the suite.
QString modulesFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/modules"); }

// A fake file gets its name from here too, so that the loader meets it under the name of the real
// module.
QString moduleFileName(const QString& name)
{
#ifdef Q_OS_WIN
    return name + QStringLiteral(".dll");
#else
    return name + QStringLiteral(".so");
#endif
}

// The lines the loader logs while alive.
class LogLines {
public:
    // The list is set before the handler is installed, so that the first message already has a
    // place to go, and the destructor undoes both in reverse. Only one may live at a time: a
    // second would take over s_lines and clear it when it ends.
    LogLines()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&LogLines::record);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    // Static because Qt takes a plain function as handler, which is why the list is reached
    // through s_lines. Messages of other categories are dropped, not passed on to the previous
    // handler.
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (s_lines && QByteArrayView(context.category) == "zantiro.modules")
            s_lines->append(message);
    }

    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestModuleLoader : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of a table, so every run
    // starts with an empty folder; the one it replaces is deleted with its files.
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }
    void aModuleIsLoadedOnceAsItsInterface();
    void theFoldersAreSearchedInOrder();
    void byDefaultQtsLibraryPathsAreSearched();
    void aModuleThatCannotBeHadIsNullAndLogged_data();
    void aModuleThatCannotBeHadIsNullAndLogged();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestModuleLoader::aModuleIsLoadedOnceAsItsInterface()
{
    ModuleLoader loader({ modulesFolder() });
    GreetingModule* module = loader.load<GreetingModule>(QStringLiteral("ztest_greeting"));
    QVERIFY(module);
    QCOMPARE(module->greet(QStringLiteral("Amel")), QStringLiteral("Bonjour Amel"));
    // The same pointer is required, not merely another module that greets alike.
    QCOMPARE(loader.load<GreetingModule>(QStringLiteral("ztest_greeting")), module);
}

void TestModuleLoader::theFoldersAreSearchedInOrder()
{
    // A file of the same name that is no module, in a folder after the one holding it.
    QFile fake(m_folder->filePath(moduleFileName(QStringLiteral("ztest_greeting"))));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not a module");
    fake.close();
    QTemporaryDir empty;

    LogLines log;
    // The module is in the second folder. The empty one before it must be passed over without a
    // log line, and the fake after it must not be tried, which would log as the "unavailable" row
    // below shows.
    ModuleLoader loader({ empty.path(), modulesFolder(), m_folder->path() });
    QVERIFY(loader.load<GreetingModule>(QStringLiteral("ztest_greeting")));
    QVERIFY(log.lines().isEmpty());
}

void TestModuleLoader::byDefaultQtsLibraryPathsAreSearched()
{
    const QStringList before = QCoreApplication::libraryPaths();
    QCoreApplication::addLibraryPath(modulesFolder());
    ModuleLoader loader;
    GreetingModule* module = loader.load<GreetingModule>(QStringLiteral("ztest_greeting"));
    // Put back before the check, because a failing QVERIFY returns at once and would leave the
    // folder in the paths for the tests that follow.
    QCoreApplication::setLibraryPaths(before);
    QVERIFY(module);
}

void TestModuleLoader::aModuleThatCannotBeHadIsNullAndLogged_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("fakeFile");
    QTest::addColumn<bool>("otherInterface");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not in the folder") << QString() << false << false << QStringLiteral("not found in");
    QTest::newRow("a file that is no module") << QString() << true << false << QStringLiteral("unavailable");
    // The file loads as a plugin, but GreetingPlugin does not declare CountingModule, so the
    // failure comes at the cast and not at the load.
    QTest::newRow("another interface")
        << modulesFolder() << false << true << QStringLiteral("does not implement");
}

void TestModuleLoader::aModuleThatCannotBeHadIsNullAndLogged()
{
    QFETCH(QString, folder);
    QFETCH(bool, fakeFile);
    QFETCH(bool, otherInterface);
    QFETCH(QString, reason);
    // The rows are built before init() makes the temporary folder, so they cannot name it; a row
    // without a folder stands for that one.
    if (folder.isEmpty())
        folder = m_folder->path();
    if (fakeFile) {
        // The end of this block closes the file, so its bytes are written before the loader looks
        // for it.
        QFile fake(QDir(folder).filePath(moduleFileName(QStringLiteral("ztest_greeting"))));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("not a module");
    }

    LogLines log;
    ModuleLoader loader({ folder });
    // The declared bool lets both branches return, as they give pointers to different types.
    const auto load = [&]() -> bool {
        if (otherInterface)
            return loader.load<CountingModule>(QStringLiteral("ztest_greeting"));
        return loader.load<GreetingModule>(QStringLiteral("ztest_greeting"));
    };
    QVERIFY(!load());
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines()[0].contains(QStringLiteral("ztest_greeting")), qPrintable(log.lines()[0]));
    QVERIFY2(log.lines()[0].contains(reason), qPrintable(log.lines()[0]));

    // Asked again: the same answer, the folder not read again.
    QVERIFY(!load());
    // For another interface only the null answer is required the second time; the number of log
    // lines is left open.
    if (!otherInterface)
        QCOMPARE(log.lines().size(), 1);
}

QTEST_MAIN(TestModuleLoader)
#include "test_module_loader.moc"
