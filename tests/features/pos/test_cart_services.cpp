#include "till_fixture.h"

#include "standin/books/article_book.h"
#include "standin/books/client_book.h"
#include "standin/books/till_credit_book.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/session/signed_in_user.h"
#include "core/util/json_read.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/data/shopping_cart_remote_datasource.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/providers.h"

#include <QJsonArray>
#include <QTest>

#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

// The test tables carry these types as columns, which go through QVariant. The declaration has to
// stand outside any namespace and before the first column that uses the type.
Q_DECLARE_METATYPE(zantiro::PosLine)
Q_DECLARE_METATYPE(zantiro::PaymentModels)

namespace {

// The 1 in the path is the register that newCart and the direct creation calls pass. With another
// register, the log lookups and prepared answers on this path would no longer match.
const QString kCreatePath = QStringLiteral("/api/shopping-cart/cash-register/1/create");

// Leaves the id unset, as for a line not stored yet, and the line type at its default. Tests that
// need a return line, a discount or a fixed total set it afterwards.
PosLine saleLine(qint64 productId, double quantity, double price)
{
    PosLine line;
    line.productId = productId;
    line.quantity = quantity;
    line.unitPrice = price;
    line.discount = 0;
    return line;
}

// Cash handed over equals the total, so there is no change to give. The total has to match the
// lines put in the cart, and an empty key stands for a request without one.
ValidateCartRequest cashRequest(qint64 cartId, double total, const QString& key)
{
    return ValidateCartRequest::fromPaymentResult(cartId, PaymentModels { total, total, 0, 0, 0, 0, 0 },
        std::nullopt, key, std::nullopt, QStringLiteral("SALE"), 0);
}

struct CartFixture : TillFixture {
    ShoppingCartController& carts() { return *container->notifier(shoppingCartControllerProvider); }
    CartItemController& items() { return *container->notifier(cartItemControllerProvider); }

    // Opens a session first because the cart is created under its id. Both steps are logged by the
    // server, so a test that counts requests has to clear the log afterwards.
    PosTicket newCart(std::optional<qint64> clientId = std::nullopt)
    {
        const qint64 session = openSession().id;
        // A fresh key for each call makes two carts created in one test two separate requests.
        return awaitTask(carts().createShoppingCart(1, session, clientId, IdempotencyKey::fresh()));
    }
};

// The id 41 is what tells the prepared answer from a cart made by the server itself, and
// readsCreationAnswers expects it back.
const char* kTicket = R"({"id":41,"createdAt":"2026-03-02T10:00:00","cartItems":[]})";

} // namespace

class TestCartServices : public QObject {
    Q_OBJECT

private slots:
    void createsTheCartForTheSignedInCashier();
    void createsNothingWithoutASignedInUser();
    void guardRefusesCartAndCashWithoutDevice_data();
    void guardRefusesCartAndCashWithoutDevice();
    void sendsTheKeyAsAHeaderOnly();
    void validationIsIdempotentByKey();
    void creditNeedsACustomerAllowedCredit_data();
    void creditNeedsACustomerAllowedCredit();
    void validatedSaleIsInTheSalesSearch_data();
    void validatedSaleIsInTheSalesSearch();
    void aTillSaleIsStoredWithItsTaxes_data();
    void aTillSaleIsStoredWithItsTaxes();
    void readsCreationAnswers_data();
    void readsCreationAnswers();
    void mapsAProblemAsItStands();
    void heldAnswerTimesOut();
    void clientChangeAnswersEveryLine_data();
    void clientChangeAnswersEveryLine();
    void storesLinesWithTheirArticle();
    void updateWithoutIdSendsNothing();
    void deletesAndEmptiesLines();
};

void TestCartServices::createsTheCartForTheSignedInCashier()
{
    CartFixture f;
    const PosTicket cart = f.newCart();
    QVERIFY(cart.id > 0);
    QJsonObject body = f.lastBody(kCreatePath);
    // The call never passes a cashier: the id in the body has to come from the signed-in user.
    QCOMPARE(body.value("cashierUserId").toInteger(), TillFixture::kCashierId);
    QVERIFY(body.value("cashRegisterSessionId").toInteger() > 0);
    // Without a customer the field is left out altogether, not sent as null.
    QVERIFY(!body.contains("clientId"));

    // Reuses the session id read from the first request, since newCart returns only the cart and
    // not the session it opened.
    awaitTask(f.carts().createShoppingCart(
        1, body.value("cashRegisterSessionId").toInteger(), 7, IdempotencyKey::fresh()));
    body = f.lastBody(kCreatePath);
    QCOMPARE(body.value("clientId").toInteger(), 7);
    QCOMPARE(body.value("cashierUserId").toInteger(), TillFixture::kCashierId);
}

