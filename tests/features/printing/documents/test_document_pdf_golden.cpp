// The stand-in's PDFs of the demo sales read back with QPdfDocument (page count and text of each
// page, no pixels): a short sale fits one page, the long invoice runs over pages without losing a
// line, an unknown document is a 404 problem, and the file a download writes is the PDF fetched.
#include "documents_fixture.h"

#include "features/printing/documents/presentation/print_action_button.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_repository.h"
#include "features/selling/public/vente_use_cases.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "support/pdf_read.h"

#include <QDir>
#include <QJsonArray>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTest>

#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

using Fetch = std::function<QCoro::Task<QByteArray>(ProviderContainer&, qint64)>;

// Hands back the task without awaiting it, so the same function serves the tests that await the
// bytes and the one that passes the task to apiErrorOf. It asks for the sale's PDF through the
// print service.
QCoro::Task<QByteArray> printServicePdf(ProviderContainer& container, qint64 id)
{
    return container.read(generateSalePdfUseCaseProvider)->call(id);
}

// Fetches a PDF of the same sale as printServicePdf through another use case, which the first test
// pins to the sale's own invoice.pdf path. The download test also uses it as the loader of its
// control.
QCoro::Task<QByteArray> invoicePdf(ProviderContainer& container, qint64 id)
{
    return container.read(getInvoicePdfUseCaseProvider)->call(id);
}

// Has the same signature as the two fetches above so that it fits in a Fetch column. It is there
// for the unknown document test, where a quotation has its own not-found wording.
QCoro::Task<QByteArray> quotationPdf(ProviderContainer& container, qint64 id)
{
    return container.read(generateQuotationPdfUseCaseProvider)->call(id);
}

// Gives one entry per page in page order, so the list's size is the page count and entry i is the
// page printed as i + 1.
QStringList pageTexts(QPdfDocument& document)
{
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        texts << document.getAllText(page).text();
    return texts;
}

// Bytes that don't open as a PDF give an empty list instead of an error, so a caller must compare
// the page count before it reads an entry.
QStringList pageTexts(const QByteArray& bytes)
{
    const std::unique_ptr<QPdfDocument> document = openPdfBytes(bytes);
    return document->status() == QPdfDocument::Status::Ready ? pageTexts(*document) : QStringList();
}

// As the documents print amounts: three decimals and a decimal comma.
QString money(double amount)
{
    // 1234.5 gives "1234,500": the 'f' format always writes the three decimals and puts no
    // separator between thousands.
    return QString::number(amount, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The label and the amount are searched for as one string, so an equal amount elsewhere on the
// page can't pass for the total.
QString totalText(const Sale& sale) { return QStringLiteral("Total TTC : ") + money(sale.totalAmount); }

// Each line prints its rate as "19 %" and nothing else on the page carries a percent sign.
qsizetype printedLines(const QString& page) { return page.count(QStringLiteral(" %")); }

} // namespace

// A test data column needs a type known to Qt's meta-type system, and std::function isn't one by
// itself. Without this line addColumn<Fetch> and QFETCH(Fetch, ...) don't compile.
Q_DECLARE_METATYPE(Fetch)

class TestDocumentPdfGolden : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row, so the requests, print jobs and opened files
    // recorded in one row don't count in the next.
    void init() { m_f = std::make_unique<DocumentsFixture>(); }
    void cleanup() { m_f.reset(); }
    void aThreeLineSaleIsOnePageWithItsNumberAndTotal_data();
    void aThreeLineSaleIsOnePageWithItsNumberAndTotal();
    void theLongInvoiceRunsOverPagesWithoutLosingALine_data();
    void theLongInvoiceRunsOverPagesWithoutLosingALine();
    void anUnknownDocumentIsANotFoundProblem_data();
    void anUnknownDocumentIsANotFoundProblem();
    void theDownloadedFileReadsBackAsThePdfFetched();
    void aLinePrintsAsTheLineRuleCountsIt_data();
    void aLinePrintsAsTheLineRuleCountsIt();

private:
    // The first validated demo sale with that many lines.
    SalePtr demoSale(int lines)
    {
        // Looks at the first page of 100 sales and no further, so a demo sale that would come
        // later in the list isn't found.
        const PaginatedResponse<SalePtr> all
            = awaitTask(m_f->container->read(venteRepositoryProvider)->getVentes(0, 100, {}));
        for (const SalePtr& sale : all.content) {
            // A document number stands for "validated" here, and an unset canceled flag counts as
            // not canceled. The number is also dereferenced by the callers, so this check is what
            // makes that legal.
            if (sale->saleDetails.size() == lines && sale->documentNumber && !sale->canceled.value_or(false))
                return sale;
        }
        // Callers check for this with QVERIFY before they touch the sale, so demo data without
        // such a sale fails the test instead of crashing it.
        return nullptr;
    }

    // Held by pointer so that init and cleanup can build and destroy it around each row. Widgets
    // made in a test are locals of that test and are gone before cleanup runs.
    std::unique_ptr<DocumentsFixture> m_f;
};

