// The ticket details: the reader of the server's summary (strict ids, lenient amounts) and the
// page against the stand-in: its pills, its tabs by width, the cache kept for the run and a
// refresh that keeps what is shown until its answer.
#include "support/app_fixture.h"

#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"
#include "features/selling/ticket_details/sale_ticket_details.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "support/fit_width.h"
#include "support/widget_probe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Text that is not valid JSON gives an empty object and no error, so a typo in a test's literal
// shows up as missing fields.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// A validated purchase of the client file's customer that was paid in part: it has lines and
// payments.
QJsonObject paidInPart(standin::StandinServer& server)
{
    for (const QJsonObject& d :
        server.book<standin::SalesBook>().documents(standin::demo::companyCode.toString())) {
        if (d.value("clientId").toInteger() == standin::demo::clientFileCustomer
            && d.value("paymentStatus").toString() == u"PARTIAL_PAID")
            return d;
    }
    // No match gives an empty object, whose id would read as 0. The demo data must therefore keep
    // such a document.
    return {};
}

} // namespace

class TestSaleTicketDetails : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        // The page holds a reference to the container inside the fixture, so it has to go first.
        m_page.reset();
        // A recorded request has status 0 until it is answered. Waiting here turns the event loop,
        // so that no request is still open when the server is destroyed.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Comes before the check on purpose: a failing QVERIFY returns at once and would leave the
        // fixture alive for the next test.
        m_f.reset();
        QVERIFY(settled);
    }

    void readsTheSummary();
    void refusesWhatIsNotAnId_data();
    void refusesWhatIsNotAnId();
    void showsTheStandinsTicket();
    void pillsOfAnAnswer_data();
    void pillsOfAnAnswer();
    void linesAreATableFrom900_data();
    void linesAreATableFrom900();
    void reopeningSendsNothingAndRefreshKeepsTheContent();
    void anUnreadableAnswerShowsTheErrorAndRefreshRetries();

private:
    SaleTicketDetailsPage* open(qint64 saleId, int width = 1200)
    {
        // The fixture keeps ownership, so the returned pointer is valid until the next open() or
        // the cleanup. An earlier page is destroyed only after the new one is built, which is why
        // the reopening test resets it first.
        m_page = std::make_unique<SaleTicketDetailsPage>(*m_f->container, saleId);
        m_page->resize(width, 700);
        m_page->show();
        return m_page.get();
    }
    QList<standin::HttpRequest> detailRequests(qint64 id) const
    {
        return m_f->server.requestsTo(QStringLiteral("/api/sales/%1/ticket-details").arg(id), "GET");
    }

    // Declared before the page so that it is destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<SaleTicketDetailsPage> m_page;
};