void TestCartServices::createsNothingWithoutASignedInUser()
{
    CartFixture f;
    // Removing the stored user is what signs the cashier out here. The session is still opened, so
    // the missing user is the sole reason for the refusal.
    f.preferences.remove(SessionService::kUser);
    const qint64 session = f.openSession().id;
    try {
        awaitTask(f.carts().createShoppingCart(1, session, std::nullopt, IdempotencyKey::fresh()));
        // Reached only if nothing was thrown; without it, a call that succeeds would go on to the
        // next check with no failure at this point.
        QFAIL("a cart was created without a cashier");
    } catch (const NoSignedInUserError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), NoSignedInUserError::message());
    }
    // The refusal must come before anything is sent, so the server's log holds no creation
    // request.
    QVERIFY(f.server.requestsTo(kCreatePath).isEmpty());
}

void TestCartServices::guardRefusesCartAndCashWithoutDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<qint64>("store"); // -1: none stored
    QTest::addColumn<QString>("code");
    QTest::newRow("no device") << QString() << qint64(1) << "POS_DEVICE_CONTEXT_MISSING";
    // A device made of blanks has to be refused like a missing one, so a plain test for an empty
    // string would not be enough.
    QTest::newRow("blank device") << QStringLiteral("  ") << qint64(1) << "POS_DEVICE_CONTEXT_MISSING";
    QTest::newRow("no store") << QStringLiteral("d-1") << qint64(-1) << "POS_STORE_MISSING";
    // A stored store id of 0 counts as no store, just like an absent one.
    QTest::newRow("store 0") << QStringLiteral("d-1") << qint64(0) << "POS_STORE_MISSING";
}

void TestCartServices::guardRefusesCartAndCashWithoutDevice()
{
    QFETCH(QString, device);
    QFETCH(qint64, store);
    QFETCH(QString, code);
    CartFixture f;
    // The cart has to be created while the device and store are still valid, as the guard would
    // refuse it later.
    const qint64 cartId = f.newCart().id;
    // Drops the requests made while preparing the cart, so that the empty log checked below speaks
    // only of the guarded calls.
    f.server.clearLog();
    f.preferences.setString(QStringLiteral("pos.device_uuid"), device);
    // -1 is only the table's mark for an absent preference and must not be written as a value; 0
    // is stored as it is.
    if (store < 0)
        f.preferences.remove(QStringLiteral("pos.store_id"));
    else
        f.preferences.setInt(QStringLiteral("pos.store_id"), store);

    const std::optional<ApiError> cart
        = apiErrorOf(f.carts().createShoppingCart(1, 1, std::nullopt, IdempotencyKey::fresh()));
    QVERIFY(cart);
    QCOMPARE(cart->code(), code);
    // The 400 is made on the client's side: the log checked below shows that no request reached
    // the server.
    QCOMPARE(cart->status(), 400);
    const std::optional<ApiError> validation
        = apiErrorOf(f.carts().validateShoppingCartWithPayments(cashRequest(cartId, 1, QStringLiteral("k"))));
    QVERIFY(validation);
    QCOMPARE(validation->code(), code);
    // Goes straight through the HTTP client, without a controller, which shows that the guard also
    // covers calls made directly on it.
    const std::optional<ApiError> cash
        = apiErrorOf(f.client->getJson(f.url(QStringLiteral("/pos/api/me/cash/status"))));
    QVERIFY(cash);
    QCOMPARE(cash->code(), code);
    QVERIFY(f.server.requests().isEmpty());

    // The cart items are not guarded.
    awaitTask(f.items().addItem(saleLine(5, 1, 2), cartId, IdempotencyKey {}));
    // With the same device and store settings, adding a line is the one request that gets through.
    QCOMPARE(f.server.requests().size(), 1);
}

