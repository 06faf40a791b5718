/*
 * Runs the script scripts/check-look with python3 on small checkouts planted in temporary folders,
 * and checks its exit code, its messages and what it leaves in its pending list. A test first
 * calls write(), because the script reads its input from disk, then check(), and compares the
 * Outcome; pending() reads the list back after a pruning run. Most cases are rows of a single
 * test, each with one source file, the two lists and the complaint expected.
 */
#include "support/test_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The -1 stands for a run without a verdict: python3 not started, out of time or crashed. It
// equals neither the 0 nor the 1 the tests expect, so such a run can't be taken for an answer.
struct Outcome {
    int exitCode = -1;
    QString output;
};

// A checkout holding one file of a feature (or of the theme), and the check's two lists.
class PlantedCheckout {
public:
    // The first file that can't be written stops the chain and gives false. Both lists are written
    // even when empty, so the script finds them in every checkout, and the theme is planted each
    // time so that every case would show it being judged.
    bool write(const QString& file, const QString& code, const QString& pending, const QString& allowed)
    {
        return put(file, code) && put(QStringLiteral("src/core/theme/app_theme.cpp"), kTheme)
            && put(QStringLiteral("scripts/check-look.pending"), pending)
            && put(QStringLiteral("scripts/check-look.allow"), allowed);
    }

    Outcome check(bool prune = false) const
    {
        QProcess process;
        // Error output is joined to the standard output, so a complaint is found whichever of the
        // two the script uses, and a Python traceback shows up in the failure message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The script comes from the real source tree, while the folder it judges, added as the
        // last argument, is the planted one.
        QStringList arguments { zantiro::test::sourcePath(QStringLiteral("scripts/check-look")) };
        if (prune)
            arguments << QStringLiteral("--prune");
        process.start(QStringLiteral("python3"), arguments << m_dir.path());
        // False after a minute, and also when python3 could not be started. Both give the default
        // Outcome, with -1.
        if (!process.waitForFinished(60'000))
            return {};
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned
        // into -1.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()) };
    }

    // Read from disk at each call, so it shows what the script wrote. A file that can't be opened
    // reads as empty, which fails a comparison with the lines expected.
    QString pending() const
    {
        QFile in(m_dir.filePath(QStringLiteral("scripts/check-look.pending")));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

private:
    // The theme itself writes style sheets and colours: never judged.
    static constexpr const char* kTheme
        = "void f() { app.setStyleSheet(\"QLabel { color: #0F172A; }\"); QColor c(0x00, 0x7C, 0xF0); }\n";

    bool put(const QString& relative, const QString& text) const
    {
        const QString file = m_dir.filePath(relative);
        // QFile doesn't create missing folders, so the path down to the file is made first.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        // Compares bytes, not characters: a single "é" is written as two bytes in UTF-8. `out` is
        // closed when the function returns, so the text is on disk before the script starts.
        return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) == text.toUtf8().size();
    }

    // One folder per object, removed with it: no checkout sees the files or lists of another.
    QTemporaryDir m_dir;
};

} // namespace

class TestCheckLook : public QObject {
    Q_OBJECT

private slots:
    void judgesTheLookOfAFile_data();
    void judgesTheLookOfAFile();
    void pruningTakesOutOnlyTheFilesMoved();
};

// `complaint` is a fragment looked for in the output, not the whole of it. Its line numbers count
// within the planted code, so a newline added to a row's code moves the number expected.
void TestCheckLook::judgesTheLookOfAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("complaint"); // empty: the check passes

