// The label sheet request against the stand-in: the sheet it answers read back with QPdfDocument
// (pages of columns × rows labels, the code and the price as asked, a family's articles), the
// refusals, and the longer time-outs of the request with the controller's generating flag.
#include "features/printing/labels/controllers/label_controller.h"
#include "features/printing/labels/data/label_print_remote_datasource.h"
#include "features/printing/labels/data/label_repository_impl.h"
#include "features/printing/labels/domain/label_use_case.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/pdf_read.h"

#include <QJsonArray>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTest>

#include <chrono>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/api/printing/labels/pdf");

// Gives one string per page, in page order. Bytes that don't load as a PDF give an empty list, so
// the page count check in theSheet() fails before any text is looked at.
QStringList pageTexts(const QByteArray& bytes)
{
    const std::unique_ptr<QPdfDocument> document = openPdfBytes(bytes);
    QStringList texts;
    if (document->status() != QPdfDocument::Status::Ready)
        return texts;
    for (int page = 0; page < document->pageCount(); ++page)
        texts << document->getAllText(page).text();
    return texts;
}

// Each id becomes its own item with quantity 1, in the order given. The family fields stay unset,
// and without a spec the DTO's own defaults go out.
LabelPrintRequestDto articles(QList<qint64> ids, LabelSpecDto spec = {})
{
    LabelPrintRequestDto request;
    for (qint64 id : ids)
        request.items.append({ id, 1 });
    request.spec = spec;
    return request;
}

// Changes the grid alone and checks nothing: grid(0, 7) goes through as it is, which the "no
// column" refusal relies on.
LabelSpecDto grid(int columns, int rows)
{
    LabelSpecDto spec;
    spec.columns = columns;
    spec.rows = rows;
    return spec;
}

// Builds the chain from the datasource up to the controller. The time-outs go to the datasource,
// so a test can shorten them without touching the layers above.
std::unique_ptr<LabelController> controllerOver(DioClient& client, LabelPrintTimeouts timeouts = {})
{
    auto datasource = std::make_shared<LabelPrintRemoteDatasource>(client, timeouts);
    auto repository = std::make_shared<LabelRepositoryImpl>(datasource);
    return std::make_unique<LabelController>(std::make_shared<LabelUseCase>(repository));
}

} // namespace

// Lets QTest hold the request in a data column. It has to stand outside any namespace and before
// the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(zantiro::LabelPrintRequestDto)

class TestLabelData : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each data row as well as each plain test, so an answer scripted for
    // one row can't reach the next.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    void cleanup() { m_f.reset(); }
    void theRequestAsksForAPdf();
    void theSheet_data();
    void theSheet();
    void refusals_data();
    void refusals();
    void anAnswerThatIsNoPdf_data();
    void anAnswerThatIsNoPdf();
    void timeOuts_data();
    void timeOuts();

private:
    const standin::StandinProduct& product(qint64 id)
    {
        return *m_f->server.book<standin::ArticleBook>()
                    .catalogue(standin::demo::companyCode.toString())
                    .product(id);
    }
    // "name:7" is article 7's name, "price:7:2:€" its price with 2 decimals and "€"; other texts
    // stand for themselves.
    QString resolved(const QString& text)
    {
        const QStringList parts = text.split(u':');
        if (parts.first() == u"name")
            return product(parts.at(1).toLongLong()).name;
        // The number is written with a point, which then becomes a comma: a price of 12.5 asked as
        // "price:7:3:DT" gives "12,500 DT".
        if (parts.first() == u"price")
            return QString::number(
                       product(parts.at(1).toLongLong()).sellingPriceTtc, 'f', parts.at(2).toInt())
                       .replace(u'.', u',')
                + u' ' + parts.at(3);
        return text;
    }
    std::unique_ptr<AppFixture> m_f;
};

void TestLabelData::theRequestAsksForAPdf()
{
    LabelPrintRemoteDatasource datasource(*m_f->client);
    const QByteArray bytes = awaitTask(datasource.generatePdf(articles({ 5, 9 })));
    QVERIFY(bytes.startsWith("%PDF"));
    // Read after the awaited call, so the last request is the one for the PDF.
    const standin::HttpRequest request = m_f->server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, kPath);
    QCOMPARE(request.header("Accept"), QByteArray("application/pdf"));
    // Both sides come from toJson(), so this shows that the DTO goes out unaltered, not that its
    // field names are right.
    QCOMPARE(request.jsonObject(), articles({ 5, 9 }).toJson());
}

void TestLabelData::theSheet_data()
{
    QTest::addColumn<LabelPrintRequestDto>("request");
    // Per page, texts it must show and texts it must not.
    QTest::addColumn<QList<QStringList>>("shown");
    QTest::addColumn<QStringList>("absent");

    // A 2 × 2 sheet holds four labels, so the fifth article starts a second page. The outer list's
    // length is also the expected page count.
    QTest::newRow("five articles on 2 × 2: two pages")
        << articles({ 1, 2, 3, 4, 5 }, grid(2, 2))
        << QList<QStringList> { { "ART0001", "ART0002", "ART0003", "ART0004" }, { "ART0005" } }
        << QStringList { "ART0006" };

    // The name and the price must still be there, so the row fails if more than the code
    // disappears.
    LabelSpecDto noCode = grid(3, 7);
    noCode.showCodeText = false;
    QTest::newRow("without the code")
        << articles({ 7 }, noCode) << QList<QStringList> { { "name:7", "price:7:3:DT" } }
        << QStringList { "ART0007" };

    LabelSpecDto euros = grid(3, 7);
    euros.priceDecimals = 2;
    euros.currencySymbol = QStringLiteral("€");
    QTest::newRow("two decimals and another currency")
        << articles({ 4 }, euros) << QList<QStringList> { { "ART0004", "price:4:2:€" } }
        << QStringList { " DT" };

    QTest::newRow("the layout's own grid when none is given")
        << articles({ 1, 2, 3 }) << QList<QStringList> { { "ART0001", "ART0002", "ART0003" } }
        << QStringList {};

    // No items are listed: the articles come from the family and the search, and maxItems holds
    // them to two, on one page.
    LabelPrintRequestDto family;
    family.categoryId = 3;
    family.search = QStringLiteral("moyen");
    family.maxItems = 2;
    QTest::newRow("a family's articles matching the search, at most the maximum")
        << family << QList<QStringList> { { "ART0063", "ART0075" } } << QStringList { "ART0087", "ART0003" };
}