void TestCartServices::sendsTheKeyAsAHeaderOnly()
{
    CartFixture f;
    const qint64 cartId = f.newCart().id;
    awaitTask(f.items().addItem(saleLine(5, 2, 10), cartId, IdempotencyKey {}));
    const QString path = QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(cartId);

    // The total of 20 is that of the line above, 2 at 10.
    awaitTask(f.carts().validateShoppingCartWithPayments(cashRequest(cartId, 20, QStringLiteral("key-123"))));
    const standin::HttpRequest sent = f.server.requestsTo(path).last();
    QCOMPARE(sent.header("Idempotency-Key"), "key-123");
    // Looks for the key anywhere in the raw body, so it would be found under whatever field name
    // it was sent.
    QVERIFY(!sent.body.contains("key-123"));

    const qint64 second = f.newCart().id;
    awaitTask(f.items().addItem(saleLine(5, 1, 10), second, IdempotencyKey {}));
    // A null key must lead to no header at all, not to a header with an empty value.
    awaitTask(f.carts().validateShoppingCartWithPayments(cashRequest(second, 10, QString())));
    const QString secondPath = QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(second);
    QVERIFY(!f.server.requestsTo(secondPath).last().hasHeader("Idempotency-Key"));
}

void TestCartServices::validationIsIdempotentByKey()
{
    CartFixture f;
    const qint64 cartId = f.newCart().id;
    awaitTask(f.items().addItem(saleLine(5, 2, 10), cartId, IdempotencyKey {}));
    const PosTicket first = awaitTask(
        f.carts().validateShoppingCartWithPayments(cashRequest(cartId, 20, QStringLiteral("k-1"))));
    QVERIFY(first.documentNumber);
    // The repeat has the same cart, amounts and key. It must bring back the first sale, and the
    // count below shows that no second one was booked.
    const PosTicket again = awaitTask(
        f.carts().validateShoppingCartWithPayments(cashRequest(cartId, 20, QStringLiteral("k-1"))));
    QCOMPARE(again.id, first.id);
    QCOMPARE(again.documentNumber, first.documentNumber);
    QCOMPARE(f.book().sales(QStringLiteral("demo")).size(), 1);
    // The sale keeps the register and session the sales search filters by.
    QCOMPARE(f.book().sales(QStringLiteral("demo")).first().cashRegisterId, 1);

    // A key is bound to its request: another cart under it is not even sent.
    const qint64 other = f.newCart().id;
    // The second cart is a valid one with its own line, so the refusal can only come from the
    // reused key.
    awaitTask(f.items().addItem(saleLine(6, 1, 3), other, IdempotencyKey {}));
    const std::optional<ApiError> reused = apiErrorOf(
        f.carts().validateShoppingCartWithPayments(cashRequest(other, 3, QStringLiteral("k-1"))));
    QVERIFY(reused);
    // On failure the whole error is printed, because a different code alone would not tell where
    // the refusal came from.
    QVERIFY2(reused->code() == QStringLiteral("IDEMPOTENCY_KEY_REUSED"), qPrintable(reused->toString()));
    // The refusal is decided before sending: nothing was logged on the path of the second cart.
    QVERIFY(
        f.server.requestsTo(QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(other)).isEmpty());
    QCOMPARE(f.book().sales(QStringLiteral("demo")).size(), 1);
}

void TestCartServices::creditNeedsACustomerAllowedCredit_data()
{
    // The table holds a code and not an id, because the ids of the two seeded customers are known
    // only once the server has been filled inside the test.
    QTest::addColumn<int>("customer"); // 1: allowed credit, 2: refused credit, 3: the counter customer
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");
    QTest::newRow("counter customer") << 3 << 422 << QStringLiteral("Crédit non autorisé pour ce client.");
    QTest::newRow("refused credit") << 2 << 422 << QStringLiteral("Crédit non autorisé pour ce client.");
    QTest::newRow("allowed credit") << 1 << 200 << QString();
}