void TestDocumentPdfGolden::aThreeLineSaleIsOnePageWithItsNumberAndTotal_data()
{
    // The two rows send the same sale through both fetches. The path column keeps %1 for the
    // sale's id, which is known only once the test has looked the sale up.
    QTest::addColumn<Fetch>("fetch");
    QTest::addColumn<QString>("path");
    QTest::newRow("print service") << Fetch(printServicePdf) << "/api/print/sales/%1/pdf";
    QTest::newRow("sale's invoice") << Fetch(invoicePdf) << "/api/sales/%1/invoice.pdf";
}

void TestDocumentPdfGolden::aThreeLineSaleIsOnePageWithItsNumberAndTotal()
{
    QFETCH(Fetch, fetch);
    QFETCH(QString, path);
    const SalePtr sale = demoSale(3);
    QVERIFY(sale);

    const QStringList pages = pageTexts(awaitTask(fetch(*m_f->container, *sale->id)));
    // Counts the GETs on the row's own path, which shows that the use case called this route and
    // called it once.
    QCOMPARE(m_f->server.requestsTo(path.arg(*sale->id), "GET").size(), 1);
    // QCOMPARE leaves the function when it fails, so pages[0] below isn't read from an empty list
    // when the PDF didn't open.
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(*sale->documentNumber), qPrintable(pages[0]));
    QVERIFY2(pages[0].contains(totalText(*sale)), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QStringLiteral("Page 1 / 1")));
    for (const Saleligne& line : sale->saleDetails)
        QVERIFY2(pages[0].contains(*line.productName), qPrintable(*line.productName));
    // Three rates found means three printed lines. The product names alone wouldn't show a line
    // printed twice.
    QCOMPARE(printedLines(pages[0]), 3);
}

void TestDocumentPdfGolden::theLongInvoiceRunsOverPagesWithoutLosingALine_data()
{
    QTest::addColumn<Fetch>("fetch");
    QTest::newRow("print service") << Fetch(printServicePdf);
    QTest::newRow("sale's invoice") << Fetch(invoicePdf);
}

void TestDocumentPdfGolden::theLongInvoiceRunsOverPagesWithoutLosingALine()
{
    QFETCH(Fetch, fetch);
    // 200 lines are more than one page holds, which forces the page breaks this test is about.
    const SalePtr invoice = demoSale(200);
    QVERIFY(invoice);
    // The heading searched for below is "Facture ", so the sale found must be an invoice and not
    // some other document of 200 lines.
    QCOMPARE(invoice->documentType, DocType::invoice);

    const QStringList pages = pageTexts(awaitTask(fetch(*m_f->container, *invoice->id)));
    // The page count is a fixed expectation of the layout: a change of row height, margins or
    // heading that moves a page break shows up here first.
    QCOMPARE(pages.size(), 6);
    qsizetype lines = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        // Each page must name the document, so a loose sheet can still be told apart.
        QVERIFY2(page.contains(QStringLiteral("Facture ") + *invoice->documentNumber), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Page %1 / %2").arg(i + 1).arg(pages.size())));
        // The lines' heading comes back on every page that has lines.
        QCOMPARE(page.contains(QStringLiteral("Désignation")), printedLines(page) > 0);
        // Both sides are booleans, so this checks presence and absence in one go: with six pages
        // the total must be on index 5 and missing from indexes 0 to 4.
        QCOMPARE(page.contains(QStringLiteral("Total TTC")), i == pages.size() - 1);
        lines += printedLines(page);
    }
    // The sum over the pages must come back to the invoice's 200 lines; a line dropped or repeated
    // at a page break would change it.
    QCOMPARE(lines, 200);
    QVERIFY(pages.last().contains(totalText(*invoice)));
}