    // One path in a feature and one in the shared widgets, to show that the rules on style sheets
    // and roles hold in both places.
    const QString page = QStringLiteral("src/features/shop/presentation/shop_page.cpp");
    const QString kit = QStringLiteral("src/common/widgets/shop_chip.cpp");
    QTest::newRow("roles only") << page << "setRole(label, Role::caption);\nsetTone(badge, Tone::danger);\n"
                                << ""
                                << ""
                                << "";
    QTest::newRow("colour asked by name")
        << page
        << "painter.setPen(AppTheme::toneColor(Tone::warning));\nQColor c = AppTheme::colors().rule;\n"
        << ""
        << ""
        << "";
    QTest::newRow("style sheet with its reason")
        << page
        << "    // style: the chart's own palette, which no role says\n    chart->setStyleSheet(rules);\n"
        << ""
        << ""
        << "";
    // The reason may open a comment of several lines; it doesn't have to stand on the line just
    // above the call.
    QTest::newRow("reason above a longer comment")
        << page
        << "// style: a rule the roles cannot say,\n// kept here until the kit has it\nw->setStyleSheet(s);\n"
        << ""
        << ""
        << "";
    QTest::newRow("style sheet without a reason")
        << page << "label->setStyleSheet(QStringLiteral(\"font-weight: 700;\"));\n"
        << ""
        << ""
        << "shop_page.cpp:1: setStyleSheet without";
    // The marker alone is not enough, some text must follow it. The line reported is that of the
    // call, 2, not that of the comment.
    QTest::newRow("a reason that says nothing") << page << "// style:\nw->setStyleSheet(s);\n"
                                                << ""
                                                << ""
                                                << "shop_page.cpp:2: setStyleSheet without";
    QTest::newRow("a comment that is no reason") << page << "// the title\nw->setStyleSheet(s);\n"
                                                 << ""
                                                 << ""
                                                 << "shop_page.cpp:2: setStyleSheet without";
    QTest::newRow("in the kit too") << kit << "chip->setStyleSheet(s);\n"
                                    << ""
                                    << ""
                                    << "shop_chip.cpp:1: setStyleSheet without";
    QTest::newRow("a style sheet in a comment is none") << page << "// no setStyleSheet( here\n"
                                                        << ""
                                                        << ""
                                                        << "";
    QTest::newRow("role set by hand")
        << page << "card->setProperty(\"themeRole\", QStringLiteral(\"card\"));\n"
        << ""
        << ""
        << "shop_page.cpp:1: a role set by hand";
    QTest::newRow("role by hand in the kit") << kit << "\n  setProperty(\"themeRole\", QVariant());\n"
                                             << ""
                                             << ""
                                             << "shop_chip.cpp:2: a role set by hand";
    // A reason excuses the style sheet but not a role selector written inside it.
    QTest::newRow("role selector by hand")
        << page << "// style: a card of its own\nw->setStyleSheet(\"QFrame[themeRole=\\\"card\\\"] { }\");\n"
        << ""
        << ""
        << "shop_page.cpp:2: a role set by hand";
    QTest::newRow("role by hand in a pending file")
        << page << "w->setProperty(\"themeRole\", QStringLiteral(\"bare\"));\nw->setStyleSheet(s);\n"
        << "src/features/shop/presentation/shop_page.cpp\n"
        << ""
        << "shop_page.cpp:1: a role set by hand";
    QTest::newRow("the role's property named in a comment")
        << page << "// setRole writes the themeRole property\nsetRole(w, Role::card);\n"
        << ""
        << ""
        << "";
    QTest::newRow("hex colour in a string") << page << "const QString s = QStringLiteral(\"#E5E7EB\");\n"
                                            << ""
                                            << ""
                                            << "colour literal '#E5E7EB'";
    QTest::newRow("hex colour with alpha") << page << "QColor(QStringLiteral(\"#80FF0000\"));\n"
                                           << ""
                                           << ""
                                           << "colour literal '#80FF0000'";
    QTest::newRow("rgba in a string") << page << "QString s = \"background: rgba(0, 0, 0, 40)\";\n"
                                      << ""
                                      << ""
                                      << "colour literal 'rgba(0'";
    QTest::newRow("colour named in a string") << page << "QString s = \"QFrame { background: white; }\";\n"
                                              << ""
                                              << ""
                                              << "colour literal 'background: white'";
    QTest::newRow("a white word elsewhere is none")
        << page << "QString s = \"Tableau blanc (white board)\";\n"
        << ""
        << ""
        << "";
    // A hash inside a string is not enough to make a colour; what follows must look like a hex
    // value.
    QTest::newRow("an object name after a hash is none") << page << "QString s = \"#%1 { }\";\n"
                                                         << ""
                                                         << ""
                                                         << "";
    // The complaint quotes the code only up to the first digit of the number: 0x75 is cut after
    // "0x", and in the rows below 255 gives "QColor(2" and 12 gives "QColor::fromRgb(1".
    QTest::newRow("numbers in a QColor") << page << "const QColor kGrey(0x75, 0x75, 0x75);\n"
                                         << ""
                                         << ""
                                         << "colour literal 'QColor kGrey(0x'";
    QTest::newRow("numbers in a QColor temporary") << page << "painter.setBrush(QColor(255, 0, 0));\n"
                                                   << ""
                                                   << ""
                                                   << "colour literal 'QColor(2'";
    QTest::newRow("fromRgb") << page << "auto c = QColor::fromRgb(12, 34, 56);\n"
                             << ""
                             << ""
                             << "colour literal 'QColor::fromRgb(1'";
    QTest::newRow("fromRgb of a number cast") << page << "auto c = QColor::fromRgb(QRgb(0x7C3AED));\n"
                                              << ""
                                              << ""
                                              << "colour literal 'QColor::fromRgb(QRgb(0x'";
    QTest::newRow("a QColor of a number cast") << page << "const QColor violet { QRgb(0x7C3AED) };\n"
                                               << ""
                                               << ""
                                               << "colour literal 'QColor violet { QRgb(0x'";
    // The same family of calls as above, but its arguments are expressions and not typed numbers.
    QTest::newRow("a colour computed from others is none")
        << page << "return QColor::fromRgbF(from.redF() * t, from.greenF() * t, from.blueF() * t);\n"
        << ""
        << ""
        << "";
    QTest::newRow("a named Qt colour") << page << "painter.setPen(Qt::red);\n"
                                       << ""
                                       << ""
                                       << "colour literal 'Qt::red'";
    QTest::newRow("transparent is no colour") << page << "painter.setBrush(Qt::transparent);\n"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("a colour in a comment is none")
        << page << "// was #FF0000 and Qt::red\n/* QColor(1, 2, 3) */\n"
        << ""
        << ""
        << "";
    // The code breaks two rules, a style sheet without a reason and a hex colour, and the pending
    // line excuses both.
    QTest::newRow("a file not moved yet") << page << "label->setStyleSheet(\"color: #6B7280;\");\n"
                                          << page + "\n"
                                          << ""
                                          << "";
    QTest::newRow("a file moved but still listed")
        << page << "setRole(label, Role::caption);\n"
        << "# not moved to the roles yet\n" + page + "\n"
        << ""
        << "check-look.pending:2: src/features/shop/presentation/shop_page.cpp takes its look from the theme "
           "now";
    QTest::newRow("a listed file that is gone") << page << "setRole(label, Role::caption);\n"
                                                << "src/features/shop/presentation/gone.cpp\n"
                                                << ""
                                                << "gone.cpp is no file";
    // An entry of the allow list is the path, then a hash and the reason. It covers colour
    // literals only, as the next row shows with a style sheet.
    QTest::newRow("colours allowed with a reason")
        << page << "painter.setPen(Qt::black);\n"
        << "" << page + "  # a printed label is black on white, whatever the theme\n"
        << "";
    QTest::newRow("allowed colours still need a reason for a style sheet")
        << page << "w->setStyleSheet(\"color: black;\");\n"
        << "" << page + "  # printed\n"
        << "shop_page.cpp:1: setStyleSheet without";
    // An allow entry has to earn its place as well: once the file has no colour literal left, the
    // entry itself is reported.
    QTest::newRow("allowed without a colour left") << page << "setRole(label, Role::caption);\n"
                                                   << "" << page + "  # printed\n"
                                                   << "has no colour literal: remove it";
}