void TestLabelData::theSheet()
{
    QFETCH(LabelPrintRequestDto, request);
    QFETCH(QList<QStringList>, shown);
    QFETCH(QStringList, absent);

    LabelPrintRemoteDatasource datasource(*m_f->client);
    const QStringList pages = pageTexts(awaitTask(datasource.generatePdf(request)));
    // Has to come before the loop: a mismatch ends the test here, which keeps shown.at(page) in
    // range.
    QCOMPARE(pages.size(), shown.size());
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const QString& text : shown.at(page))
            QVERIFY2(pages.at(page).contains(resolved(text)),
                qPrintable(resolved(text) + u" on page " + QString::number(page) + u": " + pages.at(page)));
        // Checked on every page and compared as written: resolved() isn't applied, so a "name:7"
        // form would not be expanded here.
        for (const QString& text : absent)
            QVERIFY2(!pages.at(page).contains(text), qPrintable(text));
    }
}

void TestLabelData::refusals_data()
{
    QTest::addColumn<LabelPrintRequestDto>("request");
    QTest::addColumn<int>("status");

    QTest::newRow("an unknown article") << articles({ 9999 }) << 404;
    QTest::newRow("no column") << articles({ 1 }, grid(0, 7)) << 400;
    // Family 3 exists, as theSheet_data() uses it, so it is the search that leaves nothing to
    // print: 400, where an unknown family gives 404.
    LabelPrintRequestDto nothing;
    nothing.categoryId = 3;
    nothing.search = QStringLiteral("introuvable");
    QTest::newRow("a family with nothing matching") << nothing << 400;
    LabelPrintRequestDto unknownFamily;
    unknownFamily.categoryId = 999;
    QTest::newRow("an unknown family") << unknownFamily << 404;
}

void TestLabelData::refusals()
{
    QFETCH(LabelPrintRequestDto, request);
    QFETCH(int, status);
    LabelPrintRemoteDatasource datasource(*m_f->client);
    const std::optional<ApiError> error = apiErrorOf(datasource.generatePdf(request));
    // Ends the test when no error came, since the next line dereferences the optional.
    QVERIFY(error);
    QCOMPARE(error->status(), status);
}

void TestLabelData::anAnswerThatIsNoPdf_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QByteArray() << "EMPTY_DOCUMENT";
    QTest::newRow("a gateway's page") << QByteArray("<html><body>502</body></html>") << "NOT_A_PDF";
}

// What is not a PDF never reaches the print dialog.
void TestLabelData::anAnswerThatIsNoPdf()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    // Status 200 and the PDF content type are both as for a good answer, so the body alone can
    // give it away.
    m_f->server.answerWith("POST", kPath, standin::Answer::raw(200, body, "application/pdf"));
    LabelPrintRemoteDatasource datasource(*m_f->client);
    const std::optional<ApiError> error = apiErrorOf(datasource.generatePdf(articles({ 1 })));
    QVERIFY(error);
    QCOMPARE(error->code(), code);
    QVERIFY(!error->toUserMessage().isEmpty());
}

void TestLabelData::timeOuts_data()
{
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<bool>("succeeds");
    // The limits scaled down: 2 s where the app waits 60.
    QTest::newRow("at three quarters of the limit") << 1500 << true;
    QTest::newRow("past the limit") << 3000 << false;
}

void TestLabelData::timeOuts()
{
    QFETCH(int, answerAfterMs);
    QFETCH(bool, succeeds);
    // No real document, only the "%PDF" start. That is enough here because the bytes are compared
    // and never opened.
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4 sheet");
    m_f->server.answerAfter("POST", kPath, answerAfterMs, standin::Answer::raw(200, pdf, "application/pdf"));
    // The 1500 ms answer comes later than the send limit of 1000 ms and must still succeed, so the
    // wait for the answer has to count against the receive limit alone.
    const std::unique_ptr<LabelController> controller
        = controllerOver(*m_f->client, { .send = 1000ms, .receive = 2000ms });

    // A QCoro task runs at once up to its first suspension, so the flag can be checked before
    // anything is awaited. The task can't be copied, hence the moves below.
    QCoro::Task<QByteArray> generating = controller->generatePdf(articles({ 1 }));
    QVERIFY(controller->state().isGenerating);
    if (succeeds) {
        QCOMPARE(awaitTask(std::move(generating)), pdf);
    } else {
        const std::optional<ApiError> error = apiErrorOf(std::move(generating));
        QVERIFY(error);
    }
    // Checked for both rows: the flag must also fall after a time-out, or the controller would go
    // on saying that it is generating.
    QVERIFY(!controller->state().isGenerating);
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestLabelData)
#include "test_label_data.moc"