void TestSaleTicketDetails::readsTheSummary()
{
    const SaleTicketDetails t = SaleTicketDetailsModel::fromJson(parse(R"({
        "saleId": 12, "code": "T-000123", "documentNumber": null, "saleDate": "2025-03-07T09:05:00Z",
        "customerName": "Sami", "customerPhone": 22123456, "storeName": null, "canceled": "true",
        "totalAmount": "30.5", "paidAmount": 20, "remainingAmount": "12,5", "netAmount": true,
        "lines": [{"id": 7.9, "lineNo": 1, "productId": 3, "productName": "Café", "quantity": "2",
                   "unitPriceHt": 4.2, "totalTtc": 10, "barcode": "619", "unit": "pc"}],
        "payments": [{"paymentId": 4, "paymentType": "CASH", "amount": 20, "givenAmount": 50,
                      "renderedAmount": 30, "createdAt": "2025-03-07T10:05:00+01:00"},
                     {"createdAt": "hier"}]})"));
    QCOMPARE(t.code, QStringLiteral("T-000123"));
    // A null number reads as an empty text, whereas a null or missing store or warehouse name
    // stays an empty optional. The phone number, sent as a JSON number, becomes text.
    QCOMPARE(t.documentNumber, QString());
    // The wall-clock time as written, the zone ignored.
    QCOMPARE(t.saleDate, std::optional(QDateTime(QDate(2025, 3, 7), QTime(9, 5))));
    QCOMPARE(t.customerPhone, std::optional<QString>(QStringLiteral("22123456")));
    QCOMPARE(t.storeName, std::nullopt);
    QCOMPARE(t.warehouseName, std::nullopt);
    QVERIFY(!t.canceled); // only the JSON true
    // Amounts may arrive as text: "30.5" is read as 30.5. What cannot be read as a number, such as
    // true for the net amount, becomes 0 without an error.
    QCOMPARE(t.totalAmount, 30.5);
    QCOMPARE(t.remainingAmount, 0.0); // a decimal comma is no number
    QCOMPARE(t.netAmount, 0.0);
    QCOMPARE(t.lines.size(), 1);
    // Ids must be JSON numbers, but a fraction is cut off rather than refused: 7.9 becomes 7.
    QCOMPARE(t.lines[0].id, 7);
    QCOMPARE(t.lines[0].quantity, 2.0);
    QCOMPARE(t.lines[0].lineType, std::nullopt);
    QCOMPARE(t.payments.size(), 2);
    // A zone keeps the instant in UTC.
    QCOMPARE(t.payments[0].createdAt, std::optional(QDateTime(QDate(2025, 3, 7), QTime(9, 5), Qt::UTC)));
    QCOMPARE(t.payments[0].renderedAmount, 30.0);
    // An unreadable date leaves the field empty and keeps the payment, unlike an id of the wrong
    // type, which fails the whole answer.
    QCOMPARE(t.payments[1].createdAt, std::nullopt);
    QCOMPARE(t.payments[1].paymentType, std::nullopt);

    // A list that is null or of another type counts as empty. The strictness tested below starts
    // with the entries inside a real list.
    const SaleTicketDetails bare
        = SaleTicketDetailsModel::fromJson(parse(R"({"lines": {}, "payments": null})"));
    QVERIFY(bare.lines.isEmpty());
    QVERIFY(bare.payments.isEmpty());
    QCOMPARE(bare.customerName, QString());
}

void TestSaleTicketDetails::refusesWhatIsNotAnId_data()
{
    QTest::addColumn<QByteArray>("answer");
    // The digits would convert, yet an id in quotes is refused, where an amount in quotes is
    // accepted.
    QTest::newRow("sale id as text") << QByteArray(R"({"saleId": "12"})");
    QTest::newRow("line id as text") << QByteArray(R"({"lines": [{"id": "7"}]})");
    QTest::newRow("line number as text") << QByteArray(R"({"lines": [{"lineNo": "1"}]})");
    QTest::newRow("product id as text") << QByteArray(R"({"lines": [{"productId": "3"}]})");
    QTest::newRow("payment id as text") << QByteArray(R"({"payments": [{"paymentId": "4"}]})");
    // An entry that is no object is not skipped: it fails the reading, so a ticket never appears
    // with a line silently missing.
    QTest::newRow("a line that is no object") << QByteArray(R"({"lines": [3]})");
    QTest::newRow("a payment that is no object") << QByteArray(R"({"payments": ["CASH"]})");
}

void TestSaleTicketDetails::refusesWhatIsNotAnId()
{
    QFETCH(QByteArray, answer);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, SaleTicketDetailsModel::fromJson(parse(answer)));
}