void TestCartServices::creditNeedsACustomerAllowedCredit()
{
    QFETCH(int, customer);
    QFETCH(int, status);
    QFETCH(QString, detail);
    CartFixture f;
    // The customers must be in place before their ids are read and before a cart is created for
    // one of them.
    const standin::TillCreditBook& credit = standin::seedTillCreditDemo(f.server);
    // Client 1 is the counter customer, whose id needs no lookup in the seeded data.
    const qint64 clientId = customer == 1 ? credit.allowedClientId()
        : customer == 2                   ? credit.refusedClientId()
                                          : 1;
    const qint64 cartId = f.newCart(clientId).id;
    awaitTask(f.items().addItem(saleLine(5, 10, 10), cartId, IdempotencyKey {}));
    // The cart is worth 10 at 10 = 100, settled as 60 in cash and 40 on account. That last part is
    // what makes the customer's right to credit matter.
    const ValidateCartRequest request
        = ValidateCartRequest::fromPaymentResult(cartId, PaymentModels { 100, 60, 0, 0, 0, 0, 40 }, clientId,
            QStringLiteral("credit-key"), std::nullopt, QStringLiteral("SALE"), 0);
    const std::optional<ApiError> error = apiErrorOf(f.carts().validateShoppingCartWithPayments(request));
    const QString tenant = standin::demo::companyCode.toString();
    if (status != 200) {
        QVERIFY(error);
        QCOMPARE(error->status(), std::optional(status));
        QCOMPARE(error->detail(), std::optional(detail));
        // A refused validation must leave nothing behind: no sale is booked, not even for the 60
        // in cash.
        QVERIFY(f.book().sales(tenant).isEmpty());
        return;
    }
    // Only the 40 on account is added to what the customer owes; the 60 in cash is settled and
    // stays out of it.
    QVERIFY(!error);
    // The part on account is owed: the customer's outstanding follows it.
    QCOMPARE(f.server.book<standin::ClientBook>().outstanding(tenant, clientId),
        standin::TillCreditBook::kAllowedOutstanding + 40);
}

void TestCartServices::validatedSaleIsInTheSalesSearch_data()
{
    QTest::addColumn<QList<PosLine>>("lines");
    QTest::addColumn<PaymentModels>("payments");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("globalDiscount");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("paymentStatus");

    // 50 is handed over for 20, yet the sale must show 20 as paid: the change given back is no
    // part of it.
    QTest::newRow("cash") << QList<PosLine> { saleLine(5, 2, 10) } << PaymentModels { 20, 50, 0, 0, 0, 0, 0 }
                          << "SALE" << 0.0 << 20.0 << 20.0 << "PAID";
    // 3 at 1.25 is 3.75; less 12.5 % it is 3.28125, rounded to 3.281.
    PosLine discounted = saleLine(6, 3, 1.25);
    discounted.discount = 12.5;
    // The fixed total of 5.5 takes precedence over 2 at 4 = 8.
    PosLine fixed = saleLine(7, 2, 4);
    fixed.totalPrice = 5.5;
    // 3.281 + 5.5 - 0.781 = 8, of which 3 on account.
    QTest::newRow("discounts, part on account")
        << QList<PosLine> { discounted, fixed } << PaymentModels { 8, 0, 5, 0, 0, 0, 3 } << "SALE" << 0.781
        << 8.0 << 5.0 << "PARTIAL_PAID";
    // The payment total is negative for a return, -10, while the sale found by the search is
    // expected to show 10 as both total and paid amount.
    PosLine returned = saleLine(5, 1, 10);
    returned.lineType = PosLineType::returnLine;
    QTest::newRow("return") << QList<PosLine> { returned } << PaymentModels { -10, 0, 0, 0, 0, 0, 0 }
                            << "RETURN" << 0.0 << 10.0 << 10.0 << "PAID";
}