void TestDocumentPdfGolden::anUnknownDocumentIsANotFoundProblem_data()
{
    // The detail column holds the server's own sentence. Both sale routes share one wording, while
    // the quotation has another.
    QTest::addColumn<Fetch>("fetch");
    QTest::addColumn<QString>("detail");
    QTest::newRow("sale") << Fetch(printServicePdf) << "Document de vente introuvable.";
    QTest::newRow("sale's invoice") << Fetch(invoicePdf) << "Document de vente introuvable.";
    QTest::newRow("quotation") << Fetch(quotationPdf) << "Devis introuvable.";
}

void TestDocumentPdfGolden::anUnknownDocumentIsANotFoundProblem()
{
    QFETCH(Fetch, fetch);
    QFETCH(QString, detail);
    // 99999 is an id the demo data is expected not to hold. The failure comes back as a value,
    // which stays empty if the fetch ends in no ApiError.
    const std::optional<ApiError> error = apiErrorOf(fetch(*m_f->container, 99999));
    QVERIFY(error);
    // status() is compared as an optional, so an error without any status fails here too instead
    // of being read as a number.
    QCOMPARE(error->status(), std::optional<int>(404));
    // Read from the problem's body, not made up from the status.
    QCOMPARE(error->detail(), std::optional<QString>(detail));
    // Checks the answer as the server recorded it, next to the error the client made of it.
    QCOMPARE(m_f->server.lastRequest().status, 404);
}

void TestDocumentPdfGolden::theDownloadedFileReadsBackAsThePdfFetched()
{
    const SalePtr invoice = demoSale(200);
    QVERIFY(invoice);
    const qint64 id = *invoice->id;
    PrintActionsWidget::Options options;
    // Runs when a button is pressed, not here. The id is copied, while the fixture is reached
    // through this and so must outlive the control.
    options.loadBytes = [this, id] { return invoicePdf(*m_f->container, id); };
    options.fileName = QStringLiteral("facture-") + *invoice->documentNumber;
    options.title = QStringLiteral("Facture ") + *invoice->documentNumber;
    // Tells the control which document its loaded bytes belong to.
    options.documentKey = id;
    PrintActionsWidget actions(*m_f->container, options);
    actions.resize(600, 60);
    actions.show();

    QTest::mouseClick(actions.button(PrintAction::download), Qt::LeftButton);
    QTRY_COMPARE(m_f->opener.opened.size(), 1);
    // A press while another action runs is ignored, so the test waits for the download to end
    // before it presses print.
    QTRY_VERIFY(!actions.runningAction());
    QTest::mouseClick(actions.button(PrintAction::print), Qt::LeftButton);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    // Two actions and one request: the print took the bytes that the download had loaded.
    QCOMPARE(m_f->requestCount(QStringLiteral("/api/sales/%1/invoice.pdf").arg(id)), 1);

    const QString saved = m_f->opener.opened.first().toLocalFile();
    // The expected name goes through the control's own rule, so the test holds whatever characters
    // the document number contains.
    QCOMPARE(QFileInfo(saved).fileName(), PrintActionsWidget::_safeFileName(options.fileName));
    // Compares the bytes on disk with those handed to the printer, both of which come from the
    // single request.
    QCOMPARE(readFile(saved), m_f->printer.jobs[0].bytes);
    QPdfDocument file;
    // Opens the file by its path, as a reader outside the application would, and not from bytes
    // still in memory.
    QCOMPARE(file.load(saved), QPdfDocument::Error::None);
    const QStringList pages = pageTexts(file);
    QCOMPARE(pages, pageTexts(m_f->printer.jobs[0].bytes));
    QCOMPARE(pages.size(), 6);
    QVERIFY(pages.last().contains(totalText(*invoice)));
}

