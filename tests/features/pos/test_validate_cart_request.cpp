/*
 * Checks how the amounts entered at payment are settled and how they become the JSON body of a
 * sale. The first pair of slots tests the arithmetic of PaymentModels; the second feeds similar
 * amounts to ValidateCartRequest::fromPaymentResult and compares the result of toSaleDtoJson with
 * a literal body. Several rows appear in both tables under the same name, so a changed settlement
 * rule usually needs both updated.
 */
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/public/payment_models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

Q_DECLARE_METATYPE(zantiro::PaymentModels)

namespace {

// The values fill PaymentModels by position, so this parameter order must follow the order of its
// fields.
PaymentModels amounts(double total, double cash, double card = 0, double cheque = 0, double gift = 0,
    double meal = 0, double onAccount = 0)
{
    return PaymentModels { total, cash, card, cheque, gift, meal, onAccount };
}

} // namespace

class TestValidateCartRequest : public QObject {
    Q_OBJECT

private slots:
    void settles_data();
    void settles();
    void buildsTheBody_data();
    void buildsTheBody();
    void keepsTheKeyAndCartOutOfTheBody();
};

void TestValidateCartRequest::settles_data()
{
    QTest::addColumn<PaymentModels>("models");
    QTest::addColumn<double>("cashApplied");
    QTest::addColumn<double>("change");
    QTest::addColumn<double>("remaining");

    // A meal ticket of 10 counts for 9, so cash has 50 - 20 - 9 = 21 left to cover, and 50 given
    // returns 29.
    QTest::newRow("card, meal and cash on 50") << amounts(50, 50, 20, 0, 0, 10) << 21.0 << 29.0 << 0.0;
    // The 40 on account is not collected: it stays in the remaining amount.
    QTest::newRow("40 on account") << amounts(100, 60, 0, 0, 0, 0, 40) << 60.0 << 0.0 << 40.0;
    QTest::newRow("card covers all, cash given") << amounts(63.25, 20, 63.25) << 0.0 << 20.0 << 0.0;
    QTest::newRow("cash 100 on 63.25") << amounts(63.25, 100) << 63.25 << 36.75 << 0.0;
    // Meals of 120 count for 108, which is above the total; the remainder stops at 0 rather than
    // going to -8.
    QTest::newRow("meals above the total") << amounts(100, 0, 0, 0, 0, 120) << 0.0 << 0.0 << 0.0;
    QTest::newRow("a negative return") << amounts(-30, -30) << -30.0 << 0.0 << 0.0;
}

void TestValidateCartRequest::settles()
{
    QFETCH(PaymentModels, models);
    QFETCH(double, cashApplied);
    QFETCH(double, change);
    QFETCH(double, remaining);
    // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero: where
    // a row expects 0, a tiny rounding residue fails.
    QCOMPARE(models.cashApplied(), cashApplied);
    QCOMPARE(models.change(), change);
    QCOMPARE(models.remainingToCollect(), remaining);
    QCOMPARE(models.totalCollected(), models.cashApplied() + models.nonCashCollected());
}

