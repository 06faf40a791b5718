/*
 * Runs the CMake script check_boundaries.cmake against a small source tree planted in a temporary
 * directory, and checks which includes it accepts or refuses. Each data row becomes one fresh
 * tree: write() lays down the sources and a manifest of targets, links and files, then check()
 * runs the script in a child process and hands back its exit code and output. One test varies what
 * till includes and links; the other varies a file inside shop. write() has to succeed before
 * check(), since the script reads the manifest it leaves behind.
 */
#include "support/test_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code stays -1 when the script could not start, timed out or crashed. The tests ask for
// 0 or for more than 0, so -1 fails both and a broken run cannot pass as a refusal.
struct Outcome {
    int exitCode = -1;
    QString output;
};

// A small tree: the feature "shop" with one public and one private header, the feature "till"
// whose one file includes what the case plants, a library "mid" linking shop, and a test of till
// that reaches into shop's private header (tests may).
class PlantedTree {
public:
    // `shopFile` (under src/features/shop/), when given, is a file of shop including `shopInclude`.
    bool write(const QString& tillInclude, const QString& tillLinks, const QString& shopFile = {},
        const QString& shopInclude = {})
    {
        // Kept before anything is written, because manifest(), called last below, reads it to list
        // the planted file among the sources of zf_shop.
        m_shopFile = shopFile;
        if (!shopFile.isEmpty()
            && !put(QStringLiteral("src/features/shop/") + shopFile,
                QStringLiteral("#include \"%1\"\n").arg(shopInclude)))
            return false;
        // The chain stops at the first file that cannot be written, and the false it returns fails
        // the test's QVERIFY before the script is run.
        return put("src/core/spine.h", "#pragma once\n")
            && put("src/features/shop/public/shop.h", "#pragma once\n")
            && put("src/features/shop/data/shop_secret.h", "#pragma once\n")
            && put("src/features/shop/domain/record.h", "#pragma once\n")
            && put("src/features/shop/data/shop.cpp",
                "#include \"features/shop/public/shop.h\"\n#include \"shop_secret.h\"\n")
            && put("src/features/mid/mid.h", "#pragma once\n#include \"features/shop/public/shop.h\"\n")
            && put("src/features/till/till.cpp", QStringLiteral("#include \"%1\"\n").arg(tillInclude))
            && put("tests/features/till/test_till.cpp", "#include \"features/shop/data/shop_secret.h\"\n")
            && put("boundaries.cmake", manifest(tillLinks));
    }

    Outcome check() const
    {
        QProcess process;
        // CMake prints its errors on stderr; merged into stdout, they reach readAll() and the
        // tests can search them.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // CMake takes its -D definitions before -P, so the order of these arguments matters. The
        // program comes from the environment: when the variable is unset the start fails, and the
        // wait below gives the default outcome.
        process.start(qEnvironmentVariable("ZANTIRO_CMAKE_COMMAND"),
            { QStringLiteral("-DMANIFEST=") + path("boundaries.cmake"),
                QStringLiteral("-DROOT=") + m_dir.path(), QStringLiteral("-P"),
                zantiro::test::sourcePath(QStringLiteral("cmake/check_boundaries.cmake")) });
        if (!process.waitForFinished(60'000))
            return {};
        // The exit code of a crashed process means nothing, so a crash is reported as -1.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()) };
    }

private:
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Creates the missing parent directories, then compares the bytes written with the UTF-8 size
    // of the text, not its length in characters. A directory that could not be made shows up as a
    // failed open.
    bool put(const QString& relative, const QString& text) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) == text.toUtf8().size();
    }

    // Every name in Z_TARGETS gets a Z_LINKS_ and a Z_SOURCES_ variable from target(), so a new
    // target needs both the name and the call. Only the links of zf_till and the extra file of
    // zf_shop change from case to case.
    QString manifest(const QString& tillLinks) const
    {
        const auto target = [this](const QString& name, const QString& links, const QStringList& sources) {
            QStringList files;
            for (const QString& source : sources)
                files << path(source);
            // The semicolons make the files a CMake list. For zf_mid linking zf_shop, the first
            // line reads set(Z_LINKS_zf_mid "zf_shop").
            return QStringLiteral("set(Z_LINKS_%1 \"%2\")\nset(Z_SOURCES_%1 \"%3\")\n")
                .arg(name, links, files.join(QLatin1Char(';')));
        };
        return QStringLiteral("set(Z_TARGETS \"zcore;zf_shop;zf_mid;zf_till;test_till\")\n")
            + target("zcore", "Qt6::Core", { "src/core/spine.h" })
            + target("zf_shop", "zcore",
                QStringList { "src/features/shop/public/shop.h", "src/features/shop/data/shop_secret.h",
                    "src/features/shop/data/shop.cpp", "src/features/shop/domain/record.h" }
                    + (m_shopFile.isEmpty() ? QStringList()
                                            : QStringList { "src/features/shop/" + m_shopFile }))
            + target("zf_mid", "zf_shop", { "src/features/mid/mid.h" })
            + target("zf_till", tillLinks, { "src/features/till/till.cpp" })
            + target("test_till", "zf_till;zf_shop;Qt6::Test", { "tests/features/till/test_till.cpp" });
    }