// The paper shows the line as the editor and the stand-in count it: the base rounded once, VAT and
// FODEC each on it (computed here by hand).
void TestDocumentPdfGolden::aLinePrintsAsTheLineRuleCountsIt_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discountRate"); // fractions, as on the wire
    QTest::addColumn<double>("fodecRate");
    // In the first row the base is 1 x 0.95 x 0.95 = 0.9025. VAT is 0.19 x 0.9025 = 0.171475,
    // printed 0,171, whereas 19 % of the rounded 0.903 would be 0.17157 and print 0,172. The total
    // adds the rounded parts: 0.903 + 0.171 = 1.074.
    QTest::addColumn<QStringList>("printed"); // Montant HT, Total TVA, Total TTC
    // 0.9025 -> 0.903; 0.171475 -> 0.171
    QTest::newRow("0.950 less 5 % at 19 %")
        << 1.0 << 0.95 << 0.05 << 0.0 << QStringList { "0,903", "0,171", "1,074" };
    // 1.189875 -> 1.190; VAT 0.22607625, FODEC 0.01189875
    QTest::newRow("1,5 x 0.835 less 5 %, FODEC 1 %")
        << 1.5 << 0.835 << 0.05 << 0.01 << QStringList { "1,190", "0,226", "1,428" };
}

// In the row with FODEC the base is 1.5 x 0.835 x 0.95 = 1.189875, printed 1,190. FODEC rounds to
// 0.012 and has no expected text of its own, but the total contains it: 1.190 + 0.226 + 0.012 =
// 1.428.
void TestDocumentPdfGolden::aLinePrintsAsTheLineRuleCountsIt()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discountRate);
    QFETCH(double, fodecRate);
    QFETCH(QStringList, printed);
    // The VAT rate is the same in all rows, as the search for "19 %" below relies on it. The fixed
    // discount is zero, so the discount rate alone lowers the price.
    const QJsonObject line { { "productId", 1 }, { "productName", "Article arrondi" },
        { "quantity", quantity }, { "unitPriceHt", price }, { "tvaRate", 0.19 }, { "fodecRate", fodecRate },
        { "discountRate", discountRate }, { "discountAmount", 0 } };
    // Puts the sale straight into the server's book, without a request, so the quantities and
    // rates reach it exactly as the row gives them.
    const QJsonObject draft
        = m_f->server.book<standin::SalesBook>().addDraft(standin::demo::companyCode.toString(),
            QJsonObject { { "documentType", "DELIVERY_NOTE" }, { "clientId", 1 }, { "warehouseId", 1 },
                { "saleDetails", QJsonArray { line } } });
    const QStringList pages
        = pageTexts(awaitTask(printServicePdf(*m_f->container, draft.value("id").toInteger())));
    QCOMPARE(pages.size(), 1);
    // The text read back may separate the rate from the next cell by a line break or by a space,
    // so both are accepted. Tying the amount to the rate makes sure that it is the line's base and
    // not an equal amount elsewhere.
    QVERIFY2(pages[0].contains(QStringLiteral("19 %\n%1").arg(printed.at(0)))
            || pages[0].contains(QStringLiteral("19 % %1").arg(printed.at(0))),
        qPrintable(pages[0]));
    // The currency right after the amount closes the match, so a longer number that begins with
    // the same digits doesn't pass.
    QVERIFY2(
        pages[0].contains(QStringLiteral("Total TVA : %1 TND").arg(printed.at(1))), qPrintable(pages[0]));
    QVERIFY2(
        pages[0].contains(QStringLiteral("Total TTC : %1 TND").arg(printed.at(2))), qPrintable(pages[0]));
}

// Makes the application object that the widgets of the download test need before they can be
// created.
QTEST_MAIN(TestDocumentPdfGolden)
#include "test_document_pdf_golden.moc"