void TestValidateCartRequest::buildsTheBody_data()
{
    QTest::addColumn<PaymentModels>("models");
    QTest::addColumn<qint64>("clientId"); // 0: none
    QTest::addColumn<qint64>("originalSaleId"); // 0: none
    QTest::addColumn<double>("discount");
    QTest::addColumn<QByteArray>("body");

    // The cash entry carries the 21 applied as its amount and the 50 handed over as givenAmount.
    // The meal ticket keeps its gross 10 and states the tenth taken off as a discount of 1.
    QTest::newRow("card, meal and cash on 50")
        << amounts(50, 50, 20, 0, 0, 10) << qint64(0) << qint64(0) << 0.0
        << QByteArray(R"({"pointOfSale":1,"globalDiscountAmount":0,"type":"SALE","payments":[
            {"paymentType":"CASH","amount":21,"givenAmount":50},
            {"paymentType":"CREDIT_CARD","amount":20},
            {"paymentType":"MEAL_TICKET","amount":10,"giftCards":[{"ticketType":"MEAL_TICKET",
             "ticketPrice":10,"ticketPriceTotal":10,"ticketAvailability":1,"discount":1}]}]})");
    QTest::newRow("40 on account")
        << amounts(100, 60, 0, 0, 0, 0, 40) << qint64(7) << qint64(0) << 2.5
        << QByteArray(R"({"clientId":7,"pointOfSale":1,"globalDiscountAmount":2.5,"type":"SALE","payments":[
            {"paymentType":"CASH","amount":60,"givenAmount":60},
            {"paymentType":"ON_ACCOUNT","status":"PENDING","amount":40}]})");
    // The card leaves nothing for cash to cover, so the 20 handed over produces no CASH entry at
    // all.
    QTest::newRow("card covers all, cash given")
        << amounts(63.25, 20, 63.25) << qint64(0) << qint64(0) << 0.0
        << QByteArray(R"({"pointOfSale":1,"globalDiscountAmount":0,"type":"SALE","payments":[
            {"paymentType":"CREDIT_CARD","amount":63.25}]})");
    QTest::newRow("meals above the total")
        << amounts(100, 0, 0, 0, 0, 120) << qint64(0) << qint64(0) << 0.0
        << QByteArray(R"({"pointOfSale":1,"globalDiscountAmount":0,"type":"SALE","payments":[
            {"paymentType":"MEAL_TICKET","amount":120,"giftCards":[{"ticketType":"MEAL_TICKET",
             "ticketPrice":120,"ticketPriceTotal":120,"ticketAvailability":1,"discount":12}]}]})");
    // A return names its original sale and sends an empty payments list, even though the cash
    // amount is -30.
    QTest::newRow("a negative return")
        << amounts(-30, -30) << qint64(0) << qint64(55) << 0.0
        << QByteArray(R"({"pointOfSale":1,"globalDiscountAmount":0,"type":"RETURN","originalSaleId":55,
            "payments":[]})");
    // The card's 10.0004 is sent as 10. A gift card has the same nested block as a meal ticket,
    // but with a discount of 0.
    QTest::newRow("10.0004 by card, gift card and cheque")
        << amounts(30, 0, 10.0004, 5, 15) << qint64(0) << qint64(0) << 0.0
        << QByteArray(R"({"pointOfSale":1,"globalDiscountAmount":0,"type":"SALE","payments":[
            {"paymentType":"CREDIT_CARD","amount":10},
            {"paymentType":"CHECK","amount":5},
            {"paymentType":"GIFT_CARD","amount":15,"giftCards":[{"ticketType":"GIFT_CARD",
             "ticketPrice":15,"ticketPriceTotal":15,"ticketAvailability":1,"discount":0}]}]})");
    QTest::newRow("nothing to pay") << amounts(0, 0) << qint64(0) << qint64(0) << 0.0
                                    << QByteArray(R"({"pointOfSale":1,"globalDiscountAmount":0,"type":"SALE",
                                           "payments":[]})");
}

void TestValidateCartRequest::buildsTheBody()
{
    QFETCH(PaymentModels, models);
    QFETCH(qint64, clientId);
    QFETCH(qint64, originalSaleId);
    QFETCH(double, discount);
    QFETCH(QByteArray, body);
    const ValidateCartRequest request = ValidateCartRequest::fromPaymentResult(12, models,
        clientId ? std::optional(clientId) : std::nullopt, QStringLiteral("k-1"),
        originalSaleId ? std::optional(originalSaleId) : std::nullopt,
        originalSaleId ? QStringLiteral("RETURN") : QStringLiteral("SALE"), discount);
    // Through the wire form: what the server reads.
    const QJsonObject sent
        = QJsonDocument::fromJson(QJsonDocument(request.toSaleDtoJson()).toJson()).object();
    const QJsonObject expected = QJsonDocument::fromJson(body).object();
    // A typing error in a row's JSON would parse to an empty object; this stops the test there
    // instead of comparing against nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sent, expected);
}

// The cart id and the idempotency key remain readable on the request but must not appear in the
// body. An absent client or original sale has to leave its key out, since contains would also find
// a key holding null. The failure message is the offending key.
void TestValidateCartRequest::keepsTheKeyAndCartOutOfTheBody()
{
    const ValidateCartRequest request = ValidateCartRequest::fromPaymentResult(
        12, amounts(5, 5), std::nullopt, QStringLiteral("k-1"), std::nullopt, QStringLiteral("SALE"), 0);
    QCOMPARE(request.shoppingCartId, 12);
    QCOMPARE(request.idempotencyKey, "k-1");
    QCOMPARE(request.pointOfSale, 1);
    const QJsonObject body = request.toSaleDtoJson();
    for (const char* key : { "clientId", "originalSaleId", "idempotencyKey", "shoppingCartId" })
        QVERIFY2(!body.contains(QLatin1StringView(key)), key);
}

QTEST_GUILESS_MAIN(TestValidateCartRequest)
#include "test_validate_cart_request.moc"