void TestCheckLook::judgesTheLookOfAFile()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, pending);
    QFETCH(QString, allowed);
    QFETCH(QString, complaint);
    PlantedCheckout checkout;
    QVERIFY(checkout.write(file, code, pending, allowed));

    const Outcome outcome = checkout.check();
    if (complaint.isEmpty()) {
        // The script's output is the failure message, so an unexpected complaint can be read
        // straight from the test log.
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.output));
        return;
    }
    // An uncaught Python exception also ends with exit code 1, so the code alone proves nothing
    // and the text is checked as well.
    QVERIFY2(outcome.exitCode == 1, qPrintable(outcome.output));
    QVERIFY2(outcome.output.contains(complaint), qPrintable(outcome.output));
}

// Three checkouts, one for each fate of a file under --prune: listed without need, listed with
// need, and not listed at all.
void TestCheckLook::pruningTakesOutOnlyTheFilesMoved()
{
    PlantedCheckout checkout;
    const QString moved = QStringLiteral("src/features/shop/presentation/shop_page.cpp");
    // Two entries should go, the file that now uses roles and the one that doesn't exist, while
    // the list's comment line stays.
    QVERIFY(checkout.write(moved, "setRole(label, Role::caption);\n",
        "# not moved yet\n" + moved + "\nsrc/features/shop/presentation/gone.cpp\n", ""));
    const Outcome outcome = checkout.check(true);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.output));
    QCOMPARE(checkout.pending(), QStringLiteral("# not moved yet\n"));

    // A file still typing its style keeps its line, and one not listed stays a finding.
    PlantedCheckout dirty;
    QVERIFY(dirty.write(moved, "w->setStyleSheet(s);\n", moved + "\n", ""));
    // Exit code 0 because the file is still listed, so its style sheet is excused and its line
    // must survive.
    QCOMPARE(dirty.check(true).exitCode, 0);
    QCOMPARE(dirty.pending(), moved + "\n");
    // The list starts empty, so the style sheet without a reason must still end in exit code 1:
    // pruning excuses nothing new.
    PlantedCheckout unlisted;
    QVERIFY(unlisted.write(moved, "w->setStyleSheet(s);\n", "", ""));
    QCOMPARE(unlisted.check(true).exitCode, 1);
}

// A QCoreApplication is enough to run processes and handle files, so the test needs no display.
QTEST_GUILESS_MAIN(TestCheckLook)
#include "test_check_look.moc"
