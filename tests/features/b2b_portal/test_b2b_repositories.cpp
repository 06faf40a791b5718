// The portal's repositories against the stand-in: paths, queries in order, bodies with their keys
// in order, the idempotency key, the shapes of the answers, and ids kept within one path segment.
#include "b2b_fixture.h"

#include "core/util/json_read.h"
#include "features/b2b_portal/data/supplier_repository.h"
#include "features/b2b_portal/domain/catalog_repository.h"
#include "features/b2b_portal/domain/invoice_repository.h"
#include "features/b2b_portal/domain/order_repository.h"
#include "features/b2b_portal/public/api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

// QTest::addColumn and QFETCH carry column values through the meta-type system, so the optional
// types used as columns are declared here. The macro has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(std::optional<zantiro::b2b::InvoiceStatus>)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

namespace {

const QString kTenant = QStringLiteral("laiterie-cap-bon");
// Paths given to answerWith and requestsTo start here, while rawPath on a logged request also
// shows the /parameters segment in front of it.
const QString kPrefix = QStringLiteral("/api/v1/b2b");

// Bodies are handed over as raw text, always with status 200, so a test can feed shapes that a
// JSON builder would not produce by accident, such as a number among order objects.
standin::Answer jsonAnswer(const char* body)
{
    return standin::Answer::raw(200, QByteArray(body), QByteArrayLiteral("application/json"));
}

} // namespace

class TestB2BRepositories : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and every data row. The log is cleared after the
    // sign-in, so that requests() holds only what the test itself caused; the tests that expect an
    // empty log or exactly one request depend on that order.
    void init()
    {
        m_f = std::make_unique<B2BFixture>();
        m_f->signInDemo();
        m_f->server.clearLog();
    }
    // Runs after every row, including one that failed, so registered answers and session state end
    // with it.
    void cleanup() { m_f.reset(); }

    void catalogQuery_data();
    void catalogQuery();
    void invoiceStatusFilter_data();
    void invoiceStatusFilter();
    void placeBody_data();
    void placeBody();
    void eachPlacementHasItsOwnKey();
    void orderListShapes();
    void recordAnswers_data();
    void recordAnswers();
    void listAnswersOtherThanArraysAreEmpty();
    void idsStayOneSegment_data();
    void idsStayOneSegment();
    void registration_data();
    void registration();
    void logoutBody();
    void pdfUrlSendsNothing();

private:
    std::unique_ptr<B2BFixture> m_f;
};

// The expected queries fix the parameter order as q, onlyAvailable, onlyPromotions, page, size.
// Empty text and false flags are left out rather than sent empty, while page and size are present
// even for page 0.
void TestB2BRepositories::catalogQuery_data()
{
    QTest::addColumn<QString>("q");
    QTest::addColumn<bool>("onlyAvailable");
    QTest::addColumn<bool>("onlyPromotions");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("query");
    QTest::newRow("bare") << "" << false << false << 0 << "page=0&size=20";
    QTest::newRow("all") << "lait" << true << true << 0
                         << "q=lait&onlyAvailable=true&onlyPromotions=true&page=0&size=20";
    QTest::newRow("promotions only") << "" << false << true << 3 << "onlyPromotions=true&page=3&size=20";
    // The comparison is on the undecoded query: the spaces become %20 and the ampersand %26. A
    // bare ampersand would end q after "lait " and start another parameter.
    QTest::newRow("text encoded") << "lait & miel" << false << false << 1
                                  << "q=lait%20%26%20miel&page=1&size=20";
}

void TestB2BRepositories::catalogQuery()
{
    QFETCH(QString, q);
    QFETCH(bool, onlyAvailable);
    QFETCH(bool, onlyPromotions);
    QFETCH(int, page);
    QFETCH(QString, query);
    m_f->server.answerWith("GET", kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/catalog"),
        jsonAnswer(
            R"({"content": [{"productId": "p1", "name": "Lait demi-écrémé"}], "totalPages": 2, "page": 0})"));
    CatalogRepository catalog(m_f->client);
    // The page argument sits between the two flags and the search text. In the "promotions only"
    // row page 3 is asked for although the canned answer says page 0, so only the item count and
    // the page total are compared.
    const Paged<Product> products
        = awaitTask(catalog.catalog(kTenant, onlyAvailable, onlyPromotions, page, q));
    QCOMPARE(products.items.size(), 1);
    QCOMPARE(products.totalPages, 2);
    QCOMPARE(m_f->server.lastRequest().rawQuery, query);
}