// The till's sale is a ticket of the sales book: the sales search lists it, with the till's id,
// number (its code too) and total, under the register and session it was made in.
void TestCartServices::validatedSaleIsInTheSalesSearch()
{
    QFETCH(QList<PosLine>, lines);
    QFETCH(PaymentModels, payments);
    QFETCH(QString, type);
    QFETCH(double, globalDiscount);
    QFETCH(double, total);
    QFETCH(double, paid);
    QFETCH(QString, paymentStatus);

    CartFixture f;
    const PosTicket cart = f.newCart();
    // Lines are added one after the other, each awaited, so that all of them are in the cart
    // before it is validated.
    for (const PosLine& line : lines)
        awaitTask(f.items().addItem(line, cart.id, IdempotencyKey {}));
    const PosTicket sale
        = awaitTask(f.carts().validateShoppingCartWithPayments(ValidateCartRequest::fromPaymentResult(cart.id,
            payments, std::nullopt, QStringLiteral("key-sales"), std::nullopt, type, globalDiscount)));
    // newCart keeps its session id to itself, so it is read back from the book, where the sale
    // just made is the first one.
    const qint64 session = f.book().sales(QStringLiteral("demo")).first().sessionId;

    // Both filters are needed to prove that the sale was filed under its register and its session.
    const QJsonObject filter { { "cashRegisterId", 1 }, { "cashRegisterSessionId", session } };
    const QJsonObject page = awaitTask(f.client->postJson<QJsonObject>(
        ApiConstants::baseUrl() + QStringLiteral("/api/sales/search"), RequestData(filter)));
    const QJsonArray found = page.value("content").toArray();
    // Exactly one result: the sale must be found, and not found twice.
    QCOMPARE(found.size(), 1);
    const QJsonObject document = found.first().toObject();
    QCOMPARE(document.value("id").toInteger(), sale.id);
    QCOMPARE(document.value("documentNumber").toString(), sale.documentNumber.value_or(QString()));
    // The number's prefix follows the type of the sale: RT- for a return, TK- otherwise.
    QVERIFY(document.value("documentNumber").toString().startsWith(type == "RETURN" ? "RT-" : "TK-"));
    QCOMPARE(document.value("code").toString(), document.value("documentNumber").toString());
    QCOMPARE(document.value("type").toString(), type);
    QCOMPARE(document.value("docStatus").toString(), QStringLiteral("VALIDATED"));
    QCOMPARE(document.value("totalAmount").toDouble(), total);
    QCOMPARE(document.value("paidAmount").toDouble(), paid);
    QCOMPARE(document.value("paymentStatus").toString(), paymentStatus);
    // Each cart line has its own detail in the stored sale; lines are not merged or dropped.
    QCOMPARE(document.value("saleDetails").toArray().size(), lines.size());
    QCOMPARE(document.value("username").toString(), QStringLiteral("caissier"));
}

void TestCartServices::aTillSaleIsStoredWithItsTaxes_data()
{
    QTest::addColumn<PosLine>("line");
    // The total with taxes is fixed first, and the VAT is what remains once HT is taken off: 2.678
    // / 1.19 = 2.2504, held as 2.25, leaves 0.428. The second row shows that total HT comes from
    // the charged total and not from the unit price: 8.026 / 1.07 gives 7.501, whereas 2 at 3.75
    // would give 7.5.
    QTest::addColumn<QList<double>>("stored"); // unitPriceHt, tvaRate, totalHt, totalTva, totalTtc
    // The demo's article 1 is 2.250 HT at 19 %, 3 is 3.750 at 7 %, both sold at their price with taxes.
    QTest::newRow("2.250 HT at 19 %")
        << saleLine(1, 1, 2.678) << QList<double> { 2.25, 0.19, 2.25, 0.428, 2.678 };
    // 8.026 / 1.07 = 7.50093...
    QTest::newRow("2 at 7 %") << saleLine(3, 2, 4.013) << QList<double> { 3.75, 0.07, 7.501, 0.525, 8.026 };
    // The discount lowers the line totals only. The unit price HT stays at the article's 2.25, and
    // the VAT is again the remainder: 2.41 - 2.025 = 0.385.
    PosLine discounted = saleLine(1, 1, 2.678);
    discounted.discount = 10;
    // 2.4102 charged 2.410; 2.410 / 1.19 = 2.02521...
    QTest::newRow("10 % off at 19 %") << discounted << QList<double> { 2.25, 0.19, 2.025, 0.385, 2.41 };
}