    // Deletes the tree when the object goes, so each data row starts from an empty directory.
    QTemporaryDir m_dir;
    QString m_shopFile;
};

} // namespace

class TestCheckBoundaries : public QObject {
    Q_OBJECT

private slots:
    void judgesTheIncludesOfAFeature_data();
    void judgesTheIncludesOfAFeature();
    void judgesTheLayersInsideAFeature_data();
    void judgesTheLayersInsideAFeature();
};

void TestCheckBoundaries::judgesTheIncludesOfAFeature_data()
{
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("complaint"); // empty: the check passes

    QTest::newRow("public header of a linked feature") << "features/shop/public/shop.h"
                                                       << "zf_shop"
                                                       << "";
    // Till links zf_mid alone; zf_shop is reached through the links of zf_mid, so links count
    // transitively.
    QTest::newRow("linked through another library") << "features/shop/public/shop.h"
                                                    << "zf_mid"
                                                    << "";
    QTest::newRow("the spine") << "core/spine.h"
                               << "zcore"
                               << "";
    // The link to zf_shop is in place here, which leaves the private header as the one thing to
    // refuse.
    QTest::newRow("private header of another feature") << "features/shop/data/shop_secret.h"
                                                       << "zf_shop"
                                                       << "which is not a public header of the feature shop";
    // Batched targets also search the checkout's root, so this form compiles there.
    QTest::newRow("private header named from the root") << "src/features/shop/data/shop_secret.h"
                                                        << "zf_shop"
                                                        << "which is not a public header of the feature shop";
    QTest::newRow("public header of a library not linked") << "features/shop/public/shop.h"
                                                           << "zcore"
                                                           << "of zf_shop, which zf_till does not link";
    QTest::newRow("spine header without the spine") << "core/spine.h"
                                                    << "Qt6::Core"
                                                    << "which zf_till does not link";
}

void TestCheckBoundaries::judgesTheIncludesOfAFeature()
{
    QFETCH(QString, include);
    QFETCH(QString, links);
    QFETCH(QString, complaint);
    PlantedTree tree;
    QVERIFY(tree.write(include, links));

    const Outcome outcome = tree.check();
    if (complaint.isEmpty()) {
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.output));
        return;
    }
    QVERIFY2(outcome.exitCode > 0, qPrintable(outcome.output));
    QVERIFY2(
        outcome.output.contains(QStringLiteral("src/features/till/till.cpp: includes \"%1\"").arg(include)),
        qPrintable(outcome.output));
    QVERIFY2(outcome.output.contains(complaint), qPrintable(outcome.output));
    // A count of 1 also shows that the tree's other includes pass, among them shop.cpp and the
    // test of till, which both include shop_secret.h.
    QVERIFY2(
        outcome.output.contains(QStringLiteral("1 include(s) cross a boundary")), qPrintable(outcome.output));
}

void TestCheckBoundaries::judgesTheLayersInsideAFeature_data()
{
    QTest::addColumn<QString>("file"); // in the feature shop
    QTest::addColumn<QString>("include");
    QTest::addColumn<bool>("refused");
    QTest::newRow("data reads the domain") << "data/reader.cpp"
                                           << "features/shop/domain/record.h" << false;
    QTest::newRow("the domain reads its data") << "domain/record.cpp"
                                               << "features/shop/data/shop_secret.h" << true;
    // Here domain/ sits one level deeper, under orders/, and the rule still has to apply.
    QTest::newRow("a part's domain reads the feature's data") << "orders/domain/order.cpp"
                                                              << "features/shop/data/shop_secret.h" << true;
    QTest::newRow("the domain reads its public headers") << "domain/record.cpp"
                                                         << "features/shop/public/shop.h" << false;
}

// Inside a feature the data layer reads and writes the domain's records, never the other way.
void TestCheckBoundaries::judgesTheLayersInsideAFeature()
{
    QFETCH(QString, file);
    QFETCH(QString, include);
    QFETCH(bool, refused);
    PlantedTree tree;
    // Till gets the include and link of the accepted row "the spine", so the verdict depends on
    // the planted shop file alone.
    QVERIFY(tree.write(QStringLiteral("core/spine.h"), QStringLiteral("zcore"), file, include));
    const Outcome outcome = tree.check();
    if (!refused) {
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.output));
        return;
    }
    QVERIFY2(outcome.exitCode > 0, qPrintable(outcome.output));
    // For the second row this looks for src/features/shop/domain/record.cpp: includes
    // "features/shop/data/shop_secret.h", followed by the rule, so a refusal for another reason
    // does not pass.
    QVERIFY2(outcome.output.contains(QStringLiteral("src/features/shop/%1: includes \"%2\": a feature's "
                                                    "domain/ includes nothing of its data/")
                                         .arg(file, include)),
        qPrintable(outcome.output));
}

QTEST_GUILESS_MAIN(TestCheckBoundaries)
#include "test_check_boundaries.moc"