void TestB2BRepositories::invoiceStatusFilter_data()
{
    QTest::addColumn<std::optional<InvoiceStatus>>("status");
    QTest::addColumn<QString>("query");
    QTest::newRow("none") << std::optional<InvoiceStatus>() << "page=0&size=20";
    // InvoiceStatus::unknown has no server counterpart to filter on, so it must give the same
    // query as no status at all.
    QTest::newRow("unknown") << std::optional<InvoiceStatus>(InvoiceStatus::unknown) << "page=0&size=20";
    QTest::newRow("partially paid") << std::optional<InvoiceStatus>(InvoiceStatus::partiallyPaid)
                                    << "status=PARTIALLY_PAID&page=0&size=20";
}

void TestB2BRepositories::invoiceStatusFilter()
{
    QFETCH(std::optional<InvoiceStatus>, status);
    QFETCH(QString, query);
    m_f->server.answerWith("GET", kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/invoices"),
        jsonAnswer(R"({"items": []})"));
    InvoiceRepository invoices(m_f->client);
    // The answer has neither a page number nor a total; an empty list still counts as one page,
    // not zero.
    QCOMPARE(awaitTask(invoices.list(kTenant, 0, status)).totalPages, 1);
    QCOMPARE(m_f->server.lastRequest().rawQuery, query);
}

// Bodies are compared byte for byte, so compact spacing and key order matter:
// requestedDeliveryDate, note, lines, and productId before quantity. Listing p1 before p0 shows
// that lines keep the caller's order, and the quantity 1 is written without decimals.
void TestB2BRepositories::placeBody_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<std::optional<QString>>("date");
    QTest::addColumn<QByteArray>("body");
    using Date = std::optional<QString>;
    // With an empty note and no date, both keys are absent instead of being sent as an empty
    // string or null.
    QTest::newRow("lines only")
        << "" << Date()
        << QByteArray(R"({"lines":[{"productId":"p1","quantity":2.5},{"productId":"p0","quantity":1}]})");
    // The spaces around the note are expected back unchanged: it is not trimmed.
    QTest::newRow("in order")
        << " à livrer le matin " << Date("2026-12-20")
        << QByteArray(
               R"({"requestedDeliveryDate":"2026-12-20","note":" à livrer le matin ","lines":[{"productId":"p1","quantity":2.5},{"productId":"p0","quantity":1}]})");
}

void TestB2BRepositories::placeBody()
{
    QFETCH(QString, note);
    QFETCH(std::optional<QString>, date);
    QFETCH(QByteArray, body);
    m_f->server.answerWith("POST", kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/orders"),
        jsonAnswer(R"({"id": "o-9", "status": "PENDING", "totalAmount": 12.5})"));
    OrderRepository orders(m_f->client);
    const OrderCreated created = awaitTask(
        orders.place(kTenant, { { QStringLiteral("p1"), 2.5 }, { QStringLiteral("p0"), 1 } }, note, date));
    // The answer carries only "id", so both the order id and the order number come out as o-9.
    QCOMPARE(created.orderId, QStringLiteral("o-9"));
    QCOMPARE(created.orderNumber, QStringLiteral("o-9"));
    QCOMPARE(created.status, OrderStatus::pending);
    QCOMPARE(m_f->server.lastRequest().body, body);
}

// Two placements with identical lines must still carry different keys, otherwise a server that
// honours Idempotency-Key could take the second order for a repeat of the first.
void TestB2BRepositories::eachPlacementHasItsOwnKey()
{
    const QString path = kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/orders");
    m_f->server.answerWith("POST", path, jsonAnswer(R"({"orderId": "o-1"})"));
    OrderRepository orders(m_f->client);
    awaitTask(orders.place(kTenant, { { QStringLiteral("p1"), 1 } }, {}, {}));
    awaitTask(orders.place(kTenant, { { QStringLiteral("p1"), 1 } }, {}, {}));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path);
    QCOMPARE(sent.size(), 2);
    // Matches a version 4 UUID in lower case without braces: the third group starts with 4 and the
    // fourth with 8, 9, a or b. QUuid's default text form, with its braces, would not match.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (const standin::HttpRequest& request : sent)
        QVERIFY2(uuid.match(QString::fromLatin1(request.header("Idempotency-Key"))).hasMatch(),
            request.header("Idempotency-Key").constData());
    QVERIFY(sent[0].header("Idempotency-Key") != sent[1].header("Idempotency-Key"));
}