void TestSaleTicketDetails::showsTheStandinsTicket()
{
    const QJsonObject sale = paidInPart(m_f->server);
    // Stops here if the demo data has no such sale, before an id of 0 is used to open the page.
    QVERIFY(!sale.isEmpty());
    const qint64 id = sale.value("id").toInteger();
    SaleTicketDetailsPage* page = open(id);
    QTRY_VERIFY(page->findChild<QWidget*>("ticketBody"));
    QCOMPARE(labelText(page, "pageTitle"), QStringLiteral("Détail ticket #%1").arg(id));
    // The document number wins over the ticket code when both are there; the code is used when the
    // number is empty.
    QCOMPARE(labelText(page, "ticketPill"), "Ticket: " + sale.value("documentNumber").toString());
    QCOMPARE(labelText(page, "statusPill"), QStringLiteral("Statut: PARTIAL_PAID"));
    QVERIFY(page->findChild<QLabel*>("remainingPill")->property("highlighted").toBool());
    // Waited for on its own, as the body being there does not promise that the table inside it has
    // been built.
    QTRY_VERIFY(page->findChild<QTableWidget*>("linesTable"));
    auto* table = page->findChild<QTableWidget*>("linesTable");
    QCOMPARE(table->rowCount(), sale.value("saleDetails").toArray().size());
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    // The debt payment that paid it in part, with what was received and given back.
    const QList<QLabel*> payments = page->findChildren<QLabel*>("paymentTitle");
    QCOMPARE(payments.size(), 1);
    QVERIFY(payments[0]->text().contains(QStringLiteral(" — ")));
    // The text before the line break names the flow and the text after it the cash received, so
    // the payment made on the debt must keep its details.
    QVERIFY(labelText(page, "paymentSubtitle").contains(QStringLiteral("| Flux: DEBT_PAYMENT\nReçu: ")));
    QCOMPARE(labelText(page, "summary_Annulé"), QStringLiteral("Non"));
    QCOMPARE(labelText(page, "summary_Dépôt"), sale.value("warehouse")["name"].toString());
}

void TestSaleTicketDetails::pillsOfAnAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("noLines");
    // An empty number counts as none, so the code takes its place. The date is shown as 09:05, as
    // written, whatever the zone of the machine.
    QTest::newRow("code for an empty number, no lists")
        << QByteArray(R"({"code": "T-000123", "documentNumber": "", "saleDate": "2025-03-07T09:05:00Z"})")
        << "Ticket: T-000123"
        << "Date: 07/03/2025 09:05"
        << "Reste: 0.000" << false << true;
    // "12,5" is read as 0, so the pill shows 0.000 and is not highlighted. One line is present, so
    // the notice for an empty list must be absent.
    QTest::newRow("remaining with a decimal comma") << QByteArray(
        R"({"documentNumber": "FA-1", "remainingAmount": "12,5", "lines": [{"productName": "Thé"}]})")
                                                    << "Ticket: FA-1"
                                                    << "Date: -"
                                                    << "Reste: 0.000" << false << false;
    // The pill shows three decimals, and 0.001 is the smallest amount they can show. It must
    // already be highlighted, so the limit is anything visible above zero.
    QTest::newRow("the least remaining")
        << QByteArray(R"({"documentNumber": "FA-2", "remainingAmount": 0.001})") << "Ticket: FA-2"
        << "Date: -"
        << "Reste: 0.001" << true << true;
}

void TestSaleTicketDetails::pillsOfAnAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, ticket);
    QFETCH(QString, date);
    QFETCH(QString, remaining);
    QFETCH(bool, highlighted);
    QFETCH(bool, noLines);
    m_f->server.answerWith("GET", "/api/sales/77/ticket-details",
        standin::Answer::json(200, QJsonDocument::fromJson(answer).object()));
    SaleTicketDetailsPage* page = open(77);
    QTRY_VERIFY(page->findChild<QWidget*>("ticketBody"));
    QCOMPARE(labelText(page, "ticketPill"), ticket);
    QCOMPARE(labelText(page, "datePill"), date);
    QCOMPARE(labelText(page, "clientPill"), QStringLiteral("Client: -"));
    QCOMPARE(labelText(page, "remainingPill"), remaining);
    QCOMPARE(page->findChild<QLabel*>("remainingPill")->property("highlighted").toBool(), highlighted);
    // The pointer is null when the label does not exist, so this checks whether the notice was
    // built at all and not what it says.
    QCOMPARE(bool(page->findChild<QLabel*>("noLines")), noLines);
    QCOMPARE(labelText(page, "noPayments"), QStringLiteral("Aucun paiement"));
}

