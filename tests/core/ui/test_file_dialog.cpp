/*
 * Opens a file dialog over a window, ends it in one of three ways and checks what the coroutine
 * waiting for it receives. await() writes into an Outcome shared with the test, which meanwhile
 * drives the dialog and polls until the wait has ended.
 */
#include "core/async/fire_and_forget.h"
#include "core/ui/platform/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

using namespace zantiro;

namespace {

struct Outcome {
    bool ended = false;
    std::optional<QString> file;
};

// The shared pointer is taken by value, so the coroutine keeps the outcome alive even if a failed
// check makes the test return early.
QCoro::Task<> await(QFileDialog* dialog, std::shared_ptr<Outcome> outcome)
{
    QCoro::Task<std::optional<QString>> choosing = chosenFile(dialog);
    outcome->file = co_await choosing;
    // Set last: once it is true, file holds its final value.
    outcome->ended = true;
}

} // namespace

// The open and save dialogs of the desktop: the file chosen, or none however else the dialog ends,
// and the dialog gone after.
class TestFileDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theChoiceOrNone_data();
    void theChoiceOrNone();
};

void TestFileDialog::theChoiceOrNone_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a file chosen") << "accept" << true;
    QTest::newRow("cancelled") << "reject" << false;
    QTest::newRow("its window goes first") << "window" << false;
}

void TestFileDialog::theChoiceOrNone()
{
    QFETCH(QString, end);
    QFETCH(bool, chosen);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("facture.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();

    auto window = std::make_unique<QWidget>();
    auto* inside = new QWidget(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QFileDialog* made = windowFileDialog(inside, QStringLiteral("Joindre"), QStringLiteral("PDF (*.pdf)"));
    QPointer<QFileDialog> dialog = made;
    // Over the window, not over the widget that asked.
    QCOMPARE(dialog->parentWidget(), window.get());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    // The test drives Qt's own dialog through selectFile and accept, so the native one is ruled
    // out before the dialog is shown.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    const auto outcome = std::make_shared<Outcome>();
    fireAndForget(await(made, outcome));
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(!outcome->ended);

    if (end == u"accept") {
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual and
        // still runs the file dialog's version.
        static_cast<QDialog*>(dialog.data())->accept(); // as the dialog's own button does
    } else if (end == u"reject") {
        dialog->reject();
    } else {
        // The dialog is a child of the window and is destroyed with it, yet the coroutine must
        // still resume, with no file.
        window.reset();
    }
    QTRY_VERIFY(outcome->ended);
    QCOMPARE(outcome->file.has_value(), chosen);
    // A temporary folder may be reached through a symbolic link, so the resolved paths are
    // compared.
    if (chosen)
        QCOMPARE(QFileInfo(*outcome->file).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    QTRY_VERIFY(dialog.isNull());
}

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