void TestB2BRepositories::orderListShapes()
{
    const QString path = kPrefix + QStringLiteral("/orders");
    OrderRepository orders(m_f->client);
    // A bare array reads as a single page. The number 3 is not an object and is dropped, so three
    // entries give two items, and the page comes back as 0 although page 2 was requested.
    m_f->server.answerWith(
        "GET", path, jsonAnswer(R"([{"id": "o-1"}, {"id": "o-2", "status": "DELIVERED"}, 3])"));
    const Paged<OrderSummary> bare = awaitTask(orders.list(kTenant, 2, OrderStatus::delivered));
    QCOMPARE(bare.items.size(), 2);
    QCOMPARE(bare.page, 0);
    QCOMPARE(bare.totalPages, 1);
    QCOMPARE(m_f->server.lastRequest().rawQuery,
        QStringLiteral("supplierId=laiterie-cap-bon&status=DELIVERED&page=2&size=20"));

    // There is no totalPages here, so it is derived from the count: 41 elements at 20 per page
    // round up to 3. The page comes from "number", and the unknown status again adds no parameter.
    m_f->server.answerWith("GET", path,
        jsonAnswer(R"({"content": [{"id": "o-3"}], "totalElements": 41, "size": 20, "number": 1})"));
    const Paged<OrderSummary> paged = awaitTask(orders.list(kTenant, 1, OrderStatus::unknown));
    QCOMPARE(paged.items.size(), 1);
    QCOMPARE(paged.page, 1);
    QCOMPARE(paged.totalPages, 3);
    QCOMPARE(
        m_f->server.lastRequest().rawQuery, QStringLiteral("supplierId=laiterie-cap-bon&page=1&size=20"));
}

void TestB2BRepositories::recordAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "defaults", "type error", "api error" or a status label
    QTest::newRow("empty 200 reads as defaults") << 200 << QByteArray() << "defaults";
    QTest::newRow("204 reads as defaults") << 204 << QByteArray() << "defaults";
    QTest::newRow("JSON null reads as defaults") << 200 << QByteArray("null") << "defaults";
    QTest::newRow("the order after cancelling")
        << 200 << QByteArray(R"({"id": "o-1", "status": "CANCELLED", "supplierName": "Laiterie"})")
        << "Annulée";
    // Missing content reads as defaults, but content of the wrong JSON type throws JsonTypeError,
    // for the whole body as for a single field.
    QTest::newRow("an array is a type error") << 200 << QByteArray("[]") << "type error";
    QTest::newRow("a numeric id is a type error") << 200 << QByteArray(R"({"id": 17})") << "type error";
    // Without a check on the status, this empty body would read as defaults and pass for a
    // successful cancellation.
    QTest::newRow("an empty 302 is no cancelled order") << 302 << QByteArray() << "api error";
    QTest::newRow("a conflict") << 409 << QByteArray(R"({"status": 409, "error": "NOT_CANCELLABLE"})")
                                << "api error";
}

// The outcome column is compared on every path. If a row expects an error and none is thrown, the
// else branch compares a status label with "api error" or "type error" and fails; an unexpected
// exception fails in its catch block.
void TestB2BRepositories::recordAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    m_f->server.answerWith("POST", kPrefix + QStringLiteral("/orders/o-1/cancel"),
        body.isEmpty() ? standin::Answer::empty(status)
                       : standin::Answer::raw(status, body, QByteArrayLiteral("application/json")));
    OrderRepository orders(m_f->client);
    try {
        const OrderDetail detail = awaitTask(orders.cancel(QStringLiteral("o-1")));
        if (outcome == u"defaults") {
            QCOMPARE(detail.status, OrderStatus::unknown);
            QCOMPARE(detail.supplierName, QStringLiteral("Fournisseur"));
            QVERIFY(detail.orderId.isEmpty());
        } else {
            QCOMPARE(label(detail.status), outcome);
        }
    } catch (const JsonTypeError&) {
        QCOMPARE(outcome, QStringLiteral("type error"));
    } catch (const ApiException& error) {
        QCOMPARE(outcome, QStringLiteral("api error"));
        QCOMPARE(error.status(), status);
    }
    // Reached after success and after either caught exception: cancelling sends no body.
    QVERIFY(m_f->server.lastRequest().body.isEmpty());
}

// Promotions wrapped in an object are not unwrapped and give an empty list. In the directory array
// the string "x" is skipped, while s2, which has no name, is kept under the default "Fournisseur".
void TestB2BRepositories::listAnswersOtherThanArraysAreEmpty()
{
    m_f->server.answerWith("GET", kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/promotions"),
        jsonAnswer(R"({"promotions": [{"title": "Été"}]})"));
    m_f->server.answerWith("GET", kPrefix + QStringLiteral("/suppliers/directory"),
        jsonAnswer(R"([{"supplierTenantId": "s1", "name": "Moulins"}, "x", {"supplierTenantId": "s2"}])"));
    CatalogRepository catalog(m_f->client);
    QVERIFY(awaitTask(catalog.promotions(kTenant)).isEmpty());
    SupplierRepository suppliers(m_f->client);
    const QList<SupplierDirectoryEntry> directory = awaitTask(suppliers.directory());
    QCOMPARE(directory.size(), 2);
    QCOMPARE(directory[1].name, QStringLiteral("Fournisseur"));
}