void TestSaleTicketDetails::linesAreATableFrom900_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    // The two sides of the limit: at 900 pixels the lines are still a table, and one pixel less
    // turns them into cards.
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
}

void TestSaleTicketDetails::linesAreATableFrom900()
{
    QFETCH(int, width);
    QFETCH(bool, table);
    const qint64 id = paidInPart(m_f->server).value("id").toInteger();
    SaleTicketDetailsPage* page = open(id, 1200);
    QTRY_VERIFY(page->findChild<QWidget*>("ticketLines"));
    QWidget* lines = page->findChild<QWidget*>("ticketLines");
    // The tab's own width is what counts: the page is widened by the frame around it.
    QTRY_VERIFY(fitWidth(page, lines, width));
    QCOMPARE(bool(lines->findChild<QTableWidget*>("linesTable")), table);
    // The cards must be absent exactly when the table is there, so the two forms never show
    // together.
    QCOMPARE(lines->findChildren<QWidget*>("lineCard").isEmpty(), table);
}

void TestSaleTicketDetails::reopeningSendsNothingAndRefreshKeepsTheContent()
{
    const qint64 id = paidInPart(m_f->server).value("id").toInteger();
    open(id);
    QTRY_VERIFY(m_page->findChild<QWidget*>("ticketBody"));
    QCOMPARE(detailRequests(id).size(), 1);
    // Destroys the page but not the container, so whatever the second page shows at once was held
    // outside the first one.
    m_page.reset();
    SaleTicketDetailsPage* again = open(id);
    // The held result at once, without a request.
    QVERIFY(again->findChild<QWidget*>("ticketBody"));
    QCOMPARE(detailRequests(id).size(), 1);

    // Must be set before the click, so that the refresh stays unanswered and the state in between
    // can be looked at.
    m_f->server.holdAnswers("GET", QStringLiteral("/api/sales/%1/ticket-details").arg(id));
    QTest::mouseClick(again->refreshButton(), Qt::LeftButton);
    // One held answer proves that the refresh was sent and is still waiting. Until it is released,
    // the old content must stay, without a loading sign.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(again->findChild<QWidget*>("ticketBody"));
    QVERIFY(!again->findChild<QWidget*>("ticketLoading"));
    m_f->server.releaseHeld(standin::Answer::json(200, QJsonObject { { "documentNumber", "TK-NEW" } }));
    QTRY_COMPARE(labelText(again, "ticketPill"), QStringLiteral("Ticket: TK-NEW"));
}

void TestSaleTicketDetails::anUnreadableAnswerShowsTheErrorAndRefreshRetries()
{
    // The line id as text makes the reading fail although the status is 200, so the page has to
    // report the unreadable answer itself.
    m_f->server.answerWith("GET", "/api/sales/78/ticket-details",
        standin::Answer::json(200, parse(R"({"lines": [{"id": "7"}]})")));
    SaleTicketDetailsPage* page = open(78);
    QTRY_VERIFY(page->findChild<QLabel*>("ticketError"));
    QCOMPARE(labelText(page, "ticketError"), QStringLiteral("Erreur: La réponse du serveur est illisible."));
    QVERIFY(!page->findChild<QWidget*>("ticketBody"));

    m_f->server.answerWith("GET", "/api/sales/78/ticket-details",
        standin::Answer::json(200, QJsonObject { { "documentNumber", "TK-78" } }));
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(labelText(page, "ticketPill"), QStringLiteral("Ticket: TK-78"));
    // One request for the failed opening and one for the click: the page does not retry by itself
    // after an error.
    QCOMPARE(detailRequests(78).size(), 2);
}

// The tests show real widgets, which need a QApplication; QTEST_MAIN creates one when Qt Widgets
// is in use.
QTEST_MAIN(TestSaleTicketDetails)
#include "test_sale_ticket_details.moc"