// A till sells at prices with taxes; the sales book holds the line as a server does: HT, the
// article's rate and the VAT, adding up to what the till charged.
void TestCartServices::aTillSaleIsStoredWithItsTaxes()
{
    QFETCH(PosLine, line);
    QFETCH(QList<double>, stored);
    CartFixture f;
    const PosTicket cart = f.newCart();
    awaitTask(f.items().addItem(line, cart.id, IdempotencyKey {}));
    // The last figure of the row is the line's total with taxes. With a single line it is also the
    // total of the sale, so it serves as the amount paid.
    const double total = stored.last();
    awaitTask(
        f.carts().validateShoppingCartWithPayments(cashRequest(cart.id, total, QStringLiteral("k-taxes"))));
    const qint64 session = f.book().sales(QStringLiteral("demo")).first().sessionId;
    const QJsonObject filter { { "cashRegisterId", 1 }, { "cashRegisterSessionId", session } };
    const QJsonObject page = awaitTask(f.client->postJson<QJsonObject>(
        ApiConstants::baseUrl() + QStringLiteral("/api/sales/search"), RequestData(filter)));
    const QJsonObject document = page.value("content").toArray().first().toObject();
    const QJsonObject held = document.value("saleDetails").toArray().first().toObject();
    // The extra parentheses keep the commas of the braced list from being taken by the macro as
    // separate arguments.
    QCOMPARE((QList<double> { held.value("unitPriceHt").toDouble(), held.value("tvaRate").toDouble(),
                 held.value("totalHt").toDouble(), held.value("totalTva").toDouble(),
                 held.value("totalTtc").toDouble() }),
        stored);
    QCOMPARE(document.value("totalAmount").toDouble(), total);
}

void TestCartServices::readsCreationAnswers_data()
{
    // Kind 1 is a JSON string whose content is the ticket's own JSON, so it has to be parsed
    // twice. Kind 3 has the same bytes as kind 0 under another content type.
    QTest::addColumn<int>("kind"); // 0 object, 1 JSON text, 2 array, 3 bytes as text/plain
    QTest::addColumn<bool>("reads");
    QTest::newRow("object") << 0 << true;
    QTest::newRow("JSON text") << 1 << true;
    QTest::newRow("plain text body") << 3 << true;
    QTest::newRow("array") << 2 << false;
}

void TestCartServices::readsCreationAnswers()
{
    QFETCH(int, kind);
    QFETCH(bool, reads);
    CartFixture f;
    const QByteArray ticket(kTicket);
    // A kind other than 0, 1 or 3 falls to the last branch, an array. It holds an object with a
    // valid id, so it is the outer shape alone that gets it refused.
    Answer answer = kind == 0 ? Answer::raw(200, ticket, "application/json")
        : kind == 1           ? Answer::json(200, QJsonValue(QString::fromUtf8(ticket)))
        : kind == 3           ? Answer::raw(200, ticket, "text/plain")
                              : Answer::json(200, QJsonArray { QJsonObject { { "id", 41 } } });
    f.server.answerWith("POST", kCreatePath, answer);
    if (reads) {
        // Session 3 was never opened; that doesn't matter, since the prepared answer is returned
        // whatever the request says.
        QCOMPARE(awaitTask(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh())).id, 41);
        return;
    }
    const std::optional<ApiError> error
        = apiErrorOf(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->title(), "Réponse invalide");
    QCOMPARE(error->code(), "INVALID_RESPONSE");
    QCOMPARE(error->detail(), "Format inattendu pour la création de panier");
    // The error keeps the status of the HTTP answer, a successful 200, because it is the body and
    // not the request that failed.
    QCOMPARE(error->status(), 200);
    QCOMPARE(error->path(), f.url(kCreatePath));
}

void TestCartServices::mapsAProblemAsItStands()
{
    CartFixture f;
    // Body and HTTP status agree here, 409, so the case shows the fields being carried over but
    // not where the status comes from. The next case settles that.
    f.server.answerWith("POST", kCreatePath,
        Answer::raw(409, R"({"status":409,"title":"Conflit","detail":"Session close","code":"CLOSED"})",
            "application/problem+json"));
    std::optional<ApiError> error
        = apiErrorOf(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), 409);
    QCOMPARE(error->title(), "Conflit");
    QCOMPARE(error->detail(), "Session close");
    QCOMPARE(error->code(), "CLOSED");
    // The path is not in the body: it is filled in from the address that was called.
    QCOMPARE(error->path(), f.url(kCreatePath));

    // No status in the body: none added.
    f.server.answerWith("POST", kCreatePath, Answer::raw(500, R"({"detail":"x"})", "application/json"));
    error = apiErrorOf(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh()));
    // The HTTP status was 500, yet the error has none: once a problem body is read, the status
    // comes from it alone. The error is tested first, as the status can't be read without one.
    QVERIFY(error && !error->status());

    // A text body with a replacement character, and Latin-1 bytes.
    f.server.answerWith("POST", kCreatePath,
        Answer::raw(400, QStringLiteral(R"({"detail":"caf\uFFFD"})").toUtf8(), "text/plain"));
    error = apiErrorOf(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh()));
    // The replacement character, U+FFFD, comes out as a plain question mark.
    QCOMPARE(error->detail(), "caf?");
    // The bytes e9 and e0 are é and à in Latin-1 but are not valid UTF-8 in this place, so the
    // reader has to fall back to Latin-1. In the literal, each hex escape ends at the first
    // character that isn't a hex digit, which is why no split is needed before the j.
    f.server.answerWith(
        "POST", kCreatePath, Answer::raw(400, QByteArray("{\"detail\":\"d\xe9j\xe0\"}"), "application/json"));
    error = apiErrorOf(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh()));
    QCOMPARE(error->detail(), "déjà");

    // No body at all: the network form with the kind's name.
    f.server.answerWith("POST", kCreatePath, Answer::empty(503));
    error = apiErrorOf(f.carts().createShoppingCart(1, 3, std::nullopt, IdempotencyKey::fresh()));
    QCOMPARE(error->title(), "Erreur réseau");
    // With no body to read, the status is taken from the HTTP answer, unlike the case above with a
    // body that lacks one.
    QCOMPARE(error->status(), 503);
    QCOMPARE(error->code(), "badResponse");
    QVERIFY(!error->type());
}

