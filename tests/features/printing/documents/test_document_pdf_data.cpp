// The document PDFs fetched from the stand-in: the paths and header each kind asks, and the
// answers that are failures.
#include "features/printing/documents/data/print_remote_data_source.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "support/app_fixture.h"

#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The content is arbitrary: the test expects these bytes back unchanged, not a readable PDF.
const QByteArray kSomePdf = QByteArrayLiteral("%PDF-1.4 stand-in bytes");

using Fetch = std::function<QCoro::Task<QByteArray>(ProviderContainer&, qint64)>;

// Wrapping each use case in a function with the same signature lets one test body run both, with
// the row choosing which.
QCoro::Task<QByteArray> fetchSale(ProviderContainer& container, qint64 id)
{
    return container.read(generateSalePdfUseCaseProvider)->call(id);
}

QCoro::Task<QByteArray> fetchQuotation(ProviderContainer& container, qint64 id)
{
    return container.read(generateQuotationPdfUseCaseProvider)->call(id);
}

} // namespace

// Fetch is a std::function and is stored in a test column, as Answer is, so both are declared to
// Qt's metatype system.
Q_DECLARE_METATYPE(Fetch)
Q_DECLARE_METATYPE(zantiro::standin::Answer)

class TestDocumentPdfData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each row, so each one gets its own server and
    // container. The request counts below rely on this: a fixture shared between rows would carry
    // over earlier requests.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    void cleanup() { m_f.reset(); }
    void asksTheDocumentsPdfUnderTheConfiguredServer_data();
    void asksTheDocumentsPdfUnderTheConfiguredServer();
    void everyCallIsOneRequest();
    void anAnswerThatIsNoDocumentFails_data();
    void anAnswerThatIsNoDocumentFails();

private:
    std::unique_ptr<AppFixture> m_f;
};

void TestDocumentPdfData::asksTheDocumentsPdfUnderTheConfiguredServer_data()
{
    QTest::addColumn<Fetch>("fetch");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("path");
    QTest::newRow("sale 42") << Fetch(fetchSale) << qint64(42) << "/api/print/sales/42/pdf";
    QTest::newRow("quotation 7") << Fetch(fetchQuotation) << qint64(7) << "/api/print/quotations/7/pdf";
}

void TestDocumentPdfData::asksTheDocumentsPdfUnderTheConfiguredServer()
{
    QFETCH(Fetch, fetch);
    QFETCH(qint64, id);
    QFETCH(QString, path);
    // The answer has to be in place before the fetch starts, and its path is the one the row
    // expects, so a request sent elsewhere would not receive these bytes.
    m_f->server.answerWith("GET", path, standin::Answer::raw(200, kSomePdf, "application/pdf"));

    QCOMPARE(awaitTask(fetch(*m_f->container, id)), kSomePdf);
    const QList<standin::HttpRequest> asked = m_f->server.requestsTo(path, "GET");
    QCOMPARE(asked.size(), 1);
    // Under the base path of the configured server, not at the root of its host.
    QVERIFY(asked.first().underBasePath);
    QCOMPARE(asked.first().header("Accept"), QByteArray("application/pdf"));
    QVERIFY(asked.first().header("Authorization").startsWith("Bearer "));
}

// Fetching sale 3 twice must reach the server twice, which rules out a cached or merged answer.
// The data source is called directly here, without the use case.
void TestDocumentPdfData::everyCallIsOneRequest()
{
    const QString path = QStringLiteral("/api/print/sales/3/pdf");
    m_f->server.answerWith("GET", path, standin::Answer::raw(200, kSomePdf, "application/pdf"));
    PrintRemoteDataSource dataSource(*m_f->client);
    awaitTask(dataSource.fetchSalePdf(3));
    awaitTask(dataSource.fetchSalePdf(3));
    QCOMPARE(m_f->server.requestsTo(path, "GET").size(), 2);
}

void TestDocumentPdfData::anAnswerThatIsNoDocumentFails_data()
{
    QTest::addColumn<standin::Answer>("answer");
    QTest::addColumn<int>("status");
    // An empty body is a failure even with a success status, and the error then reports 200. Code
    // that handles these errors can't assume a status of 400 or above.
    QTest::newRow("empty 200") << standin::Answer::raw(200, {}, "application/pdf") << 200;
    QTest::newRow("404") << standin::Answer::problem(404, "Not Found", "Vente introuvable.", "NOT_FOUND")
                         << 404;
    QTest::newRow("500") << standin::Answer::problem(500, "Internal Server Error", "PDF indisponible.")
                         << 500;
}

void TestDocumentPdfData::anAnswerThatIsNoDocumentFails()
{
    QFETCH(standin::Answer, answer);
    QFETCH(int, status);
    m_f->server.answerWith("GET", "/api/print/sales/9/pdf", answer);

    const std::optional<ApiError> error = apiErrorOf(fetchSale(*m_f->container, 9));
    // Checked before the error is dereferenced: a fetch that succeeded would leave the optional
    // empty.
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(status));
}

// Runs on QCoreApplication, so no display is needed. The moc include supplies the meta-object code
// for the test class, which is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDocumentPdfData)
#include "test_document_pdf_data.moc"