// An empty rawPath means the id must be refused before anything is sent. Escaping cannot help "."
// and "..", since path normalisation treats them as dot segments even when percent-encoded. In
// "../me" the encoded slash keeps everything in one ordinary segment.
void TestB2BRepositories::idsStayOneSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("rawPath");
    QTest::newRow("slash") << "a/b"
                           << "/parameters/api/v1/b2b/orders/a%2Fb";
    QTest::newRow("question mark") << "x?y=1"
                                   << "/parameters/api/v1/b2b/orders/x%3Fy%3D1";
    QTest::newRow("dot dot is not sent") << ".."
                                         << "";
    QTest::newRow("dot is not sent") << "."
                                     << "";
    QTest::newRow("climbing") << "../me"
                              << "/parameters/api/v1/b2b/orders/..%2Fme";
    QTest::newRow("plain") << "CMD-2026.7"
                           << "/parameters/api/v1/b2b/orders/CMD-2026.7";
}

void TestB2BRepositories::idsStayOneSegment()
{
    QFETCH(QString, id);
    QFETCH(QString, rawPath);
    OrderRepository orders(m_f->client);
    std::optional<ApiException> failure;
    try {
        awaitTask(orders.detail(id));
    } catch (const ApiException& error) {
        failure = error; // no such order on the stand-in: where the request went is what matters
    }
    // The refusal is local: the log stays empty and the exception carries the client's own French
    // message.
    if (rawPath.isEmpty()) {
        QVERIFY(m_f->server.requests().isEmpty());
        QCOMPARE(failure->message(), QStringLiteral("Requête invalide."));
        return;
    }
    QCOMPARE(m_f->server.requests().size(), 1);
    QCOMPARE(m_f->server.lastRequest().rawPath, rawPath);
}

void TestB2BRepositories::registration_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status"); // 0: registered
    QTest::addColumn<QString>("message");
    QTest::newRow("new account") << "compta@epicerie.example"
                                 << "motdepasse1" << 0 << "";
    QTest::newRow("taken") << QString::fromLatin1(standin::B2BPortalBook::kDemoEmail) << "motdepasse1" << 409
                           << "Un compte existe déjà avec cette adresse e-mail.";
    QTest::newRow("short password")
        << "x@y.example"
        << "court" << 400 << "Adresse e-mail valide et mot de passe d'au moins 8 caractères requis.";
}

void TestB2BRepositories::registration()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QString, message);
    AuthRepository auth(m_f->client);
    try {
        awaitTask(auth.registerAccount(email, password));
        // A row that expects a refusal but gets none fails here, because its status is not 0. The
        // login that follows proves that the new account is usable.
        QCOMPARE(status, 0);
        QCOMPARE(awaitTask(auth.login(email, password)).account.email, email);
    } catch (const ApiException& error) {
        QCOMPARE(error.status(), status);
        QCOMPARE(error.message(), message);
    }
    // Checked for refused rows too, so the five-character password does reach the server and the
    // 400 is its answer. After a success the last request is the login, hence the lookup by path.
    // The values need no JSON escaping, so plain concatenation matches.
    QCOMPARE(m_f->server.requestsTo(kPrefix + QStringLiteral("/accounts")).first().body,
        R"({"email":")" + email.toUtf8() + R"(","password":")" + password.toUtf8() + R"("})");
}

void TestB2BRepositories::logoutBody()
{
    AuthRepository auth(m_f->client);
    awaitTask(auth.logout(std::nullopt));
    QVERIFY(m_f->server.lastRequest().body.isEmpty());
    // Read after the first logout: a logout without a token leaves the stored refresh token in
    // place, ready for the second call.
    const std::optional<QString> refresh = m_f->storedRefresh();
    awaitTask(auth.logout(refresh));
    QCOMPARE(m_f->server.lastRequest().body, R"({"refreshToken":")" + refresh->toUtf8() + R"("})");
    // The stand-in spent it: it renews nothing any more.
    QVERIFY(!m_f->book().renew(*refresh));
}

// The address is only composed from the base URL and the invoice id; fetching the PDF is left to
// the caller.
void TestB2BRepositories::pdfUrlSendsNothing()
{
    InvoiceRepository invoices(m_f->client);
    QCOMPARE(invoices.pdfUrl(QStringLiteral("inv-9")),
        m_f->baseUrl() + QStringLiteral("/api/v1/b2b/invoices/inv-9/pdf"));
    QVERIFY(m_f->server.requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestB2BRepositories)
#include "test_b2b_repositories.moc"