void TestCartServices::heldAnswerTimesOut()
{
    CartFixture f;
    // A datasource of its own, because the controllers' one offers no short limit here: 150 ms to
    // receive keeps the test quick, while 15 s to send leaves room so that the receive limit is
    // the one reached.
    ShoppingCartRemoteDatasource datasource(*f.client,
        { .send = std::chrono::milliseconds(15'000),
            .receive = std::chrono::milliseconds(150),
            .validationReceive = std::chrono::milliseconds(0) });
    // The hold must be in place before the call, otherwise the server could answer in time.
    f.server.holdAnswers("POST", kCreatePath);
    const std::optional<ApiError> error = apiErrorOf(
        datasource.createShoppingForCashRegister(1, 3, 2, std::nullopt, IdempotencyKey::fresh()));
    QVERIFY(error);
    // No answer arrived, so there is no HTTP status to report and 0 stands in its place.
    QCOMPARE(error->status(), 0);
    QCOMPARE(error->title(), "Erreur réseau");
    QCOMPARE(error->code(), "receiveTimeout");
    QCOMPARE(error->path(), f.url(kCreatePath));
    // Lets the pending request finish before the fixture goes away.
    f.server.releaseHeld(Answer::empty(204));
}

void TestCartServices::clientChangeAnswersEveryLine_data()
{
    QTest::addColumn<qint64>("clientId");
    QTest::addColumn<QString>("clientName");

    QTest::newRow("person") << qint64(9) << QStringLiteral("Walid Bouazizi");
    QTest::newRow("company") << qint64(5) << QStringLiteral("Société Méditerranéenne de Distribution");
    // An id the server doesn't know is not an error: the ticket gets a name made from the id.
    QTest::newRow("unknown id") << qint64(9999) << QStringLiteral("Client 9999");
}

void TestCartServices::clientChangeAnswersEveryLine()
{
    QFETCH(qint64, clientId);
    QFETCH(QString, clientName);
    CartFixture f;
    const qint64 cartId = f.newCart().id;
    awaitTask(f.items().addItem(saleLine(5, 1, 2), cartId, IdempotencyKey {}));
    awaitTask(f.items().addItem(saleLine(6, 2, 3), cartId, IdempotencyKey {}));
    // The answer must be the full cart and not just the new customer, as the checks below read
    // both lines and their total from it.
    const PosTicket changed = awaitTask(f.carts().changeClient(cartId, clientId));
    QCOMPARE(changed.id, cartId);
    QCOMPARE(changed.cartItems.size(), 2);
    // Both lines count: 1 at 2 plus 2 at 3 makes 8.
    QCOMPARE(changed.total(), 8.0);
    QCOMPARE(changed.clientName.value_or(QString()), clientName);
}

void TestCartServices::storesLinesWithTheirArticle()
{
    CartFixture f;
    const qint64 cartId = f.newCart().id;
    PosLine line = saleLine(5, 2, 2.5);
    line.name = QStringLiteral("Bague");
    const PosLine stored = awaitTask(f.items().addItem(line, cartId, IdempotencyKey {}));
    // The id given by the server is needed further down, where updateItem refuses a line without
    // one.
    QVERIFY(stored.id);
    QCOMPARE(stored.quantity, 2.0);
    // The item embeds the catalogue's article.
    const standin::StandinProduct& article
        = *f.server.book<standin::ArticleBook>().catalogue("demo").product(5);
    // The name sent, "Bague", is not the one returned: for a known article the catalogue's
    // reference and name replace it.
    QCOMPARE(stored.name, QStringLiteral("[%1] %2").arg(article.reference, article.name));
    // Must be read before the next addItem, which posts to the same path and would become the last
    // body.
    QCOMPARE(f.lastBody(QStringLiteral("/api/cart-item/shopping-cart/%1").arg(cartId)), line.toJson());
    // This id is not in the catalogue, so the item keeps the name it was sent with, behind a
    // reference made from the id.
    PosLine unknown = saleLine(99999, 1, 1);
    unknown.name = QStringLiteral("Bague");
    QCOMPARE(awaitTask(f.items().addItem(unknown, cartId, IdempotencyKey {})).name, "[ART-99999] Bague");

    // Starts from the stored line to keep its id, which is how the update finds the item to
    // change.
    PosLine changed = stored;
    changed.quantity = 3;
    changed.lineType = PosLineType::returnLine;
    const PosLine updated = awaitTask(f.items().updateItem(changed, cartId, IdempotencyKey {}));
    QCOMPARE(updated.id, stored.id);
    QCOMPARE(updated.quantity, 3.0);
    QCOMPARE(updated.lineType, PosLineType::returnLine);

    // An answer that is not a stored line is a type error, not an ApiError.
    f.server.answerWith("POST", QStringLiteral("/api/cart-item/shopping-cart/%1").arg(cartId),
        Answer::json(201, QJsonObject { { "productId", "5" }, { "quantity", 1 }, { "unitPrice", 1 } }));
    // The product id in the prepared answer is the text "5" and not a number. It is not converted,
    // so the exception reaches the caller as it is, despite the 201.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(f.items().addItem(line, cartId, IdempotencyKey {})));
}

void TestCartServices::updateWithoutIdSendsNothing()
{
    CartFixture f;
    try {
        // The line comes straight from saleLine and so has no id. No cart is created either, so
        // the log checked at the end starts out empty.
        awaitTask(f.items().updateItem(saleLine(5, 1, 1), 3, IdempotencyKey {}));
        QFAIL("an update without id was sent");
    } catch (const std::invalid_argument& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "updateItem exige un id");
    }
    QVERIFY(f.server.requests().isEmpty());
}

