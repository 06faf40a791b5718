// Printing a PDF held in memory: refused bytes before any dialog, the pages the user chose, the
// job's name, and the dialog's end however it comes.
#include "core/ui/platform/pdf_print_service.h"
#include "core/util/module_loader.h"
#include "support/await_task.h"
#include "support/pdf_read.h"
#include "support/pdf_samples.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// What the dialog was asked, and a choice that prints to a PDF file.
struct ToFile {
    explicit ToFile(QString file)
        : path(std::move(file))
    {
    }
    QString path;
    bool accept = true;
    // Zero leaves the printer's range untouched, so the whole document is printed.
    int fromPage = 0;
    int toPage = 0;
    // Counts how often the service asked for a printer; zero shows that it gave up before any
    // dialog.
    int asked = 0;
    int pageCount = 0;
    QString documentName;

    // The returned function works on this object through its pointer, so the ToFile must stay in
    // place and outlive the service and its task. The tests declare it before the service for that
    // reason.
    QtPdfPrintService::PrinterChoice choice()
    {
        return [this](QPrinter& printer, int pages, QWidget*) -> QCoro::Task<bool> {
            ++asked;
            pageCount = pages;
            // Read when the choice is asked, so the service has to name the job before it shows
            // the dialog.
            documentName = printer.docName();
            // Printing to a PDF file needs no real printer and leaves pages that can be counted.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (fromPage > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(fromPage, toPage);
            }
            // The output file is already set when a refusal is returned, so a missing file shows
            // that the service painted nothing.
            co_return accept;
        };
    }
};

int pagesIn(const QString& path)
{
    const std::unique_ptr<QPdfDocument> printed = openPdfBytes(readFile(path));
    // -1 matches no expected count, so a missing or unreadable output fails the comparison.
    return printed->status() == QPdfDocument::Status::Ready ? printed->pageCount() : -1;
}

} // namespace

class TestPdfPrintService : public QObject {
    Q_OBJECT

private slots:
    // A new folder for each function and data row, so an out.pdf from an earlier run cannot pass
    // for a new one.
    void init() { m_out = std::make_unique<QTemporaryDir>(); }
    void bytesThatAreNoPdfFailBeforeAnyDialog_data();
    void bytesThatAreNoPdfFailBeforeAnyDialog();
    void printsThePagesChosen_data();
    void printsThePagesChosen();
    void aCancelledDialogPrintsNothing();
    void theDialogEndsWhenItsWindowGoes();
    void withoutTheModuleNothingIsAsked();

private:
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestPdfPrintService::bytesThatAreNoPdfFailBeforeAnyDialog_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html error page") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    // The start of a real PDF without its end, so a look at the first bytes alone would not be
    // enough to refuse it.
    QTest::newRow("cut short") << pdfSaying(QStringLiteral("Facture")).left(200);
}

void TestPdfPrintService::bytesThatAreNoPdfFailBeforeAnyDialog()
{
    QFETCH(QByteArray, bytes);
    ToFile target(m_out->filePath("out.pdf"));
    QtPdfPrintService service(target.choice());
    try {
        awaitTask(service.printPdf(bytes, QStringLiteral("facture.pdf"), nullptr));
        // Reached only when nothing was thrown.
        QFAIL("printed bytes that are no PDF");
    } catch (const PdfPrintError& error) {
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("PDF lisible")));
    }
    QCOMPARE(target.asked, 0);
}

void TestPdfPrintService::printsThePagesChosen_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("printed");
    QTest::newRow("all") << 0 << 0 << 3;
    QTest::newRow("2 to 3") << 2 << 3 << 2;
    // The end of the range is held to the document: of three pages, 2 to 9 leaves pages 2 and 3.
    QTest::newRow("2 to 9") << 2 << 9 << 2;
}

void TestPdfPrintService::printsThePagesChosen()
{
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, printed);
    ToFile target(m_out->filePath("out.pdf"));
    target.fromPage = fromPage;
    target.toPage = toPage;
    QtPdfPrintService service(target.choice());
    awaitTask(
        service.printPdf(pdfSaying(QStringLiteral("Devis"), 3), QStringLiteral("devis-DV7.pdf"), nullptr));

    QCOMPARE(target.asked, 1);
    // The dialog is told the length of the document, whatever range is chosen afterwards.
    QCOMPARE(target.pageCount, 3);
    QCOMPARE(target.documentName, QStringLiteral("devis-DV7.pdf"));
    QCOMPARE(pagesIn(target.path), printed);
}

void TestPdfPrintService::aCancelledDialogPrintsNothing()
{
    ToFile target(m_out->filePath("out.pdf"));
    target.accept = false;
    QtPdfPrintService service(target.choice());
    awaitTask(service.printPdf(pdfSaying(QStringLiteral("Ticket")), QStringLiteral("ticket.pdf"), nullptr));
    QCOMPARE(target.asked, 1);
    QVERIFY(!QFile::exists(target.path));
}

void TestPdfPrintService::theDialogEndsWhenItsWindowGoes()
{
    auto window = std::make_unique<QWidget>();
    window->show();
    QPrinter printer;
    bool ended = false;
    // Starts as true, so the false checked at the end can only come from the dialog.
    bool accepted = true;
    QCoro::Task<bool> dialog = QtPdfPrintService::showPrintDialog(printer, 2, window.get());
    // Named first: the coroutine reads its captures through the lambda object.
    auto awaitDialog = [&]() -> QCoro::Task<> {
        accepted = co_await dialog;
        ended = true;
    };
    // A QCoro task starts at once and runs to its first real wait, so the test goes on while the
    // dialog is open. The task is kept in a variable until the end of the test.
    QCoro::Task<> watch = awaitDialog();
    QTRY_VERIFY(window->findChild<QPrintDialog*>());
    QVERIFY(!ended);
    // Destroys the print dialog along with its parent; the wait must then end as a refusal instead
    // of hanging.
    window.reset();
    QTRY_VERIFY(ended);
    QVERIFY(!accepted);
}

void TestPdfPrintService::withoutTheModuleNothingIsAsked()
{
    QTemporaryDir empty;
    // The loader is given an empty folder to search, so it finds no PDF module.
    ModuleLoader none({ empty.path() });
    ToFile target(m_out->filePath("out.pdf"));
    QtPdfPrintService service(target.choice(), &none);
    // Must be announced before the call that logs the warning. Qt Test also fails the function if
    // the message never comes, so the warning itself is checked.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zantiro_pdf.*unavailable")));
    try {
        awaitTask(
            service.printPdf(pdfSaying(QStringLiteral("Facture")), QStringLiteral("facture.pdf"), nullptr));
        QFAIL("printed without the PDF module");
    } catch (const PdfPrintError& error) {
        // The whole sentence is compared because it is meant for the user; a change of wording has
        // to be made here too.
        QCOMPARE(QString::fromUtf8(error.what()),
            QStringLiteral("L'impression n'est pas disponible sur ce poste : réinstallez l'application."));
    }
    QCOMPARE(target.asked, 0);
    QVERIFY(!QFile::exists(target.path));
}

QTEST_MAIN(TestPdfPrintService)
#include "test_pdf_print_service.moc"