void TestCartServices::deletesAndEmptiesLines()
{
    CartFixture f;
    const qint64 cartId = f.newCart().id;
    const PosLine stored = awaitTask(f.items().addItem(saleLine(5, 1, 2), cartId, IdempotencyKey {}));
    awaitTask(f.items().addItem(saleLine(6, 1, 2), cartId, IdempotencyKey {}));
    // Only the line's own id is passed; the cart is not named.
    awaitTask(f.items().deleteItem(*stored.id));
    // Deleting the same line again must fail, which proves that the first call really removed it.
    const std::optional<ApiError> missing = apiErrorOf(f.items().deleteItem(*stored.id));
    QVERIFY(missing);
    QCOMPARE(missing->status(), 404);

    // The page load started with the controller ended in the error state.
    QTRY_VERIFY(f.items().state().hasError());
    // The second line is still in the cart at this point, so emptying it has something to remove.
    awaitTask(f.items().emptyCart(cartId));
    // The cart itself must remain, without its lines: the pointer is followed on the assumption
    // that the book still has it.
    QVERIFY(f.book().cart(QStringLiteral("demo"), cartId)->items.isEmpty());
    // Cart 9999 was never created, and the server's 404 must reach the caller rather than pass for
    // a cart already empty.
    const std::optional<ApiError> failed = apiErrorOf(f.items().emptyCart(9999));
    QVERIFY(failed);
    QCOMPARE(failed->status(), 404);
    QVERIFY(f.items().state().hasError());
}

// Gives the tests a core application without a GUI. Its event loop is needed while tasks and
// network answers are awaited.
QTEST_GUILESS_MAIN(TestCartServices)
#include "test_cart_services.moc"
